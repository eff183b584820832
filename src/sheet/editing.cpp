#include "sheet/editing.h"

#include "platform/vbmath.h"

namespace talmo {

namespace {
constexpr double kTitleFast = 300, kTitleSlow = 80;
constexpr double kFastSideways = 500, kFastUpDown = 300, kSlow = 50;
constexpr double kSmallestTitlePoints = 1, kLargestTitlePoints = 500;
} // namespace

MoveTarget moveTarget(bool titleSelected, bool wholeSheetChecked, bool photoSelected)
{
    // The title wins even over 全画像移動, until a photo is double-clicked again.
    if (titleSelected)
        return MoveTarget::Title;
    if (wholeSheetChecked)
        return MoveTarget::Sheet;
    return photoSelected ? MoveTarget::Photo : MoveTarget::NeedSelection;
}

MoveStep moveStep(MoveTarget target, MoveDirection direction, bool fast)
{
    double sideways = 0, upDown = 0;
    switch (target) {
    case MoveTarget::Title:
        sideways = upDown = fast ? kTitleFast : kTitleSlow;
        break;
    case MoveTarget::Sheet:
    case MoveTarget::Photo:
        sideways = fast ? kFastSideways : kSlow;
        upDown = fast ? kFastUpDown : kSlow;
        break;
    case MoveTarget::NeedSelection:
        return {0, 0};
    }
    switch (direction) {
    case MoveDirection::Right:
        return {sideways, 0};
    case MoveDirection::Left:
        return {-sideways, 0};
    case MoveDirection::Up:
        return {0, -upDown};
    case MoveDirection::Down:
        return {0, upDown};
    }
    return {0, 0};
}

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
    if (!points || *points < kSmallestTitlePoints || *points > kLargestTitlePoints)
        return std::nullopt;
    return float(*points);
}

} // namespace talmo
