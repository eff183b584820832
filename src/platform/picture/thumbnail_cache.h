// Thumbnails decoded before, kept on disk so that a later build of the same photos at the same
// pixel size reads them back instead of decoding the photos again.
//
// An entry belongs to one file as it is now (its path, device, inode, size and modification time
// to the nanosecond) at one pixel size: a file touched, replaced or moved finds no entry and is
// decoded afresh. An entry holds the decoder's own pixels, uncompressed, with a checksum, so a
// sheet built from the cache is the very sheet a decode builds (entries of a TALMO that held
// thumbnails in 32 bits are read as well, and held compact). Entries are written to a temporary
// file in the cache folder and renamed into place, so several TALMO processes share one folder;
// an entry that is damaged or not ours is passed over and replaced.
#pragma once

#include "decode_budget.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

namespace talmo {

class ThumbnailCache {
public:
    static constexpr qint64 kDefaultLimitBytes = qint64(1) << 30;

    // folder: where the entries live (made when the first entry is written; empty: every
    // thumbnail is decoded, none kept); limitBytes: the most
    // the entries may take together before the least recently used are removed.
    explicit ThumbnailCache(QString folder = defaultFolder(), qint64 limitBytes = kDefaultLimitBytes);

    // $XDG_CACHE_HOME/talmo/thumbnails, by default ~/.cache/talmo/thumbnails; empty (no cache)
    // when the user has no cache folder.
    static QString defaultFolder();

    // The thumbnail of path at size, as loadThumbnail decodes it, held compact (compactThumbnail):
    // read from the cache when this file has an entry at this size, else decoded and stored. Safe to call from several
    // threads at once; meant for worker threads, since a miss decodes and writes.
    QImage thumbnail(const QString &path, const QSize &size, QString *error = nullptr,
                     const DecodeLimits &limits = DecodeLimits());

private:
    QImage read(const QString &entry, const QByteArray &key) const;
    void write(const QString &entry, const QByteArray &key, const QImage &image);
    void keepWithinLimit(qint64 added);

    QString folder_;
    qint64 limit_;
    QMutex mutex_; // guards total_
    qint64 total_ = -1; // bytes of all entries, counted on the first write
};

} // namespace talmo
