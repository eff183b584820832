// Loading by content: WMF through our own player, everything else through QImageReader with
// EXIF orientation applied and the declared size checked before anything is decoded.
#include "picture.h"

#include "messages.h"
#include "platform/filenames.h"
#include "platform/wmf/metafile.h"

#include <QFile>
#include <QImageReader>
#include <cmath>

namespace talmo {

namespace {

constexpr qsizetype kSniffBytes = 32;
constexpr int kMaxIconEntries = 64;
// Enough for the largest picture we agree to decode, four bytes a pixel, in megabytes.
constexpr int kAllocationLimitMb = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;

bool fail(QString *error, const QString &reason)
{
    if (error) *error = reason;
    return false;
}

// Opens the file and tells whether it is a metafile by its first bytes.
bool sniff(const QString &path, bool *isWmf, QString *error)
{
    QFile file;
    if (!openForReading(file, path)) return fail(error, msg::cannotOpen());
    *isWmf = wmf::Metafile::looksLikeWmf(file.read(kSniffBytes));
    return true;
}

std::shared_ptr<const wmf::Metafile> loadMetafile(const QString &path, QString *error)
{
    QFile file;
    if (!openForReading(file, path)) return fail(error, msg::cannotOpen()), nullptr;
    if (file.size() > wmf::kMaxFileBytes) return fail(error, msg::tooLarge()), nullptr;
    auto mf = wmf::Metafile::load(file.readAll(), error);
    if (!mf) return nullptr;
    // The natural size at 96 dpi must be a picture we could show.
    const QSizeF px = mf->naturalHimetric() * (96.0 / 2540.0);
    if (px.width() * px.height() > double(kMaxPicturePixels)) return fail(error, msg::tooLarge()), nullptr;
    return mf;
}

// A reader for the format the content shows (whatever the name says), that turns camera
// pictures upright and never allocates more than the largest picture we accept. Returns the
// format, empty when the content is no picture Qt reads. The file is opened by its real bytes
// and must outlive the reader.
QByteArray prepare(QImageReader &reader, QFile &file, const QString &path)
{
    if (!openForReading(file, path)) return QByteArray();
    const QByteArray format = QImageReader::imageFormat(&file);
    if (format.isEmpty()) return format;
    reader.setDevice(&file);
    reader.setFormat(format);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    return format;
}

bool isIcon(const QByteArray &format)
{
    return format == "ico" || format == "cur";
}

bool sizeAllowed(const QSize &size, QString *error)
{
    if (!size.isValid()) return true;  // not declared: the allocation limit still holds
    if (size.isEmpty()) return fail(error, msg::emptyPicture());
    if (qint64(size.width()) * size.height() > kMaxPicturePixels) return fail(error, msg::tooLarge());
    return true;
}

QSize turned(const QSize &size, QImageIOHandler::Transformations t)
{
    return (t & QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

// Decodes the whole picture: an icon's largest entry, a GIF's first frame.
QImage readImage(const QString &path, QString *error)
{
    QFile file;
    QImageReader reader;
    const QByteArray format = prepare(reader, file, path);
    if (format.isEmpty()) return fail(error, msg::notPicture()), QImage();
    if (!sizeAllowed(reader.size(), error)) return QImage();
    QImage image;
    if (isIcon(format)) {
        const int count = std::min(reader.imageCount(), kMaxIconEntries);
        for (int i = 0; i < std::max(count, 1); ++i) {
            if (i > 0 && !reader.jumpToImage(i)) break;
            if (!sizeAllowed(reader.size(), error)) return QImage();
            QImage entry = reader.read();
            if (entry.isNull()) continue;
            if (image.isNull() || qint64(entry.width()) * entry.height()
                                      > qint64(image.width()) * image.height())
                image = entry;
        }
    } else {
        image = reader.read();
    }
    if (image.isNull()) return fail(error, msg::notPicture()), QImage();
    return image;
}

} // namespace

Picture loadPicture(const QString &path, QString *error)
{
    bool isWmf = false;
    if (!sniff(path, &isWmf, error)) return Picture();
    if (isWmf) return Picture::fromMetafile(loadMetafile(path, error));
    return Picture::fromImage(readImage(path, error));
}

bool readPictureSize(const QString &path, double twipsPerPixel, QSize *pixels, QSizeF *twips,
                     QString *error)
{
    bool isWmf = false;
    if (!sniff(path, &isWmf, error)) return false;
    QSize size;
    QSizeF natural;
    if (isWmf) {
        const Picture picture = Picture::fromMetafile(loadMetafile(path, error));
        if (picture.isNull()) return false;
        size = picture.pixelSize(twipsPerPixel);
        natural = picture.naturalTwips(twipsPerPixel);
    } else {
        QFile file;
        QImageReader reader;
        const QByteArray format = prepare(reader, file, path);
        if (format.isEmpty()) return fail(error, msg::notPicture());
        size = reader.size();
        if (!sizeAllowed(size, error)) return false;
        if (isIcon(format) || !size.isValid()) {
            // Icons hold several entries and we show the largest: decode them (they are small).
            const QImage image = readImage(path, error);
            if (image.isNull()) return false;
            size = image.size();
        } else {
            size = turned(size, reader.transformation());
        }
        natural = QSizeF(size) * twipsPerPixel;
    }
    if (pixels) *pixels = size;
    if (twips) *twips = natural;
    return true;
}

QImage loadThumbnail(const QString &path, const QSize &size, QString *error)
{
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return fail(error, msg::tooLarge()), QImage();
    bool isWmf = false;
    if (!sniff(path, &isWmf, error)) return QImage();
    if (isWmf) {
        const Picture picture = Picture::fromMetafile(loadMetafile(path, error));
        return picture.isNull() ? QImage() : picture.render(size);
    }

    QFile file;
    QImageReader reader;
    const QByteArray format = prepare(reader, file, path);
    if (format.isEmpty()) return fail(error, msg::notPicture()), QImage();
    const QSize full = reader.size();
    if (!sizeAllowed(full, error)) return QImage();
    if (format == "jpeg" && full.isValid()) {
        // libjpeg scales by 1/2, 1/4 or 1/8 inside the DCT for almost nothing: take the smallest
        // of these still at least the thumbnail, and smooth the rest. The scaled size applies to
        // the stored picture, before the EXIF turn.
        const QSize want = turned(size, reader.transformation());
        QSize scaled = full;
        for (int d : {8, 4, 2}) {
            const QSize s((full.width() + d - 1) / d, (full.height() + d - 1) / d);
            if (s.width() >= want.width() && s.height() >= want.height()) {
                scaled = s;
                break;
            }
        }
        if (scaled != full) reader.setScaledSize(scaled);
        QImage image = reader.read();
        if (image.isNull()) return fail(error, msg::notPicture()), QImage();
        if (image.size() == size) return image;
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage image = readImage(path, error);
    if (image.isNull()) return QImage();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace talmo
