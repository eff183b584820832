// The sizes of a 24-bit BMP file, as the BMP writer lays it out: a 54-byte header, then the rows
// bottom-up, each padded to four bytes.
#pragma once

#include <QSize>

namespace talmo {

constexpr qint64 kBmpHeaderBytes = 54;
// What a BMP file can hold: its size field is 32 bits wide.
constexpr qint64 kMaxBmpFileBytes = 0xFFFFFFFFLL;

inline qint64 bmpRowBytes(int width)
{
    return (qint64(width) * 3 + 3) / 4 * 4;
}

// Bytes of a 24-bit BMP file of that size.
inline qint64 bmpFileBytes(const QSize &pixels)
{
    return kBmpHeaderBytes + bmpRowBytes(pixels.width()) * pixels.height();
}

} // namespace talmo
