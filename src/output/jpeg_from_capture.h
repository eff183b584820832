// The JPG conversion of the save commands. It keeps the call contract of SavetoJPEG (the BMP
// file's path, the JPG file's path, the quality, a flag; 0 when the JPG file was written and
// reads back, anything else on failure; the BMP file is never deleted here), but the pixels come
// from the captured picture that was just written to the BMP file, so the BMP is not decoded a
// second time.
#pragma once

#include "platform/picture/writers.h"

#include <QImage>
#include <QString>

namespace talmo {

qint16 saveJpegFromCapture(const QImage &captured, const QString &bmpPath, const QString &jpgPath, quint8 quality,
                           qint32 flag, PictureMark mark = PictureMark::None);

} // namespace talmo
