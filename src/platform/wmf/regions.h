// Regions: the clip shapes a metafile builds from bands of rectangles (CreateRegion), and the
// arithmetic on them done so that its cost stays in proportion to the pieces involved.
#pragma once

#include "bytes.h"

#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <vector>

namespace talmo::wmf {

enum class RegionRead { Ok, Broken, TooManyPieces };

// Reads a Region object (header, bounds, then scans of left/right pairs) into *out, logical
// units; *rects tells how many rectangles it held, for charging the work.
RegionRead readRegion(const Bytes &params, int maxRects, QRegion *out, qint64 *rects);

// The union of many rectangles, merged pairwise so that it takes n log n steps, not n squared.
QRegion uniteRects(const std::vector<QRect> &rects);

// The boundary of a region as closed outlines: each piece's left and right sides, and along each
// band's top and bottom the stretches not shared with the band next to it, joined end to end.
// One walk over the bands, where QPainterPath::simplified() takes time in the square of their
// number.
QPainterPath regionOutline(const QRegion &region);

// A region through a mapping of scale and offset, every coordinate kept within reach of int.
QRegion mapRegion(const QRegion &region, const QTransform &map);

// A mapped rectangle rounded to device pixels, its coordinates clamped far from int's limits.
QRect deviceRect(const QRectF &mapped);

} // namespace talmo::wmf
