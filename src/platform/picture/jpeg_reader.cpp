#include "jpeg_reader.h"

#include "messages.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace talmo {

namespace {

// What decoding costs, in the budget's units (about 25 ns each), measured with libjpeg-turbo on
// the development machine: entropy-coded bytes (progressive and arithmetic coding cost several
// times what sequential Huffman coding does), every block a scan walks (even a scan without data
// walks them all), and every pixel that comes out (inverse DCT, upsampling, colour conversion).
constexpr double kUnitsPerByte = 0.6;
constexpr double kUnitsPerProgressiveByte = 3.5;
constexpr double kUnitsPerBlockInScan = 0.6;
constexpr double kUnitsPerPixelOut = 0.15;
// Bytes walked before the first scan (markers passed over one by one: a file may hold millions).
constexpr double kUnitsPerHeaderByte = 0.2;
constexpr qint64 kBlockBytes = qint64(sizeof(JBLOCK));
// libjpeg's own tables, row buffers and entropy state, beyond what is worked out below.
constexpr qint64 kLibraryBytes = 4 * 1024 * 1024;
// The EXIF segment is read only this far: the orientation sits in the first directory.
constexpr qsizetype kMaxExifBytes = 64 * 1024;
// An ICC profile is kept up to this size (a real one is a few kilobytes, rarely a megabyte).
constexpr qsizetype kMaxIccBytes = 4 * 1024 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;

} // namespace

struct JpegReader::Decoder {
    struct Errors {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    };
    // The file read in chunks; a skip past what is buffered seeks.
    struct Source {
        jpeg_source_mgr pub;
        QIODevice *device;
        std::vector<JOCTET> buffer;
    };

    jpeg_decompress_struct info{};
    Errors errors{};
    jpeg_progress_mgr progress{};
    Source source;
    DecodeBudget &budget;
    qint64 size;
    bool multi = false; // the coefficients of the whole picture are kept between scans
    bool inHeader = false; // reading the markers before the first scan
    qint64 headerBytes = 0; // their bytes (charged as they were read)
    bool broken = false; // libjpeg failed before the header was read
    QByteArray exif;
    QByteArray icc;
    QString reason; // libjpeg's refusal, when the budget has none
    QImage image; // a member, not a local: it must survive a longjmp
    std::vector<uchar> row; // CMYK rows on their way to RGB
    qint64 reserved = 0;

    Decoder(QIODevice &device, DecodeBudget &b) : budget(b), size(device.size())
    {
        source.device = &device;
        source.buffer.resize(size_t(kChunkBytes));
        source.pub.next_input_byte = nullptr;
        source.pub.bytes_in_buffer = 0;
        source.pub.init_source = [](j_decompress_ptr) {};
        source.pub.fill_input_buffer = &Decoder::fill;
        source.pub.skip_input_data = &Decoder::skip;
        source.pub.resync_to_restart = jpeg_resync_to_restart;
        source.pub.term_source = [](j_decompress_ptr) {};
        info.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = &Decoder::errorExit;
        errors.pub.emit_message = [](j_common_ptr, int) {}; // corrupt-data warnings: decode on
        errors.pub.output_message = [](j_common_ptr) {};
        info.client_data = this;
        if (setjmp(errors.jump)) {
            broken = true;
            return;
        }
        jpeg_create_decompress(&info);
        info.client_data = this;
        progress.progress_monitor = &Decoder::monitor;
        info.progress = &progress;
        jpeg_set_marker_processor(&info, JPEG_APP0 + 1, &Decoder::app1);
        jpeg_set_marker_processor(&info, JPEG_APP0 + 2, &Decoder::app2);
    }
    ~Decoder()
    {
        jpeg_destroy_decompress(&info);
        budget.release(reserved);
    }

    static Decoder *of(j_common_ptr c) { return static_cast<Decoder *>(c->client_data); }

