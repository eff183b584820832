// The device context: mapping, SaveDC/RestoreDC, the work budget and the record dispatch.
#include "player.h"

#include "platform/picture/messages.h"
#include "records.h"

#include <QPaintEngine>
#include <cmath>
#include <new>

namespace talmo::wmf {

namespace {

// Beyond these the mapping puts everything out of any picture's reach, or loses precision.
constexpr double kMaxScale = 1e6;
constexpr double kMaxOffset = 1e9;

} // namespace

// Window and viewport both start equal to the frame, so logicalToBase maps the frame onto the
// target until the file sets a mapping of its own.
Player::Player(const Metafile &metafile, QPainter &painter, const QRectF &frame, const QRectF &target,
               DecodeBudget &decode, Mode mode)
    : mf_(metafile), painter_(painter), frame_(frame), target_(target), mode_(mode), decode_(decode)
{
    // Every mapping is applied on top of base_, so the picture lands wherever the caller's
    // transform puts the target.
    base_ = painter.transform();
    s_.windowOrg = s_.viewportOrg = frame.topLeft();
    s_.windowExt = s_.viewportExt = QPointF(frame.width(), frame.height());
    // Measure mode clips only to the widest area kept in int range, so drawn bounds are not cut.
    // The other modes clip to the target rounded outward to whole pixels. Either clip is then
    // narrowed by any clip the painter already has.
    QRegion clip(mode == Mode::Measure ? QRect(-0x3FFFFFF, -0x3FFFFFF, 0x7FFFFFE, 0x7FFFFFE) : target.toAlignedRect());
    if (painter.hasClipping())
        clip &= painter.clipRegion();
    s_.clip = initialClip_ = clip;
    // One slot for each object the header counts, and every slot starts free.
    objects_.resize(size_t(metafile.objectCount()));
    for (int i = 0; i < metafile.objectCount(); ++i)
        freeSlots_.insert(freeSlots_.end(), i);
    // Raster operations beyond composition modes are used only when the paint engine reports them.
    rasterOps_ = painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

void Player::fail(const QString &reason)
{
    // Only the first reason is kept; later calls change nothing.
    if (error_.isEmpty())
        error_ = reason;
}

bool Player::spend(double units)
{
    // Drawing a checked picture gets a quarter more than its check: the same file never stops
    // short because a size rounds its pieces differently.
    const double share = mode_ == Mode::Draw ? 0.8 : 1.0;
    // The deadline is read only on every 64th charge, at charges 64, 128 and so on.
    const bool late = ++charges_ % 64 == 0 && decode_.expired();
    if (budget_.spend(units * share) && !late && decode_.ok())
        return true;
    // The message is the decode's own reason when its memory or deadline ran out, otherwise too
    // complex.
    fail(decode_.ok() ? msg::tooComplex() : decode_.reason());
    return false;
}

bool Player::run(QString *error)
{
    // The painter is saved around the play, so the mapping, clip, hints and composition modes that
    // records set do not reach the caller, even when an exception ends the play.
    painter_.save();
    try {
        playRecords();
    } catch (const std::bad_alloc &) {
        fail(msg::tooComplex());
    } catch (...) {
        fail(msg::notPicture());
    }
    painter_.restore();
    if (!error_.isEmpty()) {
        if (error)
            *error = error_;
        return false;
    }
    return true;
}

void Player::playRecords()
{
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The initial clip and mapping reach the painter before any record is played.
    setClip(s_.clip);
    applyTransform();
    // One view over the whole file; each record's parameters are a window of r.size bytes at
    // r.params within it.
    const Bytes file(reinterpret_cast<const uchar *>(mf_.bytes().constData()), mf_.bytes().size());
    for (const Record &r : mf_.records()) {
        // Each record is charged before it is played, so records that draw nothing still use up
        // the budget.
        if (!spend(cost::record))
            break;
        Bytes params(file.data() + r.params, r.size);
        if (!play(r, params))
            break;
        // A handler that read past its record's window leaves it overrun, and the message shows
        // the function in four hex digits, so 0x213 prints as 0213.
        if (params.overrun()) {
            fail(QStringLiteral("WMFファイルの記録が短すぎます（記録 0x%1）。")
                     .arg(r.function, 4, 16, QLatin1Char('0')));
        }
        // Stops as well when a handler called fail and still returned true.
        if (!error_.isEmpty())
            break;
    }
}

// ---- Mapping ----------------------------------------------------------------------------

QTransform Player::logicalToBase() const
{
    // Viewport extent over window extent on each axis; a zero window extent gives 1, so there is
    // no division by zero. Window 1000 with viewport 500 gives 0.5.
    double rx = s_.windowExt.x() != 0 ? s_.viewportExt.x() / s_.windowExt.x() : 1.0;
    double ry = s_.windowExt.y() != 0 ? s_.viewportExt.y() / s_.windowExt.y() : 1.0;
    if (s_.mapMode == 7) { // MM_ISOTROPIC: one scale for both axes
        // The smaller magnitude serves both axes, and each axis keeps its own sign: rx 2 and ry
        // -0.5 become 0.5 and -0.5.
        const double k = std::min(std::abs(rx), std::abs(ry));
        rx = rx < 0 ? -k : k;
        ry = ry < 0 ? -k : k;
    }
    const double fx = frame_.width() != 0 ? target_.width() / frame_.width() : 1.0;
    const double fy = frame_.height() != 0 ? target_.height() / frame_.height() : 1.0;
    const double kx = rx * fx, ky = ry * fy;
    // Logical 150 with windowOrg 100, viewportOrg 0, rx 1, frame left 0, target left 10 and fx 2
    // gives tx = 10 + (0 - 100 - 0) * 2 = -190, so 150 * 2 - 190 = 110.
    const double tx = target_.left() + (s_.viewportOrg.x() - s_.windowOrg.x() * rx - frame_.left()) * fx;
    const double ty = target_.top() + (s_.viewportOrg.y() - s_.windowOrg.y() * ry - frame_.top()) * fy;
    return QTransform(kx, 0, 0, ky, tx, ty);
}

void Player::applyTransform()
{
    const QTransform t = logicalToBase();
    // A mapping scaled past all reason (extents doubled again and again, or divided to
    // nothing) draws nothing until the file sets a sane one again.
    mappingUsable_ = std::isfinite(t.m11()) && std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy())
                     && std::abs(t.m11()) <= kMaxScale && std::abs(t.m22()) <= kMaxScale
                     && std::abs(t.dx()) <= kMaxOffset && std::abs(t.dy()) <= kMaxOffset && t.m11() != 0
                     && t.m22() != 0;
    // While the mapping is unusable, the painter keeps whatever transform it had last.
    if (mappingUsable_)
        painter_.setTransform(t * base_);
}

double Player::scaleX() const
{
    const QTransform t = logicalToBase() * base_;
    // The length of a unit x step after the mapping and base_, so a rotated or sheared caller
    // transform still yields the true scale.
    return std::hypot(t.m11(), t.m12());
}

double Player::scaleY() const
{
    const QTransform t = logicalToBase() * base_;
    return std::hypot(t.m21(), t.m22());
}

double Player::referenceScale() const
{
    const double longer = std::max(target_.width(), target_.height());
    // A 500 by 200 target gives kReferencePixels / 500; an empty target gives 0.
    return longer > 0 ? kReferencePixels / longer : 0;
}

// ---- Dispatch ---------------------------------------------------------------------------

bool Player::play(const Record &r, const Bytes &p)
{
    using namespace fn;
    // Returns false only to end the play, on Eof or on nesting that is too deep. Other failures go
    // through fail while the handler returns true.
    switch (r.function) {
    case Eof:
        return false;
    case SaveDC:
        if (saved_.size() >= size_t(kMaxSaveDepth)) {
            fail(QStringLiteral("WMFファイルの SaveDC の入れ子が深すぎます。"));
            return false;
        }
        // The whole state is copied, the clip included.
        saved_.push_back(s_);
        break;
    case RestoreDC: {
        const int n = p.i16(0);
        const int depth = int(saved_.size());
        // With three states saved, n = -1 keeps 2 and restores saved_[2], the latest, and n = 2
        // keeps 1 and restores saved_[1]. A value of n = 0 and levels out of range are passed
        // over.
        const int keep = n < 0 ? depth + n : n - 1; // relative, or back to an absolute level
        if (n == 0 || keep < 0 || keep >= depth)
            break;
        s_ = saved_[size_t(keep)];
        saved_.resize(size_t(keep));
        // The clip and mapping live in the painter as well, so they must be pushed again once s_
        // is replaced.
        setClip(s_.clip);
        applyTransform();
        break;
    }
    case SetMapMode:
        // Only mode 7 is treated apart in logicalToBase; every other value scales by the extents
        // as given.
        s_.mapMode = p.u16(0);
        applyTransform();
        break;
    case SetWindowOrg:
        // Point parameters are stored y first, so x is read from offset 2.
        s_.windowOrg = QPointF(p.i16(2), p.i16(0));
        applyTransform();
        break;
    case SetWindowExt:
        s_.windowExt = QPointF(p.i16(2), p.i16(0));
        applyTransform();
        break;
    case SetViewportOrg:
        s_.viewportOrg = QPointF(p.i16(2), p.i16(0));
        applyTransform();
        break;
    case SetViewportExt:
        s_.viewportExt = QPointF(p.i16(2), p.i16(0));
        applyTransform();
        break;
    case OffsetWindowOrg:
        s_.windowOrg += QPointF(p.i16(2), p.i16(0));
        applyTransform();
        break;
    case OffsetViewportOrg:
        s_.viewportOrg += QPointF(p.i16(2), p.i16(0));
        applyTransform();
        break;
    case ScaleWindowExt:
    case ScaleViewportExt: {
        // A window x extent of 1000 with xn 3 and xd 2 becomes 1500. A zero denominator leaves the
        // extent as it was, but the mapping is still applied again.
        const int yd = p.i16(0), yn = p.i16(2), xd = p.i16(4), xn = p.i16(6);
        QPointF &ext = r.function == ScaleWindowExt ? s_.windowExt : s_.viewportExt;
        // Kept finite: a file may scale as often as it likes, the mapping check does the rest.
        if (xd != 0 && yd != 0)
            ext = QPointF(std::clamp(ext.x() * xn / xd, -1e30, 1e30), std::clamp(ext.y() * yn / yd, -1e30, 1e30));
        applyTransform();
        break;
    }
    case SetBkMode:
        s_.bkMode = p.u16(0);
        break;
    case SetBkColor:
        s_.bkColor = colorRef(p, 0);
        break;
    case SetTextColor:
        s_.textColor = colorRef(p, 0);
        break;
    case SetTextAlign:
        s_.textAlign = p.u16(0);
        break;
    case SetPolyFillMode:
        // Only 2 selects winding fill; any other value gives odd-even fill.
        s_.fillRule = p.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case SetROP2:
        s_.rop2 = p.u16(0);
        break;
    case CreatePenIndirect:
        createObject(readPen(p));
        break;
    case CreateBrushIndirect:
        createObject(readBrush(p));
        break;
    case CreateFontIndirect:
        createObject(readFont(p));
        break;
    case CreatePalette:
        createObject(readPalette(p));
        break;
    case CreatePatternBrush: {
        Brush b; // a Bitmap16 pattern: shown as a mid grey
        b.style = 0;
        b.color = Qt::gray;
        createObject(b);
        break;
    }
    case DibCreatePatternBrush:
        createObject(patternBrush(p));
        break;
    case SelectObject:
        selectObject(p.u16(0));
        break;
    case SelectPalette: {
        const int index = p.u16(0);
        // Only a slot that holds a palette is taken; anything else leaves the selection as it was.
        if (size_t(index) < objects_.size() && std::holds_alternative<Palette>(objects_[size_t(index)]))
            s_.palette = index;
        break;
    }
    case DeleteObject:
        deleteObject(p.u16(0));
        break;
    case CreateRegion:
    case SelectClipRegion:
    case OffsetClipRgn:
    case FillRegion:
    case PaintRegion:
    case FrameRegion:
    case InvertRegion:
        regionRecord(r.function, p);
        break;
    case IntersectClipRect:
        clipRect(p, false);
        break;
    case ExcludeClipRect:
        clipRect(p, true);
        break;
    case MoveTo:
        s_.position = QPointF(p.i16(2), p.i16(0));
        break;
    case LineTo: {
        const QPointF to(p.i16(2), p.i16(0));
        // The line is stroked from the current position, which then moves to the end point whether
        // or not anything was drawn.
        QPainterPath path(s_.position);
        path.lineTo(to);
        strokePath(path);
        s_.position = to;
        break;
    }
    case Polygon:
        polygon(p);
        break;
    case Polyline:
        polyline(p);
        break;
    case PolyPolygon:
        polyPolygon(p);
        break;
    case Rectangle: {
        QPainterPath path;
        path.addRect(readRect(p, 0));
        fillAndStroke(path);
        break;
    }
    case RoundRect: {
        QPainterPath path;
        // The corner ellipse's width and height at offsets 2 and 0 are halved to radii, so 20 by
        // 10 gives 10 and 5; the rectangle starts at offset 4.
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
    case Arc:
    case Pie:
    case Chord:
        arcFamily(r, p);
        break;
    case SetPixel:
        // A one-unit square at x from offset 6 and y from offset 4, after the colour.
        fillRect(QRectF(p.i16(6), p.i16(4), 1, 1), colorRef(p, 0));
        break;
    case PatBlt:
        // The 32-bit raster operation comes first, then height, width, y and x in that order.
        patBlt(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        break;
    case TextOut:
        textOut(p);
        break;
    case ExtTextOut:
        // Unlike the other handlers, this one also receives the parameter size.
        extTextOut(p, r.size);
        break;
    case StretchDib:
    case DibStretchBlt:
    case DibBitBlt:
    case BitBlt:
    case StretchBlt:
    case SetDibToDev:
        bitmap(r, p);
        break;
    default:
        break; // escapes, palette animation and the rest draw nothing here
    }
    return true;
}

QRectF Player::readRect(const Bytes &p, qsizetype at) const
{
    const double bottom = p.i16(at), right = p.i16(at + 2), top = p.i16(at + 4), left = p.i16(at + 6);
    // Normalizing gives a positive size however the edges are ordered: left 50 and right 10 give x
    // 10 and width 40.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

} // namespace talmo::wmf
