// Writing pictures to files: BMP and JPEG strip by strip or whole, and the BMP-to-JPEG
// conversion. Each goes through ReplacingFile: a temporary file beside the target, read back
// (a BMP's header and length, a JPEG decoded) before it replaces anything, so a failure never leaves a
// broken file under the user's name and never harms the file that was there.
#pragma once

#include "platform/replacing_file.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace talmo {

// A sheet TALMO wrote carries a mark that picture readers pass over (a JPEG comment, the BMP
// header's reserved bytes), so that a folder's listing can tell earlier sheets from photos.
enum class PictureMark { None, Sheet };

// A picture file written strip by strip, so that the whole picture never has to be in memory.
class StripWriter {
public:
    // The order the strips must come in, and the pixel format that needs no conversion.
    virtual bool bottomUp() const = 0;
    virtual QImage::Format stripFormat() const = 0;
    // Opens the temporary file for a picture of that size.
    virtual bool begin(const QSize &size) = 0;
    // The next strip, exactly as wide as the picture. RGB32, RGB888 and BGR888 strips are taken.
    virtual bool writeStrip(const QImage &given) = 0;
    // Puts the file in place once every row is written and what landed reads back as written.
    virtual bool commit() = 0;
    // Gives up: the temporary file goes, the file under the user's name is left as it was.
    virtual void cancel() = 0;
    // Why it failed (Japanese, for the user).
    virtual QString errorString() const = 0;

    virtual ~StripWriter() = default;
};

// A 24-bit BMP file written from the bottom of the picture up (the order of a BMP file's rows);
// each strip's rows go to the file from its last row to its first. BGR888 rows are the file's.
class BmpStripWriter final : public StripWriter {
public:
    explicit BmpStripWriter(const QString &path, PictureMark mark = PictureMark::None);
    bool bottomUp() const override { return true; }
    QImage::Format stripFormat() const override { return QImage::Format_BGR888; }
    // Also writes the headers; commit checks what landed has them and the length they give.
    bool begin(const QSize &size) override;
    bool writeStrip(const QImage &given) override;
    bool commit() override;
    void cancel() override;
    QString errorString() const override { return error_; }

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
bool writeBmp(const QImage &image, const QString &path, QString *error = nullptr, PictureMark mark = PictureMark::None);

// A baseline JPEG file coded by libjpeg-turbo from the top of the picture down, as Qt's JPEG
// writer codes a whole picture at the same quality: the same quantisation and Huffman tables, 4:2:0
// chroma subsampling, a JFIF header with the first strip's density in dots per inch, and the
// sheet's mark as a comment right after it. Committed only when what landed decodes to the
// picture's size.
class JpegStripWriter final : public StripWriter {
public:
    // quality: 0 to 100 (outside taken as the nearest).
    JpegStripWriter(const QString &path, int quality, PictureMark mark = PictureMark::None);
    ~JpegStripWriter() override;
    JpegStripWriter(const JpegStripWriter &) = delete;
    JpegStripWriter &operator=(const JpegStripWriter &) = delete;
    bool bottomUp() const override { return false; }
    QImage::Format stripFormat() const override { return QImage::Format_RGB32; }
    bool begin(const QSize &size) override;
    bool writeStrip(const QImage &given) override;
    bool commit() override;
    void cancel() override;
    QString errorString() const override { return error_; }

private:
    struct Coder;
    bool fail(const QString &error);
    ReplacingFile file_;
    int quality_;
    PictureMark mark_;
    QSize size_;
    int rowsLeft_ = 0;
    std::unique_ptr<Coder> coder_;
    QString error_;
};

// The whole picture through a strip writer, in the writer's order, each strip a view on the
// picture's own rows. False with writer.errorString() set on failure.
bool writeWhole(const QImage &image, StripWriter &writer);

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
