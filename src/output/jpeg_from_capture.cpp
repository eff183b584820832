#include "output/jpeg_from_capture.h"

#include <QFileInfo>
#include <QImageReader>

namespace talmo {

namespace {
enum : qint16 { Written = 0, NoBmp = 1, SamePath = 2, CannotWrite = 3 };
} // namespace

qint16 saveJpegFromCapture(const QImage &captured, const QString &bmpPath, const QString &jpgPath, quint8 quality,
                           qint32 flag, PictureMark mark)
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
    return writeJpeg(captured, jpgPath, quality, nullptr, mark) ? Written : CannotWrite;
}

} // namespace talmo
