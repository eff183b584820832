/*
 * Computes where a dragged sheet lands and the title's font size. A grab keeps the sheet's
 * position and the pressed point; each drop subtracts that point from where the pointer lands. For
 * example, grab (100, 50, 30, 20) dropped on the sheet at (40, 25) gives (110, 55).
 */
#include "sheet/editing.h"

#include "platform/vbmath.h"

namespace talmo {

namespace {
constexpr double kSmallestTitlePoints = 1, kLargestTitlePoints = 500;
} // namespace

SheetGrab grabOnThumbnail(double sheetLeft, double sheetTop, double thumbLeft, double thumbTop, double x, double y)
{
    return {sheetLeft, sheetTop, thumbLeft + x, thumbTop + y};
}

SheetPlace dropOnWindow(const SheetGrab &grab, double x, double y)
{
    // The grab point in window coordinates was (x0 + x1, y0 + y1).
    return {x - grab.x1, y - grab.y1};
}

SheetPlace dropOnSheet(const SheetGrab &grab, double x, double y)
{
    return {grab.x0 + x - grab.x1, grab.y0 + y - grab.y1};
}

SheetPlace dropOnThumbnail(const SheetGrab &grab, double thumbLeft, double thumbTop, double x, double y)
{
    return dropOnSheet(grab, thumbLeft + x, thumbTop + y);
}

std::optional<float> titleFontSize(const QString &text)
{
    const std::optional<double> points = parseNumber(text);
    // Both limits are inclusive: 1 and 500 pass, while 0.5, 501 or unparsable text give nothing.
    if (!points || *points < kSmallestTitlePoints || *points > kLargestTitlePoints)
        return std::nullopt;
    return float(*points);
}

} // namespace talmo
