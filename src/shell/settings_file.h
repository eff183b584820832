// The layout settings file bsize01.INI: five items "label；value", cp932, CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace talmo {

inline constexpr char kSettingsFileName[] = "bsize01.INI";

// Order of the file: top margin, horizontal gap, vertical gap, heading x, heading y.
struct LayoutSettings {
    std::array<QString, 5> labels;   // each with its "；", or empty when the item had none
    std::array<std::int16_t, 5> values{};
};

// The items of the file as the classic sequential reader splits them: separated by commas or
// line ends; an item in double quotes loses its quotes and may hold commas; blanks before an
// unquoted item are dropped.
QStringList splitSettingsItems(const QString &text);

// One item: the label is everything up to and including the first "；", the value the rest as a
// 16-bit integer (blanks around it allowed, a fraction rounded half to even).
bool parseSettingsItem(const QString &item, QString *label, std::int16_t *value);

// The whole file; nothing when it has fewer than five items or a bad value.
std::optional<LayoutSettings> parseLayoutSettings(const QByteArray &fileBytes);

// One line of five quoted items separated by commas, ended by CR LF, in cp932. Reads back equal.
QByteArray serializeLayoutSettings(const LayoutSettings &settings);

} // namespace talmo
