// Decodes the photos of a build on worker threads, a few ahead of the one the window thread is
// placing, so that placing and showing never wait for a whole decode. Results are handed out in
// list order; only the window thread touches widgets.
#pragma once

#include "platform/picture/picture.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>
#include <functional>
#include <vector>

namespace talmo {

class ThumbnailCache;

class ThumbnailPrefetch {
public:
    struct Result {
        bool ok = false;
        QString error;
        QSizeF naturalTwips;
        QImage thumbnail; // decoded at the pixel size sizeFor gave for the natural size, compact
    };
    // sizeFor: the thumbnail's pixel size for a photo of the given natural size (twips); called on
    // worker threads, so it must only read values it was given. cache: where thumbnails decoded
    // before are read and new ones kept (none: every photo is decoded); it must outlive this.
    // ahead: how many photos past the one being placed are decoded meanwhile; 0: three for each
    // core, at least six, so that every core has work waiting. decode: in the cache's and
    // loadThumbnail's place when given. ready: called on the worker thread each time a result
    // is stored (whoever waits for it queues a call to the window thread there).
    ThumbnailPrefetch(std::vector<QString> paths, double twipsPerPixel, std::function<QSize(const QSizeF &)> sizeFor,
                      ThumbnailCache *cache = nullptr, int ahead = 0, ThumbnailDecoder decode = {},
                      std::function<void()> ready = {});
    // The same with each photo's pixel size known beforehand: paths[i] is decoded at sizes[i].
    ThumbnailPrefetch(std::vector<QString> paths, double twipsPerPixel, std::vector<QSize> sizes,
                      ThumbnailCache *cache = nullptr, int ahead = 0, ThumbnailDecoder decode = {},
                      std::function<void()> ready = {});
    ~ThumbnailPrefetch();

    const std::vector<QString> &paths() const { return paths_; }
    // Replaces the call made as each result is stored (a prefetch started before its build).
    void setReady(std::function<void()> ready);

    // Whether the result for paths[i] is ready; asks for the photos after it to be decoded too.
    bool isDone(std::size_t i);
    // The result for paths[i], waiting for it if it is not ready. Call with rising i.
    Result take(std::size_t i);

private:
    void schedule(std::size_t upTo);
    void work(std::size_t i);

    std::vector<QString> paths_;
    double twipsPerPixel_;
    std::function<QSize(const QSizeF &)> sizeFor_;
    std::vector<QSize> sizes_; // when given, in sizeFor_'s place
    ThumbnailCache *cache_;
    ThumbnailDecoder decode_;
    std::function<void()> onReady_;
    std::size_t ahead_;
    std::size_t scheduled_ = 0;
    std::vector<Result> results_;
    std::vector<char> done_;
    QMutex mutex_;
    QWaitCondition ready_;
    QThreadPool pool_;
};

} // namespace talmo
