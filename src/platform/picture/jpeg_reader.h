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

    // Decodes at 1/scale of the stored size (scale 1, 2, 4 or 8: libjpeg scales in the DCT), as
    // stored (not turned; the memory for a turned copy is reserved with the rest). `kept`: the
    // image is the bitmap the caller asked for; otherwise it is a step on the way to a smaller
    // one and is charged as memory. Null and *error set on failure.
    QImage read(int scale, bool kept, QString *error);

private:
    struct Decoder;
    std::unique_ptr<Decoder> d_;
    QImageIOHandler::Transformations transformation_ = QImageIOHandler::TransformationNone;
};

// The orientation an EXIF segment's payload ("Exif\0\0" and a TIFF header) gives, as Qt reads it.
QImageIOHandler::Transformations exifTransformation(const QByteArray &exif);

} // namespace talmo
