/*
 * Converts between twips and the screen's logical pixels using the primary screen's logical dpi,
 * and places widgets from twips geometry. Each setter stores the twips it was given in a dynamic
 * property before applying the pixels, so twipsOf returns exactly what was set rather than a value
 * rounded through pixels. A widget with no property has its twips derived from its current
 * geometry. For a top-level window the twips size is its outer size, so the frame's extra size is
 * taken off before resizing its client area.
 */
#include "platform/twips.h"

#include "platform/vbmath.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace talmo {

namespace {
const char kTwipsProperty[] = "talmoTwips";

QScreen *screen()
{
    // May be null when there is no screen. Every caller then falls back to 96 dpi or a 1024 × 768
    // screen.
    return QGuiApplication::primaryScreen();
}

// Extra pixels a top-level window's frame adds to its client area (title bar, borders), once the
// window system has told us; nothing before the window was first shown.
QSize frameExtra(const QWidget *w)
{
    // Before the native window exists, the frame is not known, so no extra size is taken off.
    if (!w->isWindow() || !w->testAttribute(Qt::WA_WState_Created))
        return {};
    const QRect fg = w->frameGeometry();
    const QRect g = w->geometry();
    return {fg.width() - g.width(), fg.height() - g.height()};
}

void apply(QWidget *w, const Twips &t)
{
    recordTwips(w, t);
    const int x = twipsToPixelsX(t.left);
    const int y = twipsToPixelsY(t.top);
    int pw = std::max(0, twipsToPixelsX(t.width));
    int ph = std::max(0, twipsToPixelsY(t.height));
    // A window is moved by its frame and resized by its client area. E.g. 6000 × 4500 twips at 96
    // dpi is 400 × 300 pixels; a frame adding 30 pixels of height leaves a 400 × 270 client area.
    if (w->isWindow()) {
        const QSize extra = frameExtra(w);
        // At least 1 pixel, so a frame bigger than the twips size leaves a tiny window rather than
        // a negative size.
        pw = std::max(1, pw - extra.width());
        ph = std::max(1, ph - extra.height());
        w->move(x, y);
        w->resize(pw, ph);
    } else {
        w->setGeometry(x, y, pw, ph);
    }
}
} // namespace

double twipsPerPixelX()
{
    const QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // 1440 twips per inch: 15 twips per pixel at 96 dpi, 10 at 144 dpi.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double twipsPerPixelY()
{
    const QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

double screenWidthTwips()
{
    const QScreen *s = screen();
    return (s ? s->geometry().width() : 1024) * twipsPerPixelX();
}

double screenHeightTwips()
{
    const QScreen *s = screen();
    return (s ? s->geometry().height() : 768) * twipsPerPixelY();
}

int twipsToPixelsX(double twips)
{
    // Rounded half to even: at 15 twips per pixel, 337.5 twips is 22.5 pixels, which gives 22.
    return clng(twips / twipsPerPixelX());
}

int twipsToPixelsY(double twips)
{
    return clng(twips / twipsPerPixelY());
}

double screenPixelRatio()
{
    const QScreen *s = screen();
    return s ? s->devicePixelRatio() : 1.0;
}

QSize devicePixels(const QSize &pixels, double pixelRatio)
{
    if (pixelRatio == 1)
        return pixels;
    // Rounded up and at least 1, e.g. 101 × 51 at a ratio of 1.5 gives 152 × 77.
    return QSize(std::max(1, int(std::ceil(pixels.width() * pixelRatio))),
                 std::max(1, int(std::ceil(pixels.height() * pixelRatio))));
}

Twips twipsOf(const QWidget *w)
{
    const QVariant v = w->property(kTwipsProperty);
    if (v.isValid()) {
        const QRectF r = v.toRectF();
        return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
    }
    // With no twips recorded, a window's outer frame or a control's geometry is converted at the
    // current dpi.
    const QRect g = w->isWindow() ? w->frameGeometry() : w->geometry();
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    return {float(g.x() * tx), float(g.y() * ty), float(g.width() * tx), float(g.height() * ty)};
}

void setTwips(QWidget *w, const Twips &t)
{
    apply(w, t);
}

void setTwips(QWidget *w, double left, double top, double width, double height)
{
    apply(w, {float(left), float(top), float(width), float(height)});
}

namespace {
void setOne(QWidget *w, float Twips::*field, double value)
{
    // Starts from the recorded twips, so changing one field leaves the others exactly as they were
    // set.
    Twips t = twipsOf(w);
    t.*field = float(value);
    apply(w, t);
}
} // namespace

void setTwipsLeft(QWidget *w, double left)
{
    setOne(w, &Twips::left, left);
}
void setTwipsTop(QWidget *w, double top)
{
    setOne(w, &Twips::top, top);
}
void setTwipsWidth(QWidget *w, double width)
{
    setOne(w, &Twips::width, width);
}
void setTwipsHeight(QWidget *w, double height)
{
    setOne(w, &Twips::height, height);
}

void moveTwips(QWidget *w, double left, double top)
{
    Twips t = twipsOf(w);
    t.left = float(left);
    t.top = float(top);
    apply(w, t);
}

void recordTwips(QWidget *w, const Twips &t)
{
    // Stored as a QRectF of doubles made from the floats, so converting back gives the same
    // floats.
    w->setProperty(kTwipsProperty, QRectF(t.left, t.top, t.width, t.height));
}

void adoptPixelSize(QWidget *w)
{
    Twips t = twipsOf(w);
    // Only the size is replaced; the recorded position is kept.
    t.width = float(w->width() * twipsPerPixelX());
    t.height = float(w->height() * twipsPerPixelY());
    recordTwips(w, t);
}

} // namespace talmo
