#include "regions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace talmo::wmf {

namespace {

// Far outside any picture and far from int's limits: a rectangle's width still fits.
constexpr double kCoordLimit = 0x3FFFFFF;

int clampedRound(double v)
{
    if (!(v == v))
        return 0; // NaN
    return int(std::lround(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

} // namespace

QRect deviceRect(const QRectF &mapped)
{
    const int l = clampedRound(mapped.left()), t = clampedRound(mapped.top());
    const int r = clampedRound(mapped.right()), b = clampedRound(mapped.bottom());
    if (r <= l || b <= t)
        return QRect();
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QRegion uniteRects(const std::vector<QRect> &rects)
{
    std::vector<QRegion> level;
    level.reserve(rects.size());
    for (const QRect &r : rects)
        if (!r.isEmpty())
            level.emplace_back(r);
    while (level.size() > 1) {
        std::vector<QRegion> next;
        next.reserve(level.size() / 2 + 1);
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(level[i].united(level[i + 1]));
        if (level.size() % 2)
            next.push_back(level.back());
        level.swap(next);
    }
    return level.empty() ? QRegion() : level.front();
}

namespace {

using Spans = std::vector<std::pair<int, int>>; // [left, right) of the pieces of one band
using Edge = std::pair<QPoint, QPoint>;

// The stretches of the line y covered by exactly one of a and b.
void addDifference(std::vector<Edge> &edges, int y, const Spans &a, const Spans &b)
{
    std::vector<std::pair<int, int>> ends; // x, and which of a (1) or b (2) starts or stops there
    for (const auto &[l, r] : a)
        ends.emplace_back(l, 1), ends.emplace_back(r, 1);
    for (const auto &[l, r] : b)
        ends.emplace_back(l, 2), ends.emplace_back(r, 2);
    std::sort(ends.begin(), ends.end());
    int inside = 0, from = 0;
    for (const auto &[x, which] : ends) {
        const bool was = inside == 1 || inside == 2;
        inside ^= which;
        const bool is = inside == 1 || inside == 2;
        if (!was && is)
            from = x;
        if (was && !is && x > from)
            edges.emplace_back(QPoint(from, y), QPoint(x, y));
    }
}

// The edges joined end to end into closed outlines: at every corner of a region's boundary an
// even number of edges meet.
QPainterPath joined(const std::vector<Edge> &edges)
{
    auto key = [](const QPoint &p) { return std::make_pair(p.x(), p.y()); };
    std::multimap<std::pair<int, int>, size_t> at;
    for (size_t i = 0; i < edges.size(); ++i) {
        at.emplace(key(edges[i].first), i);
        at.emplace(key(edges[i].second), i);
    }
    std::vector<bool> used(edges.size(), false);
    QPainterPath path;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        used[first] = true;
        const QPoint start = edges[first].first;
        QPoint point = edges[first].second;
        path.moveTo(start);
        path.lineTo(point);
        while (point != start) {
            auto [from, to] = at.equal_range(key(point));
            auto next = std::find_if(from, to, [&](const auto &e) { return !used[e.second]; });
            if (next == to)
                break; // cannot happen on a region's boundary; ends the outline open
            const Edge &e = edges[next->second];
            used[next->second] = true;
            point = e.first == point ? e.second : e.first;
            path.lineTo(point);
        }
        if (point == start)
            path.closeSubpath();
    }
    return path;
}

} // namespace

QPainterPath regionOutline(const QRegion &region)
{
    std::vector<Edge> edges;
    Spans above, band;
    int aboveBottom = 0, top = 0, bottom = 0;
    auto closeBand = [&] {
        for (const auto &[l, r] : band) {
            edges.emplace_back(QPoint(l, top), QPoint(l, bottom));
            edges.emplace_back(QPoint(r, top), QPoint(r, bottom));
        }
        addDifference(edges, top, aboveBottom == top ? above : Spans(), band);
        if (aboveBottom != top)
            addDifference(edges, aboveBottom, above, Spans());
        above.swap(band);
        band.clear();
        aboveBottom = bottom;
    };
    // QRegion holds its pieces in bands of one top and bottom, left to right, top to bottom.
    for (const QRect &r : region) {
        if (!band.empty() && r.top() != top)
            closeBand();
        top = r.top();
        bottom = r.bottom() + 1;
        band.push_back({r.left(), r.right() + 1});
    }
    if (!band.empty())
        closeBand();
    addDifference(edges, aboveBottom, above, Spans());
    return joined(edges);
}

QRegion mapRegion(const QRegion &region, const QTransform &map)
{
    std::vector<QRect> rects;
    rects.reserve(size_t(region.rectCount()));
    for (const QRect &r : region)
        rects.push_back(deviceRect(map.mapRect(QRectF(r))));
    return uniteRects(rects);
}

RegionRead readRegion(const Bytes &p, int maxRects, QRegion *out, qint64 *rects)
{
    // Some writers store a plain rectangle (bottom, right, top, left) instead of a Region.
    if (p.size() == 8) {
        const QRect r = QRect(QPoint(p.i16(6), p.i16(4)), QPoint(p.i16(2), p.i16(0))).normalized();
        *out = QRegion(r.adjusted(0, 0, -1, -1));
        *rects = 1;
        return RegionRead::Ok;
    }
    // nextInChain, objectType, objectCount, regionSize, scanCount, maxScan, bounds (8 bytes).
    const int scans = p.u16(10);
    if (p.overrun())
        return RegionRead::Broken;
    std::vector<QRect> pieces;
    qsizetype at = 22;
    for (int s = 0; s < scans; ++s) {
        const int count = p.u16(at);
        const int top = p.i16(at + 2), bottom = p.i16(at + 4);
        if (p.overrun() || count % 2 || !p.has(at + 6, qsizetype(count) * 2 + 2))
            return RegionRead::Broken;
        for (int k = 0; k < count; k += 2) {
            const int left = p.i16(at + 6 + 2 * k), right = p.i16(at + 8 + 2 * k);
            if (right > left && bottom > top)
                pieces.emplace_back(QPoint(left, top), QPoint(right - 1, bottom - 1));
            if (qsizetype(pieces.size()) > maxRects)
                return RegionRead::TooManyPieces;
        }
        at += 6 + qsizetype(count) * 2 + 2;
    }
    *rects = qint64(pieces.size());
    *out = uniteRects(pieces);
    return RegionRead::Ok;
}

} // namespace talmo::wmf
