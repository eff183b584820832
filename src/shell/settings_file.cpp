/*
 * Reads and writes the layout settings file. Reading decodes the bytes from cp932, splits the text
 * into items as the classic reader does, and parses each of the first five items into a label and
 * a 16-bit value. Writing quotes each label followed by its number, joins the five with commas and
 * ends the line with CR LF in cp932.
 */
#include "shell/settings_file.h"

#include "platform/textfile.h"
#include "platform/vbmath.h"

namespace talmo {

namespace {
// U+FF1B, the full-width semicolon, separates the label from the value.
const QChar kFullWidthSemicolon(0xFF1B);

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
} // namespace

QStringList splitSettingsItems(const QString &text)
{
    QStringList items;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        QString item;
        // A quoted item ends at the next double quote, because there is no escape for a quote
        // inside it.
        if (text[i] == u'"') {
            ++i;
            while (i < n && text[i] != u'"')
                item += text[i++];
            if (i < n)
                ++i; // closing quote
            // Whatever follows the closing quote up to the separator is passed over.
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
        } else {
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                item += text[i++];
            // Trailing blanks are trimmed here, while leading blanks were skipped above, so "  720
            // ,x" gives "720".
            while (!item.isEmpty() && isBlank(item.back()))
                item.chop(1);
        }
        items << item;
        // A separator is consumed only once, so a comma at the very end adds no empty item: "a,"
        // gives ["a"], while ",," gives ["", ""].
        if (i < n) {
            if (text[i] == u',') {
                ++i;
            } else {
                // A line end: CR LF counts once.
                if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                ++i;
            }
        }
    }
    return items;
}

bool parseSettingsItem(const QString &item, QString *label, std::int16_t *value)
{
    // For "上余白；720", the semicolon is at index 3, so p is 4, the label is "上余白；" and the value is
    // 720. With no semicolon, p is 0, the label is empty and the whole item must parse as a
    // number.
    const int p = item.indexOf(kFullWidthSemicolon) + 1; // 0 when there is none
    const auto v = parseInt16(item.mid(p));
    if (!v)
        return false;
    *label = item.left(p);
    *value = *v;
    return true;
}

std::optional<LayoutSettings> parseLayoutSettings(const QByteArray &fileBytes)
{
    const QStringList items = splitSettingsItems(decodeCp932(fileBytes));
    // Any items after the fifth are ignored.
    if (items.size() < 5)
        return std::nullopt;
    LayoutSettings s;
    for (int k = 0; k < 5; ++k) {
        if (!parseSettingsItem(items[k], &s.labels[k], &s.values[k]))
            return std::nullopt;
    }
    return s;
}

QByteArray serializeLayoutSettings(const LayoutSettings &settings)
{
    QString line;
    for (int k = 0; k < 5; ++k) {
        if (k)
            line += u',';
        // The label keeps its "；", so each item is written back in the same form it was read in.
        line += u'"' + settings.labels[k] + QString::number(settings.values[k]) + u'"';
    }
    line += QStringLiteral("\r\n");
    QByteArray bytes;
    encodeCp932(line, &bytes);
    return bytes;
}

} // namespace talmo
