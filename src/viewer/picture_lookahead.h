// Decodes pictures for the single view on a worker thread: the one about to be shown and, while
// one is on show, the next one in the stepping direction, so that a step finds it decoded at the
// size it will be shown at. Only one picture is kept ahead; one asked for later replaces it.
//
// A picture shown smaller than its natural size is decoded straight at the size shown (a JPEG
// scaled in the DCT by libjpeg-turbo), a few times faster than the whole; the whole picture,
// which natural size and the clipboard need, follows on a second thread of its own. A picture
// wanted now that was not decoded ahead may take a second processor for a large JPEG.
#pragma once

#include "platform/picture/picture.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace talmo {

class PictureLookahead : public QObject {
    Q_OBJECT
public:
    struct Result {
        Picture picture; // null when the file could not be read
        QImage screenCopy; // the picture scaled to the size asked for (empty: none asked)
        QString error; // why the picture is null
        // The picture is the scaled decode (screenCopy itself), not the whole one: decodeFull
        // brings that.
        bool reduced = false;
    };

    PictureLookahead();
    ~PictureLookahead() override;
    PictureLookahead(const PictureLookahead &) = delete;
    PictureLookahead &operator=(const PictureLookahead &) = delete;

    // Off: prefetch does nothing, so every picture is decoded only when it is shown.
    void setLookaheadEnabled(bool on) { lookahead_ = on; }
    // Off: every picture is decoded whole and scaled down after (how it was done before, for the
    // benchmark's comparison).
    void setScaledDecodeEnabled(bool on) { scaledDecode_ = on; }
    // Threads the decode of a picture wanted now may spread over (2: the window waits for it);
    // one decoded ahead takes one. 1 for the benchmark's comparison.
    void setUrgentThreads(int threads) { urgentThreads_ = threads; }

    // Decode path ahead of need, scaled to screenSize (empty: no scaled copy). Replaces the
    // picture kept ahead when that is another one.
    void prefetch(const QString &path, const QSize &screenSize);
    // The picture of path is wanted now: starts decoding it unless it is kept or on its way
    // (a kept one whose file changed since is decoded again).
    void request(const QString &path, const QSize &screenSize);
    // Whether the result for path is there. The worker says so by decoded(path).
    bool isReady(const QString &path) const;
    // Hands the result for path over (call once isReady); nothing is kept of it here.
    Result take(const QString &path);
    // Nothing waiting or being decoded.
    bool isIdle() const;
    // Runs on the worker before each decode, which waits for it: a test holds a decode there to
    // make it last as long as it needs.
    void setBeforeDecode(std::function<void(const QString &path)> hook);
    // The same before each decode of a whole picture on the second thread.
    void setBeforeWholeDecode(std::function<void(const QString &path)> hook);
    // Lets go of a picture on the worker: the window thread must not wait while a photo's
    // memory is returned. The caller drops its own references right after.
    void dispose(Picture picture);

    // The whole picture of path, decoded on the second thread (fullDecoded tells when); one
    // asked for later replaces it. Empty path: none is wanted any more.
    void decodeFull(const QString &path);
    // Hands the whole picture of path over once decoded (null before, or when it failed).
    Picture takeFull(const QString &path);

signals:
    // From the worker: the picture of path is there to take (queued to the window thread).
    void decoded(const QString &path);
    // From the second thread: the whole picture of path was decoded, or failed to be (queued to
    // the window thread).
    void fullDecoded(const QString &path);

private:
    struct Job {
        QString path;
        QSize screenSize;
        bool urgent = false; // wanted now, not ahead
    };
    struct Kept {
        QString path;
        QDateTime modified;
        qint64 bytes = -1;
        Result result;
    };
    void want(const QString &path, const QSize &screenSize, bool urgent, std::unique_lock<std::mutex> &lock);
    void run();
    void runFull();
    Kept decode(const Job &job) const;

    bool lookahead_ = true;
    std::atomic<bool> scaledDecode_{true};
    std::atomic<int> urgentThreads_{2};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    std::optional<Job> running_;
    std::optional<Kept> kept_;
    std::vector<Picture> disposed_;
    QString wanted_; // the picture asked for last
    QString urgent_; // the picture asked for now and not yet taken
    std::function<void(const QString &)> beforeDecode_;
    std::function<void(const QString &)> beforeWholeDecode_;
    bool stop_ = false;
    // The whole picture: the one wanted, and the one decoded.
    QString fullWanted_;
    bool fullPending_ = false;
    QString fullPath_;
    Picture full_;
    std::condition_variable wakeFull_;
    std::thread worker_;
    std::thread fullWorker_;
};

} // namespace talmo
