#include "heif_reader.h"

#include "messages.h"

#include <QColorSpace>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <vector>

#include <libheif/heif.h>

namespace talmo {

namespace {

// What decoding costs, in the budget's units (about 25 ns each), measured with libheif 1.15 on
// the development machine: a pixel out of the HEVC or AV1 decoder, turned to RGB and copied
// into a QImage, and a byte of the container read through us.
constexpr double kUnitsPerPixel = 1.5;
constexpr double kUnitsPerByteRead = 0.05;
// libheif's own boxes, tables and decoder state, beyond the planes worked out below.
constexpr qint64 kLibraryBytes = 8 * 1024 * 1024;
// Thumbnails looked at, at most (a real file holds one or two).
constexpr int kMaxThumbnails = 16;

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isHeifBrand(QByteArrayView brand)
{
    static constexpr std::array<const char *, 10> kBrands = {"heic", "heix", "heim", "heis", "hevc",
                                                             "hevx", "mif1", "msf1", "avif", "avis"};
    return std::any_of(kBrands.begin(), kBrands.end(), [&](const char *b) { return brand == QByteArrayView(b, 4); });
}

struct ContextFree {
    void operator()(heif_context *c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image *i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options *o) const { heif_decoding_options_free(o); }
};
using HandlePtr = std::unique_ptr<heif_image_handle, HandleFree>;

QSize sizeOf(const heif_image_handle *handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

} // namespace

bool looksLikeHeif(QByteArrayView head)
{
    // An ISO base media file opens with its "ftyp" box: size, type, major brand, minor
    // version, then the compatible brands.
    if (head.size() < 12 || head.sliced(4, 4) != QByteArrayView("ftyp", 4))
        return false;
    const qsizetype boxEnd = std::min<qsizetype>(head.size(), qFromBigEndian<quint32>(head.data()));
    if (isHeifBrand(head.sliced(8, 4)))
        return true;
    for (qsizetype at = 16; at + 4 <= boxEnd; at += 4)
        if (isHeifBrand(head.sliced(at, 4)))
            return true;
    return false;
}

struct HeifReader::Decoder {
    QIODevice &device;
    DecodeBudget &budget;
    heif_reader reader{};
    std::unique_ptr<heif_context, ContextFree> context;
    HandlePtr primary;
    std::unique_ptr<Reservation> held; // libheif's state and the container it keeps

    Decoder(QIODevice &source, DecodeBudget &b) : device(source), budget(b)
    {
        reader.reader_api_version = 1;
        reader.get_position = [](void *self) -> int64_t { return static_cast<Decoder *>(self)->device.pos(); };
        reader.read = [](void *data, size_t size, void *self) -> int {
            auto *d = static_cast<Decoder *>(self);
            if (!d->budget.spend(double(size) * kUnitsPerByteRead))
                return 1;
            return d->device.read(static_cast<char *>(data), qint64(size)) == qint64(size) ? 0 : 1;
        };
        reader.seek = [](int64_t position, void *self) -> int {
            return static_cast<Decoder *>(self)->device.seek(position) ? 0 : 1;
        };
        reader.wait_for_file_size = [](int64_t target, void *self) {
            return target <= static_cast<Decoder *>(self)->device.size() ? heif_reader_grow_status_size_reached
                                                                         : heif_reader_grow_status_size_beyond_eof;
        };
    }

    // The refusal the budget gave, or the reader's own.
    bool refuse(QString *error, const QString &reason) { return fail(error, budget.ok() ? reason : budget.reason()); }

    // The container's own thumbnail of the primary picture that is the smallest still at least
    // want; null when none is.
    HandlePtr thumbnailFor(const QSize &want)
    {
        const int count = std::min(heif_image_handle_get_number_of_thumbnails(primary.get()), kMaxThumbnails);
        if (count <= 0)
            return nullptr;
        std::vector<heif_item_id> ids(static_cast<size_t>(count));
        const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), ids.data(), count);
        HandlePtr best;
        for (int i = 0; i < listed; ++i) {
            heif_image_handle *candidate = nullptr;
            if (heif_image_handle_get_thumbnail(primary.get(), ids[size_t(i)], &candidate).code != heif_error_Ok)
                continue;
            HandlePtr thumb(candidate);
            const QSize s = sizeOf(thumb.get());
            if (s.width() < want.width() || s.height() < want.height())
                continue;
            if (!best
                || qint64(s.width()) * s.height() < qint64(sizeOf(best.get()).width()) * sizeOf(best.get()).height())
                best = std::move(thumb);
        }
        return best;
    }

