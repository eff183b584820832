/*
 * Picks the default output path from the folder's name, whether its parent can take a file, and
 * the current folder.
 */
#include "cli/output_place.h"

#include <QDir>
#include <QFileInfo>

namespace talmo::cli {

QString defaultOutputPath(const QString &folder, bool parentWritable, const QString &currentFolder)
{
    const QFileInfo info(folder);
    // A root such as / has an empty file name, so it falls back to sheet.jpg.
    if (QDir(folder).isRoot() || info.fileName().isEmpty())
        return QDir(currentFolder).filePath(QStringLiteral("sheet.jpg"));
    const QString name = info.fileName() + QStringLiteral(".jpg");
    return QDir(parentWritable ? info.path() : currentFolder).filePath(name);
}

} // namespace talmo::cli
