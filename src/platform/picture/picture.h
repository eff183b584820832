// Pictures as TALMO sees them: a bitmap or a vector picture (WMF), with a natural size.
// Loading goes by content, never by the file name's extension alone.
#pragma once

#include "decode_budget.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;

namespace talmo {

namespace wmf {
class Metafile;
}

class Picture {
public:
    enum class Kind { None, Bitmap, Vector };

    Picture();
    static Picture fromImage(const QImage &image);
    static Picture fromMetafile(std::shared_ptr<const wmf::Metafile> metafile);

    Kind kind() const;
    bool isNull() const;

    // Natural size in pixels of the screen that shows it (a vector picture: its natural size
    // converted at the given twips per pixel, rounded).
    QSize pixelSize(double twipsPerPixel) const;
    // Natural size in twips; a bitmap's is its pixel size times the twips per pixel.
    QSizeF naturalTwips(double twipsPerPixel) const;
    // Natural size in HIMETRIC (1/100 mm; 1440 twips = 2540 HIMETRIC), as exact values.
    QSizeF naturalHimetric(double twipsPerPixel) const;

    // The bitmap (empty for a vector picture).
    const QImage &image() const;
    // The metafile of a vector picture (null for a bitmap).
    const std::shared_ptr<const wmf::Metafile> &metafile() const { return metafile_; }

    // Draw stretched into target (device coordinates of the painter): bitmaps smoothly, vector
    // pictures played at that size so they stay sharp. A compact bitmap is drawn from a 32-bit
    // copy made for the draw (what a screen paints again and again keeps its copy: ScreenCopies).
    void draw(QPainter &painter, const QRectF &target) const;
    // The picture rendered at the given pixel size (smooth scaling, vectors played).
    QImage render(const QSize &size) const;

private:
    Kind kind_ = Kind::None;
    QImage image_;
    std::shared_ptr<const wmf::Metafile> metafile_;
};

// Each of the three loads below is one decode, held to the limits given (decode_budget.h): a
// picture that asks for more is refused with the reason, never decoded at any price.

// Loads JPG, BMP, ICO (largest entry), GIF (first frame), WMF, PNG, WebP (first frame), TIFF
// (first page), HEIC/HEIF or AVIF (the primary picture) by content. JPEGs and TIFFs are turned by
// their orientation tag, HEIF pictures by their irot and imir properties. On failure returns a null picture and sets
// *error to a reason (Japanese, for the user).
Picture loadPicture(const QString &path, QString *error = nullptr, const DecodeLimits &limits = DecodeLimits());

// The same from the bytes of a file held in memory (a picture put on the clipboard as its file's
// bytes).
Picture loadPictureData(const QByteArray &bytes, QString *error = nullptr, const DecodeLimits &limits = DecodeLimits());

// Natural size in pixels read from the header only (EXIF orientation applied; a WMF's natural size
// at the given twips per pixel). False and *error set when the file is not a picture we read.
bool readPictureSize(const QString &path, double twipsPerPixel, QSize *pixels, QSizeF *twips, QString *error = nullptr,
                     const DecodeLimits &limits = DecodeLimits());

// Decodes straight to about the given pixel size (JPEG scaled in the DCT; HEIF from the
// container's own thumbnail when it is large enough), then smoothed to the exact size,
// orientation applied. Null image and *error set on failure.
QImage loadThumbnail(const QString &path, const QSize &size, QString *error = nullptr,
                     const DecodeLimits &limits = DecodeLimits());

// A sheet thumbnail as the sheet holds it: a bitmap whose every pixel is opaque in three bytes a
// pixel (Format_RGB888, three quarters of 32 bits), one with transparent pixels (an icon, a GIF,
// a PNG, a metafile) or already smaller (grey, indexed) as it is. The pixels stay what they were:
// drawn (Picture::draw) they give what the 32-bit bitmap gives.
QImage compactThumbnail(QImage image);

// Whether a bitmap is held in the compact form above, which Qt 6 draws onto 32-bit surfaces only
// by converting its rows at every paint: such a bitmap is drawn from a 32-bit copy.
inline bool isCompact(const QImage &image)
{
    return image.format() == QImage::Format_RGB888;
}

// A decode in loadThumbnail's place (same arguments, same answers), for a caller that wants more
// of each decode than the thumbnail. Called on worker threads.
using ThumbnailDecoder = std::function<QImage(const QString &path, const QSize &size, QString *error)>;

} // namespace talmo
