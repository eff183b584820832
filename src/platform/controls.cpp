#include "platform/controls.h"

#include <QAction>
#include <QBackingStore>
#include <QCache>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <qdrawutil.h>

#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace talmo {

namespace {
double xTwips(const MouseArea *w, const QMouseEvent *e)
{
    return (e->position().x() - w->contentOrigin().x()) * twipsPerPixelX();
}
double yTwips(const MouseArea *w, const QMouseEvent *e)
{
    return (e->position().y() - w->contentOrigin().y()) * twipsPerPixelY();
}

QRect pixelRect(const QRectF &t)
{
    const int x = twipsToPixelsX(t.x());
    const int y = twipsToPixelsY(t.y());
    return QRect(x, y, twipsToPixelsX(t.x() + t.width()) - x, twipsToPixelsY(t.y() + t.height()) - y);
}

// Whether every pixel of a premultiplied ARGB image is fully covered.
bool fullyOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// The pixel (column or row) holding a point given in twips: pixel p covers the twips from
// p * twipsPerPixel up to the next pixel. The small allowance keeps a point that lies exactly on a
// pixel's edge in that pixel despite the division's rounding.
int pixelAt(double twips, double twipsPerPixel)
{
    return int(std::floor(twips / twipsPerPixel + 1e-9));
}

// Whether the painter paints a widget into its window on screen (the window's backing store),
// not into a picture of it (a save, a grab).
bool paintsOnScreen(const QPainter &p, const QWidget *w)
{
    QBackingStore *store = w->backingStore();
    return store && p.paintEngine() && p.paintEngine()->paintDevice() == store->paintDevice();
}

// The copies, least recently painted last, each costing its bytes.
struct Copies {
    QCache<qint64, QImage> images{0};
    bool budgetSet = false;
    // The copies serve repaints that follow one another (a drag, a scroll, the editing of a few
    // photos): once none has been painted for this long, all of them go, and a sheet left alone
    // holds its compact bitmaps alone, whatever the size of the screen.
    int idleMs = 5000;
    QElapsedTimer lastPaint;
    bool trimPending = false;
    quint64 trimChain = 0;
};

Copies &copies()
{
    static Copies c;
    if (!c.budgetSet) {
        qsizetype pixels = 0;
        for (const QScreen *screen : QGuiApplication::screens()) {
            const QSizeF device = QSizeF(screen->size()) * screen->devicePixelRatio();
            pixels += qsizetype(device.width()) * qsizetype(device.height());
        }
        // Every thumbnail a screen shows, those its edges cut included, and the ones a drag
        // uncovers: a screen and a half of 32-bit pixels.
        const qsizetype screenPixels = pixels > 0 ? pixels : qsizetype(1920) * 1080;
        c.images.setMaxCost(screenPixels * 4 * 3 / 2);
        c.budgetSet = true;
    }
    return c;
}

// Drops every copy once none has been painted for the idle time, looking again while paints go
// on. One chain of checks at a time (the newest); the timer lives with the application.
void trimAfter(Copies &c, int wait)
{
    const quint64 chain = c.trimChain;
    QTimer::singleShot(wait, QCoreApplication::instance(), [&c, chain] {
        if (chain != c.trimChain || !c.trimPending)
            return;
        const qint64 idle = c.lastPaint.elapsed();
        if (c.idleMs >= 0 && idle < c.idleMs)
            return trimAfter(c, int(c.idleMs - idle));
        c.trimPending = false;
        if (c.idleMs < 0 || c.images.totalCost() == 0)
            return;
        c.images.clear();
#ifdef __GLIBC__
        // The copies' pages go back to the system, not only to the allocator.
        malloc_trim(0);
#endif
    });
}

void startTrimming(Copies &c)
{
    if (c.idleMs < 0 || !QCoreApplication::instance())
        return;
    c.trimPending = true;
    ++c.trimChain;
    trimAfter(c, std::max<qint64>(0, c.idleMs - c.lastPaint.elapsed()));
}

void paintedACopy(Copies &c)
{
    c.lastPaint.start();
    if (!c.trimPending)
        startTrimming(c);
}

void drawBorder(QPainter &p, const QWidget *w)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, w->width() - 1, w->height() - 1));
}
} // namespace

