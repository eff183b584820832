#include "platform/screen_place.h"

#include <algorithm>

namespace talmo {

namespace {
// One axis: the length shrunk to the room there is, the start moved the least to lie inside.
void fitAxis(int start, int length, int roomStart, int room, int *placedStart, int *placedLength)
{
    *placedLength = std::min(length, room);
    *placedStart = std::clamp(start, roomStart, roomStart + room - *placedLength);
}
} // namespace

QRect reachablePlace(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || frame.isEmpty() || available.contains(frame))
        return frame;
    int x = 0, y = 0, w = 0, h = 0;
    fitAxis(frame.x(), frame.width(), available.x(), available.width(), &x, &w);
    fitAxis(frame.y(), frame.height(), available.y(), available.height(), &y, &h);
    return QRect(x, y, w, h);
}

} // namespace talmo
