// Builds small metafiles for tests, record by record.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtEndian>
#include <initializer_list>
#include <vector>

namespace talmo::test {

// Collects an optional 22-byte placeable header in head_ and the records in body_. bytes() then
// puts the standard 18-byte header in front of the body, sized from it. Every adder returns *this,
// so calls chain in drawing order.
class WmfBuilder {
public:
    // A placeable metafile with the bounding box (l, t, r, b) in unitsPerInch, or a plain one.
    static WmfBuilder placeable(int l, int t, int r, int b, int unitsPerInch)
    {
        WmfBuilder w;
        // The placeable key is followed by a zero word, the bounding box, units per inch and a
        // zero 32-bit word.
        w.head_ = words32(0x9AC6CDD7);
        // The casts to quint16 wrap negative values in two's complement, for example -1 becomes
        // 0xFFFF.
        w.head_ += words({0, quint16(l), quint16(t), quint16(r), quint16(b), quint16(unitsPerInch)});
        w.head_ += words32(0);
        quint16 sum = 0;
        // The checksum XORs the first ten 16-bit words (20 bytes), and appending it makes the head
        // 22 bytes.
        for (int i = 0; i < 20; i += 2)
            sum ^= qFromLittleEndian<quint16>(w.head_.constData() + i);
        w.head_ += words({sum});
        return w;
    }
    // A plain metafile has an empty head_, so bytes() starts straight at the standard header.
    static WmfBuilder plain() { return WmfBuilder(); }

    WmfBuilder &objects(int count)
    {
        // Written into the header's object-count field. It is 8 unless this is called.
        objects_ = count;
        return *this;
    }

    // A record with 16-bit parameters, written in the order the format stores them.
    WmfBuilder &record(quint16 function, std::initializer_list<int> params)
    {
        QByteArray p;
        for (int v : params)
            p += words({quint16(v)});
        return raw(function, p);
    }
    WmfBuilder &raw(quint16 function, const QByteArray &params, qint64 sizeWords = -1)
    {
        // The size counts 16-bit words: 3 for the size and function, plus the parameters rounded
        // up. For example, 5 parameter bytes give 3 + 3 = 6. An explicit sizeWords can disagree
        // with the bytes actually written.
        const quint32 size = sizeWords >= 0 ? quint32(sizeWords) : quint32(3 + (params.size() + 1) / 2);
        QByteArray r = words32(size) + words({function}) + params;
        // Odd-length parameters get one zero byte, so every record stays word-aligned.
        if (r.size() % 2)
            r += '\0';
        body_ += r;
        return *this;
    }

    // Records already laid out (for files of millions of them, made without a builder call each).
    WmfBuilder &records(const QByteArray &laidOut)
    {
        // Appended as is: the caller's bytes must already carry their own sizes and padding.
        body_ += laidOut;
        return *this;
    }

