#include "cli/skipped_kinds.h"

#include <QMap>
#include <algorithm>
#include <utility>
#include <vector>

namespace talmo::cli {

namespace {

// ".raw" for "DSC0001.RAW"; empty for "README", ".hidden" or "name." (no kind to name).
QString kindOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot).toLower();
}

} // namespace

QString skippedKindsLine(const QStringList &names)
{
    if (names.isEmpty())
        return QString();
    QMap<QString, int> counts;
    for (const QString &name : names)
        ++counts[kindOf(name)];
    std::vector<std::pair<QString, int>> kinds(counts.keyValueBegin(), counts.keyValueEnd());
    // Most frequent first; alike counts by name, the files without a kind last.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto &a, const auto &b) {
        if (a.second != b.second)
            return a.second > b.second;
        return !a.first.isEmpty() && (b.first.isEmpty() || a.first < b.first);
    });
    QStringList parts;
    for (const auto &[kind, count] : kinds)
        parts << QStringLiteral("%1 %2").arg(kind.isEmpty() ? QStringLiteral("拡張子なし") : kind).arg(count);
    return QStringLiteral("読めない種類のファイル %1 個 (%2) は除きました。")
        .arg(names.size())
        .arg(parts.join(QStringLiteral(", ")));
}

} // namespace talmo::cli
