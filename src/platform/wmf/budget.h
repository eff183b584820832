// The work a metafile may ask of the player, counted in units that do not depend on the size it
// is drawn at, so that the check made once when the file is loaded holds for every later play.
// The units are the decode budget's (platform/picture/decode_budget.h: about 25 ns each), and a
// play is also held to that budget's memory and deadline.
//
// Sizes are measured as if the picture were drawn with its longer side kReferencePixels long
// (a full screen): a shape's cost is what the rasteriser does for it there. One unit is roughly
// the time to touch a few dozen pixels; kMaxWork units take about a second at the reference size.
#pragma once

#include <QtGlobal>

namespace talmo::wmf {

constexpr double kReferencePixels = 1024;
constexpr qint64 kMaxWork = 40LL * 1000 * 1000;

// What each kind of work costs.
namespace cost {
constexpr qint64 record = 4; // every record, drawn or not
constexpr qint64 drawCall = 32; // every shape, text or bitmap handed to the painter
constexpr qint64 point = 2; // every point read, mapped and flattened
constexpr double pixelsPerUnit = 16; // area filled (clipped to the picture)
constexpr double edgePixelsPerUnit = 0.25; // length of edges that cross the picture
constexpr qint64 clipRect = 4; // every rectangle of a clip region set or combined
constexpr qint64 glyph = 64; // every character laid out
constexpr qint64 outlineGlyph = 128; // more for one drawn as an outline (kLargestCachedGlyph)
constexpr double bitmapPixelsPerUnit = 4; // pixels of a bitmap decoded
constexpr qint64 text = 400; // every text record drawn: its layout and painter state
constexpr qint64 font = 40000; // every font not used before in the play: finding it
constexpr qint64 regionOutline = 64; // every piece of a region, when its outline is first
                                     // worked out
// What a wide pen's stroke outline holds for each point of the path, in bytes: the join drawn
// around it, growing with the pen's width in device pixels.
constexpr qint64 joinBytes = 4096;
constexpr qint64 joinBytesPerPixel = 16;
} // namespace cost

// Antialiasing costs Qt's rasteriser dearly when edges cross each other all over the picture or
// run far outside it (a self-crossing polygon of 250 points took 0.7 s at 1024 x 768, the
// same drawn aliased 2 ms): a shape whose edges inside the picture are longer than this many
// times its width plus height, or that reaches further out than the picture's own size, is
// drawn aliased.
constexpr double kSmoothEdgeFactor = 16;

// Device pixels of a line of text above which it is drawn as outlines rather than glyph bitmaps:
// FreeType can fail to render a glyph that large into a bitmap, and Qt's glyph cache does not
// survive that failure. An outline costs more than a cached glyph, whatever part of it shows.
constexpr double kLargestCachedGlyph = 512;

// A clip region of more pieces than this is refused: every later fill walks all of them.
constexpr int kMaxClipRects = 8192;

class Budget {
public:
    // False once the work asked for passes the limit; it stays spent.
    bool spend(qint64 units)
    {
        if (units > 0)
            used_ = units > kMaxWork ? kMaxWork + 1 : used_ + units;
        return used_ <= kMaxWork;
    }
    bool spend(double units) { return spend(units >= double(kMaxWork) ? kMaxWork + 1 : qint64(units)); }
    qint64 used() const { return used_; }

private:
    qint64 used_ = 0;
};

} // namespace talmo::wmf
