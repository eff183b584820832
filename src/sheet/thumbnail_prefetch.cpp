/*
 * Decodes the photos on a thread pool in list order, keeping queued work at most ahead_ photos
 * past the highest index asked for. Each task reads the picture's size, picks its target size,
 * decodes it through decode_, cache_ or loadThumbnail, and stores the result under mutex_ before
 * waking any waiter. isDone and take widen the queued window, and take blocks on ready_ until
 * done_ marks its index. Every task captures this, so the destructor must outlive all of them.
 */
#include "sheet/thumbnail_prefetch.h"

#include "platform/picture/picture.h"
#include "platform/picture/thumbnail_cache.h"

namespace talmo {

ThumbnailPrefetch::ThumbnailPrefetch(std::vector<QString> paths, double twipsPerPixel,
                                     std::function<QSize(const QSizeF &)> sizeFor, ThumbnailCache *cache, int ahead,
                                     ThumbnailDecoder decode, std::function<void()> ready)
    : paths_(std::move(paths)), twipsPerPixel_(twipsPerPixel), sizeFor_(std::move(sizeFor)), cache_(cache),
      decode_(std::move(decode)), onReady_(std::move(ready)),
      ahead_(std::size_t(ahead > 0 ? ahead : std::max(6, 3 * QThread::idealThreadCount()))), results_(paths_.size()),
      done_(paths_.size(), 0)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Queues the first ahead_ photos at once; with ahead 0 on four cores that is max(6, 12) = 12.
    schedule(ahead_);
}

ThumbnailPrefetch::ThumbnailPrefetch(std::vector<QString> paths, double twipsPerPixel, std::vector<QSize> sizes,
                                     ThumbnailCache *cache, int ahead, ThumbnailDecoder decode,
                                     std::function<void()> ready)
    : paths_(std::move(paths)), twipsPerPixel_(twipsPerPixel), sizes_(std::move(sizes)), cache_(cache),
      decode_(std::move(decode)), onReady_(std::move(ready)),
      ahead_(std::size_t(ahead > 0 ? ahead : std::max(6, 3 * QThread::idealThreadCount()))), results_(paths_.size()),
      done_(paths_.size(), 0)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    schedule(ahead_);
}

ThumbnailPrefetch::~ThumbnailPrefetch()
{
    // clear drops queued tasks and waitForDone lets running ones finish, so no task touches
    // members after they are gone.
    pool_.clear();
    pool_.waitForDone();
}

void ThumbnailPrefetch::schedule(std::size_t upTo)
{
    upTo = std::min(upTo, paths_.size());
    for (; scheduled_ < upTo; ++scheduled_) {
        const std::size_t i = scheduled_;
        pool_.start([this, i] { work(i); });
    }
}

void ThumbnailPrefetch::work(std::size_t i)
{
    Result r;
    QSize pixels;
    // A picture whose size can't be read keeps ok false with the error, yet is still marked done
    // so take never waits on it forever.
    if (readPictureSize(paths_[i], twipsPerPixel_, &pixels, &r.naturalTwips, &r.error)) {
        const QSize target = sizes_.empty() ? sizeFor_(r.naturalTwips) : sizes_[i];
        if (decode_)
            r.thumbnail = decode_(paths_[i], target, &r.error);
        else if (cache_)
            r.thumbnail = cache_->thumbnail(paths_[i], target, &r.error);
        else
            r.thumbnail = loadThumbnail(paths_[i], target, &r.error);
        // Made compact here, off the window thread (the cache's are already).
        r.thumbnail = compactThumbnail(std::move(r.thumbnail));
        // ok only when the decode produced an image.
        r.ok = !r.thumbnail.isNull();
    }
    std::function<void()> ready;
    {
        QMutexLocker lock(&mutex_);
        results_[i] = std::move(r);
        done_[i] = 1;
        ready_.wakeAll();
        // Copied under the lock and called after it is released, so setReady can swap it meanwhile
        // and the call may lock mutex_ itself.
        ready = onReady_;
    }
    if (ready)
        ready();
}

void ThumbnailPrefetch::setReady(std::function<void()> ready)
{
    QMutexLocker lock(&mutex_);
    onReady_ = std::move(ready);
}

bool ThumbnailPrefetch::isDone(std::size_t i)
{
    // With i 3 and ahead_ 6, this queues up to index 9.
    schedule(i + 1 + ahead_);
    QMutexLocker lock(&mutex_);
    return done_[i] != 0;
}

ThumbnailPrefetch::Result ThumbnailPrefetch::take(std::size_t i)
{
    schedule(i + 1 + ahead_);
    QMutexLocker lock(&mutex_);
    // Looped, since a wake may come for another index or spuriously.
    while (!done_[i])
        ready_.wait(&mutex_);
    Result r = std::move(results_[i]);
    // The slot is reset so the image is not kept here; a second take of the same i returns an
    // empty Result.
    results_[i] = Result();
    return r;
}

} // namespace talmo
