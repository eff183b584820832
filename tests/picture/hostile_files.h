// Small files that once took the picture loader minutes or all the memory there is: each made
// here byte by byte, so no large binary sits in the repository.
#pragma once

#include "hostile_bitmaps.h"
#include "wmf_builder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <vector>

namespace talmo::test {

struct HostileFile {
    const char *name;
    QByteArray bytes;
};

// A repeatable spread of points over the whole 16-bit range (a linear congruential walk).
inline std::vector<QPoint> scatteredPoints(int count, quint32 seed = 12345)
{
    std::vector<QPoint> pts;
    pts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) & 0xFFFF) - 32768;
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) & 0xFFFF) - 32768;
        pts.push_back(QPoint(x, y));
    }
    return pts;
}

inline WmfBuilder smallWindow(int objects = 8)
{
    return WmfBuilder::plain().objects(objects).anisotropic().window(0, 0, 1000, 750);
}

// 62,500 ExcludeClipRect records punch a grid of holes: the clip region grows with every one.
inline QByteArray manyExcludedClips()
{
    WmfBuilder b = smallWindow().brush(qRgb(255, 0, 0)).select(0);
    for (int i = 0; i < 62500; ++i) {
        const int x = (i % 250) * 4, y = (i / 250) * 3;
        b.excludeClip(x, y, x + 2, y + 2);
    }
    return b.rectangle(0, 0, 1000, 750).bytes();
}

// A clip of a few thousand pieces, then SaveDC and RestoreDC in turn, each restoring it.
inline QByteArray saveDcOverComplexClip()
{
    WmfBuilder b = smallWindow();
    for (int i = 0; i < 4000; ++i) {
        const int x = (i % 100) * 10, y = (i / 100) * 15;
        b.excludeClip(x, y, x + 5, y + 7);
    }
    for (int i = 0; i < 30000; ++i)
        b.saveDC().restoreDC(-1);
    return b.rectangle(0, 0, 1000, 750).bytes();
}

// The viewport doubled 31 times: clip rectangles far past any integer.
inline QByteArray scaledPastIntegers()
{
    WmfBuilder b = smallWindow();
    for (int i = 0; i < 31; ++i)
        b.scaleViewportExt(2, 1, 2, 1);
    return b.intersectClip(-30000, -30000, 30000, 30000)
        .excludeClip(1, 1, 30000, 30000)
        .rectangle(0, 0, 10, 10)
        .bytes();
}

// A full object table, then 200,000 objects more.
inline QByteArray fullObjectTable()
{
    WmfBuilder b = smallWindow(65535);
    for (int i = 0; i < 200000; ++i)
        b.region({QRect(i % 1000, 0, 1, 1)});
    return b.bytes();
}

// One polygon of 65,535 points crossing itself all over the 16-bit range.
inline QByteArray selfCrossingPolygon(int points = 65535)
{
    return smallWindow().brush(qRgb(0, 0, 255)).select(0).points(0x0324, scatteredPoints(points)).bytes();
}

// 20,000 ellipses covering the whole 16-bit range, drawn with a wide pen.
inline QByteArray fullRangeEllipses(int count = 20000)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 400).select(0).brush(qRgb(0, 255, 0)).select(1);
    for (int i = 0; i < count; ++i)
        b.ellipse(-32768, -32768, 32767, 32767 - (i % 7));
    return b.bytes();
}

// Ellipses that each fill the picture, as a busy but honest drawing might.
inline QByteArray pictureSizedEllipses(int count)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 3).select(0).brush(qRgb(0, 255, 0)).select(1);
    for (int i = 0; i < count; ++i)
        b.ellipse(0, 0, 1000 - i % 50, 750);
    return b.bytes();
}

// Wide-pen polylines and PolyPolygons over the whole range.
inline QByteArray widePenPolylines(int count = 200)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 300).select(0);
    for (int i = 0; i < count; ++i)
        b.points(0x0325, scatteredPoints(1000, quint32(i)));
    return b.bytes();
}

// Many small filled polygons inside the picture: an ordinary drawing, only large.
inline QByteArray manySmallPolygons(int count)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 1).select(0).brush(qRgb(200, 100, 0)).select(1);
    for (int i = 0; i < count; ++i) {
        const int x = (i * 37) % 990, y = (i * 53) % 740;
        b.points(0x0324, {QPoint(x, y), QPoint(x + 10, y), QPoint(x + 10, y + 8), QPoint(x, y + 8)});
    }
    return b.bytes();
}

inline QByteArray fullRangePolyPolygons()
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 200).select(0).brush(qRgb(255, 255, 0)).select(1);
    for (int i = 0; i < 40; ++i) {
        std::vector<std::vector<QPoint>> polys;
        for (int k = 0; k < 50; ++k)
            polys.push_back(scatteredPoints(100, quint32(i * 50 + k)));
        b.polyPolygon(polys);
    }
    return b.bytes();
}

