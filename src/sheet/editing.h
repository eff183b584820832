// The rules of editing the sheet by hand: where the sheet lands when it is dragged and dropped,
// and the title window's font size (the move buttons' steps are with the shared module's). No
// widgets here; Form1 and Form2 call these.
#pragma once

#include "workspace/move_steps.h"

#include <QString>
#include <optional>

namespace talmo {

// The grab of a drag: the sheet's Left and Top at the mouse-down (x0, y0) and the point pressed,
// in the sheet's own coordinates (x1, y1).
struct SheetGrab {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The pressed point in the sheet's coordinates when the press was on a thumbnail at
// (thumbLeft, thumbTop), at (x, y) in the thumbnail's own coordinates.
SheetGrab grabOnThumbnail(double sheetLeft, double sheetTop, double thumbLeft, double thumbTop, double x, double y);

struct SheetPlace {
    double left, top;
};

// Where the dropped sheet goes: it moves by the distance the pointer travelled.
// Dropped on the window itself, (x, y) in the window's client coordinates.
SheetPlace dropOnWindow(const SheetGrab &grab, double x, double y);
// Dropped on the sheet's background, (x, y) in the sheet's coordinates.
SheetPlace dropOnSheet(const SheetGrab &grab, double x, double y);
// Dropped on a thumbnail standing at (thumbLeft, thumbTop), (x, y) in its own coordinates.
SheetPlace dropOnThumbnail(const SheetGrab &grab, double thumbLeft, double thumbTop, double x, double y);

// The title's font size from the title window's size text: a number of points from 1 to 500
// (larger ones would make a title many screens wide); anything else gives nothing.
std::optional<float> titleFontSize(const QString &text);

} // namespace talmo
