// What the single view keeps from one command to the next: the display mode, the box pictures
// are fitted into, the slideshow's next number and direction, and the number of the picture the
// number label shows. The operation window holds it; the viewer's commands read and write it.
#pragma once

#include <cstdint>
#include <optional>

namespace talmo::viewer {

struct ViewerState {
    std::int16_t showsindex = 0; // display mode 0..5
    // The box pictures are fitted into (twips) and its proportion pheight3 / pwidth3.
    std::int16_t pwidth3 = 0;
    std::int16_t pheight3 = 0;
    float oritu = 0;
    // The slideshow: the number the next tick shows, and +1 rising or -1 falling.
    std::int16_t scount = 0;
    std::int16_t stp = 0;
    // The number the number label shows, which stepping counts from; nothing when its caption
    // ends in no number (the selection's text was none). Start-up shows "  N0. 1".
    std::optional<std::int16_t> shownNumber = 1;
};

} // namespace talmo::viewer
