// JPEG files read through libjpeg-turbo's own interface, inside a decode budget.
//
// Qt's JPEG reader cannot be bounded: it keeps every comment and APP segment in a list that it
// walks to the end for each new one (50,000 empty comments cost seconds before the size is
// known), it lets libjpeg allocate the coefficients of a progressive picture of any declared
// size, and nothing stops a file of a thousand empty scans over 20000 x 20000 blocks. Here the
// markers are passed over in one walk (only the first EXIF segment is kept, for the
// orientation), the memory a decode will hold is worked out from the header and reserved before
// libjpeg starts, libjpeg is given what is left as its own limit, every scan the file holds is
// charged by the blocks it walks before the first is decoded, and libjpeg's progress monitor
// stops the decode at the deadline.
#pragma once

#include "decode_budget.h"

#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <memory>

class QIODevice;

namespace talmo {

class JpegReader {
public:
    // Reads from the device (open, at the start of the file), which must outlive the reader.
    JpegReader(QIODevice &device, DecodeBudget &budget);
    ~JpegReader();
    JpegReader(const JpegReader &) = delete;
    JpegReader &operator=(const JpegReader &) = delete;

    // Reads the markers up to the first scan. False (the budget or *error says why) when the file
    // is no JPEG libjpeg decodes, or declares more than a picture may.
    bool readHeader(QString *error);
    // The size as stored, and the EXIF orientation that turns it upright.
    QSize size() const;
    QImageIOHandler::Transformations transformation() const { return transformation_; }

    // The scale, in eighths, that a picture shown at `shown` (as stored, not turned) is decoded
    // at: the smallest of kFastEighths whose decode is not below it each way; 8 (whole) when
    // shown is empty or not smaller than the picture.
    int scaleFor(const QSize &shown) const;
    // The size a decode at eighths/8 of the stored size gives (libjpeg rounds up).
    QSize scaledSize(int eighths) const;

    // Decodes at eighths/8 of the stored size (1 to 8: libjpeg-turbo scales in the DCT), as
    // stored (not turned; the memory for a turned copy is reserved with the rest). `kept`: the
    // image is the bitmap the caller asked for; otherwise it is a step on the way to a smaller
    // one and is charged as memory. `threads` above 1 lets a large baseline picture be decoded
    // in two bands at once (see splitRow). Null and *error set on failure.
    QImage read(int eighths, bool kept, QString *error, int threads = 1);

    // The scales worth decoding at, in eighths. libjpeg-turbo's inverse DCTs of 1, 2, 4 and 8
    // pixels a block side are vectorised, the others plain C: measured (processor time of the
    // decode and the smooth scaling after it, 4000 x 3000 photos), 3/8 costs more than 4/8
    // (46 against 43 ms for 1400 x 1050) and 7/8 more than 8/8 (142 against 107 ms), while 5/8
    // and 6/8 cost less than 8/8 (74 against 86 ms, 87 against 94 ms).
    static constexpr int kFastEighths[] = {1, 2, 4, 5, 6, 8};

    // Called by each band of a decode in two, on its own thread, just before and just after it
    // settles which of them decodes the second band's rows (band 1 is the first, on the caller's
    // thread): lets a test decide which gets there first. None by default.
    using BandHook = void (*)(int band, bool after);
    static void setBandHook(BandHook hook);

private:
    // The output row where a decode in two bands splits: this thread decodes the rows above
    // it, a second one the rest. The output's height when the picture is not worth splitting.
    int splitRow(int threads) const;

    struct Decoder;
    std::unique_ptr<Decoder> d_;
    QImageIOHandler::Transformations transformation_ = QImageIOHandler::TransformationNone;
};

// The orientation an EXIF segment's payload ("Exif\0\0" and a TIFF header) gives, as Qt reads it.
QImageIOHandler::Transformations exifTransformation(const QByteArray &exif);

} // namespace talmo
