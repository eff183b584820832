// The bitmap a sheet thumbnail keeps, and how it is told the screen it is made for: the build and
// a sheet shown again from its saved state decode at the same size.
#pragma once

#include <QImage>
#include <QSize>

namespace talmo {

// Twips to the pixel size a control of that size shows (at least one pixel each way).
QSize pixelSizeOf(double widthTwips, double heightTwips);

// The bitmap a thumbnail keeps: its display size in the screen's device pixels (twice the
// control's pixels on a screen scaled to 200 %), but never wider than the mount width nor taller
// than the tallest thumbnail the size texts allow. The control is still drawn at its own twips
// size from it, so a strip-shaped picture (a 6944 x 1 GIF is 1.7 million pixels wide as a
// thumbnail) costs no more than a screenful.
QSize thumbnailBitmapSize(double widthTwips, double heightTwips, double mountWidthTwips, double pixelRatio);

// A decoded thumbnail as the sheet holds it: compact (compactThumbnail), told the screen density
// it was made for.
QImage forScreen(QImage image, double pixelRatio);

} // namespace talmo