// ---------------------------------------------------------------------------------------------
void Drawing::clear()
{
    items_.clear();
    opaqueAt_.clear();
    live_ = 0;
}

void Drawing::addPicture(const Picture &picture, const QRectF &twips)
{
    const bool opaque = picture.kind() == Picture::Kind::Bitmap && !picture.image().hasAlphaChannel();
    const auto key = std::make_tuple(twips.x(), twips.y(), twips.width(), twips.height());
    if (opaque) {
        auto it = opaqueAt_.find(key);
        if (it != opaqueAt_.end() && items_[it->second].live) {
            items_[it->second].live = false;
            items_[it->second].picture = Picture();
            --live_;
        }
    }
    items_.push_back({picture, twips, true, QImage(), QSizeF(), QImage()});
    ++live_;
    if (opaque)
        opaqueAt_[key] = items_.size() - 1;
    if (items_.size() > 1024 && live_ * 2 < items_.size())
        compact();
}

QImage Drawing::makeTile(const Picture &picture, const QSizeF &stepTwips, qreal pixelRatio)
{
    const QSize step(std::max(1, twipsToPixelsX(stepTwips.width())), std::max(1, twipsToPixelsY(stepTwips.height())));
    QImage tile(devicePixels(step, pixelRatio), QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(pixelRatio);
    tile.fill(Qt::transparent);
    {
        QPainter p(&tile);
        const QSize natural = picture.pixelSize(twipsPerPixelX());
        picture.draw(p, QRectF(0, 0, natural.width(), natural.height()));
    }
    return tile;
}

void Drawing::addTiled(const Picture &picture, const QSizeF &stepTwips)
{
    const QImage tile = makeTile(picture, stepTwips, 1);
    const bool opaque = fullyOpaque(tile);
    if (opaque)
        clear(); // everything drawn so far lies under it
    Item item;
    item.picture = picture;
    item.step = stepTwips;
    item.tile = opaque ? tile.convertToFormat(QImage::Format_RGB32) : tile;
    items_.push_back(std::move(item));
    ++live_;
}

const QImage &Drawing::tileFor(const Item &item, qreal pixelRatio) const
{
    if (pixelRatio == 1)
        return item.tile;
    // On a high-density screen the step is drawn again at its device pixels, once per density.
    if (item.deviceTile.devicePixelRatio() != pixelRatio || item.deviceTile.isNull()) {
        const QImage tile = makeTile(item.picture, item.step, pixelRatio);
        item.deviceTile = item.tile.hasAlphaChannel() ? tile : tile.convertToFormat(QImage::Format_RGB32);
    }
    return item.deviceTile;
}

void Drawing::compact()
{
    std::vector<Item> kept;
    kept.reserve(live_);
    opaqueAt_.clear();
    for (Item &item : items_) {
        if (!item.live)
            continue;
        const bool opaque = item.tile.isNull() && item.picture.kind() == Picture::Kind::Bitmap
                            && !item.picture.image().hasAlphaChannel();
        if (opaque)
            opaqueAt_[std::make_tuple(item.twips.x(), item.twips.y(), item.twips.width(), item.twips.height())] =
                kept.size();
        kept.push_back(std::move(item));
    }
    items_ = std::move(kept);
}

void Drawing::paint(QPainter &painter, const QRect &exposed) const
{
    for (const Item &item : items_) {
        if (!item.live)
            continue;
        if (!item.tile.isNull()) {
            painter.save();
            painter.setBrushOrigin(0, 0);
            painter.fillRect(exposed, QBrush(tileFor(item, painter.device()->devicePixelRatioF())));
            painter.restore();
            continue;
        }
        const QRect r = pixelRect(item.twips);
        if (r.intersects(exposed))
            item.picture.draw(painter, r);
    }
}

// ---------------------------------------------------------------------------------------------
Label::Label(QWidget *parent, bool autoSize) : QLabel(parent), autoSize_(autoSize)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label of fixed size breaks its text at blanks onto further lines; a self-sizing one
    // grows to its text on one line.
    setWordWrap(!autoSize);
    setIndent(0); // a framed label would otherwise push its text in by half an 'x'
}

