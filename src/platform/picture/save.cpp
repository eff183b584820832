// Whole pictures through the strip writers, the BMP-to-JPEG conversion and the mark of the
// sheets TALMO writes.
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
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace talmo {

// An image 2500 rows high makes three strips; a bottom-up writer gets tops 2048, 1024 and 0, the
// first only 452 rows. A failed strip ends the loop, and commit is then skipped.
bool writeWhole(const QImage &image, StripWriter &writer)
{
    bool ok = writer.begin(image.size());
    // Strips are views on the picture's own rows, in the writer's order.
    const int rows = 1024;
    const int count = (image.height() + rows - 1) / rows;
    for (int i = 0; ok && i < count; ++i) {
        const int top = (writer.bottomUp() ? count - 1 - i : i) * rows;
        const int h = std::min(rows, image.height() - top);
        ok =
            writer.writeStrip(QImage(image.constScanLine(top), image.width(), h, image.bytesPerLine(), image.format()));
    }
    return ok && writer.commit();
}

bool writeBmp(const QImage &image, const QString &path, QString *error, PictureMark mark)
{
    BmpStripWriter writer(path, mark);
    const bool ok = writeWhole(image, writer);
    // The error is filled only on failure and only when the caller passed somewhere to put it.
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

bool writeJpeg(const QImage &image, const QString &path, int quality, QString *error, PictureMark mark)
{
    JpegStripWriter writer(path, quality, mark);
    const bool ok = writeWhole(image, writer);
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

qint16 SavetoJPEG(const QString &bmpPath, const QString &jpgPath, quint8 quality, qint32 flag)
{
    // The result codes: 0 written, 1 no readable BMP, 2 the same file as the JPEG, 3 the JPEG
    // could not be written.
    Q_UNUSED(flag); // always -1 from the callers; it changes nothing
    enum : qint16 { Written = 0, NoBmp = 1, SamePath = 2, CannotWrite = 3 };
    const QFileInfo bmpInfo(bmpPath), jpgInfo(jpgPath);
    if (!bmpInfo.isFile())
        return NoBmp;
    // A path that does not exist has an empty canonical path, so without exists() a missing JPEG
    // would look like the same path whenever the two compare equal.
    if (jpgInfo.exists() && bmpInfo.canonicalFilePath() == jpgInfo.canonicalFilePath())
        return SamePath; // the rename would replace the BMP

    QFile bmp;
    if (!openForReading(bmp, bmpPath))
        return NoBmp;
    QImageReader reader(&bmp);
    reader.setDecideFormatFromContent(true);
    // Qt's limit is in megabytes: four bytes for each allowed pixel, rounded up by the added one.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // The header's size is checked before any pixels are decoded; an unknown size is left to
    // read() and the allocation limit.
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
    // Only the first 1024 bytes are searched, so a comment placed further in is not found.
    const QByteArray head = file.read(1024);
    if (head.startsWith("BM"))
        return head.size() >= 10 && std::memcmp(head.constData() + 6, kBmpSheetMark, 4) == 0;
    if (!head.startsWith("\xFF\xD8"))
        return false;
    // The segments before the picture data: the comment stands among the first of them.
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    const qsizetype comment = qsizetype(std::strlen(kJpegSheetComment));
    // Each segment is FF, a marker and a big-endian length that counts itself: an APP0 of length
    // 16 at offset 2 moves on to offset 20.
    for (qsizetype at = 2; at + 4 <= head.size() && p[at] == 0xFF;) {
        const uchar marker = p[at + 1];
        const qsizetype length = qFromBigEndian<quint16>(p + at + 2);
        // The comment's payload must be exactly the mark, with no extra bytes.
        if (marker == 0xFE && length - 2 == comment && at + 4 + comment <= head.size()
            && std::memcmp(p + at + 4, kJpegSheetComment, std::size_t(comment)) == 0)
            return true;
        // Only APPn and COM segments are passed over; any other marker means the header segments
        // are behind.
        if (!(marker >= 0xE0 && marker <= 0xEF) && marker != 0xFE)
            return false; // past the header segments
        at += 2 + length;
    }
    return false;
}

} // namespace talmo
