/*
 * Reads the parameters of the records that create pens, brushes, fonts and palettes into the
 * structs of objects.h, and turns the byte strings of text records into QString. colorRef is the
 * shared reader of a colour at a byte offset. readFont passes its face bytes to decodeText, which
 * looks up a codec through codecForCharset and falls back to Latin-1. charBytes tells text code
 * how many bytes one character of a double-byte set takes. Only the face and palette loops check
 * length themselves, stopping at has().
 */
#include "objects.h"

#include "symbols.h"

#include <QStringDecoder>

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
    // The low nibble is the line style, bits 8 to 11 the end cap and bits 12 to 15 the join, so a
    // style word of 0x1200 gives style 0, end cap 2 (flat) and join 1 (bevel).
    pen.style = style & 0x0F;
    pen.endCap = (style >> 8) & 0x0F;
    pen.join = (style >> 12) & 0x0F;
    pen.width = p.i16(2); // the x of a POINTS; y is unused
    // A negative width counts by its magnitude, so -3 draws as 3.
    if (pen.width < 0)
        pen.width = -pen.width;
    // The colour follows the four bytes of the POINTS that start at offset 2.
    pen.color = colorRef(p, 6);
    return pen;
}

Brush readBrush(const Bytes &p)
{
    Brush brush;
    brush.style = p.u16(0);
    brush.color = colorRef(p, 2);
    // The hatch word follows the four colour bytes.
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
    // The charset byte chooses the decoder for the face name below.
    font.charset = p.u8(13);
    // The face name follows at 18: up to 32 bytes, ended by a zero byte when shorter.
    QByteArray face;
    for (qsizetype i = 18; i < 18 + 32 && p.has(i, 1); ++i) {
        const char c = char(p.u8(i));
        if (c == 0)
            break;
        face.append(c);
    }
    font.face = decodeText(face, font.charset).trimmed();
    return font;
}

Palette readPalette(const Bytes &p)
{
    Palette palette;
    // The count word follows the start word and is capped at 256, and the loop also stops at the
    // first entry past the parameters, so a count of 300 in a record with room for ten yields ten
    // colours.
    const int count = std::min<int>(p.u16(2), 256);
    for (int i = 0; i < count && p.has(4 + 4 * i, 4); ++i)
        palette.colors.push_back(qRgb(p.u8(4 + 4 * i), p.u8(5 + 4 * i), p.u8(6 + 4 * i)));
    return palette;
}

// Maps a charset byte to a codec name for QStringDecoder; a null result makes decodeText read the
// bytes as Latin-1.
static const char *codecForCharset(int charset)
{
    switch (charset) {
    case 128:
        return "CP932"; // SHIFTJIS_CHARSET
    case 129:
        return "windows-949"; // HANGUL_CHARSET
    case 134:
        return "GBK"; // GB2312_CHARSET
    case 136:
        return "Big5"; // CHINESEBIG5_CHARSET
    case 161:
        return "windows-1253"; // GREEK_CHARSET
    case 162:
        return "windows-1254"; // TURKISH_CHARSET
    case 163:
        return "windows-1258"; // VIETNAMESE_CHARSET
    case 177:
        return "windows-1255"; // HEBREW_CHARSET
    case 178:
        return "windows-1256"; // ARABIC_CHARSET
    case 186:
        return "windows-1257"; // BALTIC_CHARSET
    case 204:
        return "windows-1251"; // RUSSIAN_CHARSET
    case 222:
        return "windows-874"; // THAI_CHARSET
    case 238:
        return "windows-1250"; // EASTEUROPE_CHARSET
    case 0:
        return "windows-1252"; // ANSI_CHARSET
    default:
        return nullptr; // symbol and OEM sets: bytes as they are
    }
}

QString decodeText(const QByteArray &bytes, int charset, const QString &face)
{
    // A Symbol face is decoded by its own table, whatever the charset says.
    if (isSymbolFace(face))
        return symbolText(bytes, face);
    if (const char *name = codecForCharset(charset)) {
        QStringDecoder decoder(name);
        // An unknown codec or a decoding error falls through to Latin-1, which maps each byte to
        // one character, so some text always comes back.
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return QString::fromLatin1(bytes);
}

int charBytes(quint8 lead, int charset)
{
    switch (charset) {
    case 128:
        // Shift-JIS lead bytes 0x81 to 0x9F and 0xE0 to 0xFC start two-byte characters: 0x82 gives
        // 2, 0xA5 gives 1.
        return ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
    case 129:
    case 134:
    case 136:
        // The Korean, GBK and Big5 sets share one lead range, 0x81 to 0xFE; bytes below it are
        // single.
        return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    default:
        return 1;
    }
}

} // namespace talmo::wmf
