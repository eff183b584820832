// TextOut and ExtTextOut: the selected font at the mapped height, the text colour, alignment,
// opaque backgrounds and per-character advances.
#include "player.h"

#include "symbols.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>
#include <tuple>

namespace talmo::wmf {

void Player::textOut(const Bytes &p)
{
    const int count = p.i16(0);
    if (count < 0 || !p.has(2, count)) {
        fail(QStringLiteral("WMFファイルの文字数が記録の長さを越えています。"));
        return;
    }
    const qsizetype after = 2 + ((count + 1) & ~1);
    const QPointF at(p.i16(after + 2), p.i16(after));
    drawText(at, QByteArray(reinterpret_cast<const char *>(p.data()) + 2, count), {}, nullptr, false, false);
}

void Player::extTextOut(const Bytes &p, qsizetype size)
{
    const QPointF at(p.i16(2), p.i16(0));
    const int count = p.i16(4);
    const quint16 options = p.u16(6);
    if (count < 0) {
        fail(QStringLiteral("WMFファイルの文字数が記録の長さを越えています。"));
        return;
    }
    // The rectangle is there for ETO_OPAQUE or ETO_CLIPPED, unless the record has no room.
    const bool hasRect = (options & 0x0006) && size >= 16 + count;
    const qsizetype textAt = hasRect ? 16 : 8;
    if (!p.has(textAt, count)) {
        fail(QStringLiteral("WMFファイルの文字数が記録の長さを越えています。"));
        return;
    }
    QRectF rect;
    if (hasRect)
        rect = QRectF(QPointF(p.i16(8), p.i16(10)), QPointF(p.i16(12), p.i16(14))).normalized();
    std::vector<int> dx;
    const qsizetype dxAt = textAt + ((count + 1) & ~1);
    const bool pdy = options & 0x2000; // ETO_PDY: x and y advances in pairs
    if (p.has(dxAt, qsizetype(count) * (pdy ? 4 : 2))) {
        dx.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            dx.push_back(p.i16(dxAt + i * (pdy ? 4 : 2)));
    }
    drawText(at, QByteArray(reinterpret_cast<const char *>(p.data()) + textAt, count), dx, hasRect ? &rect : nullptr,
             options & 0x0002, options & 0x0004);
}

namespace {

// Of a piece of text starting at x (the text's own coordinates), the characters that can reach
// into [from, to], judged by their advances one by one, with two more on each side so that those
// that show keep their neighbours; and the offset the first of them starts at.
struct Stretch {
    qsizetype first = 0, count = 0;
    double offset = 0;
};

Stretch reaching(const QString &text, double x, const QFontMetricsF &metrics, double from, double to)
{
    const double margin = metrics.height();
    qsizetype first = -1, last = text.size();
    double at = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double w = metrics.horizontalAdvance(text.at(i));
        if (first < 0 && at + w + margin >= from)
            first = i;
        if (at - margin > to) {
            last = i;
            break;
        }
        at += w;
    }
    if (first < 0)
        return {};
    first = std::max<qsizetype>(0, first - 2);
    last = std::min(text.size(), last + 2);
    if (first > 0 && text.at(first).isLowSurrogate())
        --first;
    if (last < text.size() && text.at(last).isLowSurrogate())
        ++last;
    return {first, last - first, first > 0 ? metrics.horizontalAdvance(text.left(first)) : 0};
}

} // namespace

bool Player::FontKey::operator<(const FontKey &o) const
{
    return std::tie(face, pixelSize, weight, italic, underline, strikeOut)
           < std::tie(o.face, o.pixelSize, o.weight, o.italic, o.underline, o.strikeOut);
}

const Player::CachedFont *Player::fontFor(const FontKey &key, double referenceEm)
{
    // Finding a font costs far more than drawing a letter with it: each one new to the play is
    // charged, and kept for the play's other texts. What is charged is the font at the reference
    // size, in sixteenths of a pixel, so that every size the picture is drawn at pays alike.
    FontKey charged = key;
    charged.pixelSize = int(std::lround(std::min(referenceEm, 1e6) * 16));
    if (chargedFonts_.insert(charged).second && !spend(cost::font))
        return nullptr;
    const auto found = fonts_.find(key);
    if (found != fonts_.end())
        return &found->second;
    QFont font(key.face);
    font.setPixelSize(key.pixelSize);
    font.setWeight(QFont::Weight(key.weight));
    font.setItalic(key.italic);
    font.setUnderline(key.underline);
    font.setStrikeOut(key.strikeOut);
    return &fonts_.emplace(key, CachedFont{font, QFontMetricsF(font)}).first->second;
}

double Player::visibleArea(const QRectF &box) const
{
    const QRectF visible = box.intersected(target_);
    return visible.isEmpty() ? 0 : visible.width() * visible.height();
}