    QImage decode(const heif_image_handle *handle, bool kept, QString *error)
    {
        const QSize size = sizeOf(handle);
        if (size.isEmpty())
            return fail(error, msg::emptyPicture()), QImage();
        if (!budget.admitSize(size))
            return fail(error, budget.reason()), QImage();
        const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
        const int bits = std::max(heif_image_handle_get_luma_bits_per_pixel(handle),
                                  heif_image_handle_get_chroma_bits_per_pixel(handle));
        const qint64 pixels = qint64(size.width()) * size.height();
        // The decoder's planes (at most full chroma, two bytes a sample past 8 bits), the RGB(A)
        // picture libheif converts them to, and, on the way to a thumbnail, our copy of it.
        const qint64 sample = bits > 8 ? 2 : 1;
        const qint64 bytes = pixels * (sample * (alpha ? 4 : 3) + 4 + (kept ? 0 : 4));
        Reservation planes(budget, bytes);
        if (!planes.granted() || !budget.spend(double(pixels) * kUnitsPerPixel, true))
            return fail(error, budget.reason()), QImage();

        // The deadline is looked at last here (spend() above): libheif 1.15 cannot be stopped
        // once it decodes, so a picture it finishes is kept, however long the machine took.
        std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
        if (options->version >= 2)
            options->convert_hdr_to_8bit = 1;
        heif_image *decoded = nullptr;
        const heif_error err =
            heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
        std::unique_ptr<heif_image, ImageFree> image(decoded);
        if (err.code != heif_error_Ok || !image)
            return refuse(error, msg::notPicture()), QImage();
        int stride = 0;
        const uint8_t *data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
        const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
        const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
        if (!data || width <= 0 || height <= 0 || qint64(width) * height > pixels)
            return fail(error, msg::notPicture()), QImage();
        // A view of libheif's rows, copied out as the 32-bit pixels everything else draws.
        const QImage::Format stored = !alpha ? QImage::Format_RGB888
                                      : heif_image_handle_is_premultiplied_alpha(handle) != 0
                                          ? QImage::Format_RGBA8888_Premultiplied
                                          : QImage::Format_RGBA8888;
        const QImage view(data, width, height, stride, stored);
        QImage out = view.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (out.isNull())
            return fail(error, msg::tooLarge()), QImage();
        const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle);
        if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
            QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
            if (!icc.isEmpty() && heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok)
                out.setColorSpace(QColorSpace::fromIccProfile(icc));
        }
        return out;
    }
};

HeifReader::HeifReader(QIODevice &device, DecodeBudget &budget) : d_(std::make_unique<Decoder>(device, budget)) {}

HeifReader::~HeifReader() = default;

bool HeifReader::readHeader(QString *error)
{
    Decoder &d = *d_;
    d.held = std::make_unique<Reservation>(d.budget, kLibraryBytes + d.device.size());
    if (!d.held->granted())
        return fail(error, d.budget.reason());
    d.context.reset(heif_context_alloc());
    if (!d.context)
        return fail(error, msg::tooLarge());
    if (heif_context_read_from_reader(d.context.get(), &d.reader, &d, nullptr).code != heif_error_Ok)
        return d.refuse(error, msg::notPicture());
    heif_image_handle *primary = nullptr;
    if (heif_context_get_primary_image_handle(d.context.get(), &primary).code != heif_error_Ok || !primary)
        return d.refuse(error, msg::notPicture());
    d.primary.reset(primary);
    const QSize shown = size();
    if (shown.isEmpty())
        return fail(error, msg::emptyPicture());
    if (!d.budget.admitSize(shown))
        return fail(error, d.budget.reason());
    return true;
}

QSize HeifReader::size() const
{
    return d_->primary ? sizeOf(d_->primary.get()) : QSize();
}

QImage HeifReader::read(const QSize &want, QString *error)
{
    Decoder &d = *d_;
    if (!d.primary)
        return fail(error, msg::notPicture()), QImage();
    if (!want.isEmpty()) {
        if (const HandlePtr thumb = d.thumbnailFor(want)) {
            QString thumbError;
            QImage image = d.decode(thumb.get(), false, &thumbError);
            // A thumbnail that does not decode leaves the picture itself to try, unless the
            // budget is what refused it.
            if (!image.isNull() || !d.budget.ok())
                return image.isNull() ? (fail(error, thumbError), QImage()) : image;
        }
    }
    return d.decode(d.primary.get(), want.isEmpty(), error);
}

} // namespace talmo