void Label::setCaption(const QString &caption)
{
    const bool changed = caption != caption_;
    caption_ = caption;
    showCaption();
    if (changed)
        emit captionChanged(caption);
}

void Label::showCaption()
{
    if (autoSize_) {
        setText(caption_);
        fitToText();
        return;
    }
    // A label of fixed size breaks its text at blanks; the blanks a text starts with are a break
    // too, so "  -280" in a narrow label shows "-280" on its second line.
    QString shown = caption_;
    int lead = 0;
    while (lead < caption_.size() && caption_[lead] == u' ')
        ++lead;
    if (lead > 0 && QFontMetrics(font()).horizontalAdvance(caption_) > contentsRect().width())
        shown = QStringLiteral("\n") + caption_.mid(lead);
    setText(shown);
}

void Label::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    if (!autoSize_)
        showCaption();
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    setWordWrap(!on);
    if (on)
        fitToText();
}

void Label::fitToText()
{
    // The size the label needs for its text in its font, frame included.
    const QSize need = sizeHint();
    const int b = border_ ? 2 : 0;
    resize(caption_.isEmpty() ? std::max(b, 1) : need.width(), need.height());
    adoptPixelSize(this);
}

void Label::setBackColor(const QColor &c)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void Label::setTransparent()
{
    setAutoFillBackground(false);
}

