/*
 * Draws outlines on a transparent child widget stacked over its parent. Each setter turns twip
 * corners into a pixel rectangle, stores it, and asks for a repaint only around the old and new
 * places. paintEvent then redraws every stored outline with an inverting raster operation. An
 * event filter on the parent keeps the layer the parent's size.
 */
#include "viewer/outline_overlay.h"

#include "platform/twips.h"

#include <QEvent>
#include <QPainter>

namespace talmo {

OutlineOverlay::OutlineOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("outlines"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    raise();
}

QRect OutlineOverlay::pixels(double x0, double y0, double x1, double y1)
{
    // drawRect of w x h covers w + 1 by h + 1 pixels: both corners inclusive.
    const int ax = twipsToPixelsX(x0), ay = twipsToPixelsY(y0);
    const int bx = twipsToPixelsX(x1), by = twipsToPixelsY(y1);
    // Corners in any order are normalised: pixel corners (10,40) and (4,20) give x 4, y 20, size 6
    // by 20, which drawRect paints as 7 by 21.
    return QRect(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay));
}

void OutlineOverlay::touch(const std::optional<QRect> &r)
{
    // Grown past the far edges so that the inclusive last row and column drawRect paints are
    // repainted too; a nullopt repaints nothing.
    if (r)
        update(r->adjusted(-2, -2, 3, 3));
}

void OutlineOverlay::addToTrail(double x0, double y0, double x1, double y1)
{
    const QRect r = pixels(x0, y0, x1, y1);
    if (!trail_.empty() && trail_.back() == r)
        return; // the pointer did not move a pixel: the same outline again adds nothing
    trail_.push_back(r);
    touch(r);
}

void OutlineOverlay::setFollowing(std::optional<QRectF> twips, int width)
{
    followingWidth_ = width;
    // The old area is repainted before the outline moves, so it is erased where it was.
    touch(following_);
    following_.reset();
    if (twips)
        following_ = pixels(twips->left(), twips->top(), twips->right(), twips->bottom());
    touch(following_);
}

void OutlineOverlay::setKept(double x0, double y0, double x1, double y1)
{
    touch(kept_);
    kept_ = pixels(x0, y0, x1, y1);
    touch(kept_);
}

void OutlineOverlay::clearKept()
{
    touch(kept_);
    kept_.reset();
}

void OutlineOverlay::clear()
{
    trail_.clear();
    following_.reset();
    kept_.reset();
    // The whole widget, since the trail may be spread over many areas.
    update();
}

void OutlineOverlay::paintEvent(QPaintEvent *)
{
    // While a LeftOut lives nothing is drawn, so the window's pixels show bare.
    if (leftOut_ || (trail_.empty() && !following_ && !kept_))
        return;
    QPainter p(this);
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOutlineColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const QRect &r : trail_)
        p.drawRect(r);
    if (kept_)
        p.drawRect(*kept_);
    if (following_) {
        p.drawRect(*following_);
        // A second line one pixel inside gives the two-pixel frame, drawn only when the frame
        // leaves room for it.
        if (followingWidth_ > 1 && following_->width() > 2 && following_->height() > 2)
            p.drawRect(following_->adjusted(1, 1, -1, -1));
    }
}

bool OutlineOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Only the parent's resize is acted on; the event still passes on unfiltered.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace talmo
