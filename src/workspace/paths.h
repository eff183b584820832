// Folder paths as the lists and the build hold them.
#pragma once

#include <QString>

namespace talmo {

// The separator paths are joined with on this system ("/" here, "\" on Windows).
QChar pathSeparator();

// The folder as the program keeps it (`fname`, the save folder): without a trailing separator,
// except that a drive root is held as its drive letter and colon ("C:") and the file-system root
// as "/".
QString folderWithoutTrailingSeparator(const QString &folder);

// folder, the separator and the file name ("C:" + "a.jpg" -> "C:\a.jpg", "/" + "a.jpg" -> "/a.jpg").
QString joinPath(const QString &folder, const QString &name);

} // namespace talmo