    static boolean fill(j_decompress_ptr info)
    {
        Decoder *d = static_cast<Decoder *>(info->client_data);
        Source &s = d->source;
        const qint64 n = s.device->read(reinterpret_cast<char *>(s.buffer.data()), kChunkBytes);
        // The bytes of the markers are charged as they come (a decode's are charged before it
        // starts), and the deadline holds here too.
        if (d->inHeader && n > 0)
            d->budget.spend(double(n) * kUnitsPerHeaderByte);
        if (!d->budget.ok() || d->budget.expired())
            stop(reinterpret_cast<j_common_ptr>(info));
        if (n <= 0) {
            // The file ends early: an end marker lets libjpeg finish with what it has, as
            // libjpeg's own readers do.
            WARNMS(info, JWRN_JPEG_EOF);
            s.buffer[0] = 0xFF;
            s.buffer[1] = JPEG_EOI;
            s.pub.bytes_in_buffer = 2;
        } else {
            s.pub.bytes_in_buffer = size_t(n);
        }
        s.pub.next_input_byte = s.buffer.data();
        return TRUE;
    }

    static void skip(j_decompress_ptr info, long count)
    {
        Source &s = static_cast<Decoder *>(info->client_data)->source;
        if (count <= 0)
            return;
        if (size_t(count) <= s.pub.bytes_in_buffer) {
            s.pub.next_input_byte += count;
            s.pub.bytes_in_buffer -= size_t(count);
            return;
        }
        const qint64 beyond = count - qint64(s.pub.bytes_in_buffer);
        s.pub.bytes_in_buffer = 0;
        if (!s.device->seek(s.device->pos() + beyond))
            s.device->seek(s.device->size());
    }

    [[noreturn]] static void errorExit(j_common_ptr c)
    {
        Decoder *d = of(c);
        const int code = c->err->msg_code;
        const bool memory = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
        if (d->reason.isEmpty())
            d->reason = memory ? msg::tooLarge() : msg::notPicture();
        std::longjmp(d->errors.jump, 1);
    }

    // Stops the decode from inside libjpeg: the budget holds the reason.
    [[noreturn]] static void stop(j_common_ptr c) { std::longjmp(of(c)->errors.jump, 1); }

    // Called as libjpeg goes (every row of blocks it reads, every call for rows): keeps the
    // deadline.
    static void monitor(j_common_ptr c)
    {
        Decoder *d = of(c);
        if (!d->budget.ok() || d->budget.expired())
            stop(c);
    }

    // The scans a file can hold: its start-of-scan markers, counted in one pass over the bytes
    // (a few in APP segments, an EXIF thumbnail's, count too). Each scan walks every block of
    // its components, data or none.
    qint64 scanMarkers()
    {
        QIODevice *device = source.device;
        const qint64 resume = device->pos();
        device->seek(0);
        qint64 count = 0;
        bool afterFF = false;
        std::vector<char> chunk(static_cast<size_t>(kChunkBytes));
        for (qint64 n; (n = device->read(chunk.data(), kChunkBytes)) > 0;) {
            for (qint64 i = 0; i < n; ++i) {
                if (afterFF && chunk[size_t(i)] == '\xDA')
                    ++count;
                afterFF = chunk[size_t(i)] == '\xFF';
            }
        }
        device->seek(resume);
        return count;
    }

    // Moves `count` bytes of the current segment on, refilling as libjpeg does, appending them
    // to *out when given.
    static void take(j_decompress_ptr info, long count, QByteArray *out)
    {
        jpeg_source_mgr *src = info->src;
        while (count > 0) {
            if (src->bytes_in_buffer == 0)
                src->fill_input_buffer(info);
            const long n = std::min<long>(count, long(src->bytes_in_buffer));
            if (out)
                out->append(reinterpret_cast<const char *>(src->next_input_byte), n);
            src->next_input_byte += n;
            src->bytes_in_buffer -= size_t(n);
            count -= n;
        }
    }

