// HEIF containers (HEIC photos from phones and cameras, AVIF) read through libheif, inside a
// decode budget.
//
// The primary picture is the one shown, turned and mirrored as its irot and imir properties say
// (libheif applies them on decode, and the sizes it declares are the turned ones). An EXIF
// orientation inside the container is not applied again: in HEIF the transform properties are
// the orientation, and the EXIF tag only repeats them for readers that know no better.
//
// libheif reads the file through us, box by box, and decodes only whole pictures (a HEVC or AV1
// picture has no scaled decode), so the budget is held from outside: every byte libheif reads
// charged and the deadline looked at as it reads, the declared size checked before any picture
// data is decoded, the decoder's planes and the RGB copy reserved and the pixels charged before
// the decode starts. libheif 1.15 has no way to stop a decode once started: the work charged
// for the pixels is what bounds its time, and a picture it has finished is never thrown away
// for the deadline.
#pragma once

#include "decode_budget.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <memory>

class QIODevice;

namespace talmo {

// Whether the first bytes of a file (at least 12) open a HEIF container libheif can decode.
bool looksLikeHeif(QByteArrayView head);

class HeifReader {
public:
    // Reads from the device (open, at the start of the file), which must outlive the reader.
    HeifReader(QIODevice &device, DecodeBudget &budget);
    ~HeifReader();
    HeifReader(const HeifReader &) = delete;
    HeifReader &operator=(const HeifReader &) = delete;

    // Reads the container's boxes and finds the primary picture. False (*error says why) when
    // the file is no container libheif reads, or its picture declares more than a picture may.
    bool readHeader(QString *error);
    // The primary picture's size as shown (turned).
    QSize size() const;

    // The whole primary picture when want is empty; otherwise the container's own thumbnail when
    // one is at least want in both directions (the smallest such), or else the whole picture as
    // a step towards a smaller one. Null and *error set on failure.
    QImage read(const QSize &want, QString *error);

private:
    struct Decoder;
    std::unique_ptr<Decoder> d_;
};

} // namespace talmo
