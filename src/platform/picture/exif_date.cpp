#include "platform/picture/exif_date.h"

#include "platform/filenames.h"

#include <QFile>
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <memory>

namespace talmo {

namespace {

struct LoaderUnref {
    void operator()(ExifLoader *l) const { exif_loader_unref(l); }
};
struct DataUnref {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};

// "YYYY:MM:DD HH:MM:SS", as EXIF writes it; blank and zero dates ("0000:00:00 00:00:00") are
// none.
QDateTime parseExifDate(const char *text, std::size_t length)
{
    const QString s = QString::fromLatin1(text, qsizetype(qstrnlen(text, length))).trimmed();
    QDateTime when = QDateTime::fromString(s, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    when.setTimeSpec(Qt::LocalTime);
    return when;
}

} // namespace

QDateTime takenDate(const QString &path)
{
    QFile file;
    if (!openForReading(file, path))
        return QDateTime();
    // The loader takes the file a piece at a time and says when it holds the whole EXIF block
    // (or knows there is none): the rest of the file is never read.
    std::unique_ptr<ExifLoader, LoaderUnref> loader(exif_loader_new());
    if (!loader)
        return QDateTime();
    unsigned char chunk[8192];
    qint64 read = 0;
    while (read < kExifSearchBytes) {
        const qint64 n = file.read(reinterpret_cast<char *>(chunk), sizeof chunk);
        if (n <= 0)
            break;
        read += n;
        if (!exif_loader_write(loader.get(), chunk, unsigned(n)))
            break;
    }
    const unsigned char *block = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &block, &size);
    if (!block || size == 0)
        return QDateTime();
    // Read as the block stands: every option the library starts with is cleared (the options are
    // bits), so it adds or mends no entry to conform to the EXIF standard and the date shown is the
    // camera's or none; only skipping tags it does not know is asked for again.
    std::unique_ptr<ExifData, DataUnref> data(exif_data_new());
    if (!data)
        return QDateTime();
    exif_data_unset_option(data.get(), static_cast<ExifDataOption>(~0u));
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), block, size);
    ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size < 19)
        return QDateTime();
    return parseExifDate(reinterpret_cast<const char *>(entry->data), entry->size);
}

} // namespace talmo
