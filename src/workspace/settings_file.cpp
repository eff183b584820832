/*
 * Reads and writes the layout settings file as raw bytes. splitSettingsItems cuts the text into
 * items, parseSettingsItem splits each into label bytes and a 16-bit value, and
 * parseLayoutSettings needs the first five to succeed. serializeLayoutSettings goes the other way,
 * checking each label with isWritableLabel first.
 */
#include "workspace/settings_file.h"

#include "platform/textfile.h"
#include "platform/vbmath.h"

namespace talmo {

namespace {
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// cp932 double-byte characters. The separators the reader looks for (quote, comma, blank, CR,
// LF) are all below 0x40, so they never stand inside one; only "；" needs the pairs.
bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrailByte(uchar b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The length of the label part: up to and including the first "；", or 0 when there is none.
qsizetype labelLength(const QByteArray &item)
{
    const qsizetype n = item.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = uchar(item[i]);
        // A lead byte pairs only with a valid trail byte; otherwise it is stepped over alone, so a
        // broken pair can't hide the byte after it.
        if (isLeadByte(b) && i + 1 < n && isTrailByte(uchar(item[i + 1]))) {
            // E.g. bytes 'A', 0x81, 0x47, '5' give a label length of 3, leaving "5" as the value.
            if (b == 0x81 && uchar(item[i + 1]) == 0x47)
                return i + 2;
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
}
} // namespace

QList<QByteArray> splitSettingsItems(const QByteArray &text)
{
    QList<QByteArray> items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        QByteArray item;
        if (text[i] == '"') {
            // An unclosed quote makes the rest of the text, line ends included, one item.
            const qsizetype close = text.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Whatever follows the closing quote up to the separator is passed over.
            while (i < n && text[i] != ',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != ',' && !isLineEnd(text[i]))
                ++i;
            item = text.mid(start, i - start);
            // Only unquoted items lose trailing blanks; a quoted item keeps them.
            while (!item.isEmpty() && isBlank(item.back()))
                item.chop(1);
        }
        items << item;
        // Stepping past the separator means "a," gives one item and ",," gives two empty ones.
        if (i < n) {
            // A line end: CR LF counts once.
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            ++i;
        }
    }
    return items;
}

bool parseSettingsItem(const QByteArray &item, QByteArray *label, std::int16_t *value)
{
    // With no "；" p is 0, so the label is empty and the whole item must be the number.
    const qsizetype p = labelLength(item);
    QString valueText;
    // The value bytes must decode as cp932 before parsing; a failed decode rejects the item.
    if (!decodeCp932Exactly(item.mid(p), &valueText))
        return false;
    const auto number = parseDecimal(valueText);
    // A value that can't be parsed or that toInt16 won't take leaves v empty, and the outputs stay
    // untouched.
    const auto v = number ? toInt16(*number) : std::nullopt;
    if (!v)
        return false;
    *label = item.left(p);
    *value = *v;
    return true;
}

std::optional<LayoutSettings> parseLayoutSettings(const QByteArray &fileBytes)
{
    const QList<QByteArray> items = splitSettingsItems(fileBytes);
    // Items past the fifth are ignored.
    if (items.size() < 5)
        return std::nullopt;
    LayoutSettings s;
    for (std::size_t k = 0; k < 5; ++k) {
        if (!parseSettingsItem(items[qsizetype(k)], &s.labels[k], &s.values[k]))
            return std::nullopt;
    }
    return s;
}

bool isWritableLabel(const QByteArray &label)
{
    // Equal lengths mean the label is empty (both 0) or ends at its first "；"; any bytes after it
    // would be read back as part of the value.
    if (labelLength(label) != label.size())
        return false;
    if (!label.contains('"'))
        return true;
    // Such a label is written bare, so it can't hold a separator or start with a byte the reader
    // strips or treats as an opening quote.
    return !label.contains(',') && !label.contains('\r') && !label.contains('\n') && label[0] != '"'
           && !isBlank(label[0]);
}

std::optional<QByteArray> serializeLayoutSettings(const LayoutSettings &settings)
{
    QByteArray line;
    for (std::size_t k = 0; k < 5; ++k) {
        const QByteArray &label = settings.labels[k];
        if (!isWritableLabel(label))
            return std::nullopt;
        if (k)
            line += ',';
        const QByteArray item = label + QByteArray::number(settings.values[k]);
        // E.g. a label L and value 12 give "L12" in quotes.
        line += label.contains('"') ? item : '"' + item + '"';
    }
    line += "\r\n";
    return line;
}

} // namespace talmo
