#include "viewer/picture_lookahead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <thread>

namespace talmo {

namespace {
// The file's change time and length: a kept picture whose file differs is stale.
void stampOf(const QString &path, QDateTime *modified, qint64 *bytes)
{
    const QFileInfo info(path);
    *modified = info.exists() ? info.lastModified() : QDateTime();
    *bytes = info.exists() ? info.size() : -1;
}

// Threads of this process ready to run now (Linux: the state in each thread's stat).
uint runningHere()
{
    uint running = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "1234 (name) R ...": the state follows the name, which may hold anything.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line[close + 2] == 'R')
            ++running;
    }
    return running;
}

// Whether a processor stands idle now for a second decoding thread: no other program's thread
// ready to run beside this one on a 2-processor machine, fewer than processors - 1 on a larger
// one (Linux counts them in /proc/loadavg; elsewhere one is taken to be free). This program's
// own threads are left out: the window thread that asked for the picture is about to wait for
// it. On a machine kept busy, a second thread would only take its time from the first.
bool processorFree()
{
    const unsigned processors = std::thread::hardware_concurrency();
    if (processors < 2)
        return false;
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (!loadavg.open(QIODevice::ReadOnly))
        return true;
    // "0.52 0.58 0.59 2/467 12345": the fourth field is running/all.
    const QList<QByteArray> fields = loadavg.readAll().split(' ');
    bool read = false;
    const uint running = fields.size() > 3 ? fields[3].split('/').value(0).toUInt(&read) : 0;
    if (!read)
        return true;
    const uint elsewhere = running - std::min(running, runningHere());
    return elsewhere + 1 < processors;
}
} // namespace

PictureLookahead::PictureLookahead() : worker_([this] { run(); }), fullWorker_([this] { runFull(); }) {}

PictureLookahead::~PictureLookahead()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        pending_.reset();
        fullPending_ = false;
    }
    wake_.notify_all();
    wakeFull_.notify_all();
    worker_.join();
    fullWorker_.join();
}

void PictureLookahead::prefetch(const QString &path, const QSize &screenSize)
{
    if (!lookahead_ || path.isEmpty())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!urgent_.isEmpty())
        return; // a picture is wanted now: nothing may push it aside
    want(path, screenSize, false, lock);
}

void PictureLookahead::request(const QString &path, const QSize &screenSize)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (kept_ && kept_->path == path) {
        QDateTime modified;
        qint64 bytes = 0;
        stampOf(path, &modified, &bytes);
        if (modified != kept_->modified || bytes != kept_->bytes)
            kept_.reset(); // changed since it was decoded ahead
    }
    urgent_ = path;
    want(path, screenSize, true, lock);
}

void PictureLookahead::want(const QString &path, const QSize &screenSize, bool urgent, std::unique_lock<std::mutex> &)
{
    wanted_ = path;
    if (kept_ && kept_->path == path)
        return;
    // Whatever else was kept ahead is not wanted any more: free it now rather than at the next
    // result, so that no more than the picture on show and one more are held.
    kept_.reset();
    if (running_ && running_->path == path) {
        pending_.reset();
        return;
    }
    pending_ = Job{path, screenSize, urgent};
    wake_.notify_all();
}

bool PictureLookahead::isReady(const QString &path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_ && kept_->path == path;
}

PictureLookahead::Result PictureLookahead::take(const QString &path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!kept_ || kept_->path != path)
        return {};
    Result r = std::move(kept_->result);
    kept_.reset();
    if (urgent_ == path)
        urgent_.clear();
    return r;
}

bool PictureLookahead::isIdle() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !pending_ && !running_;
}

void PictureLookahead::setBeforeDecode(std::function<void(const QString &path)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    beforeDecode_ = std::move(hook);
}

void PictureLookahead::setBeforeWholeDecode(std::function<void(const QString &path)> hook)
{
    std::lock_guard<std::mutex> lock(mutex_);
    beforeWholeDecode_ = std::move(hook);
}

