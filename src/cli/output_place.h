// Where the command-line sheet goes when no --output is given.
#pragma once

#include <QString>

namespace talmo::cli {

// Beside the folder, named after it (~/写真/2026-10 gives ~/写真/2026-10.jpg), so that the sheet
// never lands among the pictures it shows; in the current folder when the folder is the root
// (as sheet.jpg) or its parent folder can't take a file. folder: absolute, without a trailing
// separator.
QString defaultOutputPath(const QString &folder, bool parentWritable, const QString &currentFolder);

} // namespace talmo::cli
