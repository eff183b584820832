// Decodes full-size pictures for the single view on a worker thread: the one about to be shown
// (the window thread waits for it with its windows answering) and, while one is on show, the
// next one in the stepping direction, so that a step finds it decoded and already scaled to the
// size it will be shown at. Only one picture is kept ahead; one asked for later replaces it.
#pragma once

#include "platform/picture/picture.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talmo {

class PictureLookahead {
public:
    struct Result {
        Picture picture; // null when the file could not be read
        QImage screenCopy; // the picture scaled to the size asked for (empty: none asked)
        QString error; // why the picture is null
    };

    PictureLookahead();
    ~PictureLookahead();
    PictureLookahead(const PictureLookahead &) = delete;
    PictureLookahead &operator=(const PictureLookahead &) = delete;

    // Off: prefetch does nothing, so every picture is decoded only when it is shown.
    void setLookaheadEnabled(bool on) { lookahead_ = on; }

    // Decode path ahead of need, scaled to screenSize (empty: no scaled copy). Replaces the
    // picture kept ahead when that is another one.
    void prefetch(const QString &path, const QSize &screenSize);
    // The picture of path is wanted now: starts decoding it unless it is kept or on its way
    // (a kept one whose file changed since is decoded again).
    void request(const QString &path, const QSize &screenSize);
    // Whether the result for path is there. The worker wakes the window thread when one is.
    bool isReady(const QString &path) const;
    // Hands the result for path over (call once isReady); nothing is kept of it here.
    Result take(const QString &path);
    // Nothing waiting or being decoded.
    bool isIdle() const;
    // Runs on the worker before each decode, which waits for it: a test holds a decode there to
    // make it last as long as it needs.
    void setBeforeDecode(std::function<void(const QString &path)> hook);
    // Lets go of a picture on the worker: the window thread must not wait while a photo's
    // memory is returned. The caller drops its own references right after.
    void dispose(Picture picture);

private:
    struct Job {
        QString path;
        QSize screenSize;
    };
    struct Kept {
        QString path;
        QDateTime modified;
        qint64 bytes = -1;
        Result result;
    };
    void want(const QString &path, const QSize &screenSize, std::unique_lock<std::mutex> &lock);
    void run();
    static Kept decode(const Job &job);

    bool lookahead_ = true;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    std::optional<Job> running_;
    std::optional<Kept> kept_;
    std::vector<Picture> disposed_;
    QString wanted_; // the picture asked for last
    QString urgent_; // the picture asked for now and not yet taken
    std::function<void(const QString &)> beforeDecode_;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace talmo