void PictureLookahead::dispose(Picture picture)
{
    if (picture.isNull())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        disposed_.push_back(std::move(picture));
    }
    wake_.notify_all();
}

void PictureLookahead::decodeFull(const QString &path)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fullWanted_ == path)
            return;
        fullWanted_ = path;
        if (fullPath_ != path) {
            fullPath_.clear();
            full_ = Picture();
        }
        fullPending_ = !path.isEmpty() && fullPath_ != path;
    }
    wakeFull_.notify_all();
}

Picture PictureLookahead::takeFull(const QString &path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (fullPath_ != path)
        return Picture();
    Picture p = std::move(full_);
    full_ = Picture();
    fullPath_.clear();
    fullWanted_.clear();
    return p;
}

PictureLookahead::Kept PictureLookahead::decode(const Job &job) const
{
    Kept k;
    k.path = job.path;
    stampOf(job.path, &k.modified, &k.bytes);
    QSize natural;
    // Twips per pixel only matters to a vector picture's natural size: the logical 15.
    if (scaledDecode_ && !job.screenSize.isEmpty() && readPictureSize(job.path, 15.0, &natural, nullptr)
        && (natural.width() > job.screenSize.width() || natural.height() > job.screenSize.height())) {
        // Shown smaller than it is: decoded at the size shown, which is the screen copy too.
        DecodeLimits limits;
        limits.threads = job.urgent && processorFree() ? urgentThreads_.load() : 1;
        k.result.screenCopy = loadThumbnail(job.path, job.screenSize, &k.result.error, limits);
        k.result.picture = Picture::fromImage(k.result.screenCopy);
        k.result.reduced = !k.result.picture.isNull();
        return k;
    }
    k.result.picture = loadPicture(job.path, &k.result.error);
    const Picture &p = k.result.picture;
    if (p.kind() == Picture::Kind::Bitmap && !job.screenSize.isEmpty()) {
        // Scaled here by averaging, not at every repaint: a photo many times the screen's size
        // then shows at once and without the shimmer of sampling it down.
        k.result.screenCopy = p.image().size() == job.screenSize
                                  ? p.image()
                                  : p.image().scaled(job.screenSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return k;
}

void PictureLookahead::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_ || !disposed_.empty(); });
        if (stop_)
            return;
        if (!disposed_.empty()) {
            std::vector<Picture> gone;
            gone.swap(disposed_);
            lock.unlock();
            gone.clear(); // the last reference, unless the window thread still holds one
            lock.lock();
            continue;
        }
        running_ = std::move(pending_);
        pending_.reset();
        const Job job = *running_;
        const auto beforeDecode = beforeDecode_;
        lock.unlock();
        if (beforeDecode)
            beforeDecode(job.path);
        Kept done = decode(job);
        lock.lock();
        running_.reset();
        // A result nobody wants any more (the direction changed meanwhile) is dropped at once.
        const bool wanted = done.path == wanted_;
        const QString path = done.path;
        if (wanted)
            kept_ = std::move(done);
        lock.unlock();
        if (wanted)
            emit decoded(path);
        done = Kept();
        lock.lock();
    }
}

void PictureLookahead::runFull()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wakeFull_.wait(lock, [this] { return stop_ || fullPending_; });
        if (stop_)
            return;
        fullPending_ = false;
        const QString path = fullWanted_;
        const auto beforeDecode = beforeWholeDecode_;
        lock.unlock();
        if (beforeDecode)
            beforeDecode(path);
        Picture whole = loadPicture(path);
        lock.lock();
        if (stop_)
            return;
        if (path != fullWanted_) {
            // Another one is wanted by now. Its memory is given back outside the lock.
            lock.unlock();
            whole = Picture();
            lock.lock();
            continue;
        }
        fullPath_ = path; // with a null picture when the file went bad: the scaled one stays then
        full_ = std::move(whole);
        lock.unlock();
        emit fullDecoded(path);
        lock.lock();
    }
}

} // namespace talmo