    // An APP segment whose payload starts with `tag`: the rest of it, up to `room` bytes, onto
    // *kept; anything else passed over. Every segment costs one step, however many there are.
    static void keepSegment(j_decompress_ptr info, const QByteArrayView tag, qsizetype room, QByteArray *kept)
    {
        QByteArray head;
        take(info, 2, &head);
        long remaining = ((quint8(head[0]) << 8) | quint8(head[1])) - 2;
        if (remaining < tag.size()) {
            take(info, std::max(0L, remaining), nullptr);
            return;
        }
        QByteArray start;
        take(info, long(tag.size()), &start);
        remaining -= long(tag.size());
        if (start == tag && remaining <= room - kept->size()) {
            take(info, remaining, kept);
            return;
        }
        take(info, remaining, nullptr);
    }

    // APP1: the first EXIF segment is kept, for the orientation.
    static boolean app1(j_decompress_ptr info)
    {
        Decoder *d = static_cast<Decoder *>(info->client_data);
        QByteArray exif;
        keepSegment(info, QByteArrayView("Exif\0\0", 6), d->exif.isEmpty() ? kMaxExifBytes : 0, &exif);
        if (d->exif.isEmpty() && !exif.isEmpty())
            d->exif = QByteArray("Exif\0\0", 6) + exif;
        return TRUE;
    }

    // APP2: the pieces of an ICC profile, in order, for the picture's colour space as Qt gives it.
    static boolean app2(j_decompress_ptr info)
    {
        Decoder *d = static_cast<Decoder *>(info->client_data);
        QByteArray piece;
        keepSegment(info, QByteArrayView("ICC_PROFILE\0", 12), kMaxIccBytes - d->icc.size(), &piece);
        if (piece.size() > 2)
            d->icc += piece.mid(2); // after the piece's number and the count
        return TRUE;
    }

    // Bytes libjpeg's coefficient store keeps for the whole picture when it has more than one
    // scan: every block of every component, padded to whole sampling units.
    qint64 coefficientBytes() const
    {
        qint64 blocks = 0;
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info &comp = info.comp_info[c];
            const qint64 h = comp.h_samp_factor, v = comp.v_samp_factor;
            blocks +=
                (qint64(comp.width_in_blocks) + h - 1) / h * h * ((qint64(comp.height_in_blocks) + v - 1) / v * v);
        }
        return blocks * kBlockBytes;
    }

    double blockCount(bool largestOnly = false) const
    {
        double blocks = 0;
        for (int c = 0; c < info.num_components; ++c) {
            const double n = double(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
            blocks = largestOnly ? std::max(blocks, n) : blocks + n;
        }
        return blocks;
    }
};

JpegReader::JpegReader(QIODevice &device, DecodeBudget &budget) : d_(std::make_unique<Decoder>(device, budget)) {}

JpegReader::~JpegReader() = default;

QSize JpegReader::size() const
{
    if (d_->info.global_state == 0 || d_->info.image_width == 0)
        return QSize();
    return QSize(int(d_->info.image_width), int(d_->info.image_height));
}

bool JpegReader::readHeader(QString *error)
{
    Decoder &d = *d_;
    if (setjmp(d.errors.jump)) {
        d.inHeader = false;
        if (error)
            *error = d.budget.ok() ? d.reason : d.budget.reason();
        return false;
    }
    if (d.broken || d.size <= 0) {
        if (error)
            *error = msg::notPicture();
        return false;
    }
    d.info.src = &d.source.pub;
    d.inHeader = true;
    const int read = jpeg_read_header(&d.info, TRUE);
    d.inHeader = false;
    d.headerBytes = d.source.device->pos() - qint64(d.source.pub.bytes_in_buffer);
    if (read != JPEG_HEADER_OK) {
        if (error)
            *error = msg::notPicture();
        return false;
    }
    if (!d.budget.admitSize(size())) {
        if (error)
            *error = d.budget.reason();
        return false;
    }
    d.multi = d.info.progressive_mode || jpeg_has_multiple_scans(&d.info);
    if (!d.exif.isEmpty())
        transformation_ = exifTransformation(d.exif);
    return true;
}

