/*
 * Turns the bitmaps carried in metafile records into QImages. A DIB's header is checked field by
 * field through Bytes, which reads 0 and marks an overrun past the end. It is then given to Qt's
 * BMP reader behind a made-up 14-byte file header, with any palette-index table first swapped for
 * the colours it picks. Bitmap16 rows are unpacked by hand into a 32-bit image. dibPixels and
 * bitmap16Pixels read only the declared size, so a caller can charge the work before decoding, and
 * both decoders refuse anything above kMaxBitmapPixels.
 */
#include "bitmaps.h"

#include <QtEndian>
#include <climits>

namespace talmo::wmf {

namespace {

// Row length of a Bitmap16: whole 16-bit words.
qint64 wordRow(qint64 width, int bpp)
{
    // Bits per row rounded up to whole 16-bit words, in bytes: width 10 at 4 bpp is 40 bits, (40 +
    // 15) / 16 = 3 words, 6 bytes.
    return ((width * bpp + 15) / 16) * 2;
}

// Without a palette, indices 246..255 move down to 10..19, the upper half of the 20-entry default
// table; any index still outside the table gives black.
QRgb paletteColor(const std::vector<QRgb> &palette, int index)
{
    // The system's 20 colours sit at both ends of its 256: 0..9 and 246..255.
    if (palette.empty() && index >= 246 && index <= 255)
        index -= 236;
    const std::vector<QRgb> &p = palette.empty() ? defaultPalette() : palette;
    return index >= 0 && size_t(index) < p.size() ? p[size_t(index)] : qRgb(0, 0, 0);
}

} // namespace

const std::vector<QRgb> &defaultPalette()
{
    static const std::vector<QRgb> colors = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),   qRgb(0, 0, 128),
        qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(192, 220, 192), qRgb(166, 202, 240),
        qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),
        qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
    };
    return colors;
}

// Only the header is read: a 12-byte core header holds unsigned 16-bit width and height, a
// 40..124-byte info header signed 32-bit ones, and any other header size gives 0.
qint64 dibPixels(const Bytes &dib)
{
    const quint32 headerSize = dib.u32(0);
    qint64 width = 0, height = 0;
    if (headerSize == 12) {
        width = dib.u16(4);
        height = dib.u16(6);
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = dib.i32(4);
        height = dib.i32(8);
    }
    // A negative height means top-down rows and counts by its magnitude; INT_MIN is refused
    // because negating it overflows.
    if (dib.overrun() || width <= 0 || height == 0 || height == INT_MIN)
        return 0;
    return width * (height < 0 ? -height : height);
}

