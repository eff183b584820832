/*
 * Pure arithmetic for the single view, with no shared state: it works out the boxes of the display
 * modes and fits a picture's proportion into a recorded box. It also builds and reads back the
 * number label's captions, turns the slideshow's seconds text into milliseconds, and works out
 * where drags and resizes land. Inputs that can have no meaning give no result.
 */
#include "viewer/fit.h"

#include "platform/vbmath.h"

#include <charconv>
#include <cmath>

namespace talmo::viewer {

namespace {
// A size as the window system keeps it: whole pixels.
double wholePixels(double twips, double twipsPerPixel)
{
    // A pixel size of zero or less would divide by zero, so the twips pass through unrounded.
    if (twipsPerPixel <= 0)
        return twips;
    // Example: 1000 twips at 15 twips per pixel is 66.67 pixels, which clng takes to 67, giving
    // 1005 twips.
    return clng(twips / twipsPerPixel) * twipsPerPixel;
}
} // namespace

std::optional<Box> modeBox(int mode, double screenWidth, double twipsPerPixel)
{
    // Modes 0, 1 and 5 start at the corner and use the full screen width; modes 3 and 4 are set in
    // by left and top and lose margin from the width.
    double left = 0, top = 0, margin = 0;
    switch (mode) {
    case 0:
    case 1:
    case kFreeSizeMode:
        break;
    case 3:
        left = 1100, top = 850, margin = 2200;
        break;
    case 4:
        left = 2500, top = 1500, margin = 5000;
        break;
    default:
        return std::nullopt;
    }
    // Example, mode 3 on a 19200-twip screen at 15 per pixel: 17000 twips is 1133.33 px, so 1133
    // px, so 16995; the height 12746.25 is 849.75 px, so 850 px, so 12750.
    const double width = wholePixels(std::max(0.0, screenWidth - margin), twipsPerPixel);
    const double height = wholePixels(0.75 * float(width), twipsPerPixel);
    return Box{float(left), float(top), float(width), float(height)};
}

std::int32_t centredOffset(double screen, double size)
{
    return clng((screen - size) / 2);
}

std::optional<FitBox> recordBox(double width, double height)
{
    const std::int16_t w = cint(width);
    const std::int16_t h = cint(height);
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // Example: 7185 x 5880 gives the proportion 5880 / 7185, about 0.818.
    return FitBox{w, h, float(double(h) / double(w))};
}

std::optional<Size> fitPicture(double pictureWidth, double pictureHeight, const FitBox &box)
{
    // Written as !(x > 0) so that NaN is turned away as well.
    if (!(pictureWidth > 0) || !(pictureHeight > 0) || box.width <= 0 || box.height <= 0)
        return std::nullopt;
    const double r = pictureHeight / pictureWidth;
    // Example with box 7185 x 5880: a 3000 x 4000 picture (r 1.333) gets 4410 x 5880; a 4000 x
    // 3000 picture (r 0.75) gets 7185 x 5388.75.
    if (r >= double(box.proportion))
        return Size{float(box.height / r), float(box.height)};
    return Size{float(box.width), float(r * box.width)};
}

QString shownCaption(const QString &number)
{
    return QStringLiteral("  N0. ") + number;
}

QString steppedCaption(int number)
{
    return QStringLiteral("  NO.") + QString::number(number);
}

std::optional<std::int16_t> numberFromCaption(const QString &caption)
{
    // mid(5) skips the two blanks and the tag of either caption, leaving " 12" or "12".
    return parseInt16(caption.mid(5));
}

std::optional<std::int32_t> slideInterval(const QString &secondsText)
{
    const auto seconds = parseNumber(secondsText);
    if (!seconds)
        return std::nullopt;
    // Example: "2.5" gives 2500 ms, while "0.0001" gives 0.1 ms, which is below 1 and so gives
    // nothing.
    const auto ms = toInt32(*seconds * 1000);
    if (!ms || *ms < 1 || *ms > kMaxSlideIntervalMs)
        return std::nullopt;
    return ms;
}

QString singleText(double value)
{
    char buf[32];
    // Narrowed to float first, so 0.1 prints as "0.1" and 3 prints as "3".
    const auto r = std::to_chars(buf, buf + sizeof buf, float(value));
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

Point dropOnWindow(float x0, float y0, float x1, float y1, float x, float y)
{
    // Works out to x - x1 in float. Example: corner 1000, grabbed 200 into the picture, dropped at
    // window x 5000, gives 1000 + (5000 - 1200) = 4800.
    return {x0 + (x - (x0 + x1)), y0 + (y - (y0 + y1))};
}

Point dropOnPicture(float x0, float y0, float x1, float y1, float x, float y)
{
    // The drop point is relative to the unmoved picture, so x0 + x is its window x. Example: x0
    // 1000, x1 200, a drop at 300 gives 1100.
    return {x0 + ((x0 + x) - (x0 + x1)), y0 + ((y0 + y) - (y0 + y1))};
}

std::optional<Size> resizeTo(float x, float y)
{
    const float w = std::fabs(x), h = std::fabs(y);
    if (w == 0 || h == 0)
        return std::nullopt;
    return Size{w, h};
}

bool cutHasArea(double x0, double y0, double x1, double y1)
{
    return x0 != x1 && y0 != y1;
}

} // namespace talmo::viewer
