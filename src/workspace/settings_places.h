// Where the layout settings file is looked for at start-up, and where 値保存 writes it.
#pragma once

#include <QString>
#include <QStringList>

namespace talmo {

// Where the settings file is looked for, in this order, each folder once: the folder current at
// start (a folder with its own settings), the user's configuration folder, and the program's
// own folder (the shipped defaults, never written).
QStringList settingsFolders(const QString &currentFolder, const QString &programDir);

// The user's configuration folder for TALMO: $XDG_CONFIG_HOME/talmo, by default ~/.config/talmo.
QString userSettingsFolder();

// The settings file of the first of the folders that has one (its name in any letter case, as on
// Windows); empty when none has. *shipped tells whether it is the program's own, found in
// programDir and not in the folder current at start (the first).
QString findSettingsFile(const QStringList &folders, const QString &programDir, bool *shipped);

// Where 値保存 writes the file that was read: back in its place when that is not the shipped
// defaults and its folder takes files, else into the user's configuration folder.
QString settingsFileToWrite(const QString &read, bool shipped);

} // namespace talmo
