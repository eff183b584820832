// The windows ask for the classic Japanese system fonts by name. Where those are not installed
// the names are mapped to the IPA fonts, so text shows as Japanese and not as boxes; a machine
// that has the real fonts uses them.
#pragma once

#include <QFont>
#include <QString>

namespace talmo {

void registerFontSubstitutes();
QFont makeFont(const QString &family, double points, bool bold = false);

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");
inline const QString kUiGothic = QStringLiteral("MS UI Gothic");

} // namespace talmo
