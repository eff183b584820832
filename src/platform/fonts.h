// The windows ask for the classic Japanese system fonts by name. Where those are not installed
// the names are mapped to free Japanese fonts of the nearest style (the IPA fonts for the MS
// gothic and mincho faces; a heavy gothic, a playful display face, a brush face and a rounded
// gothic for the HG faces the album title offers), so text shows as Japanese and not as boxes; a
// machine that has the real fonts uses them.
#pragma once

#include <QFont>
#include <QString>

namespace talmo {

void registerFontSubstitutes();
QFont makeFont(const QString &family, double points, bool bold = false);

// Whether family can be shown: a font of that name is installed, or it is one of the mapped
// names and a face standing for it is.
bool fontInstalled(const QString &family);

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");
inline const QString kUiGothic = QStringLiteral("MS UI Gothic");

} // namespace talmo
