// Loading by content: WMF through our own player, JPEG through libjpeg-turbo driven by us, HEIC,
// HEIF and AVIF through libheif driven by us, GIF, BMP, icons, PNG, WebP and TIFF through Qt's
// readers (WebP and TIFF by Qt's image-format plugins), orientation applied. Every load works inside one
// DecodeBudget (decode_budget.h): the declared size is checked before anything is decoded, the
// memory a decode will hold is reserved before it is allocated, the work is charged as it goes,
// and the deadline stops what the charges miss. Nothing a file holds makes these functions
// throw: they answer with a reason instead.
#include "picture.h"

#include "headers.h"
#include "heif_reader.h"
#include "jpeg_reader.h"
#include "messages.h"
#include "platform/filenames.h"
#include "platform/wmf/metafile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>

namespace talmo {

namespace {

constexpr qsizetype kSniffBytes = 32;
// A HEIF container's "ftyp" box lists its brands; this many bytes hold the first dozen.
constexpr qsizetype kHeifSniffBytes = 64;
constexpr int kMaxIconEntries = 64;
// Icons stop at 256 x 256; an entry of more than four times that a side is no icon, and
// decoding it would cost more than the whole sheet.
constexpr int kMaxIconSide = 1024;
// An icon whose largest entry does not decode falls back to the next ones, a few at most.
constexpr int kMaxIconDecodes = 4;

// What Qt's readers and scaling cost a pixel, in the budget's units, measured on the development
// machine: BMP rows by their depth (Qt reads 8-bit rows, plain or RLE, far more slowly than any
// other), any other reader's pixels, a GIF pixel out of the LZW decoder and one of its screen
// filled with the background first, a pixel turned to 32 bits, and one smoothed down to a
// thumbnail.
constexpr double kUnitsPerBmpPixelNarrow = 0.1; // 1 and 4 bits
constexpr double kUnitsPerBmpPixel8 = 1.6;
constexpr double kUnitsPerBmpPixel24 = 0.5; // 16 and 24 bits
constexpr double kUnitsPerPixelDecoded = 0.8; // 32-bit BMP, icons, the rest
constexpr double kUnitsPerLzwPixel = 1.4;
constexpr double kUnitsPerCanvasPixel = 0.05;
constexpr double kUnitsPerPixelConverted = 0.3;
constexpr double kUnitsPerPixelScaled = 0.3;
// A byte of a GIF or icon walked block by block, by us and again by Qt's reader.
constexpr double kUnitsPerByteWalked = 0.2;
// An LZW code of at most 12 bits stands for at most 4096 pixels: a frame's data cannot yield
// more than this many pixels a byte, whatever the frame declares.
constexpr double kMaxLzwPixelsPerByte = 4096.0 * 8 / 12;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Whether the image's pixels are stored in 32 bits (as drawing and smooth scaling want them).
bool is32Bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

// ---- Metafiles ------------------------------------------------------------------------------

// The metafile checked by a play of its own, or only parsed when the caller's one play is to be
// the check (a thumbnail).
std::shared_ptr<const wmf::Metafile> loadMetafile(QIODevice &file, DecodeBudget &budget, QString *error,
                                                  bool check = true)
{
    if (file.size() > wmf::kMaxFileBytes)
        return fail(error, msg::tooLarge()), nullptr;
    const QByteArray bytes = file.readAll();
    auto mf = check ? wmf::Metafile::load(bytes, error, budget) : wmf::Metafile::parse(bytes, error, budget);
    if (!mf)
        return nullptr;
    // The natural size at 96 dpi must be a picture we could show.
    const QSizeF px = mf->naturalHimetric() * (96.0 / 2540.0);
    if (px.width() * px.height() > double(kMaxPicturePixels))
        return fail(error, msg::tooLarge()), nullptr;
    return mf;
}

// ---- JPEG -----------------------------------------------------------------------------------

QSize turned(const QSize &size, QImageIOHandler::Transformations t)
{
    return (t & QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

// The stored picture turned upright, as Qt turns it.
QImage upright(const QImage &image, QImageIOHandler::Transformations t)
{
    if (t == QImageIOHandler::TransformationNone || image.isNull())
        return image;
    if (t == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    QImage out = image.mirrored(t & QImageIOHandler::TransformationMirror, t & QImageIOHandler::TransformationFlip);
    if (t & QImageIOHandler::TransformationRotate90)
        out = out.transformed(QTransform().rotate(90));
    return out;
}

// The JPEG decoded at the smallest DCT scale still at least `want` (as shown), or whole when
// want is empty; turned upright.
QImage readJpeg(QIODevice &file, DecodeBudget &budget, const QSize &want, QString *error)
{
    JpegReader reader(file, budget);
    if (!reader.readHeader(error))
        return QImage();
    if (reader.size().isEmpty())
        return fail(error, msg::emptyPicture()), QImage();
    const int eighths = want.isEmpty() ? 8 : reader.scaleFor(turned(want, reader.transformation()));
    return upright(reader.read(eighths, want.isEmpty(), error, budget.limits().threads), reader.transformation());
}

// ---- HEIF -----------------------------------------------------------------------------------

// The primary picture, whole when want is empty, or a step towards a thumbnail of want.
QImage readHeif(QIODevice &file, DecodeBudget &budget, const QSize &want, QString *error)
{
    HeifReader reader(file, budget);
    if (!reader.readHeader(error))
        return QImage();
    return reader.read(want, error);
}

// ---- Qt's readers: GIF, BMP, icons and the rest ---------------------------------------------

// What a bitmap file declares, read before anything is decoded: by us where Qt does not tell it
// (a GIF walked to its first frame, an icon's entries, a BMP's depth), by Qt's reader otherwise.
struct Declared {
    QIODevice *file = nullptr; // what Qt's reader decodes from
    QByteArray grownGif; // a GIF's bytes with the screen grown to hold the first frame
    QByteArray format;
    QSize size; // as shown (a GIF's canvas); invalid: not declared
    std::vector<IconEntry> icons; // an icon's entries, largest first
    GifLayout gif; // a GIF's screen and first frame, when read
    bool gifRead = false;
    int bitsPerPixel = 32; // a BMP's
};

bool isIcon(const QByteArray &format)
{
    return format == "ico" || format == "cur";
}

bool sizeAllowed(const QSize &size, DecodeBudget &budget, QString *error)
{
    if (!size.isValid())
        return true; // not declared: the allocation limit still holds
    if (size.isEmpty())
        return fail(error, msg::emptyPicture());
    if (!budget.admitSize(size))
        return fail(error, budget.reason());
    return true;
}

// Reads the declarations; refuses, with the right reason, what is too large to decode. GIFs and
// icons are read into memory for it (a walk over their blocks, or their directory).
bool inspect(QIODevice &file, const QByteArray &format, DecodeBudget &budget, Declared *d, QString *error)
{
    d->file = &file;
    d->format = format;
    const bool walked = format == "gif" || isIcon(format);
    Reservation held(budget, walked ? file.size() : 0);
    if (!held.granted() || !budget.spend(walked ? double(file.size()) * kUnitsPerByteWalked : 0))
        return fail(error, budget.reason());
    const QByteArray bytes = walked ? file.readAll() : file.peek(kSniffBytes);
    file.seek(0);
    const QByteArrayView view(bytes);
    if (format.isEmpty()) {
        // Qt declines a BMP whose header asks for more than it will allocate: say so.
        const QSize bmp = declaredBmpSize(view);
        if (bmp.isValid() && !sizeAllowed(bmp, budget, error))
            return false;
        return fail(error, msg::notPicture());
    }
    if (format == "gif" && readGifLayout(view, &d->gif)) {
        d->gifRead = true;
        d->size = d->gif.canvas();
        if (d->size != d->gif.screen && bytes.size() >= 10 && budget.reserve(bytes.size())) {
            d->grownGif = bytes;
            qToLittleEndian<quint16>(quint16(std::min(d->size.width(), 0xFFFF)), d->grownGif.data() + 6);
            qToLittleEndian<quint16>(quint16(std::min(d->size.height(), 0xFFFF)), d->grownGif.data() + 8);
        }
    } else if (isIcon(format)) {
        d->icons = readIconDirectory(view, kMaxIconEntries);
        if (d->icons.empty())
            return fail(error, msg::notPicture());
        std::stable_sort(d->icons.begin(), d->icons.end(), [](const IconEntry &a, const IconEntry &b) {
            return qint64(a.size.width()) * a.size.height() > qint64(b.size.width()) * b.size.height();
        });
        const QSize largest = d->icons.front().size;
        if (largest.width() > kMaxIconSide || largest.height() > kMaxIconSide)
            return fail(error, msg::tooLarge());
    } else {
        QImageReader reader(&file, format);
        reader.setAutoTransform(true);
        d->size = turned(reader.size(), reader.transformation());
        file.seek(0);
        if (format == "bmp") {
            const QSize declared = declaredBmpSize(view, &d->bitsPerPixel);
            if (!d->size.isValid())
                d->size = declared;
        }
    }
    if (!sizeAllowed(d->size, budget, error))
        return false;
    // A GIF that ends before its first frame's data is one Qt's reader refuses, after filling
    // the whole screen: refused here before.
    if (d->gifRead && !d->gif.hasData)
        return fail(error, msg::notPicture());
    return true;
}

// What decoding the declared picture will hold and do, charged before Qt's reader starts. Qt's
// readers decode only whole, so the whole decode is held to the memory bound whatever size is
// asked for: the sheet and the single view give one answer. `kept`: the decoded image is the
// bitmap asked for, not a step towards a thumbnail.
bool chargeDecode(const Declared &d, const QSize &decoded, bool kept, DecodeBudget &budget, QString *error)
{
    const double pixels = double(decoded.width()) * decoded.height();
    // One byte a pixel or less, turned to 32 bits for drawing or scaling.
    const bool bmp = d.format == "bmp";
    const bool narrow = bmp && d.bitsPerPixel <= 8;
    double work = pixels * kUnitsPerPixelDecoded;
    if (bmp && d.bitsPerPixel <= 4)
        work = pixels * kUnitsPerBmpPixelNarrow;
    else if (bmp && d.bitsPerPixel == 8)
        work = pixels * kUnitsPerBmpPixel8;
    else if (bmp && d.bitsPerPixel <= 24)
        work = pixels * kUnitsPerBmpPixel24;
    if (d.gifRead) {
        const double frame = double(d.gif.frame.width()) * d.gif.frame.height();
        work = pixels * kUnitsPerCanvasPixel
               + std::min(frame, double(d.gif.dataBytes) * kMaxLzwPixelsPerByte) * kUnitsPerLzwPixel;
    }
    if (narrow)
        work += pixels * kUnitsPerPixelConverted;
    if (!kept)
        work += pixels * kUnitsPerPixelScaled;
    if (!budget.reserve(qint64(pixels * (narrow ? 5 : 4))) || !budget.spend(work, true))
        return fail(error, budget.reason());
    return true;
}

// Qt's readers allocate no more than the memory the budget has left (in megabytes, as they take
// it): the limit holds where a file declares no size.
int allocationLimitMb(const DecodeBudget &budget)
{
    return int(std::min<qint64>(budget.memoryLeft() / (1024 * 1024) + 1, INT_MAX));
}

// A GIF whose first frame is larger than its screen, decoded on a screen grown to hold it
// (Qt's reader would cut the frame to the screen).
QImage readGrownGif(Declared &d, int allocationLimitMb)
{
    QBuffer buffer(&d.grownGif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setAllocationLimit(allocationLimitMb);
    return reader.read();
}

// Decodes what inspect() let through: an icon's largest entry (only it: a few more only if it
// fails), a GIF's first frame on its canvas, anything else whole. `kept` as for chargeDecode().
QImage decode(Declared &d, bool kept, DecodeBudget &budget, QString *error)
{
    QImageReader reader(d.file, d.format);
    reader.setAutoTransform(true);
    QImage image;
    if (isIcon(d.format)) {
        int tries = 0;
        for (const IconEntry &entry : d.icons) {
            if (++tries > kMaxIconDecodes)
                break;
            reader.setAllocationLimit(allocationLimitMb(budget)); // before the decode's own share
            if (!chargeDecode(d, entry.size, kept, budget, error))
                return QImage();
            if (reader.jumpToImage(entry.index))
                image = reader.read();
            if (!image.isNull())
                break;
        }
    } else {
        const int limit = allocationLimitMb(budget); // before the decode's own share
        reader.setAllocationLimit(limit);
        if (d.size.isValid() && !chargeDecode(d, d.size, kept, budget, error))
            return QImage();
        image = d.grownGif.isEmpty() ? reader.read() : readGrownGif(d, limit);
    }
    if (image.isNull())
        return fail(error, msg::notPicture()), QImage();
    if (!d.size.isValid() && !chargeDecode(d, image.size(), kept, budget, error))
        return QImage();
    // Pictures are held in 32 bits, so that drawing them scaled converts nothing again.
    if (kept && !is32Bit(image.format()) && image.format() != QImage::Format_Grayscale8)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

// ---- The three ways in ----------------------------------------------------------------------

// The file, opened by its real bytes (its name need not be UTF-8), and what its content is:
// "wmf", "heif", "jpeg", a format of Qt's readers, or empty.
QByteArray formatOf(QIODevice &device)
{
    if (wmf::Metafile::looksLikeWmf(device.peek(kSniffBytes)))
        return "wmf";
    if (looksLikeHeif(device.peek(kHeifSniffBytes)))
        return "heif";
    return QImageReader::imageFormat(&device);
}

bool open(const QString &path, QFile &file, QByteArray *format, QString *error)
{
    if (!openForReading(file, path))
        return fail(error, msg::cannotOpen());
    *format = formatOf(file);
    return true;
}

QImage readBitmap(QIODevice &file, const QByteArray &format, DecodeBudget &budget, QString *error)
{
    if (format == "jpeg")
        return readJpeg(file, budget, QSize(), error);
    if (format == "heif")
        return readHeif(file, budget, QSize(), error);
    Declared d;
    if (!inspect(file, format, budget, &d, error))
        return QImage();
    return decode(d, true, budget, error);
}

// The whole picture from an open device, whatever its kind.
Picture readPicture(QIODevice &device, const QByteArray &format, DecodeBudget &budget, QString *error)
{
    if (format == "wmf")
        return Picture::fromMetafile(loadMetafile(device, budget, error));
    return Picture::fromImage(readBitmap(device, format, budget, error));
}

QImage thumbnail(const QString &path, const QSize &size, DecodeBudget &budget, QString *error)
{
    if (size.isEmpty() || !budget.admitSize(size))
        return fail(error, msg::tooLarge()), QImage();
    QFile file;
    QByteArray format;
    if (!open(path, file, &format, error))
        return QImage();
    QImage image;
    if (format == "wmf") {
        // Its one play is the check: a picture that breaks a bound on the way is refused.
        const auto mf = loadMetafile(file, budget, error, false);
        if (!mf)
            return QImage();
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return fail(error, msg::tooLarge()), QImage();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const bool drawn = mf->playChecking(painter, QRectF(QPointF(0, 0), QSizeF(size)), budget, error);
        painter.end();
        return drawn ? image : QImage();
    }
    if (format == "jpeg") {
        image = readJpeg(file, budget, size, error);
    } else if (format == "heif") {
        image = readHeif(file, budget, size, error);
    } else {
        Declared d;
        if (!inspect(file, format, budget, &d, error))
            return QImage();
        image = decode(d, false, budget, error);
    }
    if (image.isNull() || image.size() == size)
        return image;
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
        if (error)
            *error = msg::notPicture();
        return T();
    }
}

} // namespace

Picture loadPicture(const QString &path, QString *error, const DecodeLimits &limits)
{
    return guarded<Picture>(error, [&] {
        DecodeBudget budget(limits);
        QFile file;
        QByteArray format;
        if (!open(path, file, &format, error))
            return Picture();
        return readPicture(file, format, budget, error);
    });
}

Picture loadPictureData(const QByteArray &bytes, QString *error, const DecodeLimits &limits)
{
    return guarded<Picture>(error, [&] {
        DecodeBudget budget(limits);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return readPicture(buffer, formatOf(buffer), budget, error);
    });
}

bool readPictureSize(const QString &path, double twipsPerPixel, QSize *pixels, QSizeF *twips, QString *error,
                     const DecodeLimits &limits)
{
    return guarded<bool>(error, [&] {
        DecodeBudget budget(limits);
        QFile file;
        QByteArray format;
        if (!open(path, file, &format, error))
            return false;
        QSize size;
        QSizeF natural;
        if (format == "wmf") {
            const Picture picture = Picture::fromMetafile(loadMetafile(file, budget, error));
            if (picture.isNull())
                return false;
            size = picture.pixelSize(twipsPerPixel);
            natural = picture.naturalTwips(twipsPerPixel);
        } else if (format == "jpeg") {
            JpegReader reader(file, budget);
            if (!reader.readHeader(error))
                return false;
            size = turned(reader.size(), reader.transformation());
            if (size.isEmpty())
                return fail(error, msg::emptyPicture());
            natural = QSizeF(size) * twipsPerPixel;
        } else if (format == "heif") {
            HeifReader reader(file, budget);
            if (!reader.readHeader(error))
                return false;
            size = reader.size();
            natural = QSizeF(size) * twipsPerPixel;
        } else {
            Declared d;
            if (!inspect(file, format, budget, &d, error))
                return false;
            size = d.size;
            if (isIcon(d.format) || !size.isValid()) {
                // An icon shows the entry that decodes (they are small), so its size is that one's.
                const QImage image = decode(d, true, budget, error);
                if (image.isNull())
                    return false;
                size = image.size();
            }
            natural = QSizeF(size) * twipsPerPixel;
        }
        if (pixels)
            *pixels = size;
        if (twips)
            *twips = natural;
        return true;
    });
}

QImage loadThumbnail(const QString &path, const QSize &size, QString *error, const DecodeLimits &limits)
{
    return guarded<QImage>(error, [&] {
        DecodeBudget budget(limits);
        return thumbnail(path, size, budget, error);
    });
}

} // namespace talmo
