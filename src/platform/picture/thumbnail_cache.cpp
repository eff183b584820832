#include "thumbnail_cache.h"

#include "picture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace talmo {

namespace {

// Raised whenever the decoders' pixels change, so that entries written by an older TALMO are
// never taken for what this one decodes.
constexpr quint32 kDecoderVersion = 1;
constexpr char kMagic[8] = {'T', 'A', 'L', 'M', 'O', 'T', 'N', '1'};
const QString kSuffix = QStringLiteral(".thumb");
const QString kTemporaryPrefix = QStringLiteral(".writing-");
// A file changed this recently may be changed again within the same tick of the file system's
// clock, keeping its size and time: its thumbnail is not kept until the file has been left alone
// this long (a photo copied in a moment ago is decoded again by a build in the next seconds).
constexpr qint64 kSettledSeconds = 2;
// A temporary file this old belongs to a process that ended before renaming it.
constexpr qint64 kStaleTemporarySeconds = 3600;

// What an entry starts with; the key's bytes follow, then the pixels, row after row.
struct Header {
    char magic[8];
    quint32 keyBytes;
    quint32 width;
    quint32 height;
    quint32 format;
    quint32 bytesPerLine;
    quint32 checksum; // CRC-32 of the pixels
};

// The file as it is now; false when it can't be looked at.
bool identify(const QByteArray &path, struct stat *st)
{
    return ::stat(path.constData(), st) == 0 && S_ISREG(st->st_mode);
}

bool settled(const struct stat &st)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec > kSettledSeconds;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

QByteArray keyOf(const QByteArray &path, const struct stat &st, const QSize &size)
{
    QByteArray key = path;
    key += '\0';
    key += QByteArray::number(kDecoderVersion) + ' ' + QByteArray::number(quint64(st.st_dev)) + ' '
           + QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) + ' '
           + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' '
           + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
    return key;
}

quint32 checksumOf(const QImage &image)
{
    return quint32(crc32_z(crc32_z(0, nullptr, 0), image.constBits(), std::size_t(image.sizeInBytes())));
}

// Marks an entry as just used, so that the least recently used go first when the cache is full.
void touch(const QString &entry)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, QFile::encodeName(entry).constData(), times, 0);
}

} // namespace

ThumbnailCache::ThumbnailCache(QString folder, qint64 limitBytes) : folder_(std::move(folder)), limit_(limitBytes) {}

QString ThumbnailCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/talmo/thumbnails");
}

QImage ThumbnailCache::thumbnail(const QString &path, const QSize &size, QString *error, const DecodeLimits &limits)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    struct stat before {};
    if (folder_.isEmpty() || size.isEmpty() || !identify(name, &before))
        return compactThumbnail(loadThumbnail(path, size, error, limits));
    const QByteArray key = keyOf(name, before, size);
    const QString entry =
        folder_ + u'/' + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) + kSuffix;
    QImage image = read(entry, key);
    if (!image.isNull()) {
        touch(entry);
        return compactThumbnail(std::move(image)); // an older entry may hold 32 bits a pixel
    }
    image = compactThumbnail(loadThumbnail(path, size, error, limits));
    // Kept only when the file did not change while it was decoded.
    struct stat after {};
    if (!image.isNull() && image.colorCount() == 0 && settled(before) && identify(name, &after)
        && sameFile(before, after))
        write(entry, key, image);
    return image;
}

QImage ThumbnailCache::read(const QString &entry, const QByteArray &key) const
{
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QImage();
    Header h{};
    if (file.read(reinterpret_cast<char *>(&h), sizeof h) != qint64(sizeof h)
        || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.keyBytes != quint32(key.size())
        || h.format == QImage::Format_Invalid || h.format >= QImage::NImageFormats || h.width == 0 || h.height == 0
        || h.width > 65535 || h.height > 65535)
        return QImage();
    if (file.read(qint64(key.size())) != key)
        return QImage();
    QImage image(int(h.width), int(h.height), QImage::Format(h.format));
    if (image.isNull() || image.colorCount() != 0 || quint32(image.bytesPerLine()) != h.bytesPerLine
        || file.size() != qint64(sizeof h) + key.size() + image.sizeInBytes())
        return QImage();
    if (file.read(reinterpret_cast<char *>(image.bits()), image.sizeInBytes()) != image.sizeInBytes()
        || checksumOf(image) != h.checksum)
        return QImage();
    return image;
}

void ThumbnailCache::write(const QString &entry, const QByteArray &key, const QImage &image)
{
    if (!QDir().mkpath(folder_))
        return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.keyBytes = quint32(key.size());
    h.width = quint32(image.width());
    h.height = quint32(image.height());
    h.format = quint32(image.format());
    h.bytesPerLine = quint32(image.bytesPerLine());
    h.checksum = checksumOf(image);
    // Renamed into place whole, so a reader in any process sees a whole entry or none. No sync:
    // an entry lost in a crash is only a photo decoded once more.
    QTemporaryFile file(folder_ + u'/' + kTemporaryPrefix + QStringLiteral("XXXXXX"));
    if (!file.open())
        return;
    const qint64 bytes = qint64(sizeof h) + key.size() + image.sizeInBytes();
    if (file.write(reinterpret_cast<const char *>(&h), sizeof h) != qint64(sizeof h) || file.write(key) != key.size()
        || file.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()) != image.sizeInBytes()
        || !file.flush())
        return;
    file.close();
    if (file.error() != QFileDevice::NoError
        || std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(entry).constData()) != 0)
        return;
    file.setAutoRemove(false);
    keepWithinLimit(bytes);
}

void ThumbnailCache::keepWithinLimit(qint64 added)
{
    QMutexLocker lock(&mutex_);
    QDir dir(folder_);
    if (total_ < 0) {
        // Counted once per cache object; entries other processes add meanwhile are counted by
        // the next one to start, so the folder may pass its limit by one build's entries.
        total_ = 0;
        const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
        const auto files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : files) {
            if (info.fileName().endsWith(kSuffix))
                total_ += info.size();
            else if (info.fileName().startsWith(kTemporaryPrefix) && info.lastModified().toUTC() < staleBefore)
                QFile::remove(info.filePath());
        }
    } else {
        total_ += added;
    }
    if (total_ <= limit_)
        return;
    // The least recently used go first, down to nine tenths of the limit, so that the next
    // entries do not each start a removal.
    const auto files = dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    total_ = 0;
    for (const QFileInfo &info : files)
        total_ += info.size();
    for (const QFileInfo &info : files) {
        if (total_ <= limit_ / 10 * 9)
            break;
        QFile::remove(info.filePath()); // or another process removed it first
        total_ -= info.size();
    }
}

} // namespace talmo
