// JPEG files coded strip by strip with libjpeg-turbo's scanline interface, into a ReplacingFile.
#include "platform/filenames.h"
#include "platform/picture/sheet_mark.h"
#include "platform/picture/writers.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace talmo {

namespace {
// The size of the buffer libjpeg fills before empty_output_buffer hands it to the file, so the
// file sees one write per 64 KiB of coded data, plus the last partial buffer.
constexpr std::size_t kOutputBytes = 64 * 1024;

// Qt's 32-bit RGB pixel as it lies in memory.
constexpr J_COLOR_SPACE kRgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// What landed decodes: the header gives the picture's size, and the whole coded stream is decoded
// at an eighth of the size (libjpeg scales in the DCT), a fraction of a full decode's cost.
bool jpegDecodesAs(const QString &path, const QSize &size, QString *reason)
{
    QFile file;
    if (openForReading(file, path)) {
        QImageReader reader(&file, "jpeg");
        if (reader.size() == size) {
            // Rounded up, at least 1 each way. For example, 1001 x 3 becomes (1001+7)/8 = 126 by
            // (3+7)/8 = 1.
            reader.setScaledSize(QSize(std::max(1, (size.width() + 7) / 8), std::max(1, (size.height() + 7) / 8)));
            if (!reader.read().isNull())
                return true;
        }
    }
    *reason = QStringLiteral("書いたJPGファイルを読み直せません。");
    return false;
}
} // namespace

// libjpeg's state. Its errors, and a write the file refuses, leave a libjpeg call by longjmp to
// the setjmp of the call that made it; those frames hold nothing with a destructor.
struct JpegStripWriter::Coder {
    // pub comes first, so the err pointer libjpeg hands back casts to Errors. Destination relies
    // on the same layout for c->dest in of().
    struct Errors {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    };
    struct Destination {
        jpeg_destination_mgr pub;
        ReplacingFile *file;
        std::vector<JOCTET> buffer;
    };
    jpeg_compress_struct info{};
    Errors errors{};
    Destination destination{};
    std::vector<JSAMPROW> rows;
    bool started = false;

    explicit Coder(ReplacingFile &file)
    {
        info.err = jpeg_std_error(&errors.pub);
        // error_exit must not return, so it jumps back to the setjmp in start, write or finish.
        // output_message is silenced so warnings print nothing.
        errors.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Errors *>(c->err)->jump, 1); };
        errors.pub.output_message = [](j_common_ptr) {};
        destination.file = &file;
        destination.buffer.resize(kOutputBytes);
        destination.pub.init_destination = [](j_compress_ptr c) { reset(c); };
        // libjpeg calls this only when the buffer is full, so the whole buffer is written whatever
        // free_in_buffer says. A refused write leaves by the same jump as an error. Returning TRUE
        // means the compressor never suspends.
        destination.pub.empty_output_buffer = [](j_compress_ptr c) -> boolean {
            Destination *d = of(c);
            if (!d->file->write(reinterpret_cast<const char *>(d->buffer.data()), qint64(d->buffer.size())))
                std::longjmp(reinterpret_cast<Errors *>(c->err)->jump, 1);
            reset(c);
            return TRUE;
        };
        // Called from jpeg_finish_compress: flushes only the bytes used since the last reset.
        destination.pub.term_destination = [](j_compress_ptr c) {
            Destination *d = of(c);
            const qint64 used = qint64(d->buffer.size() - d->pub.free_in_buffer);
            if (used > 0 && !d->file->write(reinterpret_cast<const char *>(d->buffer.data()), used))
                std::longjmp(reinterpret_cast<Errors *>(c->err)->jump, 1);
        };
        // The error manager has to be in place before jpeg_create_compress. The destination is
        // attached after it, since creation fills the struct.
        jpeg_create_compress(&info);
        info.dest = &destination.pub;
    }
    ~Coder() { jpeg_destroy_compress(&info); }
    Coder(const Coder &) = delete;
    Coder &operator=(const Coder &) = delete;

    static Destination *of(j_compress_ptr c) { return reinterpret_cast<Destination *>(c->dest); }
    static void reset(j_compress_ptr c)
    {
        Destination *d = of(c);
        d->pub.next_output_byte = d->buffer.data();
        d->pub.free_in_buffer = d->buffer.size();
    }

    // The parameters Qt's writer gives a picture: libjpeg's defaults (4:2:0, the standard Huffman
    // tables, no optimisation), the quality scaled into baseline tables, the density in dots per
    // inch, and a comment "key: text" after the JFIF header.
    bool start(const QSize &size, J_COLOR_SPACE space, int dotsPerMeterX, int dotsPerMeterY, int quality,
               const char *comment)
    {
        // Each entry point sets its own jump point, because a jmp_buf is only usable while the
        // frame that set it is live.
        if (setjmp(errors.jump))
            return false;
        info.image_width = JDIMENSION(size.width());
        info.image_height = JDIMENSION(size.height());
        // Three bytes a pixel for RGB and BGR. The 32-bit spaces take four, and libjpeg skips the
        // padding byte.
        info.input_components = space == JCS_RGB || space == JCS_EXT_BGR ? 3 : 4;
        info.in_color_space = space;
        jpeg_set_defaults(&info);
        info.density_unit = 1;
        // Dots per metre to dots per inch, rounded. For example, 3780 gives (960120+5000)/10000 =
        // 96. The clamp keeps the value inside the 16-bit field and above 0.
        info.X_density = UINT16(std::clamp((dotsPerMeterX * 254 + 5000) / 10000, 1, 65535));
        info.Y_density = UINT16(std::clamp((dotsPerMeterY * 254 + 5000) / 10000, 1, 65535));
        // TRUE limits the scaled quantisation values to 255, so the tables stay baseline.
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        started = true;
        // Written after jpeg_start_compress and before the first row, so the comment follows the
        // JFIF header.
        if (comment)
            jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET *>(comment),
                              unsigned(std::strlen(comment)));
        return true;
    }
    bool write(JSAMPROW *first, JDIMENSION count)
    {
        if (setjmp(errors.jump))
            return false;
        // jpeg_write_scanlines may take fewer rows than offered, so the loop repeats until it has
        // taken all of them.
        for (JDIMENSION done = 0; done < count;)
            done += jpeg_write_scanlines(&info, first + done, count - done);
        return true;
    }
    bool finish()
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_finish_compress(&info);
        return true;
    }
};

