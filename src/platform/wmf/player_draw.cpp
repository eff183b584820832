// The drawing records: lines and shapes, each charged to the budget before it is drawn.
#include "player.h"

#include "platform/picture/messages.h"
#include "records.h"

#include <cmath>

namespace talmo::wmf {

// Keeps smooth_ as a mirror of the painter's antialiasing hint, so the hint is only changed when
// the wanted state differs from the one already set.
void Player::setSmooth(bool smooth)
{
    if (smooth == smooth_)
        return;
    painter_.setRenderHint(QPainter::Antialiasing, smooth);
    smooth_ = smooth;
}

// Charges a path to the budget before it is drawn and returns false when drawing must stop. It
// also sets smoothPath_, which strokePath and fillAndStroke read right after through setSmooth. In
// Measure mode it only adds the path's device bounds to drawn_.
bool Player::chargePath(const QPainterPath &path, bool fill, bool stroke)
{
    if (!mappingUsable_)
        return false;
    const int n = path.elementCount();
    // Every path pays a fixed call cost plus one charge per element, even when it later turns out
    // to be off the picture or only measured.
    if (!spend(cost::drawCall + double(n) * cost::point))
        return false;
    // A pen of style 5 (PS_NULL) leaves no outline, so it adds no stroke cost.
    stroke = stroke && s_.pen.style != 5;
    const QTransform t = logicalToBase();
    // The logical pen width is taken into base units by the mean of the absolute x and y scales,
    // with at least one pixel. For example, width 4 with m11 = 2 and m22 = -3 gives 4 * (2 + 3) /
    // 2 = 10.
    const double penWidth = stroke ? std::max(1.0, s_.pen.width * (std::abs(t.m11()) + std::abs(t.m22())) / 2) : 0;
    // The stroke reaches half its width past the path's own points, so the bounds grow by that
    // much; one-pixel pens add nothing.
    const double pad = penWidth > 1 ? penWidth / 2 : 0;
    const QRectF bounds = t.mapRect(path.controlPointRect()).adjusted(-pad, -pad, pad, pad);
    if (mode_ == Mode::Measure) {
        drawn_ = drawn_.isNull() ? bounds : drawn_.united(bounds);
        return true;
    }
    const QRectF visible = bounds.intersected(target_);
    if (visible.isEmpty())
        return true; // wholly outside: the rasteriser drops it at once
    const double reach = std::max(target_.width(), target_.height());
    // Antialiasing is kept only when the bounds lie inside the target grown by its larger side in
    // every direction. For a 100 by 50 target, reach is 100, so x may run from -100 to 200 past
    // the target's left edge.
    smoothPath_ = target_.adjusted(-reach, -reach, reach, reach).contains(bounds);

    // The rasteriser walks every edge across the part of the picture it crosses, fills the
    // covered area once, and a stroke doubles the edges (both sides of the line).
    const double k = referenceScale();
    // Each segment is charged at most twice the target's diagonal at the reference scale, so a
    // segment running far beyond the picture costs no more than one crossing it.
    const double longest = 2 * std::hypot(target_.width(), target_.height()) * k;
    double edges = 0, swept = 0;
    QPointF prev;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF pt = t.map(QPointF(e.x, e.y));
        // A moveTo starts a new subpath and draws no edge, but it still sets prev for the next
        // segment.
        if (!e.isMoveTo()) {
            const double length = std::min(QLineF(prev, pt).length() * k, longest);
            edges += length;
            swept += length * penWidth * k;
        }
        prev = pt;
    }
    const double area = visible.width() * visible.height() * k * k;
    // A path whose total edge length is far above the target's perimeter is drawn without
    // antialiasing.
    if (edges > kSmoothEdgeFactor * (target_.width() + target_.height()) * k)
        smoothPath_ = false;
    // Every path pays once for walking its edges. A fill adds the visible area. A stroke adds the
    // edges a second time and adds its swept area, which is capped at the visible area.
    double units = edges / cost::edgePixelsPerUnit;
    if (fill)
        units += area / cost::pixelsPerUnit;
    if (stroke)
        units += edges / cost::edgePixelsPerUnit + std::min(swept, area) / cost::pixelsPerUnit;
    if (stroke && penWidth > 2) {
        // A wide pen is stroked as an outline with a join around every point, however short the
        // segments between them: the rasteriser walks each join's edge, and the outline holds
        // them all at once.
        units += double(n) * M_PI * penWidth * k / cost::edgePixelsPerUnit;
        // The join outline's memory is estimated from the larger of the device and reference pen
        // widths. If it exceeds what decoding has left, the record fails as too complex and
        // nothing is spent.
        const double width = std::max(penWidth, penWidth * k);
        const double bytes = double(n) * (cost::joinBytes + cost::joinBytesPerPixel * width);
        if (bytes > double(decode_.memoryLeft())) {
            fail(msg::tooComplex());
            return false;
        }
    }
    return spend(units);
}

