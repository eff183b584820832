// Loading by content: WMF through our own player, everything else through QImageReader with
// EXIF orientation applied and the declared size checked before anything is decoded. Nothing a
// file holds makes these functions throw: they answer with a reason instead.
#include "picture.h"

#include "headers.h"
#include "messages.h"
#include "platform/filenames.h"
#include "platform/wmf/metafile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace talmo {

namespace {

constexpr qsizetype kSniffBytes = 32;
constexpr int kMaxIconEntries = 64;
// Icons stop at 256 x 256; an entry of more than four times that a side is no icon, and
// decoding it would cost more than the whole sheet.
constexpr int kMaxIconSide = 1024;
// An icon whose largest entry does not decode falls back to the next ones, a few at most.
constexpr int kMaxIconDecodes = 4;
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
// (its name need not be UTF-8) and must outlive the reader.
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

// What a bitmap file declares, read before anything is decoded.
struct Declared {
    QByteArray format;
    QSize size;                     // as shown (turned upright, a GIF's canvas); invalid: unknown
    std::vector<IconEntry> icons;   // an icon's entries, largest first
    bool gifGrown = false;          // the first frame is larger than the GIF's screen
    QFile device;                   // what the reader reads: declare it before the reader
};

bool isIcon(const QByteArray &format)
{
    return format == "ico" || format == "cur";
}

// Reads the declarations and refuses, with the right reason, what is too large to decode.
bool inspect(const QString &path, QImageReader &reader, Declared *d, QString *error)
{
    d->format = prepare(reader, d->device, path);
    QFile file;
    if (!openForReading(file, path)) return fail(error, msg::cannotOpen());
    if (d->format.isEmpty()) {
        // Qt declines a BMP whose header asks for more than it will allocate: say so.
        const QSize bmp = declaredBmpSize(file);
        if (bmp.isValid() && !sizeAllowed(bmp, error)) return false;
        return fail(error, msg::notPicture());
    }
    if (d->format == "gif") {
        GifLayout layout;
        if (readGifLayout(file, &layout)) {
            d->size = layout.canvas();
            d->gifGrown = d->size != layout.screen;
        } else {
            d->size = reader.size();
        }
    } else if (isIcon(d->format)) {
        d->icons = readIconDirectory(file, kMaxIconEntries);
        if (d->icons.empty()) return fail(error, msg::notPicture());
        std::stable_sort(d->icons.begin(), d->icons.end(), [](const IconEntry &a, const IconEntry &b) {
            return qint64(a.size.width()) * a.size.height() > qint64(b.size.width()) * b.size.height();
        });
        const QSize largest = d->icons.front().size;
        if (largest.width() > kMaxIconSide || largest.height() > kMaxIconSide)
            return fail(error, msg::tooLarge());
    } else {
        d->size = reader.size();
        if (!d->size.isValid() && d->format == "bmp") d->size = declaredBmpSize(file);
        else d->size = turned(d->size, reader.transformation());
    }
    return sizeAllowed(d->size, error);
}

// A GIF whose first frame is larger than its screen, decoded on a screen grown to hold it
// (Qt's reader would cut the frame to the screen).
QImage readGrownGif(const QString &path, const QSize &canvas)
{
    QFile file;
    if (!openForReading(file, path)) return QImage();
    QByteArray bytes = file.readAll();
    if (bytes.size() < 10) return QImage();
    qToLittleEndian<quint16>(quint16(std::min(canvas.width(), 0xFFFF)), bytes.data() + 6);
    qToLittleEndian<quint16>(quint16(std::min(canvas.height(), 0xFFFF)), bytes.data() + 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setAllocationLimit(kAllocationLimitMb);
    return reader.read();
}

// Decodes what inspect() let through: an icon's largest entry (only it: a few more only if it
// fails), a GIF's first frame on its canvas, anything else whole.
QImage decode(const QString &path, QImageReader &reader, const Declared &d, QString *error)
{
    QImage image;
    if (isIcon(d.format)) {
        int tries = 0;
        for (const IconEntry &entry : d.icons) {
            if (++tries > kMaxIconDecodes) break;
            if (reader.jumpToImage(entry.index)) image = reader.read();
            if (!image.isNull()) break;
        }
    } else if (d.gifGrown) {
        image = readGrownGif(path, d.size);
    } else {
        image = reader.read();
    }
    if (image.isNull()) return fail(error, msg::notPicture()), QImage();
    return image;
}

QImage readImage(const QString &path, QString *error)
{
    Declared d;
    QImageReader reader;
    if (!inspect(path, reader, &d, error)) return QImage();
    return decode(path, reader, d, error);
}

QImage thumbnail(const QString &path, const QSize &size, QString *error)
{
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return fail(error, msg::tooLarge()), QImage();
    bool isWmf = false;
    if (!sniff(path, &isWmf, error)) return QImage();
    if (isWmf) {
        const Picture picture = Picture::fromMetafile(loadMetafile(path, error));
        return picture.isNull() ? QImage() : picture.render(size);
    }

    Declared d;
    QImageReader reader;
    if (!inspect(path, reader, &d, error)) return QImage();
    if (d.format == "jpeg" && d.size.isValid()) {
        // libjpeg scales by 1/2, 1/4 or 1/8 inside the DCT for almost nothing: take the smallest
        // of these still at least the thumbnail, and smooth the rest. The scaled size applies to
        // the stored picture, before the EXIF turn.
        const QSize full = reader.size();
        const QSize want = turned(size, reader.transformation());
        QSize scaled = full;
        for (int div : {8, 4, 2}) {
            const QSize s((full.width() + div - 1) / div, (full.height() + div - 1) / div);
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
    const QImage image = decode(path, reader, d, error);
    if (image.isNull()) return QImage();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The loader's edge: whatever escapes below (a failed allocation above all) is a picture we
// cannot read, never the end of the program.
template <class T, class Body>
T guarded(QString *error, Body &&body)
{
    try {
        return body();
    } catch (...) {
        if (error) *error = msg::notPicture();
        return T();
    }
}

} // namespace

Picture loadPicture(const QString &path, QString *error)
{
    return guarded<Picture>(error, [&] {
        bool isWmf = false;
        if (!sniff(path, &isWmf, error)) return Picture();
        if (isWmf) return Picture::fromMetafile(loadMetafile(path, error));
        return Picture::fromImage(readImage(path, error));
    });
}

bool readPictureSize(const QString &path, double twipsPerPixel, QSize *pixels, QSizeF *twips,
                     QString *error)
{
    return guarded<bool>(error, [&] {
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
            Declared d;
            QImageReader reader;
            if (!inspect(path, reader, &d, error)) return false;
            size = d.size;
            if (isIcon(d.format) || !size.isValid()) {
                // An icon shows the entry that decodes (they are small), so its size is that one's.
                const QImage image = decode(path, reader, d, error);
                if (image.isNull()) return false;
                size = image.size();
            }
            natural = QSizeF(size) * twipsPerPixel;
        }
        if (pixels) *pixels = size;
        if (twips) *twips = natural;
        return true;
    });
}

QImage loadThumbnail(const QString &path, const QSize &size, QString *error)
{
    return guarded<QImage>(error, [&] { return thumbnail(path, size, error); });
}

} // namespace talmo
