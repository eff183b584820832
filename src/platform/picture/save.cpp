// Writing JPEG files, the BMP-to-JPEG conversion and the mark of the sheets TALMO writes.
#include "platform/picture/writers.h"

#include "messages.h"
#include "picture.h"
#include "platform/filenames.h"
#include "platform/picture/sheet_mark.h"
#include "platform/replacing_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace talmo {

bool writeJpeg(const QImage &image, const QString &path, int quality, QString *error, PictureMark mark)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(msg::emptyPicture());
    // Coded in memory first: what lands on disk is then checked byte for byte against it, which
    // costs far less than decoding the file again.
    QByteArray coded;
    {
        QBuffer buffer(&coded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(std::clamp(quality, 0, 100));
        if (mark == PictureMark::Sheet)
            writer.setText(QLatin1String(kJpegSheetKey), QLatin1String(kJpegSheetText));
        if (!writer.write(image))
            return fail(QStringLiteral("JPG形式に変換できません。"));
    }
    QString reason;
    if (!writeFileReplacing(path, coded, &reason))
        return fail(reason);
    return true;
}

qint16 SavetoJPEG(const QString &bmpPath, const QString &jpgPath, quint8 quality, qint32 flag)
{
    Q_UNUSED(flag); // always -1 from the callers; it changes nothing
    enum : qint16 { Written = 0, NoBmp = 1, SamePath = 2, CannotWrite = 3 };
    const QFileInfo bmpInfo(bmpPath), jpgInfo(jpgPath);
    if (!bmpInfo.isFile())
        return NoBmp;
    if (jpgInfo.exists() && bmpInfo.canonicalFilePath() == jpgInfo.canonicalFilePath())
        return SamePath; // the rename would replace the BMP

    QFile bmp;
    if (!openForReading(bmp, bmpPath))
        return NoBmp;
    QImageReader reader(&bmp);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return NoBmp;
    const QImage image = reader.read();
    if (image.isNull())
        return NoBmp;
    return writeJpeg(image.convertToFormat(QImage::Format_RGB32), jpgPath, quality) ? Written : CannotWrite;
}

bool isMarkedSheet(const QString &path)
{
    QFile file;
    if (!openForReading(file, path))
        return false;
    const QByteArray head = file.read(1024);
    if (head.startsWith("BM"))
        return head.size() >= 10 && std::memcmp(head.constData() + 6, kBmpSheetMark, 4) == 0;
    if (!head.startsWith("\xFF\xD8"))
        return false;
    // The segments before the picture data: the comment stands among the first of them.
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    const qsizetype comment = qsizetype(std::strlen(kJpegSheetComment));
    for (qsizetype at = 2; at + 4 <= head.size() && p[at] == 0xFF;) {
        const uchar marker = p[at + 1];
        const qsizetype length = qFromBigEndian<quint16>(p + at + 2);
        if (marker == 0xFE && length - 2 == comment && at + 4 + comment <= head.size()
            && std::memcmp(p + at + 4, kJpegSheetComment, std::size_t(comment)) == 0)
            return true;
        if (!(marker >= 0xE0 && marker <= 0xEF) && marker != 0xFE)
            return false; // past the header segments
        at += 2 + length;
    }
    return false;
}

} // namespace talmo