QImage decodeDib(const Bytes &dib, quint16 colorUsage, const std::vector<QRgb> &palette, bool *bottomUp)
{
    if (colorUsage > 1)
        return QImage(); // DIB_PAL_INDICES: no colours to show at all
    const quint32 headerSize = dib.u32(0);
    qint64 width = 0, height = 0;
    int bpp = 0;
    quint32 compression = 0, colorsUsed = 0;
    int entryBytes = 4;
    if (headerSize == 12) {
        width = dib.u16(4);
        height = dib.u16(6);
        bpp = dib.u16(10);
        entryBytes = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = dib.i32(4);
        height = dib.i32(8);
        bpp = dib.u16(14);
        compression = dib.u32(16);
        colorsUsed = dib.u32(32);
    } else {
        return QImage();
    }
    if (dib.overrun() || width <= 0 || height == 0 || height == INT_MIN)
        return QImage();
    const qint64 rows = height < 0 ? -height : height;
    // Checked before anything is allocated; width and rows are each below 2^31, so the product
    // cannot overflow qint64.
    if (width * rows > kMaxBitmapPixels)
        return QImage();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return QImage();
    if (compression > 3)
        return QImage(); // JPEG/PNG inside a DIB: not in metafiles we meet

    qint64 entries = 0;
    // Up to 8 bpp a colorsUsed of 0 means the full 1 << bpp entries (256 at 8 bpp); deeper bitmaps
    // carry only the entries colorsUsed declares.
    if (bpp <= 8)
        entries = colorsUsed ? colorsUsed : (1 << bpp);
    else
        entries = colorsUsed;
    if (entries > 256)
        return QImage();
    // With palette indices the table holds 16-bit indices, not colours.
    const qint64 tableBytes = colorUsage == 1 ? ((entries * 2 + 3) & ~3LL) : entries * entryBytes;
    // Only a 40-byte header is followed by the three 4-byte masks; for longer headers no mask
    // bytes are added.
    qint64 masks = (compression == 3 && headerSize == 40) ? 12 : 0; // the three colour masks
    const qint64 bitsOffset = headerSize + masks + tableBytes;
    if (!dib.has(0, bitsOffset))
        return QImage();
    // Uncompressed rows are padded to 32 bits, so width 10 at 4 bpp takes 8 bytes. Compressed bits
    // (1 or 2) have no fixed length, so only the header and table are checked here and the BMP
    // reader bounds the rest.
    if (compression == 0 || compression == 3) { // rows as they are (BI_RGB, BI_BITFIELDS)
        const qint64 stride = ((width * bpp + 31) / 32) * 4;
        if (!dib.has(bitsOffset, stride * rows))
            return QImage();
    }

    // Put a file header in front and let the BMP reader decode it; palette indices become the
    // colours they stand for first.
    QByteArray body(reinterpret_cast<const char *>(dib.data()), dib.size());
    // Offsets in a BMP file count from its start, so the 14-byte file header is added in front.
    qint64 offBits = 14 + bitsOffset;
    if (colorUsage == 1) {
        QByteArray table;
        for (qint64 i = 0; i < entries; ++i) {
            const QRgb c = paletteColor(palette, dib.u16(headerSize + masks + 2 * i));
            table += char(qBlue(c));
            table += char(qGreen(c));
            table += char(qRed(c));
            table += entryBytes == 4 ? QByteArray(1, '\0') : QByteArray();
        }
        // The index table becomes a colour table of the header's entry size (3 bytes for a core
        // header, 4 otherwise), so the offset of the bits moves with it.
        body = body.left(headerSize + masks) + table + body.mid(bitsOffset);
        offBits = 14 + headerSize + masks + table.size();
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // File size at offset 2 and bits offset at offset 10, little-endian as BMP stores them.
    qToLittleEndian<quint32>(quint32(14 + body.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offBits), file.data() + 10);
    QImage image;
    if (!image.loadFromData(file + body, "BMP"))
        return QImage();
    // Set only when decoding succeeded; a positive height means the file's row 0 is the bottom.
    if (bottomUp)
        *bottomUp = height > 0;
    return image;
}

// Signed 16-bit width and height at offsets 2 and 4; zero or negative ones count as no pixels.
qint64 bitmap16Pixels(const Bytes &b)
{
    const qint64 width = b.i16(2), height = b.i16(4);
    return width > 0 && height > 0 ? width * height : 0;
}

QImage decodeBitmap16(const Bytes &b, QRgb zero, QRgb one, const std::vector<QRgb> &palette)
{
    const int width = b.i16(2), height = b.i16(4), widthBytes = b.i16(6);
    const int planes = b.u8(8), bitsPixel = b.u8(9);
    if (b.overrun() || width <= 0 || height <= 0 || widthBytes <= 0)
        return QImage();
    if (qint64(width) * height > kMaxBitmapPixels)
        return QImage();
    int bpp = planes * bitsPixel;
    // Writers differ in what they put in planes and bits per pixel, never in how the rows are
    // laid out: when the row length only fits another depth, that depth is the one the bits have.
    if (wordRow(width, bpp) != widthBytes) {
        for (int d : {1, 4, 8, 16, 24, 32})
            if (wordRow(width, d) == widthBytes)
                bpp = d;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return QImage();
    // A row may be longer than its pixels need but never shorter, and all rows must lie within the
    // bytes from offset 10.
    if (widthBytes < wordRow(width, bpp) || !b.has(10, qint64(widthBytes) * height))
        return QImage();

    QImage image(width, height, QImage::Format_RGB32);
    // A failed allocation gives a null image, which is returned as the refusal.
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y) {
        const uchar *row = b.data() + 10 + qint64(y) * widthBytes;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                // The most significant bit is the leftmost pixel.
                out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? one : zero;
                break;
            case 4:
                // The high nibble comes first, so an even x takes bits 4..7.
                out[x] = paletteColor(palette, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out[x] = paletteColor(palette, row[x]);
                break;
            case 16: {
                const int v = row[2 * x] | (row[2 * x + 1] << 8); // five bits each, red first
                // Each 5-bit field is scaled to 0..255: 31 gives 255 and 16 gives 131.
                out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 24:
                // Bytes are stored blue, green, red.
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                // 32 bpp: the same byte order, with the fourth byte ignored.
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    return image;
}

} // namespace talmo::wmf
