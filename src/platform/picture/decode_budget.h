// What decoding one picture may cost, and the object every reader works inside.
//
// Whatever a file declares, one decode (a natural size read, a thumbnail, the whole picture for
// the single view, one play of a metafile) holds the program for about a second and at most two,
// and takes no more than 512 MB beyond the bitmap it was asked to produce. Four checks see to it,
// in the order a reader meets them:
//
//  1. The declared size: a picture of more than kMaxPicturePixels pixels is refused from its
//     header, before a byte of picture data is read ("画像が大きすぎます。").
//  2. Memory: before a reader allocates what it works with beyond the bitmap it hands back
//     (libjpeg's coefficient buffers, a full-size decode on the way to a thumbnail, a stroke's
//     outline, a bitmap inside a metafile), it reserves its estimate; past kDecodeMemory the
//     picture is refused as too large. A library that takes a memory limit of its own is given
//     memoryLeft().
//  3. Work: a reader charges what the file asks of it as it goes, in units that depend on the
//     file alone (bytes of compressed data, blocks per scan, pixels, records, glyphs, fonts), so
//     that a file gets the same answer on a slow machine and a fast one. This is the bound a
//     picture meets. One unit is about 25 ns of work on the 2-core development machine;
//     kDecodeWork is about 1.2 s of it. Past it: "画像が複雑すぎます。", or "画像が大きすぎます。"
//     when what was charged is the size of the picture asked for.
//  4. A deadline, as a backstop against work the units fail to see: a reader polls expired()
//     where it loops (libjpeg's progress monitor, every charge of the WMF player); once it has
//     passed, the decode stops and the picture is refused as too complex. It lies well beyond
//     the time kDecodeWork stands for, so that no legitimate picture meets it first.
//
// Every reader (the HEIF one on libheif too, and any added later) sits inside the same bound:
// read the header and check the declared size; reserve() what its library will hold beyond the bitmap and
// give the library memoryLeft() as its own limit where it takes one; spend() per unit of its
// work; poll expired() from the library's progress callback or its own loop, and stop when it
// says so. The first refusal is the one the user hears.
#pragma once

#include "messages.h"

#include <QDeadlineTimer>
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace talmo {

// Largest picture we agree to decode, in pixels (width x height).
constexpr qint64 kMaxPicturePixels = 400LL * 1000 * 1000;
// Work one decode may ask for, in units of about 25 ns (see above).
constexpr qint64 kDecodeWork = 48LL * 1000 * 1000;
// Memory one decode may hold beyond its bitmap.
constexpr qint64 kDecodeMemory = 512LL * 1024 * 1024;
// The backstop. Sanitised test builds run several times slower: there the deadline is further
// off, so that what a test sees stays what the work units decide.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif
constexpr qint64 kDecodeDeadlineMs = kSanitized ? 20000 : 2000;

struct DecodeLimits {
    qint64 work = kDecodeWork;
    qint64 memory = kDecodeMemory;
    qint64 deadlineMs = kDecodeDeadlineMs;
    // Threads a decode may spread over. More than one is for the picture someone waits for: a
    // large JPEG then shows sooner, for more processor time in all.
    int threads = 1;
};

class DecodeBudget {
public:
    // The deadline starts now.
    explicit DecodeBudget(const DecodeLimits &limits = DecodeLimits()) : limits_(limits), deadline_(limits.deadlineMs)
    {
    }

    const DecodeLimits &limits() const { return limits_; }

    // False (and refused as too large) when the declared pixels pass kMaxPicturePixels.
    bool admitSize(const QSize &declared)
    {
        if (qint64(declared.width()) * qint64(declared.height()) <= kMaxPicturePixels)
            return true;
        return refuse(msg::tooLarge());
    }

    // Charges work; false once the budget is spent (and stays false). `sized`: the work is the
    // size of the picture asked for, and the refusal says it is too large.
    bool spend(double units, bool sized = false)
    {
        if (units > 0)
            work_ += units;
        if (work_ > double(limits_.work))
            refuse(sized ? msg::tooLarge() : msg::tooComplex());
        return ok() && !expired();
    }

    // Reserves memory held beyond the bitmap; false (refused as too large) when it would pass
    // the limit. What is reserved is held until released.
    bool reserve(qint64 bytes)
    {
        if (bytes < 0 || bytes > memoryLeft())
            return refuse(msg::tooLarge());
        held_ += bytes;
        if (held_ > peak_)
            peak_ = held_;
        return ok();
    }
    void release(qint64 bytes) { held_ = std::max<qint64>(0, held_ - bytes); }
    qint64 memoryLeft() const { return std::max<qint64>(0, limits_.memory - held_); }

    // True once the deadline has passed; the decode is then refused as too complex.
    bool expired()
    {
        if (refusal_.isEmpty() && deadline_.hasExpired())
            refuse(msg::tooComplex());
        return deadline_.hasExpired();
    }

    // Records a refusal of the reader's own (the first one stands); returns false.
    bool refuse(const QString &reason)
    {
        if (refusal_.isEmpty())
            refusal_ = reason;
        return false;
    }
    bool ok() const { return refusal_.isEmpty(); }
    const QString &reason() const { return refusal_; }

    double workUsed() const { return work_; }
    qint64 peakReserved() const { return peak_; }

private:
    DecodeLimits limits_;
    QDeadlineTimer deadline_;
    double work_ = 0;
    qint64 held_ = 0;
    qint64 peak_ = 0;
    QString refusal_;
};

// Memory reserved for as long as it lives.
class Reservation {
public:
    Reservation(DecodeBudget &budget, qint64 bytes) : budget_(budget), bytes_(bytes)
    {
        granted_ = budget.reserve(bytes);
    }
    ~Reservation()
    {
        if (granted_)
            budget_.release(bytes_);
    }
    Reservation(const Reservation &) = delete;
    Reservation &operator=(const Reservation &) = delete;
    bool granted() const { return granted_; }

private:
    DecodeBudget &budget_;
    qint64 bytes_;
    bool granted_ = false;
};

} // namespace talmo
