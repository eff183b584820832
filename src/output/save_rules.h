// The rules of the save commands that need no window: names, paths, the JPG quality, the cut's
// rectangle and the limits of the picture files. Tested over tables.
#pragma once

#include "platform/dynvalue.h"
#include "platform/picture/bmp_layout.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

namespace talmo {

// What a click on an entry of the save-name list puts into the name box: the file name up to,
// not including, its first "." ("photo.2004.jpg" -> "photo").
QString nameBeforeFirstDot(const QString &fileName);

// The JPG quality typed or picked in the save-name window: a whole number from 1 to 100, blanks
// around it allowed. Anything else gives nothing.
std::optional<int> parseJpegQuality(const QString &text);

// The JPG file beside a BMP file: the path with its last three characters replaced by "jpg".
QString jpgPathFor(const QString &bmpPath);

// The cut of the single image from its two corners (twips, relative to the picture control),
// corners put in order. Nothing when a corner is not a number or the cut has no area.
std::optional<QRectF> orderedCut(const DynValue &x0, const DynValue &y0, const DynValue &x1, const DynValue &y1);

// The pixels of the single-image window's client area that a cut covers: its corner is the cut's
// corner plus the picture control's place, divided by t (the twips per pixel rounded to a whole
// number); its size the cut's size divided by the twips per pixel. Each rounded, ties to even.
QRect cutSourcePixels(const QRectF &cutTwips, double imageLeftTwips, double imageTopTwips, double twipsPerPixelX,
                      double twipsPerPixelY);

// The largest side a JPEG file can have.
constexpr int kMaxJpegSide = 65535;
enum class SizeProblem { None, Empty, TooLargeForJpeg, TooLargeForBmp };

// Whether a sheet picture of that size can be saved (jpg: by the JPG command, which writes the
// BMP file first). Both commands write strip by strip and hold no more than a strip in memory.
SizeProblem saveSizeProblem(const QSize &pixels, bool jpg);

// The message for a size problem, naming the picture's size; empty for None.
QString sizeProblemMessage(SizeProblem problem, const QSize &pixels);

} // namespace talmo