void Label::setBackColorKeepingStyle(const QColor &c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void Label::setOpaque(bool on)
{
    setAutoFillBackground(on);
    update();
}

QColor Label::backColor() const
{
    return palette().color(QPalette::Window);
}

void Label::setBorder(bool fixedSingle)
{
    border_ = fixedSingle;
    setFrameStyle(fixedSingle ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
    if (autoSize_)
        fitToText();
}

void Label::copyLookFrom(const Label &templ)
{
    setFont(templ.font());
    setPalette(templ.palette());
    setAutoFillBackground(templ.autoFillBackground());
    setAutoSize(templ.autoSize());
    setBorder(templ.hasBorder());
    setCaption(templ.caption());
    setTwips(this, twipsOf(&templ));
    if (autoSize_)
        fitToText();
}

// ---------------------------------------------------------------------------------------------
void MouseArea::mousePressEvent(QMouseEvent *e)
{
    emit mouseDown(e->button(), e->modifiers(), xTwips(this, e), yTwips(this, e));
}

void MouseArea::mouseMoveEvent(QMouseEvent *e)
{
    emit mouseMoved(e->buttons(), e->modifiers(), xTwips(this, e), yTwips(this, e));
}

void MouseArea::mouseReleaseEvent(QMouseEvent *e)
{
    emit mouseUp(e->button(), e->modifiers(), xTwips(this, e), yTwips(this, e));
    if (rect().contains(e->position().toPoint()))
        emit clicked();
}

void MouseArea::mouseDoubleClickEvent(QMouseEvent *)
{
    emit doubleClicked();
}

// ---------------------------------------------------------------------------------------------
Picture ScreenCopies::of(const Picture &picture)
{
    const QImage &image = picture.image();
    if (!isCompact(image))
        return picture;
    Copies &c = copies();
    paintedACopy(c);
    QCache<qint64, QImage> &images = c.images;
    if (const QImage *kept = images.object(image.cacheKey()))
        return Picture::fromImage(*kept);
    const QImage copy = image.convertToFormat(QImage::Format_RGB32);
    // One larger than the whole budget is painted from a copy made for the paint.
    images.insert(image.cacheKey(), new QImage(copy), copy.sizeInBytes());
    return Picture::fromImage(copy);
}

void ScreenCopies::forget(const QImage &image)
{
    if (isCompact(image))
        copies().images.remove(image.cacheKey());
}

qsizetype ScreenCopies::budget()
{
    return copies().images.maxCost();
}

void ScreenCopies::setBudget(qsizetype bytes)
{
    copies().images.setMaxCost(bytes);
}

qsizetype ScreenCopies::bytesHeld()
{
    return copies().images.totalCost();
}

void ScreenCopies::setIdleTime(int ms)
{
    Copies &c = copies();
    c.idleMs = ms;
    if (c.trimPending)
        startTrimming(c); // counted from the last paint, at the new length
}

bool ScreenCopies::holds(const QImage &image)
{
    return copies().images.contains(image.cacheKey());
}

// ---------------------------------------------------------------------------------------------
ImageBox::ImageBox(QWidget *parent, bool stretch) : MouseArea(parent), stretch_(stretch) {}

ImageBox::~ImageBox()
{
    // A bitmap no one else holds goes with the control, and so does its copy.
    if (picture_.image().isDetached())
        ScreenCopies::forget(picture_.image());
}

void ImageBox::setBorder(bool fixedSingle)
{
    border_ = fixedSingle;
    update();
}

void ImageBox::setPicture(const Picture &picture)
{
    if (picture_.image().isDetached() && picture_.image().cacheKey() != picture.image().cacheKey())
        ScreenCopies::forget(picture_.image());
    picture_ = picture;
    if (!stretch_ && !picture_.isNull()) {
        const QSizeF n = picture_.naturalTwips(twipsPerPixelX());
        setTwipsWidth(this, n.width());
        setTwipsHeight(this, n.height());
    }
    update();
}

void ImageBox::copyLookFrom(const ImageBox &templ)
{
    stretch_ = templ.stretch_;
    border_ = templ.border_;
    setTwips(this, twipsOf(&templ));
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        const Picture shown = paintsOnScreen(p, this) ? ScreenCopies::of(picture_) : picture_;
        if (stretch_) {
            shown.draw(p, QRectF(0, 0, width(), height()));
        } else {
            const QSize s = picture_.pixelSize(twipsPerPixelX());
            shown.draw(p, QRectF(0, 0, s.width(), s.height()));
        }
    }
    if (border_)
        drawBorder(p, this);
}

// ---------------------------------------------------------------------------------------------
PictureBox::PictureBox(QWidget *parent) : MouseArea(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBackColor(const QColor &c)
{
    back_ = c;
    update();
}

void PictureBox::setBorder(bool fixedSingle)
{
    border_ = fixedSingle;
    update();
}

void PictureBox::setPicture(const Picture &picture)
{
    picture_ = picture;
    update();
}

void PictureBox::paintPicture(const Picture &picture, double x, double y, double width, double height)
{
    drawing_.addPicture(picture, QRectF(x, y, width, height));
    update(pixelRect(QRectF(x, y, width, height)));
}

void PictureBox::drawNatural(const Picture &picture, double x, double y)
{
    const QSizeF n = picture.naturalTwips(twipsPerPixelX());
    paintPicture(picture, x, y, n.width(), n.height());
}

void PictureBox::drawTiled(const Picture &picture, const QSizeF &stepTwips)
{
    drawing_.addTiled(picture, stepTwips);
    update();
}

void PictureBox::cls()
{
    drawing_.clear();
    update();
}

QPoint PictureBox::contentOrigin() const
{
    return border_ ? QPoint(1, 1) : QPoint();
}

void PictureBox::paintContent(QPainter &p, const QRect &exposed) const
{
    p.fillRect(exposed, back_);
    // The picture and the drawing are laid in the box's own coordinates, inside the border.
    const QPoint origin = contentOrigin();
    p.save();
    p.translate(origin);
    const QRect inside = exposed.translated(-origin);
    if (!picture_.isNull()) {
        const QSize s = picture_.pixelSize(twipsPerPixelX());
        picture_.draw(p, QRectF(0, 0, s.width(), s.height()));
    }
    drawing_.paint(p, inside);
    p.restore();
    if (border_)
        drawBorder(p, this);
}

QImage PictureBox::image() const
{
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    QPainter p(&img);
    paintContent(p, img.rect());
    return img;
}

QColor PictureBox::point(double xTwips, double yTwips) const
{
    const QPoint origin = contentOrigin();
    const QRect content = rect().adjusted(origin.x(), origin.y(), -origin.x(), -origin.y());
    const QPoint at(pixelAt(xTwips, twipsPerPixelX()) + origin.x(), pixelAt(yTwips, twipsPerPixelY()) + origin.y());
    if (!content.contains(at))
        return QColor();
    return image().pixelColor(at);
}

void PictureBox::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    paintContent(p, e->rect());
}

// ---------------------------------------------------------------------------------------------
QAction *MenuArray::add(QMenu *menu, const QString &objectName, const QString &caption, bool checked)
{
    const int index = int(items_.size());
    QAction *a = menu->addAction(caption);
    a->setObjectName(objectName);
    a->setCheckable(true);
    a->setChecked(checked);
    QObject::connect(a, &QAction::triggered, a, [this, a, index](bool nowChecked) {
        a->setChecked(!nowChecked); // undo the toggle the click made; handlers set check marks
        if (handler_)
            handler_(index);
    });
    items_.push_back(a);
    return a;
}

void MenuArray::onClick(std::function<void(int)> handler)
{
    handler_ = std::move(handler);
}

void MenuArray::checkOnly(int index)
{
    for (QAction *a : items_)
        a->setChecked(false);
    if (index >= 0 && index < count())
        items_[std::size_t(index)]->setChecked(true);
}

int MenuArray::checkedIndex() const
{
    for (int i = 0; i < count(); ++i)
        if (items_[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

QAction *addMenuItem(QMenu *menu, const QString &objectName, const QString &caption, std::function<void()> handler)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(objectName);
    QObject::connect(a, &QAction::triggered, a, [h = std::move(handler)] {
        if (h)
            h();
    });
    return a;
}

void setBackground(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
}

Label *makeLabel(QWidget *parent, const char *objectName, const QString &caption, const Twips &twips,
                 const QColor &back, bool autoSize, const QFont *font)
{
    auto *l = new Label(parent, false);
    l->setObjectName(QString::fromLatin1(objectName));
    if (font)
        l->setFont(*font);
    if (back.isValid())
        l->setBackColor(back);
    setTwips(l, twips);
    l->setCaption(caption);
    l->setAutoSize(autoSize);
    return l;
}

QComboBox *makeCombo(QWidget *parent, const char *objectName, const Twips &twips)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(objectName));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    setTwips(c, twips);
    return c;
}

GraphicalButton::GraphicalButton(const QString &caption, const QColor &color, QWidget *parent)
    : QPushButton(caption, parent)
{
    setBackColor(color);
}

void GraphicalButton::setBackColor(const QColor &c)
{
    color_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Button, c);
    setPalette(pal);
    update();
}

void GraphicalButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const bool sunken = isDown() || isChecked();
    // The colour itself, flat: no gradient or sheen of the style over it.
    p.fillRect(rect(), color_);
    qDrawWinButton(&p, rect(), palette(), sunken, nullptr);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        focus.backgroundColor = color_;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    // The caption moves with the pressed edge, as on the classic buttons.
    if (sunken)
        opt.rect.translate(1, 1);
    p.drawControl(QStyle::CE_PushButtonLabel, opt);
}

Picture textPicture(const QString &text, const QFont &font, const QColor &color)
{
    const QFontMetrics fm(font);
    const QSize size(std::max(1, fm.horizontalAdvance(text)), std::max(1, fm.height()));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(color);
    p.drawText(0, fm.ascent(), text);
    p.end();
    return Picture::fromImage(img);
}

QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption, const Twips &twips,
                        const QColor &color)
{
    QPushButton *b = color.isValid() ? new GraphicalButton(caption, color, parent) : new QPushButton(caption, parent);
    b->setObjectName(objectName);
    setTwips(b, twips);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace talmo
