// The work a metafile may ask of the player, counted in units that do not depend on the size it
// is drawn at, so that the check made once when the file is loaded holds for every later play.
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
constexpr qint64 record = 4;              // every record, drawn or not
constexpr qint64 drawCall = 32;           // every shape, text or bitmap handed to the painter
constexpr qint64 point = 2;               // every point read, mapped and flattened
constexpr double pixelsPerUnit = 16;      // area filled (clipped to the picture)
constexpr double edgePixelsPerUnit = 0.25; // length of edges that cross the picture
constexpr qint64 clipRect = 4;            // every rectangle of a clip region set or combined
constexpr qint64 glyph = 64;              // every character laid out
constexpr double bitmapPixelsPerUnit = 4; // pixels of a bitmap decoded
} // namespace cost

// Antialiasing costs Qt's rasteriser dearly when edges cross each other all over the picture or
// run far outside it (a self-crossing polygon of 250 points took 0.7 s at 1024 x 768, the
// same drawn aliased 2 ms): a shape whose edges inside the picture are longer than this many
// times its width plus height, or that reaches further out than the picture's own size, is
// drawn aliased.
constexpr double kSmoothEdgeFactor = 16;

// A clip region of more pieces than this is refused: every later fill walks all of them.
constexpr int kMaxClipRects = 8192;

class Budget {
public:
    // False once the work asked for passes the limit; it stays spent.
    bool spend(qint64 units)
    {
        if (units > 0) used_ = units > kMaxWork ? kMaxWork + 1 : used_ + units;
        return used_ <= kMaxWork;
    }
    bool spend(double units) { return spend(units >= double(kMaxWork) ? kMaxWork + 1 : qint64(units)); }
    bool exhausted() const { return used_ > kMaxWork; }
    qint64 used() const { return used_; }

private:
    qint64 used_ = 0;
};

} // namespace talmo::wmf
