/*
 * Normalises and joins folder paths: trailing separators of either kind are stripped and
 * recognised, while joining adds the platform's own separator.
 */
#include "workspace/paths.h"

namespace talmo {

QChar pathSeparator()
{
#ifdef Q_OS_WIN
    return u'\\';
#else
    return u'/';
#endif
}

QString folderWithoutTrailingSeparator(const QString &folder)
{
    if (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/'))) {
        // "C:\" -> "C:"; "/media/x/" -> "/media/x"
        if (folder.size() == 3 && folder[1] == u':')
            return folder.left(2);
        QString f = folder;
        // Every trailing separator goes ("/a//" -> "/a"), but the loop keeps one character, so
        // "//" ends as "/".
        while (f.size() > 1 && (f.endsWith(u'\\') || f.endsWith(u'/')))
            f.chop(1);
        return f;
    }
    return folder;
}

QString joinPath(const QString &folder, const QString &name)
{
    // A folder already ending in either separator, such as "/" or "C:\", gets no second one.
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + pathSeparator() + name;
}

} // namespace talmo
