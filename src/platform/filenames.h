// File names and paths by their real bytes.
//
// A name on disk is a string of bytes. Qt decodes it as UTF-8 and replaces what is not UTF-8, so a
// picture named in cp932 (as a ZIP made on a Japanese desktop unpacks) can't be listed or opened
// by Qt's own name for it. Here a name is held as text that maps back to its exact bytes: the
// UTF-8 parts as their characters, every other byte b as the single character U+DC00 + b (a lone
// low surrogate, which decoding UTF-8 can never give, so the mapping is one to one). Such a name
// is a key to open the file with, never text to show: displayFileName gives the shown form.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QFile;

namespace talmo {

// Bytes of a name or path to the held text, and back again (exactly the same bytes).
QString fileNameFromBytes(const QByteArray &bytes);
QByteArray fileNameToBytes(const QString &name);

// Whether the name holds bytes that are not UTF-8.
bool hasRawBytes(const QString &name);

// The name or path as the user sees it: a part holding bytes that are not UTF-8 is read as cp932
// when it is valid cp932, else those bytes show as U+FFFD. Plain names come back unchanged.
QString displayFileName(const QString &nameOrPath);

// Opens path for reading by its real bytes. False, with the file closed, on failure.
bool openForReading(QFile &file, const QString &path);

// What the file system says about a path (symbolic links followed).
struct FileFacts {
    bool exists = false;
    bool isFile = false; // a regular file
    bool isDir = false;
    bool readable = false; // a file we may read; a folder we may list and enter
    qint64 size = 0;
    QDateTime modified; // local time
};
FileFacts fileFacts(const QString &path);

enum class EntryKind { Files, Folders };
// The names of a folder's regular files or of its subfolders (symbolic links followed), without
// hidden (dot) names and in no particular order. *ok is false when the folder can't be listed.
QStringList folderEntries(const QString &folder, EntryKind kind, bool *ok = nullptr);

// The existing entry that path names, letter case ignored as Windows does: path itself when it
// exists; else the entry of its folder whose name equals path's name ignoring case (the first
// in name order when there are several); empty text when there is none. A relative path is
// looked up in the current folder and returned relative.
QString findFileIgnoringCase(const QString &path);

// Name order of the lists: letter case ignored first, then upper case before lower.
bool lessByName(const QString &a, const QString &b);

// The current folder, its bytes kept.
QString currentFolder();

} // namespace talmo
