// The device context: mapping, objects, modes, clip, SaveDC/RestoreDC, and the record dispatch.
#include "player.h"

#include "records.h"

#include <QPaintEngine>
#include <cmath>

namespace talmo::wmf {

Player::Player(const Metafile &metafile, QPainter &painter, const QRectF &frame,
               const QRectF &target, bool clipToTarget)
    : mf_(metafile), painter_(painter), frame_(frame), target_(target)
{
    base_ = painter.transform();
    s_.windowOrg = s_.viewportOrg = frame.topLeft();
    s_.windowExt = s_.viewportExt = QPointF(frame.width(), frame.height());
    QRegion clip(clipToTarget ? target.toAlignedRect() : QRect(-0x3FFFFFF, -0x3FFFFFF, 0x7FFFFFE, 0x7FFFFFE));
    if (painter.hasClipping()) clip &= painter.clipRegion();
    s_.clip = initialClip_ = clip;
    objects_.resize(size_t(metafile.objectCount()));
    rasterOps_ = painter.paintEngine()
                 && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

void Player::fail(const QString &reason)
{
    if (error_.isEmpty()) error_ = reason;
}

bool Player::run(QString *error)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    setClip(s_.clip);
    applyTransform();
    const Bytes file(reinterpret_cast<const uchar *>(mf_.bytes().constData()), mf_.bytes().size());
    for (const Record &r : mf_.records()) {
        Bytes params(file.data() + r.params, r.size);
        if (!play(r, params)) break;
        if (params.overrun()) {
            fail(QStringLiteral("WMFファイルの記録が短すぎます（記録 0x%1）。")
                     .arg(r.function, 4, 16, QLatin1Char('0')));
        }
        if (!error_.isEmpty()) break;
    }
    painter_.restore();
    if (!error_.isEmpty()) {
        if (error) *error = error_;
        return false;
    }
    return true;
}

// ---- Mapping ----------------------------------------------------------------------------

QTransform Player::logicalToBase() const
{
    double rx = s_.windowExt.x() != 0 ? s_.viewportExt.x() / s_.windowExt.x() : 1.0;
    double ry = s_.windowExt.y() != 0 ? s_.viewportExt.y() / s_.windowExt.y() : 1.0;
    if (s_.mapMode == 7) {  // MM_ISOTROPIC: one scale for both axes
        const double k = std::min(std::abs(rx), std::abs(ry));
        rx = rx < 0 ? -k : k;
        ry = ry < 0 ? -k : k;
    }
    const double fx = frame_.width() != 0 ? target_.width() / frame_.width() : 1.0;
    const double fy = frame_.height() != 0 ? target_.height() / frame_.height() : 1.0;
    const double kx = rx * fx, ky = ry * fy;
    const double tx = target_.left()
                      + (s_.viewportOrg.x() - s_.windowOrg.x() * rx - frame_.left()) * fx;
    const double ty = target_.top()
                      + (s_.viewportOrg.y() - s_.windowOrg.y() * ry - frame_.top()) * fy;
    return QTransform(kx, 0, 0, ky, tx, ty);
}

void Player::applyTransform()
{
    painter_.setTransform(logicalToBase() * base_);
}

double Player::scaleX() const
{
    const QTransform t = logicalToBase() * base_;
    return std::hypot(t.m11(), t.m12());
}

double Player::scaleY() const
{
    const QTransform t = logicalToBase() * base_;
    return std::hypot(t.m21(), t.m22());
}

// ---- Objects ----------------------------------------------------------------------------

void Player::createObject(Object object)
{
    // The first free slot, as the format numbers them; a full table loses the object.
    for (Object &slot : objects_) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    }
}

void Player::selectObject(int index)
{
    if (index < 0 || size_t(index) >= objects_.size()) return;
    const Object &o = objects_[size_t(index)];
    if (auto pen = std::get_if<Pen>(&o)) s_.pen = *pen;
    else if (auto brush = std::get_if<Brush>(&o)) s_.brush = *brush;
    else if (auto font = std::get_if<Font>(&o)) s_.font = *font;
}

void Player::deleteObject(int index)
{
    if (index < 0 || size_t(index) >= objects_.size()) return;
    objects_[size_t(index)] = std::monostate();
}

