// Where a window goes when the place and size it was given do not fit the screen: a screen scaled
// to 200 % or a small screen leaves fewer (logical) pixels than a window's twips ask for.
#pragma once

#include <QRect>

namespace talmo {

// The window's frame as placed on the available area of the screen (without task bars and
// panels): as given when it fits; else moved the least so that it lies inside, and where it is
// wider or taller than the area, as wide or tall as the area (its contents then scroll).
QRect reachablePlace(const QRect &frame, const QRect &available);

} // namespace talmo
