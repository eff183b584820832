// Writing pictures to files: BMP strip by strip or whole, JPEG whole, and the BMP-to-JPEG
// conversion. Each goes through ReplacingFile: a temporary file beside the target, read back
// (a BMP's header and length, a JPEG decoded) before it replaces anything, so a failure never leaves a
// broken file under the user's name and never harms the file that was there.
#pragma once

#include "platform/replacing_file.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace talmo {

// A sheet TALMO wrote carries a mark that picture readers pass over (a JPEG comment, the BMP
// header's reserved bytes), so that a folder's listing can tell earlier sheets from photos.
enum class PictureMark { None, Sheet };

// A 24-bit BMP file written strip by strip, from the bottom of the picture up (the order of a
// BMP file's rows), so that the whole picture never has to be in memory.
class BmpStripWriter {
public:
    explicit BmpStripWriter(const QString &path, PictureMark mark = PictureMark::None);
    // Opens the temporary file and writes the headers of a picture of that size.
    bool begin(const QSize &size);
    // The next strip up: its rows go to the file from its last row to its first. Strips come from
    // the bottom of the picture to its top and are exactly as wide as the picture. RGB32, RGB888
    // and BGR888 strips are taken.
    bool writeStrip(const QImage &strip);
    // Puts the file in place once every row is written and what landed has the header written
    // and the length it gives.
    bool commit();
    // Gives up: the temporary file goes, the file under the user's name is left as it was.
    void cancel();
    // Why it failed (Japanese, for the user).
    QString errorString() const { return error_; }

private:
    bool fail(const QString &error);
    ReplacingFile file_;
    PictureMark mark_;
    QSize size_;
    int rowsLeft_ = 0;
    QByteArray header_;
    QByteArray row_;
    QString error_;
};

// The whole picture as a 24-bit BMP file (written bottom-up from the picture's own rows; no copy
// of the picture is made). False and *error set on failure, the old file left as it was.
bool writeBmp(const QImage &given, const QString &path, QString *error = nullptr, PictureMark mark = PictureMark::None);

// The picture as a JPEG file of the given quality (above 100 taken as 100), coded straight into
// the temporary file and put in place only when what landed decodes to the picture's size.
bool writeJpeg(const QImage &image, const QString &path, int quality, QString *error = nullptr,
               PictureMark mark = PictureMark::None);

// Converts the BMP file bmpPath into the JPEG file jpgPath with the given quality. Returns 0 when
// the JPEG file was written, anything else on failure. Never deletes the BMP.
qint16 SavetoJPEG(const QString &bmpPath, const QString &jpgPath, quint8 quality, qint32 flag);

// Whether the file carries TALMO's sheet mark; only its first bytes are read.
bool isMarkedSheet(const QString &path);

} // namespace talmo
