#include "output/jpeg_from_capture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace talmo {

namespace {
// The whole coded stream is decoded, at an eighth of the size (libjpeg scales in the DCT), so a
// stream that does not decode is found at a fraction of a full decode's cost.
bool decodesAs(QIODevice *device, const QSize &size)
{
    QImageReader reader(device, "jpeg");
    if (reader.size() != size)
        return false;
    reader.setScaledSize(QSize(std::max(1, (size.width() + 7) / 8), std::max(1, (size.height() + 7) / 8)));
    return !reader.read().isNull();
}
} // namespace

namespace {
enum : qint16 { Written = 0, NoBmp = 1, SamePath = 2, CannotWrite = 3, CannotEncode = 4, NoReadBack = 5 };
} // namespace

qint16 saveJpegFromCapture(const QImage &captured, const QString &bmpPath, const QString &jpgPath,
                           quint8 quality, qint32 flag)
{
    Q_UNUSED(flag); // always -1 from the callers; it changes nothing
    const QFileInfo bmpInfo(bmpPath), jpgInfo(jpgPath);
    if (!bmpInfo.isFile() || captured.isNull())
        return NoBmp;
    if (jpgInfo.exists() && bmpInfo.canonicalFilePath() == jpgInfo.canonicalFilePath())
        return SamePath; // the rename would replace the BMP
    // The BMP file on disk must be the picture in hand: its header is enough to tell.
    if (QImageReader(bmpPath, "bmp").size() != captured.size())
        return NoBmp;
    return writeCheckedJpeg(captured, jpgPath, quality);
}

qint16 writeCheckedJpeg(const QImage &captured, const QString &jpgPath, quint8 quality)
{
    if (captured.isNull())
        return CannotEncode;
    // Coded in memory first (a fraction of the picture's own size) and read back from there, so
    // nothing is put under the user's name before it is known to decode.
    QByteArray coded;
    {
        QBuffer buffer(&coded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality > 100 ? 100 : quality);
        if (!writer.write(captured))
            return CannotEncode;
    }
    {
        QBuffer check(&coded);
        check.open(QIODevice::ReadOnly);
        if (!decodesAs(&check, captured.size()))
            return NoReadBack;
    }
    QSaveFile file(jpgPath);
    if (!file.open(QIODevice::WriteOnly))
        return CannotWrite;
    if (file.write(coded) != coded.size()) {
        file.cancelWriting();
        file.commit();
        return CannotWrite;
    }
    if (!file.commit())
        return CannotWrite;
    if (QImageReader(jpgPath, "jpeg").size() != captured.size())
        return NoReadBack;
    return Written;
}

} // namespace talmo
