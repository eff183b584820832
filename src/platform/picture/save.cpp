// Writing pictures: the 24-bit BMP and the BMP-to-JPEG conversion. Both write a temporary file
// in the target folder and rename it into place, so a failure never leaves a broken file under
// the user's name.
#include "picture.h"

#include "messages.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace talmo {

bool writeBmp(const QImage &image, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error) *error = reason;
        return false;
    };
    if (image.isNull()) return fail(msg::emptyPicture());
    // Qt's BMP writer stores 32-bit pictures as 24-bit ones.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(msg::cannotWrite());
    QImageWriter writer(&file, "bmp");
    if (!writer.write(rgb)) {
        file.cancelWriting();
        return fail(msg::cannotWrite());
    }
    if (!file.commit()) return fail(msg::cannotWrite());
    return true;
}

qint16 SavetoJPEG(const QString &bmpPath, const QString &jpgPath, quint8 quality, qint32 flag)
{
    Q_UNUSED(flag);  // always -1 from the callers; it changes nothing
    enum : qint16 { Written = 0, NoBmp = 1, SamePath = 2, CannotWrite = 3, CannotEncode = 4 };
    const QFileInfo bmpInfo(bmpPath), jpgInfo(jpgPath);
    if (!bmpInfo.isFile()) return NoBmp;
    if (jpgInfo.exists() && bmpInfo.canonicalFilePath() == jpgInfo.canonicalFilePath())
        return SamePath;  // the rename would replace the BMP

    QImageReader reader(bmpPath);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) return NoBmp;
    const QImage image = reader.read();
    if (image.isNull()) return NoBmp;

    QSaveFile file(jpgPath);
    if (!file.open(QIODevice::WriteOnly)) return CannotWrite;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality > 100 ? 100 : quality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        return CannotEncode;
    }
    if (!file.commit()) return CannotWrite;
    return Written;
}

} // namespace talmo