// Returns before any charge for R2_NOP or a null pen. After the charge it draws only while
// drawing() is true, and it restores SourceOver because setRasterOp may have changed the mode.
void Player::strokePath(const QPainterPath &path)
{
    if (s_.rop2 == 11 || s_.pen.style == 5)
        return; // R2_NOP, PS_NULL
    if (!chargePath(path, false, true) || !drawing())
        return;
    setSmooth(smoothPath_);
    setRasterOp(s_.rop2);
    applyPen();
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Player::fillAndStroke(const QPainterPath &path)
{
    if (s_.rop2 == 11)
        return;
    // The fill is charged unless the brush has style 1, which applyBrush turns into no brush. The
    // stroke is always asked for, and chargePath drops it for a null pen.
    if (!chargePath(path, s_.brush.style != 1, true) || !drawing())
        return;
    setSmooth(smoothPath_);
    setRasterOp(s_.rop2);
    if (s_.brush.style == 2 && s_.bkMode == 2) // hatches on an opaque background
        painter_.fillPath(path, ropColor(s_.bkColor));
    applyBrush();
    applyPen();
    painter_.drawPath(path);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Charged as a fill-only rectangle; no raster op or smoothing is set before the fill.
void Player::fillRect(const QRectF &logical, const QColor &color)
{
    QPainterPath path;
    path.addRect(logical);
    if (!chargePath(path, true, false) || !drawing())
        return;
    painter_.fillRect(logical, color);
}

// Each point is a pair of signed 16-bit values, four bytes. For example, count 3 read from offset
// 2 needs bytes 2 to 13. The length is checked, and the points are charged, before any point is
// read.
bool Player::readPoints(const Bytes &p, qsizetype at, int count, QPolygonF *out)
{
    if (count < 0 || !p.has(at, qsizetype(count) * 4)) {
        fail(QStringLiteral("WMFファイルの点の数が記録の長さを越えています。"));
        return false;
    }
    if (!spend(double(count) * cost::point))
        return false;
    out->reserve(count);
    for (int i = 0; i < count; ++i)
        out->append(QPointF(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    return true;
}

// The record holds a 16-bit point count, then the points from offset 2. With fewer than two points
// nothing is drawn.
void Player::polygon(const Bytes &p)
{
    QPolygonF points;
    if (!readPoints(p, 2, p.u16(0), &points) || points.size() < 2)
        return;
    QPainterPath path;
    path.setFillRule(s_.fillRule);
    path.addPolygon(points);
    path.closeSubpath();
    fillAndStroke(path);
}

void Player::polyline(const Bytes &p)
{
    QPolygonF points;
    if (!readPoints(p, 2, p.u16(0), &points) || points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    strokePath(path);
}

// The record holds the polygon count, then one 16-bit point count per polygon, then all the points
// back to back. For example, with 2 polygons the counts sit at 2 and 4 and the points start at 6.
// A short read abandons the whole record undrawn.
void Player::polyPolygon(const Bytes &p)
{
    const int polygons = p.u16(0);
    if (!p.has(2, qsizetype(polygons) * 2)) {
        fail(QStringLiteral("WMFファイルの多角形の数が記録の長さを越えています。"));
        return;
    }
    QPainterPath path;
    path.setFillRule(s_.fillRule);
    qsizetype at = 2 + qsizetype(polygons) * 2;
    for (int i = 0; i < polygons; ++i) {
        const int count = p.u16(2 + 2 * i);
        QPolygonF points;
        if (!readPoints(p, at, count, &points))
            return;
        at += qsizetype(count) * 4;
        if (points.isEmpty())
            continue;
        // All polygons share one path, so the fill rule decides how they overlap; empty polygons
        // are skipped.
        path.addPolygon(points);
        path.closeSubpath();
    }
    fillAndStroke(path);
}

void Player::arcFamily(const Record &r, const Bytes &p)
{
    // The parameters come in reverse order: the end point (y, x) at 0, the start point (y, x) at
    // 4, and the box at 8.
    const QPointF end(p.i16(2), p.i16(0)), start(p.i16(6), p.i16(4));
    const QRectF box = readRect(p, 8);
    if (box.isEmpty())
        return;
    // Angles of the radials through the start and end points, measured in logical space the
    // way the ellipse is parametrised; arcs run counterclockwise there.
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    auto angle = [&](const QPointF &pt) {
        return std::atan2(-(pt.y() - c.y()) / ry, (pt.x() - c.x()) / rx) * 180.0 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    // Adding 720 keeps fmod's argument positive, because a1 - a0 lies above -360. For example, a0
    // = 350 and a1 = 10 give 380 mod 360 = 20. A zero sweep or equal points draw the whole
    // ellipse.
    double sweep = std::fmod(a1 - a0 + 720.0, 360.0);
    if (sweep <= 0 || start == end)
        sweep = 360;
    QPainterPath path;
    // A Pie runs from the centre along the arc and back. A Chord joins the arc's ends. An Arc
    // stays open and is only stroked.
    if (r.function == fn::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (r.function == fn::Chord)
            path.closeSubpath();
    }
    if (r.function == fn::Arc)
        strokePath(path);
    else
        fillAndStroke(path);
}

void Player::patBlt(const QRectF &logical, quint32 rop)
{
    // Normalised so that a negative width or height still covers the same area.
    const QRectF rect = logical.normalized();
    QPainterPath path;
    path.addRect(rect);
    if (!chargePath(path, true, false) || !drawing())
        return;
    // Every code is charged first, but only these four draw. PATCOPY draws only with a brush other
    // than style 1, and DSTINVERT draws only when rasterOps_ is set.
    switch (rop) {
    case 0x00F00021: // PATCOPY
        if (s_.brush.style != 1) {
            applyBrush();
            painter_.fillRect(rect, painter_.brush());
        }
        break;
    case 0x00000042:
        painter_.fillRect(rect, Qt::black);
        break; // BLACKNESS
    case 0x00FF0062:
        painter_.fillRect(rect, Qt::white);
        break; // WHITENESS
    case 0x00550009: // DSTINVERT
        if (rasterOps_) {
            painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter_.fillRect(rect, Qt::black);
            painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        break;
    default:
        break;
    }
}

} // namespace talmo::wmf
