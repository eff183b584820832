// What picture headers declare, read by us where Qt's readers do not tell it: the canvas a GIF's
// first frame needs, the entries of an icon with their own sizes, and the size of a BMP that Qt
// refuses outright (so the user hears it is too large, not unreadable). They read the file's
// bytes in memory, each in one walk.
#pragma once

#include <QByteArrayView>
#include <QRect>
#include <QSize>
#include <vector>

namespace talmo {

// A GIF's logical screen and its first frame. Writers put frames larger than the screen, and
// every viewer shows the whole frame: the canvas is the screen grown to hold it.
struct GifLayout {
    QSize screen;
    QRect frame;
    qsizetype dataBytes = 0; // bytes of the first frame's LZW data, up to the file's end
    bool hasData = false; // the file goes on past the LZW code size to the first sub-block
    QSize canvas() const { return screen.expandedTo(QSize(frame.right() + 1, frame.bottom() + 1)); }
};
bool readGifLayout(QByteArrayView file, GifLayout *out);

// An icon (ICO or CUR) entry: its place in the directory and the size its own image header
// gives (a PNG's IHDR, or a BMP header's width and half its height).
struct IconEntry {
    int index = 0;
    QSize size;
};
// At most maxEntries entries; empty when the directory is broken.
std::vector<IconEntry> readIconDirectory(QByteArrayView file, int maxEntries);

// The width and height a BMP header declares (invalid when it is no BMP header), and its bits
// per pixel.
QSize declaredBmpSize(QByteArrayView file, int *bitsPerPixel = nullptr);

} // namespace talmo
