// The picture type: a bitmap or a played metafile, with its natural size.
#include "picture.h"

#include "platform/vbmath.h"
#include "platform/wmf/metafile.h"

#include <QPainter>
#include <cmath>

namespace talmo {

namespace {

// One inch is 1440 twips and 2540 HIMETRIC, so a metafile 10000 HIMETRIC wide is about 5669 twips.
constexpr double kTwipsPerHimetric = 1440.0 / 2540.0;

} // namespace

Picture::Picture() = default;

// A null image leaves the picture of Kind None, so isNull reports it instead of an empty bitmap
// being held.
Picture Picture::fromImage(const QImage &image)
{
    Picture p;
    if (image.isNull())
        return p;
    p.kind_ = Kind::Bitmap;
    p.image_ = image;
    return p;
}

// A null metafile likewise gives a None picture, so the Vector branches below may dereference
// metafile_ without a check.
Picture Picture::fromMetafile(std::shared_ptr<const wmf::Metafile> metafile)
{
    Picture p;
    if (!metafile)
        return p;
    p.kind_ = Kind::Vector;
    p.metafile_ = std::move(metafile);
    return p;
}

Picture::Kind Picture::kind() const
{
    return kind_;
}
bool Picture::isNull() const
{
    return kind_ == Kind::None;
}
const QImage &Picture::image() const
{
    return image_;
}

QSizeF Picture::naturalTwips(double twipsPerPixel) const
{
    switch (kind_) {
    case Kind::Bitmap: // a bitmap made for a high-density screen counts in that screen's pixels
        // deviceIndependentSize divides by the device pixel ratio: 200x100 pixels at ratio 2, at
        // 15 twips per pixel, give 1500x750 twips.
        return image_.deviceIndependentSize() * twipsPerPixel;
    case Kind::Vector:
        // A vector picture's size does not depend on twipsPerPixel.
        return metafile_->naturalHimetric() * kTwipsPerHimetric;
    case Kind::None:
        break;
    }
    return QSizeF();
}

QSizeF Picture::naturalHimetric(double twipsPerPixel) const
{
    if (kind_ == Kind::Vector)
        return metafile_->naturalHimetric();
    // A bitmap goes through twips and back, so twipsPerPixel matters here: 1440 twips give 2540
    // HIMETRIC.
    return naturalTwips(twipsPerPixel) / kTwipsPerHimetric;
}

QSize Picture::pixelSize(double twipsPerPixel) const
{
    if (kind_ == Kind::Bitmap)
        return image_.devicePixelRatio() == 1 ? image_.size() : image_.deviceIndependentSize().toSize();
    // A non-positive twipsPerPixel would divide by zero or give a negative size below.
    if (kind_ == Kind::None || twipsPerPixel <= 0)
        return QSize();
    const QSizeF twips = naturalTwips(twipsPerPixel);
    // Each side is held to at least one pixel, so a metafile smaller than a pixel still gets a
    // drawable size.
    return QSize(std::max(1, clng(twips.width() / twipsPerPixel)), std::max(1, clng(twips.height() / twipsPerPixel)));
}

void Picture::draw(QPainter &painter, const QRectF &target) const
{
    if (target.isEmpty())
        return;
    if (kind_ == Kind::Bitmap) {
        // Saving and restoring keeps the smoothing hint from staying on the caller's painter.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, isCompact(image_) ? image_.convertToFormat(QImage::Format_RGB32) : image_);
        painter.restore();
    } else if (kind_ == Kind::Vector) {
        metafile_->play(painter, target);
    }
}

QImage Picture::render(const QSize &size) const
{
    // The product is taken in 64 bits: 50000x50000 overflows int but not qint64.
    if (isNull() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QImage();
    if (kind_ == Kind::Bitmap) {
        // Exactly the pixels asked for, whatever screen density the bitmap was made for, in 32 bits
        // however it is held.
        const QImage bitmap = isCompact(image_) ? image_.convertToFormat(QImage::Format_RGB32) : image_;
        QImage out =
            bitmap.size() == size ? bitmap : bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A ratio of 1 makes the result count in exactly the pixels asked for.
        out.setDevicePixelRatio(1);
        return out;
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation gives a null image, which is returned as it is.
    if (out.isNull())
        return out;
    // Areas the metafile leaves unpainted stay transparent.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    metafile_->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

QImage compactThumbnail(QImage image)
{
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // Opaque in every pixel, it draws as the same bitmap without alpha would.
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return image;
        }
        // Reached only when every pixel's alpha is 255, so dropping the alpha loses nothing.
        [[fallthrough]];
    case QImage::Format_RGB32:
        return image.convertToFormat(QImage::Format_RGB888);
    default:
        return image;
    }
}

} // namespace talmo
