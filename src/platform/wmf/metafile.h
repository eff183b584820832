// A Windows Metafile, checked once when loaded and then played at any size onto a QPainter.
//
// Loading walks every record against the bytes that are really there and plays the whole
// picture once onto a device that draws nothing, so a file that breaks a bound (a record longer
// than the file, a point count larger than its record, SaveDC nested too deep, more work than
// the budget allows) is refused with a reason before anything shows it.
#pragma once

#include "platform/picture/decode_budget.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace talmo::wmf {

// Bounds for hostile files.
constexpr qsizetype kMaxFileBytes = 64 * 1024 * 1024;
// More records than this is no picture a person drew (the largest real ones hold a few
// hundred thousand); the work budget stops most files far earlier.
constexpr qsizetype kMaxRecords = 1000 * 1000;
constexpr int kMaxSaveDepth = 256;
// A plain metafile's natural size, taken from its window in pixels, is kept within this.
constexpr int kMaxPlainPixels = 1024;

struct Record {
    quint16 function = 0;
    qsizetype params = 0; // offset of the parameters in the file's bytes
    qsizetype size = 0; // bytes of parameters
    quint32 sizeWords = 0; // the record's own size field (words, with the 6-byte head)
};

class Metafile {
public:
    // Quick test on the first bytes: a placeable key, or a plausible metafile header.
    static bool looksLikeWmf(const QByteArray &head);

    // Parses and checks bytes; null and *error set (Japanese) when refused. The check plays
    // within the memory and deadline of the budget given, or of one of its own.
    static std::shared_ptr<const Metafile> load(const QByteArray &bytes, QString *error);
    static std::shared_ptr<const Metafile> load(const QByteArray &bytes, QString *error, DecodeBudget &budget);
    // Parses without the check play, for a caller whose one play is the check (playChecking).
    static std::shared_ptr<const Metafile> parse(const QByteArray &bytes, QString *error, DecodeBudget &budget);

    bool placeable() const { return placeable_; }
    // The rectangle of logical coordinates the picture occupies (before the file's own window).
    QRectF frame() const { return frame_; }
    QSizeF naturalHimetric() const { return himetric_; }
    int objectCount() const { return objectCount_; }
    const std::vector<Record> &records() const { return records_; }
    const QByteArray &bytes() const { return bytes_; }

    // Plays the picture stretched into target (coordinates of the painter as it stands), within
    // the memory and deadline of the budget given, or of one of its own.
    void play(QPainter &painter, const QRectF &target) const;
    void play(QPainter &painter, const QRectF &target, DecodeBudget &budget) const;
    // A play that is the check as well: held to the whole work budget, false and *error set
    // (what is drawn is then of no use) when the picture breaks a bound.
    bool playChecking(QPainter &painter, const QRectF &target, DecodeBudget &budget, QString *error) const;

private:
    QByteArray bytes_;
    std::vector<Record> records_;
    bool placeable_ = false;
    QRectF frame_;
    QSizeF himetric_;
    int objectCount_ = 0;
};

} // namespace talmo::wmf