QImage JpegReader::read(int scale, bool kept, QString *error)
{
    Decoder &d = *d_;
    if (setjmp(d.errors.jump)) {
        if (error)
            *error = d.budget.ok() ? d.reason : d.budget.reason();
        d.image = QImage();
        return QImage();
    }
    jpeg_decompress_struct &info = d.info;
    info.scale_num = 1;
    info.scale_denom = scale;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        info.out_color_space = JCS_CMYK;
    else if (!grey)
        info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_calc_output_dimensions(&info);
    const qint64 pixelsOut = qint64(info.output_width) * info.output_height;
    const int bytesPerPixel = grey ? 1 : 4;

    // Before libjpeg starts: the memory it and the image will hold (and the turned copy of the
    // image the caller makes for an EXIF orientation), and the work the file asks for. A file of
    // many scans (progressive, or one component a scan) is charged for each as if it walked the
    // largest component.
    qint64 memory = kLibraryBytes + qint64(info.output_width) * info.output_components * 16;
    if (d.multi)
        memory += d.coefficientBytes();
    if (!kept)
        memory += pixelsOut * bytesPerPixel;
    if (transformation_ != QImageIOHandler::TransformationNone)
        memory += pixelsOut * bytesPerPixel;
    const bool expensiveCoding = info.progressive_mode || info.arith_code;
    double work = double(d.size - d.headerBytes) * (expensiveCoding ? kUnitsPerProgressiveByte : kUnitsPerByte);
    work += d.blockCount() * kUnitsPerBlockInScan; // the one scan, or the output pass
    if (d.multi)
        work += double(d.scanMarkers()) * d.blockCount(true) * kUnitsPerBlockInScan;
    const bool granted = d.budget.reserve(memory);
    if (granted)
        d.reserved += memory;
    if (!granted || !d.budget.spend(work) || !d.budget.spend(double(pixelsOut) * kUnitsPerPixelOut, true)) {
        if (error)
            *error = d.budget.reason();
        return QImage();
    }
    info.mem->max_memory_to_use = long(std::min<qint64>(memory + d.budget.memoryLeft(), LONG_MAX));

    jpeg_start_decompress(&info);
    d.image = QImage(int(info.output_width), int(info.output_height),
                     grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (d.image.isNull()) {
        if (error)
            *error = msg::tooLarge();
        return QImage();
    }
    if (cmyk)
        d.row.resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        uchar *line = d.image.scanLine(int(info.output_scanline));
        JSAMPROW target = cmyk ? d.row.data() : line;
        if (jpeg_read_scanlines(&info, &target, 1) != 1)
            break;
        if (cmyk) {
            // Adobe's inverted CMYK, the only kind JPEG writers use, turned to RGB as Qt does.
            QRgb *out = reinterpret_cast<QRgb *>(line);
            const uchar *in = d.row.data();
            for (JDIMENSION x = 0; x < info.output_width; ++x, in += 4) {
                const int k = in[3];
                out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        }
    }
    jpeg_abort_decompress(&info);
    if (!d.icc.isEmpty())
        d.image.setColorSpace(QColorSpace::fromIccProfile(d.icc));
    QImage out = d.image;
    d.image = QImage();
    return out;
}

QImageIOHandler::Transformations exifTransformation(const QByteArray &exif)
{
    // Qt's JPEG reader reads the orientation from the EXIF segment; it is given the segment in
    // front of a tiny JPEG of its own, so that it never sees the file's other markers.
    static const QByteArray tiny = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        return bytes;
    }();
    if (tiny.size() < 2 || exif.size() > 0xFFFF - 2)
        return QImageIOHandler::TransformationNone;
    const qsizetype length = exif.size() + 2;
    QByteArray spliced =
        tiny.left(2) + QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + exif + tiny.mid(2);
    QBuffer buffer(&spliced);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.transformation();
}

} // namespace talmo
