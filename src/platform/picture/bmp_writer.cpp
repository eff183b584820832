/*
 * Writes a 24-bit BMP file one horizontal strip at a time, so a large picture never has to sit in
 * memory whole. begin checks the size, opens the file and writes the 54-byte header. writeStrip
 * turns each strip's pixels into BGR rows in one reused, padded row buffer. commit checks that
 * every row arrived and verifies what landed on disk. The first error is kept in error_, the file
 * is cancelled, and each later call returns false.
 */
#include "platform/filenames.h"
#include "platform/picture/bmp_layout.h"
#include "platform/picture/sheet_mark.h"
#include "platform/picture/writers.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace talmo {

namespace {
void put16(char *p, quint16 v)
{
    qToLittleEndian(v, p);
}
void put32(char *p, quint32 v)
{
    qToLittleEndian(v, p);
}
} // namespace

BmpStripWriter::BmpStripWriter(const QString &path, PictureMark mark) : file_(path), mark_(mark) {}

// Keeps only the first error and cancels the file. Returning false lets callers write return
// fail(...).
bool BmpStripWriter::fail(const QString &error)
{
    if (error_.isEmpty())
        error_ = error;
    cancel();
    return false;
}

bool BmpStripWriter::begin(const QSize &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return fail(QStringLiteral("画像の大きさが 0 です。"));
    // Rows are padded to four bytes. A width of 1 takes 4 bytes a row, so a 1x1 picture is 54 + 4
    // = 58 bytes.
    if (bmpFileBytes(size) > kMaxBmpFileBytes)
        return fail(QStringLiteral("BMP形式のファイルに収まらない大きさです。"));
    if (!file_.open())
        return fail(file_.errorString());
    size_ = size;
    rowsLeft_ = size.height();
    const qint64 stride = bmpRowBytes(size.width());
    // This fits in 32 bits because of the file-size check above.
    const quint32 dataBytes = quint32(stride * size.height());
    char h[kBmpHeaderBytes] = {};
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, quint32(kBmpHeaderBytes) + dataBytes); // file size
    if (mark_ == PictureMark::Sheet)
        std::memcpy(h + 6, kBmpSheetMark, 4); // the two reserved words
    put32(h + 10, quint32(kBmpHeaderBytes)); // offset of the pixel rows
    put32(h + 14, 40); // BITMAPINFOHEADER
    put32(h + 18, quint32(size.width()));
    put32(h + 22, quint32(size.height())); // positive: rows stored bottom-up
    put16(h + 26, 1); // planes
    put16(h + 28, 24); // bits per pixel
    put32(h + 30, 0); // no compression
    put32(h + 34, dataBytes);
    put32(h + 38, 3780); // 96 dpi in pixels per metre
    put32(h + 42, 3780);
    header_ = QByteArray(h, sizeof h);
    if (!file_.write(header_))
        return fail(file_.errorString());
    // The buffer is stride bytes long and zero-filled. The loops write only the first 3*w bytes,
    // so the padding bytes stay zero in every row.
    row_ = QByteArray(int(stride), '\0');
    return true;
}

bool BmpStripWriter::writeStrip(const QImage &given)
{
    if (!error_.isEmpty())
        return false;
    // Strips may differ in height, but together they must not pass the declared height.
    if (given.width() != size_.width() || given.height() > rowsLeft_)
        return fail(QStringLiteral("画像の大きさが合いません。"));
    // Any other format is converted a strip at a time.
    const bool taken = given.format() == QImage::Format_RGB32 || given.format() == QImage::Format_ARGB32
                       || given.format() == QImage::Format_RGB888 || given.format() == QImage::Format_BGR888;
    const QImage strip = taken ? given : given.convertToFormat(QImage::Format_RGB32);
    const int w = size_.width();
    char *out = row_.data();
    // The file stores rows bottom-up, so each strip is written from its last row to its first. A
    // picture given in several strips therefore needs its bottom strip first.
    for (int y = strip.height() - 1; y >= 0; --y) {
        const uchar *in = strip.constScanLine(y);
        switch (strip.format()) {
        case QImage::Format_BGR888:
            std::memcpy(out, in, std::size_t(w) * 3);
            break;
        case QImage::Format_RGB888:
            for (int x = 0; x < w; ++x, in += 3) {
                out[3 * x] = char(in[2]);
                out[3 * x + 1] = char(in[1]);
                out[3 * x + 2] = char(in[0]);
            }
            break;
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
            for (int x = 0; x < w; ++x) {
                // Both 32-bit formats hold one QRgb per pixel. The channels are reordered to blue,
                // green, red, and alpha is dropped.
                const QRgb p = reinterpret_cast<const QRgb *>(in)[x];
                out[3 * x] = char(qBlue(p));
                out[3 * x + 1] = char(qGreen(p));
                out[3 * x + 2] = char(qRed(p));
            }
            break;
        default:
            break;
        }
        if (!file_.write(row_))
            return fail(file_.errorString());
    }
    rowsLeft_ -= strip.height();
    return true;
}

bool BmpStripWriter::commit()
{
    if (!error_.isEmpty())
        return false;
    if (rowsLeft_ != 0)
        return fail(QStringLiteral("画像の一部が書けていません。"));
    // Our own format: what landed must start with the header written and be as long as it says.
    const QByteArray header = header_;
    const qint64 bytes = bmpFileBytes(size_);
    // The check reopens the written file and accepts it only if its size equals bmpFileBytes and
    // it starts with the exact header written.
    const bool done = file_.commit([header, bytes](const QString &written, QString *reason) {
        QFile file;
        if (openForReading(file, written) && file.size() == bytes && file.read(header.size()) == header)
            return true;
        *reason = QStringLiteral("書いたBMPファイルを読み直すと内容が違います。");
        return false;
    });
    // A failed commit records the file's error string and cancels it.
    return done || fail(file_.errorString());
}

void BmpStripWriter::cancel()
{
    file_.cancel();
}

} // namespace talmo
