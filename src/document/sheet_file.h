// Sheet files (.talmo): the SheetState as UTF-8 JSON with a format name and a version. Every photo
// is kept by its absolute path and by its path relative to the sheet file, so a folder moved
// together with its sheet file still opens.
#pragma once

#include "document/sheet_state.h"

#include <QByteArray>
#include <QString>

namespace talmo {

inline constexpr char kSheetFileFormat[] = "talmo-sheet";
inline constexpr int kSheetFileVersion = 1;
inline constexpr int kSheetFileMaxPhotos = 1000;
// Far more than a sheet of kSheetFileMaxPhotos photos takes; a larger file is refused unread.
inline constexpr qint64 kSheetFileMaxBytes = 16 * 1024 * 1024;

// The name a sheet file is written under: path, with ".talmo" added when it has no extension.
QString sheetFileName(const QString &path);

// The JSON text of state, as kept in a file at sheetPath (for the relative paths).
QByteArray sheetFileBytes(const SheetState &state, const QString &sheetPath);

// Reads the bytes of the sheet file at sheetPath into *state. Each photo's path is the absolute
// one when that file exists, else the relative one resolved from sheetPath's folder when that
// exists, else the absolute one (the picture is gone). False with *error set (Japanese, naming the
// file, for the user; the caller shows it) when the bytes are not a sheet file, are damaged, come
// from a newer version, hold more than kSheetFileMaxPhotos photos or more than kSheetFileMaxBytes
// bytes; *state is then untouched. Fields it does not know are passed over; a field left out
// keeps the value a new SheetState has.
bool readSheetBytes(const QByteArray &bytes, const QString &sheetPath, SheetState *state, QString *error);

// Reads and writes files. Writes replace the file atomically (the old one stays on any failure),
// after reading what landed back as a sheet equal to state; *error then says why (Japanese).
bool readSheetFile(const QString &path, SheetState *state, QString *error);
bool writeSheetFile(const QString &path, const SheetState &state, QString *error);

} // namespace talmo