JpegStripWriter::JpegStripWriter(const QString &path, int quality, PictureMark mark)
    : file_(path), quality_(std::clamp(quality, 0, 100)), mark_(mark)
{
}

JpegStripWriter::~JpegStripWriter() = default;

// Only the first error is kept. When the file itself has failed, its own message wins over the
// generic one, so a write refused inside the destination manager reports the real cause.
bool JpegStripWriter::fail(const QString &error)
{
    if (error_.isEmpty())
        error_ = file_.failed() ? file_.errorString() : error;
    cancel();
    return false;
}

bool JpegStripWriter::begin(const QSize &size)
{
    // Both checks run before the file is opened, so nothing is created for a size libjpeg cannot
    // code.
    if (size.width() <= 0 || size.height() <= 0)
        return fail(QStringLiteral("画像の大きさが 0 です。"));
    if (size.width() > JPEG_MAX_DIMENSION || size.height() > JPEG_MAX_DIMENSION)
        return fail(QStringLiteral("JPG形式のファイルに収まらない大きさです。"));
    if (!file_.open())
        return fail(file_.errorString());
    size_ = size;
    rowsLeft_ = size.height();
    coder_ = std::make_unique<Coder>(file_);
    return true;
}

// Strips may have any height, but their heights must add up to the declared height. The first
// strip fixes the colour space and the density.
bool JpegStripWriter::writeStrip(const QImage &given)
{
    if (!error_.isEmpty() || !coder_)
        return false;
    if (given.width() != size_.width() || given.height() > rowsLeft_)
        return fail(QStringLiteral("画像の大きさが合いません。"));
    J_COLOR_SPACE space = JCS_RGB;
    QImage strip = given;
    switch (given.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        space = kRgb32Space;
        break;
    case QImage::Format_RGB888:
        break;
    case QImage::Format_BGR888:
        space = JCS_EXT_BGR;
        break;
    default:
        // Any other format is converted a strip at a time.
        strip = given.convertToFormat(QImage::Format_RGB32);
        space = kRgb32Space;
        break;
    }
    if (!coder_->started) {
        const char *comment = mark_ == PictureMark::Sheet ? kJpegSheetComment : nullptr;
        if (!coder_->start(size_, space, strip.dotsPerMeterX(), strip.dotsPerMeterY(), quality_, comment))
            return fail(QStringLiteral("JPG形式に変換できません。"));
    } else if (space != coder_->info.in_color_space) {
        return fail(QStringLiteral("この画素形式は書けません。"));
    }
    coder_->rows.resize(std::size_t(strip.height()));
    for (int y = 0; y < strip.height(); ++y)
        coder_->rows[std::size_t(y)] = const_cast<JSAMPROW>(strip.constScanLine(y));
    if (!coder_->write(coder_->rows.data(), JDIMENSION(strip.height())))
        return fail(QStringLiteral("JPG形式に変換できません。"));
    rowsLeft_ -= strip.height();
    return true;
}

bool JpegStripWriter::commit()
{
    if (!error_.isEmpty() || !coder_)
        return false;
    if (rowsLeft_ != 0)
        return fail(QStringLiteral("画像の一部が書けていません。"));
    if (!coder_->finish())
        return fail(QStringLiteral("JPG形式に変換できません。"));
    // The libjpeg state is dropped before commit, whose check reads the written file back at an
    // eighth of its size.
    coder_.reset();
    const QSize size = size_;
    const bool done =
        file_.commit([size](const QString &written, QString *reason) { return jpegDecodesAs(written, size, reason); });
    return done || fail(file_.errorString());
}

void JpegStripWriter::cancel()
{
    // Drops the libjpeg state first, then hands the cancel to the file.
    coder_.reset();
    file_.cancel();
}

} // namespace talmo
