/*
 * Decides where the layout settings file is read from and written to. settingsFolders orders the
 * candidate folders, findSettingsFile takes the first one holding the file and reports whether it
 * is the shipped copy, and settingsFileToWrite uses that report to pick the save path.
 */
#include "workspace/settings_places.h"

#include "platform/filenames.h"
#include "workspace/paths.h"
#include "workspace/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace talmo {

QStringList settingsFolders(const QString &currentFolder, const QString &programDir)
{
    QStringList folders;
    for (const QString &f : {currentFolder, userSettingsFolder(), programDir}) {
        const QString clean = QDir::cleanPath(f);
        // Duplicates are compared after cleaning, so "/a/" and "/a" count once; an empty entry is
        // skipped.
        if (!f.isEmpty() && !folders.contains(clean))
            folders << clean;
    }
    return folders;
}

QString userSettingsFolder()
{
    // Qt reads XDG_CONFIG_HOME, falling back on ~/.config.
    return joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), QStringLiteral("talmo"));
}

QString findSettingsFile(const QStringList &folders, const QString &programDir, bool *shipped)
{
    for (int i = 0; i < folders.size(); ++i) {
        QString found = findFileIgnoringCase(joinPath(folders[i], QString::fromLatin1(kSettingsFileName)));
        if (!found.isEmpty()) {
            *shipped = i > 0 && folders[i] == QDir::cleanPath(programDir);
            return found;
        }
    }
    *shipped = false;
    return QString();
}

QString settingsFileToWrite(const QString &read, bool shipped)
{
    // Writability is checked on the file's folder; if it fails, the user folder gets the file.
    if (!read.isEmpty() && !shipped && QFileInfo(QFileInfo(read).absolutePath()).isWritable())
        return read;
    return joinPath(userSettingsFolder(), QString::fromLatin1(kSettingsFileName));
}

} // namespace talmo
