// Small files that once took the picture loader minutes or all the memory there is: each made
// here byte by byte, so no large binary sits in the repository.
#pragma once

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
    for (int i = 0; i < 30000; ++i) b.saveDC().restoreDC(-1);
    return b.rectangle(0, 0, 1000, 750).bytes();
}

// The viewport doubled 31 times: clip rectangles far past any integer.
inline QByteArray scaledPastIntegers()
{
    WmfBuilder b = smallWindow();
    for (int i = 0; i < 31; ++i) b.scaleViewportExt(2, 1, 2, 1);
    return b.intersectClip(-30000, -30000, 30000, 30000).excludeClip(1, 1, 30000, 30000)
        .rectangle(0, 0, 10, 10).bytes();
}

// A full object table, then 200,000 objects more.
inline QByteArray fullObjectTable()
{
    WmfBuilder b = smallWindow(65535);
    for (int i = 0; i < 200000; ++i) b.region({QRect(i % 1000, 0, 1, 1)});
    return b.bytes();
}

// One polygon of 65,535 points crossing itself all over the 16-bit range.
inline QByteArray selfCrossingPolygon(int points = 65535)
{
    return smallWindow().brush(qRgb(0, 0, 255)).select(0)
        .points(0x0324, scatteredPoints(points)).bytes();
}

// 20,000 ellipses covering the whole 16-bit range, drawn with a wide pen.
inline QByteArray fullRangeEllipses(int count = 20000)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 400).select(0).brush(qRgb(0, 255, 0)).select(1);
    for (int i = 0; i < count; ++i) b.ellipse(-32768, -32768, 32767, 32767 - (i % 7));
    return b.bytes();
}

// Ellipses that each fill the picture, as a busy but honest drawing might.
inline QByteArray pictureSizedEllipses(int count)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 3).select(0).brush(qRgb(0, 255, 0)).select(1);
    for (int i = 0; i < count; ++i) b.ellipse(0, 0, 1000 - i % 50, 750);
    return b.bytes();
}

// Wide-pen polylines and PolyPolygons over the whole range.
inline QByteArray widePenPolylines(int count = 200)
{
    WmfBuilder b = smallWindow().pen(qRgb(0, 0, 0), 0, 300).select(0);
    for (int i = 0; i < count; ++i) b.points(0x0325, scatteredPoints(1000, quint32(i)));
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
        for (int k = 0; k < 50; ++k) polys.push_back(scatteredPoints(100, quint32(i * 50 + k)));
        b.polyPolygon(polys);
    }
    return b.bytes();
}

// 100 ExtTextOut records of 4,000 characters each in a font as large as the picture.
inline QByteArray hugeTexts(int count = 100)
{
    WmfBuilder b = smallWindow().font(-30000, 0, "IPAGothic").select(0);
    const QByteArray text(4000, 'W');
    for (int i = 0; i < count; ++i) b.extTextOut(-20000 + i * 10, -20000, text);
    return b.bytes();
}

// Lines of ordinary text, as many as a dense page.
inline QByteArray pageOfText(int lines)
{
    WmfBuilder b = smallWindow().font(-12, 0, "IPAGothic").select(0);
    const QByteArray text("The quick brown fox jumps over the lazy dog 0123456789");
    for (int i = 0; i < lines; ++i) b.extTextOut(5, (i * 13) % 740, text);
    return b.bytes();
}

// Two million SetPixel records (28 MB).
inline QByteArray millionsOfPixels(int count = 2000000)
{
    QByteArray records(qsizetype(count) * 14, '\0');
    for (int i = 0; i < count; ++i) {
        char *r = records.data() + qsizetype(i) * 14;
        qToLittleEndian<quint32>(7, r);           // size in words
        qToLittleEndian<quint16>(0x041F, r + 4);  // SetPixel
        r[6] = char(i & 0xFF);                    // red, green, blue, flags
        qToLittleEndian<quint16>(quint16((i / 1000) % 750), r + 10);
        qToLittleEndian<quint16>(quint16(i % 1000), r + 12);
    }
    return smallWindow().records(records).bytes();
}

// ---- Icons ---------------------------------------------------------------------------------

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG of one colour, made by hand so that a large one costs no large image here: 8-bit RGBA
// rows of zeros compress to almost nothing.
inline QByteArray plainPng(int width, int height)
{
    auto chunk = [](const char *type, const QByteArray &data) {
        char len[4];
        qToBigEndian(quint32(data.size()), len);
        const QByteArray body = QByteArray(type, 4) + data;
        char crc[4];
        qToBigEndian(crc32(body), crc);
        return QByteArray(len, 4) + body + QByteArray(crc, 4);
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(width), ihdr.data());
    qToBigEndian(quint32(height), ihdr.data() + 4);
    ihdr[8] = 8;  // bit depth
    ihdr[9] = 6;  // RGBA
    const QByteArray raw(qsizetype(height) * (1 + qsizetype(width) * 4), '\0');
    const QByteArray zlib = qCompress(raw, 9).mid(4);  // qCompress puts a length first
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", zlib)
           + chunk("IEND", QByteArray());
}

// An icon directory of `entries` entries, all pointing at the same PNG.
inline QByteArray iconOfOnePng(int entries, const QByteArray &png, int side = 0)
{
    auto u16 = [](quint16 v) { char b[2]; qToLittleEndian(v, b); return QByteArray(b, 2); };
    auto u32 = [](quint32 v) { char b[4]; qToLittleEndian(v, b); return QByteArray(b, 4); };
    QByteArray ico = u16(0) + u16(1) + u16(quint16(entries));
    const quint32 offset = quint32(6 + 16 * entries);
    for (int i = 0; i < entries; ++i) {
        ico += char(side) + QByteArray(1, char(side)) + QByteArray(2, '\0');  // 0 = 256
        ico += u16(1) + u16(32) + u32(quint32(png.size())) + u32(offset);
    }
    return ico + png;
}

// ---- GIF -------------------------------------------------------------------------------------

// A GIF whose logical screen and first frame are given separately; the frame's top half red,
// its bottom half blue. The LZW codes stay three bits wide: a clear code before every two
// pixels keeps the table from growing.
inline QByteArray gifWithFrame(const QSize &screen, const QRect &frame)
{
    auto u16 = [](int v) { char b[2]; qToLittleEndian(quint16(v), b); return QByteArray(b, 2); };
    QByteArray gif = QByteArray("GIF89a") + u16(screen.width()) + u16(screen.height());
    gif += QByteArray("\x80\x00\x00", 3) + QByteArray("\xff\x00\x00\x00\x00\xff", 6);
    gif += '\x2C' + u16(frame.x()) + u16(frame.y()) + u16(frame.width()) + u16(frame.height());
    gif += QByteArray("\x00\x02", 2);
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    const qint64 pixels = qint64(frame.width()) * frame.height();
    for (qint64 i = 0; i < pixels; ++i) {
        if (i % 2 == 0) put(4);
        put(i / frame.width() < frame.height() / 2 ? 0 : 1);
    }
    put(5);
    if (count) data += char(bits & 0xFF);
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif += char(block.size()) + block;
    }
    return gif + QByteArray("\x00\x3B", 2);
}

} // namespace talmo::test