// 100 ExtTextOut records of 4,000 characters each in a font as large as the picture.
inline QByteArray hugeTexts(int count = 100)
{
    WmfBuilder b = smallWindow().font(-30000, 0, "IPAGothic").select(0);
    const QByteArray text(4000, 'W');
    for (int i = 0; i < count; ++i)
        b.extTextOut(-20000 + i * 10, -20000, text);
    return b.bytes();
}

// Lines of ordinary text, as many as a dense page.
inline QByteArray pageOfText(int lines)
{
    WmfBuilder b = smallWindow().font(-12, 0, "IPAGothic").select(0);
    const QByteArray text("The quick brown fox jumps over the lazy dog 0123456789");
    for (int i = 0; i < lines; ++i)
        b.extTextOut(5, (i * 13) % 740, text);
    return b.bytes();
}

// Two million SetPixel records (28 MB).
inline QByteArray millionsOfPixels(int count = 2000000)
{
    QByteArray records(qsizetype(count) * 14, '\0');
    for (int i = 0; i < count; ++i) {
        char *r = records.data() + qsizetype(i) * 14;
        qToLittleEndian<quint32>(7, r); // size in words
        qToLittleEndian<quint16>(0x041F, r + 4); // SetPixel
        r[6] = char(i & 0xFF); // red, green, blue, flags
        qToLittleEndian<quint16>(quint16((i / 1000) % 750), r + 10);
        qToLittleEndian<quint16>(quint16(i % 1000), r + 12);
    }
    return smallWindow().records(records).bytes();
}

// `count` texts of one letter, each in a font of its own: a face of its own name, or one face at
// ever other heights and weights. Finding a font is far dearer than drawing one letter.
inline QByteArray manyFonts(int count, bool faces)
{
    WmfBuilder b = smallWindow(2);
    for (int i = 0; i < count; ++i) {
        const int height = faces ? -12 : -(4 + i % 700);
        const QByteArray face = faces ? "Face " + QByteArray::number(i) : QByteArray("IPAGothic");
        b.font(height, 0, face, 100 + (i / 700) % 9 * 100).select(0).textOut(10 + i % 900, 10, "A");
        b.record(0x01F0, {0}); // DeleteObject
    }
    return b.bytes();
}

// ExtTextOut records of 4,000 letters as tall as the picture, every advance zero: the text is one
// letter wide, and every letter is drawn over the same place.
inline QByteArray zeroAdvanceTexts(int count)
{
    WmfBuilder b = smallWindow().font(-700, 0, "IPAGothic").select(0);
    const QByteArray text(4000, 'W');
    for (int i = 0; i < count; ++i)
        b.extTextOut(100, 20, text, std::vector<int>(4000, 0));
    return b.bytes();
}

// Polylines of 65,535 points that zigzag a unit apart, drawn with a pen 200 units wide: each
// tiny segment costs the stroker a join as wide as the pen.
inline QByteArray widePenTinySegments(int count)
{
    std::vector<QPoint> zigzag;
    for (int i = 0; i < 65535; ++i)
        zigzag.push_back(QPoint(500 + i % 2, 375 + (i / 2) % 2));
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 200).select(0);
    for (int i = 0; i < count; ++i)
        b.points(0x0325, zigzag);
    return b.bytes();
}

// A region of 8,190 pieces (one a row, alternating sides), framed `count` times.
inline QByteArray repeatedFrameRegion(int count)
{
    std::vector<QRect> rows;
    for (int i = 0; i < 8190; ++i)
        rows.push_back(QRect(i % 2 ? 500 : 100, i, 300, 1));
    WmfBuilder b = smallWindow(4).brush(qRgb(0, 0, 255)).region(rows);
    for (int i = 0; i < count; ++i)
        b.record(0x0429, {1, 0, 2, 2}); // FrameRegion
    return b.bytes();
}

// `count` TextOut records of one letter each, in one ordinary font.
inline QByteArray oneLetterTexts(int count)
{
    WmfBuilder b = smallWindow().font(-12, 0, "IPAGothic").select(0);
    for (int i = 0; i < count; ++i)
        b.textOut((i * 7) % 990, (i * 13) % 740, "x");
    return b.bytes();
}

// StretchDIBits of a 4096 x 4096 32-bit BI_BITFIELDS bitmap whose pixel data is missing,
// `count` times.
inline QByteArray bitfieldDibsWithoutPixels(int count)
{
    QByteArray dib = WmfBuilder::words32(40) + WmfBuilder::words32(4096) + WmfBuilder::words32(4096);
    dib += WmfBuilder::words({1, 32}) + WmfBuilder::words32(3) + QByteArray(20, '\0');
    dib += WmfBuilder::words32(0xFF0000) + WmfBuilder::words32(0xFF00) + WmfBuilder::words32(0xFF);
    WmfBuilder b = smallWindow();
    for (int i = 0; i < count; ++i)
        b.stretchDib(QRect(0, 0, 1000, 750), QRect(0, 0, 4096, 4096), dib);
    return b.bytes();
}

} // namespace talmo::test
