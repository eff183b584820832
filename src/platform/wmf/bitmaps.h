// The bitmaps a metafile carries: device-independent bitmaps (DIBs, with their own colours or
// indices into the selected palette) and the old device-dependent Bitmap16 of BitBlt and
// StretchBlt.
#pragma once

#include "bytes.h"

#include <QImage>
#include <vector>

namespace talmo::wmf {

// Largest bitmap a metafile may carry, in pixels (4096 x 4096): far more than any clip-art
// needs, and a 64 MB image at most.
constexpr qint64 kMaxBitmapPixels = 16LL * 1024 * 1024;

// The colours indices mean when no palette is selected: the 20 the system reserves.
const std::vector<QRgb> &defaultPalette();

// Pixels a DIB header declares (0 when the header is not one we read); for charging the work
// before anything is decoded.
qint64 dibPixels(const Bytes &dib);

// A DIB (header, colour table, bits) as an image. colorUsage 0: the table holds colours; 1: it
// holds indices into palette. Null when the header is malformed, the bits are cut short or the
// bitmap is larger than kMaxBitmapPixels. *bottomUp tells whether row 0 of the bits is the bottom.
QImage decodeDib(const Bytes &dib, quint16 colorUsage, const std::vector<QRgb> &palette, bool *bottomUp = nullptr);

// Pixels a Bitmap16 declares.
qint64 bitmap16Pixels(const Bytes &bitmap);

// A Bitmap16: type, width, height, bytes per row, planes, bits per pixel, then the rows from the
// top. A one-bit bitmap shows its 0 bits in `zero` and its 1 bits in `one` (the text and
// background colours); 4- and 8-bit ones index palette.
QImage decodeBitmap16(const Bytes &bitmap, QRgb zero, QRgb one, const std::vector<QRgb> &palette);

} // namespace talmo::wmf
