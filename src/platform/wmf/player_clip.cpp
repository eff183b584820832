// The clip (rectangles intersected or excluded, regions selected and moved) and the records
// that draw regions. The clip lives in the painter's coordinates; every change is charged by
// the pieces it holds, and one of more than kMaxClipRects pieces refuses the file.
#include "player.h"

#include "platform/picture/messages.h"
#include "records.h"
#include "regions.h"

#include <cmath>

namespace talmo::wmf {

namespace {

// Rectangles all region objects together may hold: what a file can keep in memory.
constexpr qint64 kMaxHeldRegionRects = 1000 * 1000;
// Every clip is kept inside this, so that moving it never carries a coordinate past int.
const QRect kClipLimit(-0x3FFFFFF, -0x3FFFFFF, 0x7FFFFFE, 0x7FFFFFE);

} // namespace

void Player::setClip(const QRegion &region)
{
    if (!spend(double(region.rectCount()) * cost::clipRect))
        return;
    if (region.rectCount() > kMaxClipRects) {
        fail(msg::tooComplex());
        return;
    }
    s_.clip = region;
    const QTransform t = painter_.transform();
    painter_.setTransform(base_);
    painter_.setClipRegion(region);
    painter_.setTransform(t);
}

void Player::clipRect(const Bytes &p, bool exclude)
{
    const QRect r = deviceRect(logicalToBase().mapRect(readRect(p, 0)));
    if (!spend(double(s_.clip.rectCount()) * cost::clipRect))
        return;
    setClip(exclude ? s_.clip.subtracted(QRegion(r)) : s_.clip.intersected(QRegion(r)));
}

const Region *Player::regionAt(int index) const
{
    if (index < 0 || size_t(index) >= objects_.size())
        return nullptr;
    return std::get_if<Region>(&objects_[size_t(index)]);
}

const QPainterPath *Player::regionOutline(int index)
{
    if (index < 0 || size_t(index) >= objects_.size())
        return nullptr;
    Region *region = std::get_if<Region>(&objects_[size_t(index)]);
    if (!region)
        return nullptr;
    if (!region->outline) {
        // Worked out once a region, and kept.
        if (!spend(double(region->region.rectCount()) * cost::regionOutline))
            return nullptr;
        region->outline = std::make_shared<const QPainterPath>(wmf::regionOutline(region->region));
    }
    return region->outline.get();
}

void Player::selectClipRegion(int index)
{
    // Writers select object 0 (or none at all) to mean "no clip region": the whole picture.
    const Region *region = regionAt(index);
    if (!region) {
        setClip(initialClip_);
        return;
    }
    if (!spend(double(region->region.rectCount()) * cost::clipRect * 4))
        return;
    setClip(mapRegion(region->region, logicalToBase()).intersected(initialClip_));
}

void Player::offsetClip(const Bytes &p)
{
    const QTransform t = logicalToBase();
    const double dx = p.i16(2) * t.m11(), dy = p.i16(0) * t.m22();
    const QRect moved = deviceRect(QRectF(dx, dy, 1, 1));
    setClip(s_.clip.translated(moved.topLeft()).intersected(kClipLimit));
}

void Player::regionRecord(quint16 function, const Bytes &p)
{
    using namespace fn;
    switch (function) {
    case CreateRegion: {
        Region region;
        qint64 rects = 0;
        switch (readRegion(p, kMaxClipRects, &region.region, &rects)) {
        case RegionRead::Ok:
            break;
        case RegionRead::Broken:
            fail(QStringLiteral("WMFファイルの領域が壊れています。"));
            return;
        case RegionRead::TooManyPieces:
            fail(msg::tooComplex());
            return;
        }
        // Merging n pieces takes about n log n steps.
        if (!spend(double(rects) * std::log2(double(rects) + 2) * cost::clipRect))
            return;
        if (regionRects_ + rects > kMaxHeldRegionRects) {
            fail(msg::tooComplex());
            return;
        }
        createObject(std::move(region));
        break;
    }
    case SelectClipRegion:
        selectClipRegion(p.u16(0));
        break;
    case OffsetClipRgn:
        offsetClip(p);
        break;
    case FillRegion:
    case PaintRegion:
    case FrameRegion:
    case InvertRegion: {
        const Region *region = regionAt(p.u16(0));
        if (!region || region->region.isEmpty())
            break;
        QPainterPath path;
        if (function == FrameRegion) {
            const QPainterPath *outline = regionOutline(p.u16(0));
            if (!outline)
                break;
            path = *outline;
        } else {
            path.addRegion(region->region);
        }
        const Brush saved = s_.brush;
        const Pen savedPen = s_.pen;
        if (function == FillRegion || function == FrameRegion) {
            const int index = p.u16(2);
            const Brush *brush =
                size_t(index) < objects_.size() ? std::get_if<Brush>(&objects_[size_t(index)]) : nullptr;
            if (!brush)
                break;
            s_.brush = *brush;
        }
        if (function == FrameRegion) {
            // The outline, as wide as the record's brush strokes, in the brush's colour.
            s_.pen = Pen();
            s_.pen.color = s_.brush.color;
            s_.pen.width = std::max(std::abs(p.i16(4)), std::abs(p.i16(6)));
            strokePath(path);
        } else if (function == InvertRegion) {
            const int rop = s_.rop2;
            s_.rop2 = 6; // R2_NOT
            s_.pen.style = 5;
            s_.brush = Brush();
            fillAndStroke(path);
            s_.rop2 = rop;
        } else {
            s_.pen.style = 5;
            fillAndStroke(path);
        }
        s_.brush = saved;
        s_.pen = savedPen;
        break;
    }
    default:
        break;
    }
}

} // namespace talmo::wmf
