// Where a long sheet is cut into printed pages: never through a photo or its heading.
#pragma once

#include <utility>
#include <vector>

namespace talmo::cli {

// A vertical span of the sheet, [top, bottom), in sheet pixels.
struct Span {
    int top = 0, bottom = 0;
};

// The pages of a sheet `height` pixels tall when a page holds `pageHeight` sheet pixels: each
// page ends at the lowest line at or above its full height that crosses no block (a photo with
// its heading). A block taller than a page is cut where the page is full. Pages cover the sheet
// from 0 to height without gaps or overlaps.
std::vector<Span> pageSpans(int height, int pageHeight, const std::vector<Span> &blocks);

} // namespace talmo::cli