void Player::drawText(const QPointF &logical, const QByteArray &bytes, const std::vector<int> &dx, const QRectF *rect,
                      bool opaque, bool clipped)
{
    const Font &f = s_.font;
    if (!mappingUsable_)
        return;
    const QTransform map = logicalToBase();
    opaque = opaque && rect;
    if (opaque)
        fillRect(*rect, s_.bkColor);
    if (bytes.isEmpty())
        return;
    if (!spend(cost::text + double(bytes.size()) * cost::glyph))
        return;

    const double sx = scaleX(), sy = scaleY();
    double em = std::abs(f.height) * sy;
    if (f.height > 0)
        em *= 0.85; // a cell height holds the internal leading too
    if (f.height == 0)
        em = 12 * std::hypot(base_.m21(), base_.m22());
    if (em < 0.5)
        return; // too small to see
    const bool symbols = isSymbolFace(f.face);
    const FontKey key{symbols            ? symbolDrawingFace()
                      : f.face.isEmpty() ? QStringLiteral("Sans Serif")
                                         : f.face,
                      std::max(1, int(std::lround(std::min(em, 4096.0)))),
                      std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900),
                      f.italic,
                      f.underline,
                      f.strikeOut};
    const CachedFont *cached = fontFor(key, em * referenceScale());
    if (!cached)
        return;
    const QFont &font = cached->font;
    const QFontMetricsF &metrics = cached->metrics;
    const double stretch = (f.width > 0 && metrics.averageCharWidth() > 0) ? f.width * sx / metrics.averageCharWidth()
                                                                           : (sy > 0 ? sx / sy : 1.0);

    // Pieces of text with their offsets along the baseline, in unstretched pixels.
    struct Piece {
        QString text;
        double x;
    };
    std::vector<Piece> pieces;
    double width = 0;
    if (!dx.empty()) {
        double x = 0;
        for (qsizetype i = 0; i < bytes.size();) {
            const int n = std::min<qsizetype>(charBytes(quint8(bytes[i]), f.charset), bytes.size() - i);
            pieces.push_back({decodeText(bytes.mid(i, n), f.charset, f.face), x});
            for (int k = 0; k < n; ++k)
                x += dx[size_t(i + k)] * sx / stretch;
            i += n;
        }
        width = x;
    } else {
        const QString text = decodeText(bytes, f.charset, f.face);
        pieces.push_back({text, 0});
        width = metrics.horizontalAdvance(text);
    }

    const bool useCurrent = s_.textAlign & 0x0001; // TA_UPDATECP
    const QPointF origin = map.map(useCurrent ? s_.position : logical);
    double x0 = 0;
    switch (s_.textAlign & 0x0006) {
    case 0x0002:
        x0 = -width;
        break; // TA_RIGHT
    case 0x0006:
        x0 = -width / 2;
        break; // TA_CENTER
    default:
        break;
    }
    double y0 = metrics.ascent(); // TA_TOP
    if ((s_.textAlign & 0x0018) == 0x0018)
        y0 = 0; // TA_BASELINE
    else if (s_.textAlign & 0x0008)
        y0 = -metrics.descent(); // TA_BOTTOM

    // What the text covers, in the painter's coordinates: charged, and noted when measuring.
    const QTransform place =
        QTransform().translate(origin.x(), origin.y()).rotate(-f.escapement / 10.0).scale(stretch, 1);
    const QRectF box =
        place.mapRect(QRectF(std::min(x0, x0 + width), y0 - metrics.ascent(), std::abs(width), metrics.height()));
    if (mode_ == Mode::Measure) {
        drawn_ = drawn_.isNull() ? box : drawn_.united(box);
    } else {
        // Placed one by one, every character is charged by its own square cell: advances may
        // put them all in one place, and each is still drawn. Letters drawn as outlines cost
        // more, but only those that can show are drawn.
        double area = 0, showing = 0;
        if (dx.empty()) {
            area = visibleArea(box);
            const double whole = box.width() * box.height();
            showing = whole > 0 ? std::ceil(double(bytes.size()) * area / whole) + 4 : 0;
        } else {
            for (const Piece &piece : pieces) {
                const double cell = visibleArea(
                    place.mapRect(QRectF(x0 + piece.x, y0 - metrics.ascent(), metrics.height(), metrics.height())));
                area += cell;
                showing += cell > 0 ? 1 : 0;
            }
        }
        const double k = referenceScale();
        const bool large = metrics.height() * k > kLargestCachedGlyph; // at the reference size
        const double outlines = large ? std::min(showing, double(bytes.size())) * cost::outlineGlyph : 0;
        if (!spend(area * k * k / cost::pixelsPerUnit + outlines))
            return;
    }
    const double advance = map.m11() != 0 ? width * stretch / map.m11() : 0;
    if (useCurrent)
        s_.position += QPointF(advance, 0);
    if (!drawing())
        return;

    const QTransform saved = painter_.transform();
    painter_.save();
    if (clipped && rect)
        painter_.setClipRect(*rect, Qt::IntersectClip); // still logical units
    painter_.setTransform(place * base_);
    painter_.setFont(font);
    if (s_.bkMode == 2 && !opaque)
        painter_.fillRect(QRectF(x0, y0 - metrics.ascent(), width, metrics.height()), s_.bkColor);
    // Glyphs shown larger than kLargestCachedGlyph, or squeezed or stretched far out of shape,
    // go as outlines.
    const QTransform device = place * base_;
    const double scaleA = std::hypot(device.m11(), device.m12());
    const double scaleB = std::hypot(device.m21(), device.m22());
    const double shown = metrics.height() * std::max(scaleA, scaleB);
    const bool outlines = shown > kLargestCachedGlyph || scaleA > 16 * scaleB || scaleB > 16 * scaleA;
    painter_.setPen(s_.textColor);
    const QRectF seen = place.inverted().mapRect(target_); // the picture, in the text's coordinates
    for (const Piece &piece : pieces) {
        if (!outlines) {
            painter_.drawText(QPointF(x0 + piece.x, y0), piece.text);
            continue;
        }
        const Stretch part = reaching(piece.text, x0 + piece.x, metrics, seen.left(), seen.right());
        if (part.count == 0)
            continue;
        QPainterPath path;
        path.addText(QPointF(x0 + piece.x + part.offset, y0), font, piece.text.mid(part.first, part.count));
        painter_.fillPath(path, s_.textColor);
    }
    painter_.restore();
    painter_.setTransform(saved);
}

} // namespace talmo::wmf
