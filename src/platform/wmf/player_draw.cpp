// The drawing records: lines, shapes, text and bitmaps.
#include "player.h"

#include "records.h"

#include <QFontMetricsF>
#include <cmath>

namespace talmo::wmf {

void Player::strokePath(const QPainterPath &path)
{
    if (s_.rop2 == 11 || s_.pen.style == 5) return;  // R2_NOP, PS_NULL
    setRasterOp(s_.rop2);
    applyPen(false);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Player::fillAndStroke(const QPainterPath &path)
{
    if (s_.rop2 == 11) return;
    setRasterOp(s_.rop2);
    if (s_.brush.style == 2 && s_.bkMode == 2)  // hatches on an opaque background
        painter_.fillPath(path, ropColor(s_.bkColor));
    applyBrush();
    applyPen(true);
    painter_.drawPath(path);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QColor Player::ropColor(const QColor &c) const
{
    if (s_.rop2 == 1) return Qt::black;
    if (s_.rop2 == 16) return Qt::white;
    return c;
}

bool Player::readPoints(const Bytes &p, qsizetype at, int count, QPolygonF *out)
{
    if (count < 0 || !p.has(at, qsizetype(count) * 4)) {
        fail(QStringLiteral("WMFファイルの点の数が記録の長さを越えています。"));
        return false;
    }
    out->reserve(count);
    for (int i = 0; i < count; ++i)
        out->append(QPointF(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    return true;
}

void Player::polygon(const Bytes &p)
{
    QPolygonF points;
    if (!readPoints(p, 2, p.u16(0), &points) || points.size() < 2) return;
    QPainterPath path;
    path.setFillRule(s_.fillRule);
    path.addPolygon(points);
    path.closeSubpath();
    fillAndStroke(path);
}

void Player::polyline(const Bytes &p)
{
    QPolygonF points;
    if (!readPoints(p, 2, p.u16(0), &points) || points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    strokePath(path);
}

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
        if (!readPoints(p, at, count, &points)) return;
        at += qsizetype(count) * 4;
        if (points.isEmpty()) continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    fillAndStroke(path);
}

void Player::arcFamily(const Record &r, const Bytes &p)
{
    const QPointF end(p.i16(2), p.i16(0)), start(p.i16(6), p.i16(4));
    const QRectF box = readRect(p, 8);
    if (box.isEmpty()) return;
    // Angles of the radials through the start and end points, measured in logical space the
    // way the ellipse is parametrised; arcs run counterclockwise there.
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    auto angle = [&](const QPointF &pt) {
        return std::atan2(-(pt.y() - c.y()) / ry, (pt.x() - c.x()) / rx) * 180.0 / M_PI;
    };
    const double a0 = angle(start), a1 = angle(end);
    double sweep = a1 - a0;
    while (sweep <= 0) sweep += 360;
    if (start == end) sweep = 360;
    QPainterPath path;
    if (r.function == fn::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (r.function == fn::Chord) path.closeSubpath();
    }
    if (r.function == fn::Arc) strokePath(path);
    else fillAndStroke(path);
}

void Player::patBlt(const QRectF &logical, quint32 rop)
{
    const QRectF rect = logical.normalized();
    switch (rop) {
    case 0x00F00021:  // PATCOPY
        if (s_.brush.style != 1) {
            applyBrush();
            painter_.fillRect(rect, painter_.brush());
        }
        break;
    case 0x00000042: painter_.fillRect(rect, Qt::black); break;  // BLACKNESS
    case 0x00FF0062: painter_.fillRect(rect, Qt::white); break;  // WHITENESS
    case 0x00550009:                                             // DSTINVERT
        if (rasterOps_) {
            painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter_.fillRect(rect, Qt::black);
            painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        break;
    default: break;
    }
}

void Player::bitmap(const Record &r, const Bytes &p)
{
    // Field layout per record; the "without bitmap" forms have one reserved word more and no DIB.
    const bool noBitmap = r.sizeWords == quint32((r.function >> 8) + 3);
    const quint32 rop = p.u32(0);
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0, dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    qsizetype dibAt = 0;
    quint16 usage = 0;
    if (r.function == fn::StretchDib) {
        usage = p.u16(4);
        srcH = p.i16(6), srcW = p.i16(8), srcY = p.i16(10), srcX = p.i16(12);
        dstH = p.i16(14), dstW = p.i16(16), dstY = p.i16(18), dstX = p.i16(20);
        dibAt = 22;
    } else if (r.function == fn::DibStretchBlt) {
        const qsizetype d = noBitmap ? 2 : 0;
        srcH = p.i16(4), srcW = p.i16(6), srcY = p.i16(8), srcX = p.i16(10);
        dstH = p.i16(12 + d), dstW = p.i16(14 + d), dstY = p.i16(16 + d), dstX = p.i16(18 + d);
        dibAt = 20;
    } else {  // DibBitBlt
        const qsizetype d = noBitmap ? 2 : 0;
        srcY = p.i16(4), srcX = p.i16(6);
        dstH = srcH = p.i16(8 + d), dstW = srcW = p.i16(10 + d);
        dstY = p.i16(12 + d), dstX = p.i16(14 + d);
        dibAt = 16;
    }
    const QRectF dest = QRectF(dstX, dstY, dstW, dstH);
    if (noBitmap) {
        patBlt(dest, rop);
        return;
    }
    if (rop == 0x00F00021 || rop == 0x00000042 || rop == 0x00FF0062 || rop == 0x00550009) {
        patBlt(dest, rop);
        return;
    }
    bool bottomUp = true;
    QImage image = decodeDib(p.from(dibAt), usage, &bottomUp);
    if (image.isNull()) return;
    // Source rectangle: a bottom-up DIB counts its rows from the bottom.
    if (srcW <= 0 || srcH <= 0) {
        srcX = srcY = 0;
        srcW = image.width();
        srcH = image.height();
    }
    const int top = bottomUp ? image.height() - srcY - srcH : srcY;
    const QRect source = QRect(srcX, top, srcW, srcH).intersected(image.rect());
    if (source.isEmpty() || dstW == 0 || dstH == 0) return;
    QImage part = image.copy(source);
    if (dstW < 0 || dstH < 0) part = part.mirrored(dstW < 0, dstH < 0);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case 0x008800C6: mode = QPainter::CompositionMode_Multiply; break;  // SRCAND
    case 0x00EE0086:                                                     // SRCPAINT
        if (rasterOps_) mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case 0x00660046:                                                     // SRCINVERT
        if (rasterOps_) mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case 0x00330008: part.invertPixels(); break;                         // NOTSRCCOPY
    default: break;
    }
    painter_.setCompositionMode(mode);
    painter_.drawImage(dest.normalized(), part);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace talmo::wmf