    // Common records, with arguments in the order a program would call them.
    WmfBuilder &window(int x, int y, int w, int h)
    {
        // In the WMF format the origin record and then the extent record store y before x and
        // height before width.
        record(0x020B, {y, x});
        return record(0x020C, {h, w});
    }
    WmfBuilder &anisotropic() { return record(0x0103, {8}); }
    WmfBuilder &brush(QRgb c, int style = 0, int hatch = 0)
    {
        // Style, then colour, then hatch.
        return raw(0x02FC, words({quint16(style)}) + colorRef(c) + words({quint16(hatch)}));
    }
    WmfBuilder &pen(QRgb c, int style = 0, int width = 1)
    {
        // Style, width, a zero word, then colour.
        return raw(0x02FA, words({quint16(style), quint16(width), 0}) + colorRef(c));
    }
    WmfBuilder &nullPen() { return pen(0, 5, 0); }
    WmfBuilder &font(int height, int charset, const QByteArray &face, int weight = 400)
    {
        // Height, three zero words and the weight, then three zero bytes, the charset and four
        // more zero bytes.
        QByteArray p = words({quint16(height), 0, 0, 0, quint16(weight)});
        p += QByteArray(3, '\0') + char(charset) + QByteArray(4, '\0');
        // The face name is cut to 31 bytes and given a terminator, so it takes at most 32 bytes.
        p += face.left(31) + '\0';
        return raw(0x02FB, p);
    }
    WmfBuilder &select(int index) { return record(0x012D, {index}); }
    // Stored in reverse as bottom, right, top, left. The ellipse and clip records below use the
    // same order.
    WmfBuilder &rectangle(int l, int t, int r, int b) { return record(0x041B, {b, r, t, l}); }
    WmfBuilder &ellipse(int l, int t, int r, int b) { return record(0x0418, {b, r, t, l}); }
    WmfBuilder &textColor(QRgb c) { return raw(0x0209, colorRef(c)); }
    WmfBuilder &bkMode(int mode) { return record(0x0102, {mode}); }
    WmfBuilder &textOut(int x, int y, const QByteArray &text)
    {
        // A byte count, then the text padded to even length, then y and x.
        QByteArray p = words({quint16(text.size())}) + text;
        if (p.size() % 2)
            p += '\0';
        return raw(0x0521, p + words({quint16(y), quint16(x)}));
    }
    WmfBuilder &intersectClip(int l, int t, int r, int b) { return record(0x0416, {b, r, t, l}); }
    WmfBuilder &excludeClip(int l, int t, int r, int b) { return record(0x0415, {b, r, t, l}); }
    WmfBuilder &saveDC() { return record(0x001E, {}); }
    WmfBuilder &restoreDC(int n) { return record(0x0127, {n}); }
    WmfBuilder &scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
    {
        // The four values are stored in reverse, last argument first.
        return record(0x0412, {yDenom, yNum, xDenom, xNum});
    }
    WmfBuilder &setPixel(int x, int y, QRgb c) { return raw(0x041F, colorRef(c) + words({quint16(y), quint16(x)})); }
    // Polygon (0x0324), Polyline (0x0325): a count, then x, y pairs.
    WmfBuilder &points(quint16 function, const std::vector<QPoint> &pts)
    {
        // The point count is cut to 16 bits.
        QByteArray p = words({quint16(pts.size())});
        for (const QPoint &pt : pts)
            p += words({quint16(pt.x()), quint16(pt.y())});
        return raw(function, p);
    }
    WmfBuilder &polyPolygon(const std::vector<std::vector<QPoint>> &polygons)
    {
        // The polygon count, then each polygon's point count, then all points in order.
        QByteArray p = words({quint16(polygons.size())});
        for (const auto &poly : polygons)
            p += words({quint16(poly.size())});
        for (const auto &poly : polygons)
            for (const QPoint &pt : poly)
                p += words({quint16(pt.x()), quint16(pt.y())});
        return raw(0x0538, p);
    }
    WmfBuilder &extTextOut(int x, int y, const QByteArray &text, const std::vector<int> &dx = {})
    {
        // y, x, character count and a zero options word, then the text padded to even length, then
        // one spacing word per dx entry.
        QByteArray p = words({quint16(y), quint16(x), quint16(text.size()), 0}) + text;
        if (p.size() % 2)
            p += '\0';
        for (int d : dx)
            p += words({quint16(d)});
        return raw(0x0A32, p);
    }
    // A region of rectangles, each its own scan (they must not share rows), in logical units.
    WmfBuilder &region(const std::vector<QRect> &rects)
    {
        QByteArray scans;
        int maxScan = 0;
        QRect bounds;
        for (const QRect &r : rects) {
            // Each scan holds a count of 2, its top and exclusive bottom, one left/right pair and
            // the count again. QRect's right and bottom are inclusive, hence the +1:
            // QRect(0,0,10,5) gives top 0, bottom 5, left 0, right 10.
            scans +=
                words({2, quint16(r.top()), quint16(r.bottom() + 1), quint16(r.left()), quint16(r.right() + 1), 2});
            maxScan = std::max(maxScan, 2);
            // An empty list leaves a null rectangle (left 0, right -1), so the written bounds come
            // out 0, 0, 0, 0.
            bounds |= r;
        }
        // The fixed part is 2+2+4+2+2+2+8 = 22 bytes, which is why the size field adds 22 to the
        // scans' bytes.
        QByteArray p = words({0, 6}) + words32(0x0001)
                       + words({quint16(22 + scans.size()), quint16(rects.size()), quint16(maxScan)});
        p += words(
            {quint16(bounds.left()), quint16(bounds.top()), quint16(bounds.right() + 1), quint16(bounds.bottom() + 1)});
        return raw(0x06FF, p + scans);
    }
    WmfBuilder &selectClipRegion(int index) { return record(0x012C, {index}); }
    WmfBuilder &fillRegion(int region, int brush) { return record(0x0228, {region, brush}); }
    WmfBuilder &offsetClipRegion(int dx, int dy) { return record(0x0220, {dy, dx}); }
    // CreatePalette: red, green, blue and a flag byte per entry.
    WmfBuilder &palette(std::initializer_list<QRgb> colors)
    {
        // A fixed first word, then the entry count.
        QByteArray p = words({0x0300, quint16(colors.size())});
        for (QRgb c : colors)
            p += colorRef(c);
        return raw(0x00F7, p);
    }
    WmfBuilder &selectPalette(int index) { return record(0x0234, {index}); }

