// The JPG conversion of the save commands. It keeps the call contract of SavetoJPEG (the BMP
// file's path, the JPG file's path, the quality, a flag; 0 when the JPG file was written and
// reads back, anything else on failure; the BMP file is never deleted here), but the pixels come
// from the picture that was just written to the BMP file (the captured cut, or the sheet rendered
// again strip by strip), so the BMP is not decoded a second time.
#pragma once

#include "platform/picture/writers.h"

#include <QImage>
#include <QString>

namespace talmo {

enum : qint16 { kJpegWritten = 0, kJpegNoBmp = 1, kJpegSamePath = 2, kJpegCannotWrite = 3 };

// Whether the conversion may go on: kJpegWritten when the BMP file is there with the picture's
// size and the JPG file is another file, else the failure's code.
qint16 jpegConversionCheck(const QSize &pictureSize, const QString &bmpPath, const QString &jpgPath);

qint16 saveJpegFromCapture(const QImage &captured, const QString &bmpPath, const QString &jpgPath, quint8 quality,
                           qint32 flag, PictureMark mark = PictureMark::None);

} // namespace talmo
