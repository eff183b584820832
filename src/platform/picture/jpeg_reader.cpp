#include "jpeg_reader.h"

#include "messages.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <atomic>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <thread>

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
// What one row of blocks' worth of output costs against what its entropy-coded bytes cost, in
// time, for a baseline picture (libjpeg-turbo on the development machine, a 4000 x 3000 camera
// photo: Huffman decoding 8.4 ns a byte; inverse DCT, colour conversion and storing 2.8 ns a
// pixel out, at every scale). It places the row where a picture decoded in two bands is split.
constexpr double kNsPerCodedByte = 8.4;
constexpr double kNsPerPixelOut = 2.8;
// A picture is decoded in two bands only when the second band holds at least this many rows:
// below it, starting a thread and reading the markers twice gain nothing.
constexpr int kMinBandRows = 128;
// Where the second band of a picture decoded in two stands. While it is still reading its way
// down to its first row, the first band may take its rows back (the second thread found no free
// processor): the first then goes on alone, as a decode on one thread does.
constexpr int kBandSkipping = 0;
constexpr int kBandDecoding = 1;
constexpr int kBandCancelled = 2;

std::atomic<JpegReader::BandHook> bandHook{nullptr};

void atHandOver(int band, bool after)
{
    if (const JpegReader::BandHook hook = bandHook.load())
        hook(band, after);
}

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
    std::vector<uchar> row; // CMYK rows on their way to RGB
    qint64 reserved = 0;
    // The second band's state, when this decoder decodes it: it stops once cancelled.
    std::atomic<int> *band = nullptr;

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
        if (!d->budget.ok() || d->budget.expired() || d->isCancelled())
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
        if (!d->budget.ok() || d->budget.expired() || d->isCancelled())
            stop(c);
    }

    bool isCancelled() const { return band && band->load(std::memory_order_relaxed) == kBandCancelled; }

    // Sets the scale and the output's colours, and works out the output's size.
    bool prepare(int eighths)
    {
        if (setjmp(errors.jump))
            return false;
        info.scale_num = unsigned(std::clamp(eighths, 1, 8));
        info.scale_denom = 8;
        if (isCmyk())
            info.out_color_space = JCS_CMYK;
        else if (!isGrey())
            info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        jpeg_calc_output_dimensions(&info);
        return true;
    }
    bool isCmyk() const { return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK; }
    bool isGrey() const { return info.jpeg_color_space == JCS_GRAYSCALE; }

    // Starts the decode at output row `first`. The rows above it are passed over: their
    // entropy-coded data is still read (nothing else says where a row's data starts), but
    // nothing else is done for them.
    bool start(JDIMENSION first)
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_start_decompress(&info);
        if (first > 0)
            jpeg_skip_scanlines(&info, first);
        if (isCmyk())
            row.resize(size_t(info.output_width) * 4);
        return true;
    }

    // Decodes the next output rows, up to `last`, into the rows of `bits` (bytesPerLine apart,
    // row 0 at bits).
    bool decodeRows(uchar *bits, qsizetype bytesPerLine, JDIMENSION last)
    {
        if (setjmp(errors.jump))
            return false;
        while (info.output_scanline < last) {
            uchar *line = bits + bytesPerLine * qsizetype(info.output_scanline);
            JSAMPROW target = isCmyk() ? row.data() : line;
            if (jpeg_read_scanlines(&info, &target, 1) != 1)
                break;
            if (isCmyk()) {
                // Adobe's inverted CMYK, the only kind JPEG writers use, turned to RGB as Qt does.
                QRgb *out = reinterpret_cast<QRgb *>(line);
                const uchar *in = row.data();
                for (JDIMENSION x = 0; x < info.output_width; ++x, in += 4) {
                    const int k = in[3];
                    out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
                }
            }
        }
        return true;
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

int JpegReader::scaleFor(const QSize &shown) const
{
    if (shown.isEmpty())
        return 8;
    for (const int eighths : kFastEighths) {
        const QSize out = scaledSize(eighths);
        if (out.width() >= shown.width() && out.height() >= shown.height())
            return eighths;
    }
    return 8;
}

QSize JpegReader::scaledSize(int eighths) const
{
    const QSize full = size();
    return QSize(int((qint64(full.width()) * eighths + 7) / 8), int((qint64(full.height()) * eighths + 7) / 8));
}

int JpegReader::splitRow(int threads) const
{
    const Decoder &d = *d_;
    const jpeg_decompress_struct &info = d.info;
    const int rows = int(info.output_height);
    // Both bands read the entropy-coded data down to where the second starts, so a picture of
    // many scans (all of its data read before the first row) or arithmetic coding (several times
    // as costly to read) would gain little for much.
    if (threads < 2 || d.multi || info.arith_code || d.source.device->isSequential()
        || std::thread::hardware_concurrency() < 2)
        return rows;
    // The band on this thread decodes rows [0, split): a share f of the whole, reading f of the
    // coded bytes. The other reads that share without decoding it, then decodes the rest. With
    // E the time to read all coded bytes and P the time to decode all rows once read, both end
    // together when f (E + P) = E + (1 - f) P.
    const double e = double(d.size - d.headerBytes) * kNsPerCodedByte;
    const double p = double(info.output_width) * rows * kNsPerPixelOut;
    const double f = (e + p) / (e + 2 * p);
    // On a boundary of a row of blocks, where libjpeg passes over rows without decoding them.
    const int unit = std::max(1, info.max_v_samp_factor * info.min_DCT_scaled_size);
    const int split = int(f * rows) / unit * unit;
    return rows - split >= kMinBandRows ? split : rows;
}

QImage JpegReader::read(int eighths, bool kept, QString *error, int threads)
{
    Decoder &d = *d_;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    const auto failure = [&d] { return d.budget.ok() ? d.reason : d.budget.reason(); };
    if (!d.prepare(eighths))
        return fail(failure());
    jpeg_decompress_struct &info = d.info;
    const qint64 pixelsOut = qint64(info.output_width) * info.output_height;
    const int bytesPerPixel = d.isGrey() ? 1 : 4;

    // Before libjpeg starts: the memory it and the image will hold (and the turned copy of the
    // image the caller makes for an EXIF orientation), and the work the file asks for. A file of
    // many scans (progressive, or one component a scan) is charged for each as if it walked the
    // largest component.
    const qint64 libraryMemory = kLibraryBytes + qint64(info.output_width) * info.output_components * 16;
    qint64 memory = libraryMemory;
    if (d.multi)
        memory += d.coefficientBytes();
    if (!kept)
        memory += pixelsOut * bytesPerPixel;
    if (transformation_ != QImageIOHandler::TransformationNone)
        memory += pixelsOut * bytesPerPixel;
    const bool expensiveCoding = info.progressive_mode || info.arith_code;
    const double codedWork =
        double(d.size - d.headerBytes) * (expensiveCoding ? kUnitsPerProgressiveByte : kUnitsPerByte);
    double work = codedWork + d.blockCount() * kUnitsPerBlockInScan; // the one scan, or the output pass
    if (d.multi)
        work += double(d.scanMarkers()) * d.blockCount(true) * kUnitsPerBlockInScan;
    const bool granted = d.budget.reserve(memory);
    if (granted)
        d.reserved += memory;
    if (!granted || !d.budget.spend(work) || !d.budget.spend(double(pixelsOut) * kUnitsPerPixelOut, true))
        return fail(d.budget.reason());
    info.mem->max_memory_to_use = long(std::min<qint64>(memory + d.budget.memoryLeft(), LONG_MAX));

    const int rows = int(info.output_height);
    QImage image(int(info.output_width), rows, d.isGrey() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull())
        return fail(msg::tooLarge());
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();

    // The second band, when the picture is worth splitting and the budget holds the second
    // decoder, a copy of the file, and the coded bytes it reads twice.
    int split = splitRow(threads);
    std::atomic<int> bandState{kBandSkipping};
    bool bandDecoded = true;
    QString bandError;
    QBuffer bandBytes; // the file again, for the second decoder to read on its own
    std::thread band;
    // Whatever way this function is left, the second band has ended first.
    struct Joined {
        std::thread &band;
        std::atomic<int> &state;
        ~Joined()
        {
            if (band.joinable()) {
                state = kBandCancelled;
                band.join();
            }
        }
    } joined{band, bandState};
    if (split < rows) {
        const qint64 bandMemory = libraryMemory + d.size;
        const double rereadWork = codedWork * split / rows;
        if (d.budget.workUsed() + rereadWork <= double(d.budget.limits().work) && d.budget.reserve(bandMemory)) {
            d.reserved += bandMemory;
            d.budget.spend(rereadWork);
            QIODevice &device = *d.source.device;
            const qint64 resume = device.pos();
            device.seek(0);
            bandBytes.setData(device.read(d.size));
            device.seek(resume);
            bandBytes.open(QIODevice::ReadOnly);
            const DecodeLimits limits = d.budget.limits();
            try {
                band = std::thread([&, limits, bandMemory] {
                    // Whatever escapes (a failed allocation) fails the band, never the program.
                    try {
                        DecodeBudget own(limits);
                        JpegReader other(bandBytes, own);
                        Decoder &o = *other.d_;
                        o.band = &bandState;
                        bandDecoded = other.readHeader(&bandError) && o.prepare(eighths);
                        if (bandDecoded) {
                            o.info.mem->max_memory_to_use = long(std::min<qint64>(bandMemory, LONG_MAX));
                            bandDecoded = o.start(JDIMENSION(split));
                        }
                        int skipping = kBandSkipping;
                        if (bandDecoded)
                            atHandOver(2, false);
                        const bool handedOver =
                            bandDecoded && bandState.compare_exchange_strong(skipping, kBandDecoding);
                        if (bandDecoded)
                            atHandOver(2, true);
                        if (bandDecoded && !handedOver)
                            return; // the first band has taken the rows back
                        if (bandDecoded)
                            bandDecoded = o.decodeRows(bits, bytesPerLine, JDIMENSION(rows));
                        if (!bandDecoded && bandError.isEmpty())
                            bandError = own.ok() ? o.reason : own.reason();
                    } catch (...) {
                        bandDecoded = false;
                    }
                });
            } catch (const std::system_error &) {
                split = rows; // no thread to be had: all of it here
            }
        } else {
            split = rows;
        }
    }

    bool decoded = d.start(0) && d.decodeRows(bits, bytesPerLine, JDIMENSION(split));
    // The second band still on its way to its first row: its rows are decoded here.
    int skipping = kBandSkipping;
    if (band.joinable())
        atHandOver(1, false);
    const bool alone = !band.joinable() || (decoded && bandState.compare_exchange_strong(skipping, kBandCancelled));
    if (band.joinable())
        atHandOver(1, true);
    if (decoded && split < rows && alone)
        decoded = d.decodeRows(bits, bytesPerLine, JDIMENSION(rows));
    jpeg_abort_decompress(&d.info);
    if (band.joinable()) {
        if (!decoded)
            bandState = kBandCancelled;
        band.join();
    }
    if (alone)
        bandDecoded = true; // whatever became of the second band, its rows were decoded here
    if (!decoded)
        return fail(failure());
    if (!bandDecoded)
        return fail(bandError.isEmpty() ? msg::notPicture() : bandError);
    if (!d.icc.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(d.icc));
    return image;
}

void JpegReader::setBandHook(BandHook hook)
{
    bandHook = hook;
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
