#include "viewer/view_image.h"

#include <QPaintEvent>
#include <QPainter>

namespace talmo {

ViewImage::ViewImage(QWidget *parent) : ImageBox(parent, true)
{
    // The pointer's place shows in the window's labels while no button is held too.
    setMouseTracking(true);
}

void ViewImage::setPicture(const Picture &picture, const QImage &screenCopy)
{
    copy_ = screenCopy;
    decoded_ = screenCopy;
    copyOf_ = picture.kind() == Picture::Kind::Bitmap ? picture.image().cacheKey() : 0;
    ImageBox::setPicture(picture);
}

void ViewImage::setWholePicture(const Picture &whole)
{
    // A copy scaled up from the smaller decode (the control grown since) is made again from the
    // whole picture at the next paint.
    copy_ = decoded_;
    copyOf_ = whole.kind() == Picture::Kind::Bitmap ? whole.image().cacheKey() : 0;
    ImageBox::setPicture(whole);
}

void ViewImage::setStretch(bool on)
{
    ImageBox::setStretch(on);
    if (!on && !picture().isNull())
        ImageBox::setPicture(picture()); // sizes the control to the picture
}

const QImage &ViewImage::copyForSize() const
{
    const QImage &full = picture().image();
    const qreal ratio = devicePixelRatioF();
    const QSize wanted = devicePixels(size(), ratio);
    if (copy_.size() != wanted || copyOf_ != full.cacheKey()) {
        copy_ = full.size() == wanted ? full : full.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        copyOf_ = full.cacheKey();
    }
    copy_.setDevicePixelRatio(ratio);
    return copy_;
}

void ViewImage::paintEvent(QPaintEvent *e)
{
    const Picture &pic = picture();
    if (pic.kind() != Picture::Kind::Bitmap || width() <= 0 || height() <= 0) {
        ImageBox::paintEvent(e);
        return;
    }
    QPainter p(this);
    // Stretched: the copy made for the control's size on this screen; natural size: the picture,
    // cut off by the control.
    const QImage &img = stretch() ? copyForSize() : pic.image();
    const qreal ratio = img.devicePixelRatio();
    const QRect r = e->rect() & QRect(QPoint(0, 0), img.deviceIndependentSize().toSize());
    if (!r.isEmpty())
        p.drawImage(QRectF(r), img, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
    if (hasBorder()) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }
}

} // namespace talmo
