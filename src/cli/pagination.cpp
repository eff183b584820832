#include "cli/pagination.h"

#include <algorithm>

namespace talmo::cli {

std::vector<Span> pageSpans(int height, int pageHeight, const std::vector<Span> &blocks)
{
    std::vector<Span> pages;
    if (height <= 0)
        return pages;
    pageHeight = std::max(1, pageHeight);
    int start = 0;
    while (start < height) {
        int end = std::min(height, start + pageHeight);
        if (end < height) {
            // Move the cut up above every block it would cross, until it crosses none.
            int cut = end;
            bool moved = true;
            while (moved && cut > start) {
                moved = false;
                for (const Span &b : blocks)
                    if (b.top < cut && cut < b.bottom) {
                        cut = b.top;
                        moved = true;
                    }
            }
            if (cut > start)
                end = cut; // else a block taller than the page: cut where the page is full
        }
        pages.push_back({start, end});
        start = end;
    }
    return pages;
}

} // namespace talmo::cli
