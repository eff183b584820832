// A 24-bit BMP file written strip by strip, from the bottom of the picture up (the order of a
// BMP file's rows), so that the whole picture never has to be in memory. The file goes to a
// temporary name in the same folder and is renamed into place only when every row is written:
// a failure never leaves a half-written file under the user's name.
#pragma once

#include <QImage>
#include <QSaveFile>
#include <QSize>
#include <QString>

namespace talmo {

class BmpStripWriter {
public:
    explicit BmpStripWriter(const QString &path);
    // Opens the temporary file and writes the headers of a picture of that size.
    bool begin(const QSize &size);
    // The next strip up: its rows go to the file from its last row to its first. Strips come from
    // the bottom of the picture to its top and are exactly as wide as the picture. RGB32, RGB888
    // and BGR888 strips are taken.
    bool writeStrip(const QImage &strip);
    // Renames the file into place once every row is written; otherwise discards it.
    bool commit();
    // Gives up: the temporary file goes, the file under the user's name is left as it was.
    void cancel();
    QString errorString() const { return error_; }

private:
    bool fail(const QString &error);
    QSaveFile file_;
    QSize size_;
    int rowsLeft_ = 0;
    QByteArray row_;
    QString error_;
};

// The whole picture as a 24-bit BMP file (written bottom-up from the picture's own rows; no copy
// of the picture is made). False and *error set on failure, the old file left as it was.
bool writeBmpFile(const QImage &image, const QString &path, QString *error = nullptr);

} // namespace talmo
