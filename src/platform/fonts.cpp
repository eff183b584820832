#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

namespace talmo {

void registerFontSubstitutes()
{
    const struct {
        QString name;
        QStringList substitutes;
    } table[] = {
        {kGothic, {"IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "monospace"}},
        {"MS Gothic", {"IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", "monospace"}},
        {kPGothic, {"IPAPGothic", "IPAPゴシック", "Noto Sans CJK JP", "sans-serif"}},
        {kUiGothic, {"IPAPGothic", "IPAPゴシック", "Noto Sans CJK JP", "sans-serif"}},
        {kSansSerif, {"DejaVu Sans", "IPAPGothic", "sans-serif"}},
        {kMincho, {"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "serif"}},
        {QStringLiteral("ＭＳ Ｐ明朝"), {"IPAPMincho", "IPAP明朝", "Noto Serif CJK JP", "serif"}},
        // The title window's HG faces: an ultra-bold gothic, a pop display face, a brush face
        // for the regular script, a rounded gothic; the IPA fonts where those are missing.
        {QStringLiteral("HGP創英角ｺﾞｼｯｸUB"), {"M PLUS 1 Black", "Noto Sans CJK JP Black", "IPAPGothic"}},
        {QStringLiteral("HGP創英角ﾎﾟｯﾌﾟ体"), {"Reggae One", "IPAPGothic"}},
        {QStringLiteral("HG正楷書体-PRO"), {"KouzanBrushFont", "IPAMincho"}},
        {QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"), {"MotoyaLMaru", "IPAGothic"}},
    };
    for (const auto &entry : table) {
        if (QFontDatabase::hasFamily(entry.name))
            continue; // the real font is there: use it
        QFont::insertSubstitutions(entry.name, entry.substitutes);
    }
}

bool fontInstalled(const QString &family)
{
    if (family.trimmed().isEmpty())
        return false;
    if (QFontDatabase::hasFamily(family))
        return true;
    const QStringList standIns = QFont::substitutes(family);
    return std::any_of(standIns.begin(), standIns.end(), [](const QString &f) { return QFontDatabase::hasFamily(f); });
}

QFont makeFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace talmo
