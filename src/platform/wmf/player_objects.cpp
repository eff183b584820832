// The object table (pens, brushes, fonts, palettes, regions), and how the selected pen and
// brush become Qt's.
#include "player.h"

#include "bitmaps.h"
#include "regions.h"

#include <cmath>

namespace talmo::wmf {

namespace {

// A pattern brush tiles its bitmap: anything larger than this is no pattern a writer meant.
constexpr qint64 kMaxPatternPixels = 1024 * 1024;

// Hatch indices 0 to 4 map one to one; any other value gives the diagonal cross.
Qt::BrushStyle hatchStyle(int hatch)
{
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

} // namespace

void Player::createObject(Object object)
{
    // The lowest free slot, as the format numbers them; a full table loses the object.
    if (freeSlots_.empty())
        return;
    const int slot = *freeSlots_.begin();
    freeSlots_.erase(freeSlots_.begin());
    // Region pieces are counted in regionRects_, and deleteObject subtracts them again, so the
    // total covers only the regions still in the table.
    if (auto region = std::get_if<Region>(&object))
        regionRects_ += region->region.rectCount();
    objects_[size_t(slot)] = std::move(object);
}

// Out-of-range indices are ignored. Pens, brushes and fonts are copied into s_, so the selection
// stays as it was when the object is later deleted. A palette or an empty slot changes nothing
// here.
void Player::selectObject(int index)
{
    if (index < 0 || size_t(index) >= objects_.size())
        return;
    const Object &o = objects_[size_t(index)];
    if (auto pen = std::get_if<Pen>(&o))
        s_.pen = *pen;
    else if (auto brush = std::get_if<Brush>(&o))
        s_.brush = *brush;
    else if (auto font = std::get_if<Font>(&o))
        s_.font = *font;
    else if (std::holds_alternative<Region>(o))
        selectClipRegion(index); // as SelectClipRgn
}

void Player::deleteObject(int index)
{
    if (index < 0 || size_t(index) >= objects_.size())
        return;
    Object &o = objects_[size_t(index)];
    // An empty slot is left alone, so a repeated delete neither subtracts region pieces twice nor
    // frees the slot again.
    if (std::holds_alternative<std::monostate>(o))
        return;
    if (auto region = std::get_if<Region>(&o))
        regionRects_ -= region->region.rectCount();
    // A deleted palette that was selected is dropped from the state. A selected pen, brush or font
    // stays, because s_ holds copies of them.
    if (s_.palette == index)
        s_.palette = -1;
    o = std::monostate();
    freeSlots_.insert(index);
}

// Returns a shared empty list when no palette is selected or its slot no longer holds a Palette.
const std::vector<QRgb> &Player::palette() const
{
    static const std::vector<QRgb> none;
    if (s_.palette < 0 || size_t(s_.palette) >= objects_.size())
        return none;
    const auto *p = std::get_if<Palette>(&objects_[size_t(s_.palette)]);
    return p ? p->colors : none;
}

// The record holds a 16-bit style, a 16-bit colour usage and the DIB from offset 4. The grey brush
// of style 5 is the fallback for style 3, for a bad or oversized bitmap, or when the budget
// refuses.
Brush Player::patternBrush(const Bytes &p)
{
    Brush b;
    b.style = 5;
    b.color = Qt::gray;
    const quint16 style = p.u16(0), usage = p.u16(2);
    const Bytes dib = p.from(4);
    const qint64 pixels = dibPixels(dib);
    if (style == 3 || pixels <= 0 || pixels > kMaxPatternPixels)
        return b; // shown in grey
    if (!spend(pixels / cost::bitmapPixelsPerUnit))
        return b;
    // The bitmap is charged in every pass but decoded only when drawing. Otherwise the pattern
    // stays null, and applyBrush then fills with the grey colour.
    if (drawing())
        b.pattern = decodeDib(dib, usage, palette());
    return b;
}

// Style 5 gives no pen. Dash styles apply only to pens one logical unit wide or thinner, so wider
// pens are solid, and style 8 is drawn as dots.
void Player::applyPen()
{
    const Pen &p = s_.pen;
    if (p.style == 5) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    const double scale = (scaleX() + scaleY()) / 2;
    const double width = std::max(1.0, p.width * scale);
    QPen pen(ropColor(p.color), width);
    pen.setCosmetic(true); // width already in device pixels; GDI never draws thinner than one
    if (p.width <= 1) {
        switch (p.style) {
        case 1:
            pen.setStyle(Qt::DashLine);
            break;
        case 2:
        case 8:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    }
    // End cap 1 is square and 2 is flat; join 1 is bevel and 2 is miter. Any other value of either
    // is round.
    pen.setCapStyle(p.endCap == 1 ? Qt::SquareCap : p.endCap == 2 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(p.join == 1 ? Qt::BevelJoin : p.join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
    painter_.setPen(pen);
}

// Returns false only for style 1, which sets no brush.
bool Player::applyBrush()
{
    const Brush &b = s_.brush;
    // Patterns and hatches are laid in device pixels, whatever the mapping.
    const QTransform t = painter_.transform();
    // Cancels the painter's scale so that hatches and patterns tile in device pixels; a zero scale
    // is left at 1 to avoid dividing by zero.
    const QTransform unscale = QTransform::fromScale(t.m11() != 0 ? 1 / t.m11() : 1, t.m22() != 0 ? 1 / t.m22() : 1);
    QBrush brush;
    switch (b.style) {
    case 1:
        painter_.setBrush(Qt::NoBrush);
        return false;
    case 2:
        brush = QBrush(ropColor(b.color), hatchStyle(b.hatch));
        brush.setTransform(unscale);
        break;
    case 3:
    case 5:
        if (!b.pattern.isNull()) {
            brush = QBrush(b.pattern);
            brush.setTransform(unscale);
        } else {
            // A pattern brush with no decoded bitmap fills with its colour, with white replaced by
            // grey.
            brush = QBrush(ropColor(b.color == Qt::white ? Qt::gray : b.color));
        }
        break;
    default:
        brush = QBrush(ropColor(b.color));
        break;
    }
    painter_.setBrush(brush);
    return true;
}

// ROP2 code 1 forces black and 16 forces white, whether or not rasterOps_ is set; every other code
// keeps the colour.
QColor Player::ropColor(const QColor &c) const
{
    if (s_.rop2 == 1)
        return Qt::black;
    if (s_.rop2 == 16)
        return Qt::white;
    return c;
}

void Player::setRasterOp(int rop2)
{
    // Without rasterOps_ the painter keeps its composition mode. Codes not listed, such as 1, 11,
    // 13 and 16, select SourceOver.
    if (!rasterOps_)
        return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop2) {
    case 2:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case 3:
        mode = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case 4:
        mode = QPainter::RasterOp_NotSource;
        break;
    case 5:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case 6:
        mode = QPainter::RasterOp_NotDestination;
        break;
    case 7:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case 8:
        mode = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case 9:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case 10:
        mode = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case 12:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case 14:
        mode = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case 15:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    default:
        break;
    }
    painter_.setCompositionMode(mode);
}

} // namespace talmo::wmf