    // Bitmaps. A DIB: 40-byte header, colour table of `entries` (colours, or 16-bit palette
    // indices), then the rows bottom-up, each padded to four bytes. rows[0] is the top row, as
    // one would draw it.
    static QByteArray dib(int width, int bpp, int entries, const QByteArray &table, const std::vector<QByteArray> &rows)
    {
        // The height is the row count. The header fields add up to 4+4+4+2+2+4*6 = 40 bytes.
        QByteArray h = words32(40) + words32(quint32(width)) + words32(quint32(rows.size()));
        h += words({1, quint16(bpp)}) + words32(0) + words32(0) + words32(0) + words32(0);
        h += words32(quint32(entries)) + words32(0);
        QByteArray bits;
        // Rows are walked in reverse so the file holds them bottom-up while callers list them
        // top-down.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            QByteArray row = *it;
            // For example, 3 pixels at 24 bits is 9 bytes, padded to 12.
            while (row.size() % 4)
                row += '\0';
            bits += row;
        }
        return h + table + bits;
    }
    // StretchDIBits: SRCCOPY, colour use, source rectangle, destination rectangle, the DIB.
    WmfBuilder &stretchDib(const QRect &dest, const QRect &source, const QByteArray &dib, int usage = 0)
    {
        // The raster operation and colour use come first, then the source and destination, each as
        // height, width, y, x.
        QByteArray p = words32(0x00CC0020) + words({quint16(usage)});
        p += words({quint16(source.height()), quint16(source.width()), quint16(source.y()), quint16(source.x())});
        p += words({quint16(dest.height()), quint16(dest.width()), quint16(dest.y()), quint16(dest.x())});
        return raw(0x0F43, p + dib);
    }
    // SetDIBitsToDevice: colour use, scan count, first scan, source origin, size, destination.
    WmfBuilder &setDibToDevice(int x, int y, int width, int height, const QByteArray &dib, int usage = 0)
    {
        // The colour use, then the scan count equal to height, a first scan of 0 and a source
        // origin of 0, 0, then height, width, y, x.
        QByteArray p =
            words({quint16(usage), quint16(height), 0, 0, 0, quint16(height), quint16(width), quint16(y), quint16(x)});
        return raw(0x0D33, p + dib);
    }
    // A Bitmap16: type, width, height, bytes per row, planes, bits per pixel, rows from the top.
    static QByteArray bitmap16(int width, int bpp, const std::vector<QByteArray> &rows)
    {
        // Rows are rounded up to whole 16-bit words. Width 5 at 4 bpp is 20 bits, so (20+15)/16 =
        // 2 words, or 4 bytes.
        const int widthBytes = ((width * bpp + 15) / 16) * 2;
        QByteArray b = words({0, quint16(width), quint16(rows.size()), quint16(widthBytes)});
        b += char(1);
        b += char(bpp);
        for (QByteArray row : rows)
            b += row.leftJustified(widthBytes, '\0', true);
        return b;
    }
    // BitBlt (SRCCOPY, 1:1) and StretchBlt of a Bitmap16 of width x height.
    WmfBuilder &bitBlt16(int x, int y, int width, int height, const QByteArray &bitmap)
    {
        // The raster operation, then a source origin of 0, 0, then height, width and the
        // destination y and x.
        QByteArray p = words32(0x00CC0020) + words({0, 0, quint16(height), quint16(width), quint16(y), quint16(x)});
        return raw(0x0922, p + bitmap);
    }
    WmfBuilder &stretchBlt16(const QRect &dest, int width, int height, const QByteArray &bitmap)
    {
        // The source height and width with a source origin of 0, 0, then the destination as
        // height, width, y, x.
        QByteArray p = words32(0x00CC0020) + words({quint16(height), quint16(width), 0, 0});
        p += words({quint16(dest.height()), quint16(dest.width()), quint16(dest.y()), quint16(dest.x())});
        return raw(0x0B23, p + bitmap);
    }

    QByteArray bytes(bool withEof = true) const
    {
        // The end record is three words long with function 0. withEof false leaves it out.
        QByteArray body = body_;
        if (withEof)
            body += words32(3) + words({0});
        // Type 1, a header length of 9 words, then the version word.
        QByteArray header = words({1, 9, 0x0300});
        // The file size in words counts the 18-byte header and the body but not head_. An empty
        // body with its end record gives (18 + 6) / 2 = 12.
        header += words32(quint32((18 + body.size()) / 2));
        header += words({quint16(objects_)});
        // The largest-record field is left 0, followed by a zero word for the member count.
        header += words32(0);
        header += words({0});
        return head_ + header + body;
    }

    static QByteArray words(std::initializer_list<quint16> values)
    {
        QByteArray out;
        for (quint16 v : values) {
            char b[2];
            // Every value is written little-endian, whatever the host's byte order.
            qToLittleEndian(v, b);
            out.append(b, 2);
        }
        return out;
    }
    static QByteArray words32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    }
    static QByteArray colorRef(QRgb c)
    {
        // Red, green, blue and a zero byte, the reverse of bgrx's order.
        return QByteArray(1, char(qRed(c))) + char(qGreen(c)) + char(qBlue(c)) + '\0';
    }

private:
    QByteArray head_, body_;
    // Eight objects unless objects() is called.
    int objects_ = 8;
};

} // namespace talmo::test
