/*
 * Writes a 24-bit bottom-up BMP through a QSaveFile. begin checks the size, opens the file and
 * writes the 54-byte header. writeStrip converts each strip row into one reused, padded row buffer
 * and writes the rows last to first. commit checks that all the rows arrived, then renames the
 * file into place. Every error goes through fail, which keeps the first message and discards the
 * temporary file. writeBmpFile drives the writer over a whole image in 1024-row strips, bottom
 * strip first.
 */
#include "output/bmp_strip_writer.h"

#include "output/save_rules.h"

#include <QtEndian>
#include <cstring>

namespace talmo {

namespace {
void put16(char *p, quint16 v) { qToLittleEndian(v, p); }
void put32(char *p, quint32 v) { qToLittleEndian(v, p); }

// Each row is padded to a multiple of four bytes: width 5 has 15 bytes of pixels and a stride of
// 16, while width 4 has exactly 12.
int strideOf(int width) { return (width * 3 + 3) / 4 * 4; }
} // namespace

BmpStripWriter::BmpStripWriter(const QString &path) : file_(path) {}

bool BmpStripWriter::fail(const QString &error)
{
    // The first error is kept; later failures do not replace it.
    if (error_.isEmpty())
        error_ = error;
    cancel();
    return false;
}

bool BmpStripWriter::begin(const QSize &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return fail(QStringLiteral("画像の大きさが 0 です。"));
    // Checked before the file is opened, so a picture too large for the format never creates a
    // temporary file.
    if (bmpFileBytes(size) > kMaxBmpFileBytes)
        return fail(QStringLiteral("BMP形式のファイルに収まらない大きさです。"));
    if (!file_.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("ファイルを作れません（%1）。").arg(file_.errorString()));
    size_ = size;
    rowsLeft_ = size.height();
    const int stride = strideOf(size.width());
    // The product is taken in 64 bits before it is narrowed to the 32-bit header field.
    const quint32 dataBytes = quint32(qint64(stride) * size.height());
    char h[54] = {};
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, 54 + dataBytes);  // file size
    put32(h + 10, 54);             // offset of the pixel rows
    put32(h + 14, 40);             // BITMAPINFOHEADER
    put32(h + 18, quint32(size.width()));
    put32(h + 22, quint32(size.height())); // positive: rows stored bottom-up
    put16(h + 26, 1);              // planes
    put16(h + 28, 24);             // bits per pixel
    put32(h + 30, 0);              // no compression
    put32(h + 34, dataBytes);
    put32(h + 38, 3780);           // 96 dpi in pixels per metre
    put32(h + 42, 3780);
    if (file_.write(h, sizeof h) != qint64(sizeof h))
        return fail(QStringLiteral("ファイルに書き込めません（%1）。").arg(file_.errorString()));
    // The buffer is reused for every row. Its padding bytes stay zero because the conversions
    // write only the first 3 × width bytes.
    row_ = QByteArray(stride, '\0');
    return true;
}

bool BmpStripWriter::writeStrip(const QImage &strip)
{
    // After any failure, cancel has already closed the file, so later calls return false without
    // adding a message.
    if (!file_.isOpen())
        return false;
    // A strip of another width, or taller than the rows still owed, is refused.
    if (strip.width() != size_.width() || strip.height() > rowsLeft_)
        return fail(QStringLiteral("画像の大きさが合いません。"));
    const int w = size_.width();
    const int stride = strideOf(w);
    char *out = row_.data();
    // Rows are written from the strip's last row upward, because BMP stores rows bottom-up and
    // strips arrive bottom first.
    for (int y = strip.height() - 1; y >= 0; --y) {
        const uchar *in = strip.constScanLine(y);
        switch (strip.format()) {
        case QImage::Format_BGR888:
            // BGR888 already has the blue, green, red byte order of a BMP pixel.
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
                // Each pixel is read as a QRgb, and its alpha is dropped.
                const QRgb p = reinterpret_cast<const QRgb *>(in)[x];
                out[3 * x] = char(qBlue(p));
                out[3 * x + 1] = char(qGreen(p));
                out[3 * x + 2] = char(qRed(p));
            }
            break;
        default:
            return fail(QStringLiteral("この画素形式は書けません。"));
        }
        if (file_.write(out, stride) != stride)
            return fail(QStringLiteral("ファイルに書き込めません（%1）。").arg(file_.errorString()));
    }
    // The rows are counted only after every row of the strip has been written.
    rowsLeft_ -= strip.height();
    return true;
}

bool BmpStripWriter::commit()
{
    if (!file_.isOpen())
        return false;
    // A picture missing rows is refused, and its temporary file is discarded.
    if (rowsLeft_ != 0)
        return fail(QStringLiteral("画像の一部が書けていません。"));
    if (!file_.commit()) {
        // Set directly rather than through fail, because commit has already closed the file and
        // there is nothing left to cancel.
        error_ = QStringLiteral("ファイルに書き込めません（%1）。").arg(file_.errorString());
        return false;
    }
    return true;
}

void BmpStripWriter::cancel()
{
    if (!file_.isOpen())
        return;
    file_.cancelWriting();
    file_.commit(); // after cancelWriting this only discards the temporary file
}

bool writeBmpFile(const QImage &image, const QString &path, QString *error)
{
    BmpStripWriter writer(path);
    // If begin fails, including for an empty image, the loop never runs and commit is skipped, so
    // begin's message is what is reported.
    bool ok = writer.begin(image.size());
    // Strips are views on the picture's own rows, bottom strip first.
    const int rows = 1024;
    // The first strip starts at the last multiple of 1024 below the height. For 2500 rows, strips
    // start at 2048 (452 rows), then at 1024 and 0 (1024 rows each).
    for (int top = ((image.height() - 1) / rows) * rows; ok && top >= 0; top -= rows) {
        const int h = std::min(rows, image.height() - top);
        // The strip shares the image's memory, using its bytesPerLine as the stride, so no pixels
        // are copied.
        const QImage strip(image.constScanLine(top), image.width(), h, image.bytesPerLine(), image.format());
        ok = writer.writeStrip(strip);
    }
    ok = ok && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

} // namespace talmo
