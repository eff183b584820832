#include "document/sheet_state.h"

#include <algorithm>
#include <tuple>

namespace talmo {

namespace {
auto fields(const HeadingState &h)
{
    return std::tie(h.kind, h.text, h.shown, h.left, h.top, h.framed, h.opaque, h.backColor, h.foreColor, h.fontFamily,
                    h.fontPoints);
}

auto fields(const PhotoState &p)
{
    return std::tie(p.number, p.path, p.naturalTwips, p.left, p.top, p.width, p.height, p.framed, p.heading);
}

auto fields(const TitleState &t)
{
    return std::tie(t.text, t.shown, t.left, t.top, t.fontFamily, t.fontPoints, t.bold, t.italic, t.opaque, t.backColor,
                    t.foreColor);
}

auto fields(const SheetState &s)
{
    return std::tie(s.photos, s.title, s.headingTemplate, s.thumbnailFramed, s.templateLeft, s.templateTop,
                    s.templateWidth, s.templateHeight, s.sheetLeft, s.sheetTop, s.sheetWidth, s.sheetHeight,
                    s.sheetColor, s.pattern, s.patternFile, s.patternPainted, s.thumbnailWidthText,
                    s.thumbnailHeightText, s.mountIndex, s.headingFrameIndex, s.headingSizeIndex, s.headingBackIndex,
                    s.photoFrameIndex, s.titleMenuIndex, s.headingMenuIndex, s.sizeMenuIndex, s.maxid, s.labelno,
                    s.maxtop, s.sw, s.kankaku, s.midasicol, s.topmargin, s.hgap, s.vgap, s.midasix, s.midasiy,
                    s.stacking);
}
} // namespace

bool HeadingState::operator==(const HeadingState &o) const
{
    return fields(*this) == fields(o);
}

bool PhotoState::operator==(const PhotoState &o) const
{
    return fields(*this) == fields(o);
}

bool TitleState::operator==(const TitleState &o) const
{
    return fields(*this) == fields(o);
}

bool SheetState::operator==(const SheetState &o) const
{
    return fields(*this) == fields(o);
}

const PhotoState *SheetState::photo(int number) const
{
    // Photos are kept in number order: a binary search.
    const auto it =
        std::lower_bound(photos.begin(), photos.end(), number, [](const PhotoState &p, int n) { return p.number < n; });
    return it != photos.end() && it->number == number ? &*it : nullptr;
}

PhotoState *SheetState::photo(int number)
{
    return const_cast<PhotoState *>(static_cast<const SheetState *>(this)->photo(number));
}

} // namespace talmo
