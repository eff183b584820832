#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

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
    };
    for (const auto &entry : table) {
        if (QFontDatabase::hasFamily(entry.name))
            continue; // the real font is there: use it
        QFont::insertSubstitutions(entry.name, entry.substitutes);
    }
}

QFont makeFont(const QString &family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace talmo