void Player::applyPen(bool)
{
    const Pen &p = s_.pen;
    if (p.style == 5) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    const double scale = (scaleX() + scaleY()) / 2;
    const double width = std::max(1.0, p.width * scale);
    QPen pen(ropColor(p.color), width);
    pen.setCosmetic(true);  // width already in device pixels; GDI never draws thinner than one
    if (p.width <= 1) {
        switch (p.style) {
        case 1: pen.setStyle(Qt::DashLine); break;
        case 2: case 8: pen.setStyle(Qt::DotLine); break;
        case 3: pen.setStyle(Qt::DashDotLine); break;
        case 4: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    pen.setCapStyle(p.endCap == 1 ? Qt::SquareCap : p.endCap == 2 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(p.join == 1 ? Qt::BevelJoin : p.join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
    painter_.setPen(pen);
}

static Qt::BrushStyle hatchStyle(int hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

bool Player::applyBrush()
{
    const Brush &b = s_.brush;
    // Patterns and hatches are laid in device pixels, whatever the mapping.
    const QTransform t = painter_.transform();
    const QTransform unscale = QTransform::fromScale(t.m11() != 0 ? 1 / t.m11() : 1,
                                                     t.m22() != 0 ? 1 / t.m22() : 1);
    QBrush brush;
    switch (b.style) {
    case 1:
        painter_.setBrush(Qt::NoBrush);
        return false;
    case 2:
        brush = QBrush(ropColor(b.color), hatchStyle(b.hatch));
        brush.setTransform(unscale);
        break;
    case 3: case 5:
        if (!b.pattern.isNull()) {
            brush = QBrush(b.pattern);
            brush.setTransform(unscale);
        } else {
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

void Player::setRasterOp(int rop2)
{
    if (!rasterOps_) return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop2) {
    case 2: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case 3: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case 4: mode = QPainter::RasterOp_NotSource; break;
    case 5: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case 6: mode = QPainter::RasterOp_NotDestination; break;
    case 7: mode = QPainter::RasterOp_SourceXorDestination; break;
    case 8: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case 9: mode = QPainter::RasterOp_SourceAndDestination; break;
    case 10: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case 12: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case 14: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case 15: mode = QPainter::RasterOp_SourceOrDestination; break;
    default: break;
    }
    painter_.setCompositionMode(mode);
}

// ---- Clip -------------------------------------------------------------------------------

void Player::setClip(const QRegion &region)
{
    s_.clip = region;
    const QTransform t = painter_.transform();
    painter_.setTransform(base_);
    painter_.setClipRegion(region);
    painter_.setTransform(t);
}

void Player::clipRect(const Bytes &p, bool exclude)
{
    const QRectF logical = readRect(p, 0);
    const QRectF mapped = logicalToBase().mapRect(logical);
    const QRect r(QPoint(int(std::lround(mapped.left())), int(std::lround(mapped.top()))),
                  QPoint(int(std::lround(mapped.right())) - 1,
                         int(std::lround(mapped.bottom())) - 1));
    setClip(exclude ? s_.clip.subtracted(QRegion(r)) : s_.clip.intersected(QRegion(r)));
}

// ---- Dispatch ---------------------------------------------------------------------------

bool Player::play(const Record &r, const Bytes &p)
{
    using namespace fn;
    switch (r.function) {
    case Eof: return false;
    case SaveDC:
        if (saved_.size() >= size_t(kMaxSaveDepth)) {
            fail(QStringLiteral("WMFファイルの SaveDC の入れ子が深すぎます。"));
            return false;
        }
        saved_.push_back(s_);
        break;
    case RestoreDC: {
        const int n = p.i16(0);
        const int depth = int(saved_.size());
        const int keep = n < 0 ? depth + n : n - 1;  // relative, or back to an absolute level
        if (n == 0 || keep < 0 || keep >= depth) break;
        s_ = saved_[size_t(keep)];
        saved_.resize(size_t(keep));
        setClip(s_.clip);
        applyTransform();
        break;
    }
    case SetMapMode: s_.mapMode = p.u16(0); applyTransform(); break;
    case SetWindowOrg: s_.windowOrg = QPointF(p.i16(2), p.i16(0)); applyTransform(); break;
    case SetWindowExt: s_.windowExt = QPointF(p.i16(2), p.i16(0)); applyTransform(); break;
    case SetViewportOrg: s_.viewportOrg = QPointF(p.i16(2), p.i16(0)); applyTransform(); break;
    case SetViewportExt: s_.viewportExt = QPointF(p.i16(2), p.i16(0)); applyTransform(); break;
    case OffsetWindowOrg: s_.windowOrg += QPointF(p.i16(2), p.i16(0)); applyTransform(); break;
    case OffsetViewportOrg: s_.viewportOrg += QPointF(p.i16(2), p.i16(0)); applyTransform(); break;
    case ScaleWindowExt:
    case ScaleViewportExt: {
        const int yd = p.i16(0), yn = p.i16(2), xd = p.i16(4), xn = p.i16(6);
        QPointF &ext = r.function == ScaleWindowExt ? s_.windowExt : s_.viewportExt;
        if (xd != 0 && yd != 0) ext = QPointF(ext.x() * xn / xd, ext.y() * yn / yd);
        applyTransform();
        break;
    }
    case SetBkMode: s_.bkMode = p.u16(0); break;
    case SetBkColor: s_.bkColor = colorRef(p, 0); break;
    case SetTextColor: s_.textColor = colorRef(p, 0); break;
    case SetTextAlign: s_.textAlign = p.u16(0); break;
    case SetPolyFillMode: s_.fillRule = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case SetROP2: s_.rop2 = p.u16(0); break;
    case CreatePenIndirect: createObject(readPen(p)); break;
    case CreateBrushIndirect: createObject(readBrush(p)); break;
    case CreateFontIndirect: createObject(readFont(p)); break;
    case CreatePalette:
    case CreateRegion: createObject(Placeholder()); break;
    case CreatePatternBrush: {
        Brush b;  // a Bitmap16 pattern: shown as a mid grey
        b.style = 0;
        b.color = Qt::gray;
        createObject(b);
        break;
    }
    case DibCreatePatternBrush: {
        Brush b;
        b.style = 5;
        if (p.u16(0) != 3) b.pattern = decodeDib(p.from(4), p.u16(2));
        b.color = Qt::gray;
        createObject(b);
        break;
    }
    case SelectObject: selectObject(p.u16(0)); break;
    case DeleteObject: deleteObject(p.u16(0)); break;
    // Regions are not decoded: selecting one (writers also select object 0 to mean none) gives
    // the whole picture back, so nothing stays hidden behind a clip that should have ended.
    case SelectClipRegion: setClip(initialClip_); break;
    case IntersectClipRect: clipRect(p, false); break;
    case ExcludeClipRect: clipRect(p, true); break;
    case MoveTo: s_.position = QPointF(p.i16(2), p.i16(0)); break;
    case LineTo: {
        const QPointF to(p.i16(2), p.i16(0));
        QPainterPath path(s_.position);
        path.lineTo(to);
        strokePath(path);
        s_.position = to;
        break;
    }
    case Polygon: polygon(p); break;
    case Polyline: polyline(p); break;
    case PolyPolygon: polyPolygon(p); break;
    case Rectangle: {
        QPainterPath path;
        path.addRect(readRect(p, 0));
        fillAndStroke(path);
        break;
    }
    case RoundRect: {
        QPainterPath path;
        path.addRoundedRect(readRect(p, 4), std::abs(p.i16(2)) / 2.0, std::abs(p.i16(0)) / 2.0);
        fillAndStroke(path);
        break;
    }
    case Ellipse: {
        QPainterPath path;
        path.addEllipse(readRect(p, 0));
        fillAndStroke(path);
        break;
    }
    case Arc: case Pie: case Chord: arcFamily(r, p); break;
    case SetPixel: {
        const QColor c = colorRef(p, 0);
        painter_.fillRect(QRectF(p.i16(6), p.i16(4), 1, 1), c);
        break;
    }
    case PatBlt:
        patBlt(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        break;
    case TextOut: textOut(p); break;
    case ExtTextOut: extTextOut(p, r.size); break;
    case StretchDib: case DibStretchBlt: case DibBitBlt: bitmap(r, p); break;
    default: break;  // escapes, palettes, regions and the rest draw nothing here
    }
    return true;
}

QRectF Player::readRect(const Bytes &p, qsizetype at) const
{
    const double bottom = p.i16(at), right = p.i16(at + 2), top = p.i16(at + 4),
                 left = p.i16(at + 6);
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

} // namespace talmo::wmf
