// The date a photo was taken, as the camera wrote it into the picture's EXIF block.
#pragma once

#include <QDateTime>
#include <QString>

namespace talmo {

// The EXIF block is looked for only this far into a file: it sits among the first segments of a
// JPEG, and a file that has none by then has none worth waiting for.
constexpr qint64 kExifSearchBytes = 256 * 1024;

// The EXIF DateTimeOriginal of the picture at path, in local time as cameras keep it. Invalid
// when the file has no EXIF block, the block has no such date, or it is broken or blank. Only
// the file's first part is read (at most kExifSearchBytes).
QDateTime takenDate(const QString &path);

} // namespace talmo
