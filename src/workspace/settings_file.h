// The layout settings file bsize01.INI: five items "label；value", cp932, CR LF.
//
// The labels are kept as the bytes the file holds: they are not interpreted, only written back,
// and a round trip through text would change bytes that cp932 can't map both ways.
#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <optional>

namespace talmo {

inline constexpr char kSettingsFileName[] = "bsize01.INI";

// Order of the file: top margin, horizontal gap, vertical gap, heading x, heading y.
struct LayoutSettings {
    std::array<QByteArray, 5> labels; // each with its "；" (bytes 0x81 0x47), or empty
    std::array<std::int16_t, 5> values{};
};

// The items of the file as the classic sequential reader splits them: separated by commas or
// line ends; an item in double quotes loses its quotes and may hold commas and line ends; blanks
// before an unquoted item are dropped.
QList<QByteArray> splitSettingsItems(const QByteArray &text);

// One item: the label is everything up to and including the first "；" (found character by
// character, so a trail byte 0x81 before "G" is no semicolon), the value the rest as a 16-bit
// integer (blanks around it allowed, a fraction rounded half to even, ASCII digits only).
bool parseSettingsItem(const QByteArray &item, QByteArray *label, std::int16_t *value);

// The whole file; nothing when it has fewer than five items or a bad value.
std::optional<LayoutSettings> parseLayoutSettings(const QByteArray &fileBytes);

// Whether a label can be written so that it reads back the same: it is empty or ends at its first
// "；", and it either holds no double quote (written in quotes) or can stand as an unquoted item
// (no comma, no line end, not starting with a blank or a quote). Every label the reader gives is.
bool isWritableLabel(const QByteArray &label);

// One line of five items separated by commas, ended by CR LF: each item in double quotes, except
// that a label holding a double quote is written without them (quotes can't be nested, and the
// reader keeps quotes inside an unquoted item). Reads back to the same labels and values; nothing
// when a label is not writable.
std::optional<QByteArray> serializeLayoutSettings(const LayoutSettings &settings);

} // namespace talmo
