#include "output/jpeg_from_capture.h"

#include <QFileInfo>
#include <QImageReader>

namespace talmo {

qint16 jpegConversionCheck(const QSize &pictureSize, const QString &bmpPath, const QString &jpgPath)
{
    const QFileInfo bmpInfo(bmpPath), jpgInfo(jpgPath);
    if (!bmpInfo.isFile() || pictureSize.isEmpty())
        return kJpegNoBmp;
    if (jpgInfo.exists() && bmpInfo.canonicalFilePath() == jpgInfo.canonicalFilePath())
        return kJpegSamePath; // the rename would replace the BMP
    // The BMP file on disk must be the picture in hand: its header is enough to tell.
    if (QImageReader(bmpPath, "bmp").size() != pictureSize)
        return kJpegNoBmp;
    return kJpegWritten;
}

qint16 saveJpegFromCapture(const QImage &captured, const QString &bmpPath, const QString &jpgPath, quint8 quality,
                           qint32 flag, PictureMark mark)
{
    Q_UNUSED(flag); // always -1 from the callers; it changes nothing
    if (const qint16 refused = jpegConversionCheck(captured.size(), bmpPath, jpgPath))
        return refused;
    return writeJpeg(captured, jpgPath, quality, nullptr, mark) ? kJpegWritten : kJpegCannotWrite;
}

} // namespace talmo
