#include "objects.h"

#include "metafile.h"

#include <QStringDecoder>
#include <QtEndian>

namespace talmo::wmf {

QColor colorRef(const Bytes &b, qsizetype at)
{
    // COLORREF: red, green, blue, then a flag byte we do not need.
    return QColor(b.u8(at), b.u8(at + 1), b.u8(at + 2));
}

Pen readPen(const Bytes &p)
{
    Pen pen;
    const quint16 style = p.u16(0);
    pen.style = style & 0x0F;
    pen.endCap = (style >> 8) & 0x0F;
    pen.join = (style >> 12) & 0x0F;
    pen.width = p.i16(2);  // the x of a POINTS; y is unused
    if (pen.width < 0) pen.width = -pen.width;
    pen.color = colorRef(p, 6);
    return pen;
}

Brush readBrush(const Bytes &p)
{
    Brush brush;
    brush.style = p.u16(0);
    brush.color = colorRef(p, 2);
    brush.hatch = p.u16(6);
    return brush;
}

Font readFont(const Bytes &p)
{
    Font font;
    font.height = p.i16(0);
    font.width = p.i16(2);
    font.escapement = p.i16(4);
    font.weight = p.i16(8);
    font.italic = p.u8(10) != 0;
    font.underline = p.u8(11) != 0;
    font.strikeOut = p.u8(12) != 0;
    font.charset = p.u8(13);
    // The face name follows at 18: up to 32 bytes, ended by a zero byte when shorter.
    QByteArray face;
    for (qsizetype i = 18; i < 18 + 32 && p.has(i, 1); ++i) {
        const char c = char(p.u8(i));
        if (c == 0) break;
        face.append(c);
    }
    font.face = decodeText(face, font.charset).trimmed();
    return font;
}

static const char *codecForCharset(int charset)
{
    switch (charset) {
    case 128: return "CP932";          // SHIFTJIS_CHARSET
    case 129: return "windows-949";    // HANGUL_CHARSET
    case 134: return "GBK";            // GB2312_CHARSET
    case 136: return "Big5";           // CHINESEBIG5_CHARSET
    case 161: return "windows-1253";   // GREEK_CHARSET
    case 162: return "windows-1254";   // TURKISH_CHARSET
    case 163: return "windows-1258";   // VIETNAMESE_CHARSET
    case 177: return "windows-1255";   // HEBREW_CHARSET
    case 178: return "windows-1256";   // ARABIC_CHARSET
    case 186: return "windows-1257";   // BALTIC_CHARSET
    case 204: return "windows-1251";   // RUSSIAN_CHARSET
    case 222: return "windows-874";    // THAI_CHARSET
    case 238: return "windows-1250";   // EASTEUROPE_CHARSET
    case 0: return "windows-1252";     // ANSI_CHARSET
    default: return nullptr;           // symbol and OEM sets: bytes as they are
    }
}

QString decodeText(const QByteArray &bytes, int charset)
{
    if (const char *name = codecForCharset(charset)) {
        QStringDecoder decoder(name);
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError()) return text;
        }
    }
    return QString::fromLatin1(bytes);
}

int charBytes(quint8 lead, int charset)
{
    switch (charset) {
    case 128: return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
    case 129: case 134: case 136: return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    default: return 1;
    }
}

QImage decodeDib(const Bytes &dib, quint16 colorUsage, bool *bottomUp)
{
    if (colorUsage != 0) return QImage();  // DIB_PAL_COLORS: indices into a palette we do not keep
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
    if (dib.overrun() || width <= 0 || height == 0 || height == INT_MIN) return QImage();
    const qint64 rows = height < 0 ? -height : height;
    if (width * rows > kMaxBitmapPixels) return QImage();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return QImage();
    if (compression > 3) return QImage();  // JPEG/PNG inside a DIB: not in metafiles we meet

    qint64 entries = 0;
    if (bpp <= 8) entries = colorsUsed ? colorsUsed : (1 << bpp);
    else entries = colorsUsed;
    if (entries > 256) return QImage();
    qint64 tableBytes = entries * entryBytes;
    if (compression == 3 && headerSize == 40) tableBytes += 12;  // the three colour masks
    const qint64 bitsOffset = headerSize + tableBytes;
    if (!dib.has(0, bitsOffset)) return QImage();
    if (compression == 0) {
        const qint64 stride = ((width * bpp + 31) / 32) * 4;
        if (!dib.has(bitsOffset, stride * rows)) return QImage();
    }

    // Put a file header in front and let the BMP reader decode it.
    QByteArray file(14, '\0');
    const quint32 fileSize = quint32(14 + dib.size());
    const quint32 offBits = quint32(14 + bitsOffset);
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(fileSize, file.data() + 2);
    qToLittleEndian<quint32>(offBits, file.data() + 10);
    file.append(reinterpret_cast<const char *>(dib.data()), dib.size());
    QImage image;
    if (!image.loadFromData(file, "BMP")) return QImage();
    if (bottomUp) *bottomUp = height > 0;
    return image;
}

} // namespace talmo::wmf
