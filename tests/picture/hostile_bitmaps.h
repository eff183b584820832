// Bitmap files (JPEG, GIF, BMP, icons) made byte by byte for the hostile-file tests: small
// files that declare far more than they hold, or repeat what costs a reader most.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRect>
#include <QtEndian>

namespace talmo::test {

inline QByteArray le16(int v)
{
    char b[2];
    qToLittleEndian(quint16(v), b);
    return QByteArray(b, 2);
}
inline QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}
inline QByteArray be16(int v)
{
    char b[2];
    qToBigEndian(quint16(v), b);
    return QByteArray(b, 2);
}

// ---- JPEG ------------------------------------------------------------------------------------

// A JPEG marker segment: the marker, its length (counting itself) and the payload.
inline QByteArray jpegSegment(quint8 marker, const QByteArray &payload)
{
    return QByteArray(1, '\xFF') + char(marker) + be16(int(payload.size()) + 2) + payload;
}

// A small ordinary JPEG (a grey ramp), written by Qt's writer.
inline QByteArray smallJpeg(const QSize &size = QSize(64, 48), bool progressive = false)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A progressive JPEG of `bytes` bytes declaring width x height that holds no picture data at
// all: a DC scan over every component, then as many empty AC scans of the first component as fit. Each scan
// walks every block of the picture it declares; the coefficients of all blocks are kept between
// scans.
inline QByteArray progressiveJpegClaiming(int width, int height, int components = 3, int bytes = 527)
{
    const QByteArray one(1, '\x01');
    QByteArray frame = QByteArray(1, 8) + be16(height) + be16(width) + char(components);
    for (int c = 0; c < components; ++c)
        frame += char(c + 1) + QByteArray(1, c == 0 && components == 3 ? '\x22' : '\x11') + '\0';
    // One Huffman code of one bit for symbol 0, as the DC and as the AC table.
    const QByteArray table = QByteArray(1, '\x01') + QByteArray(15, '\0') + '\0';
    QByteArray jpeg = QByteArray("\xFF\xD8", 2) + jpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, 1))
                      + jpegSegment(0xC2, frame) + jpegSegment(0xC4, QByteArray(1, '\x00') + table)
                      + jpegSegment(0xC4, QByteArray(1, '\x10') + table);
    QByteArray dc(1, char(components));
    for (int c = 0; c < components; ++c)
        dc += char(c + 1) + QByteArray(1, '\0');
    jpeg += jpegSegment(0xDA, dc + QByteArray(3, '\0'));
    const QByteArray ac = jpegSegment(0xDA, QByteArray("\x01\x01\x00\x01\x3F\x00", 6));
    while (jpeg.size() + ac.size() + 2 <= bytes)
        jpeg += ac;
    const qsizetype left = bytes - jpeg.size() - 2;
    if (left >= 4)
        jpeg += jpegSegment(0xFE, QByteArray(left - 4, ' ')); // a comment fills it up
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// An ordinary small JPEG with `count` empty comment (COM) or APP1 segments after its start.
inline QByteArray jpegWithSegments(int count, quint8 marker = 0xFE)
{
    const QByteArray jpeg = smallJpeg();
    const QByteArray segment = jpegSegment(marker, QByteArray());
    return jpeg.left(2) + segment.repeated(count) + jpeg.mid(2);
}

// ---- BMP -------------------------------------------------------------------------------------

// A 64-byte RLE8 BMP declaring width x height: two colours and an end-of-bitmap code, nothing
// else. Every pixel the header declares is still decoded, as the background.
inline QByteArray rle8BmpClaiming(int width, int height)
{
    QByteArray info = le32(40) + le32(quint32(width)) + le32(quint32(height)) + le16(1) + le16(8);
    info += le32(1) + le32(0) + le32(2835) + le32(2835) + le32(2) + le32(0); // BI_RLE8
    const QByteArray palette = QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    const QByteArray bits("\x00\x01", 2); // end of bitmap
    const int offset = 14 + int(info.size() + palette.size());
    return QByteArray("BM") + le32(quint32(offset + bits.size())) + le32(0) + le32(quint32(offset)) + info + palette
           + bits;
}

// ---- Icons ---------------------------------------------------------------------------------

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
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
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    const QByteArray raw(qsizetype(height) * (1 + qsizetype(width) * 4), '\0');
    const QByteArray zlib = qCompress(raw, 9).mid(4); // qCompress puts a length first
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", zlib) + chunk("IEND", QByteArray());
}

// An icon directory of `entries` entries, all pointing at the same PNG.
inline QByteArray iconOfOnePng(int entries, const QByteArray &png, int side = 0)
{
    QByteArray ico = le16(0) + le16(1) + le16(entries);
    const quint32 offset = quint32(6 + 16 * entries);
    for (int i = 0; i < entries; ++i) {
        ico += char(side) + QByteArray(1, char(side)) + QByteArray(2, '\0'); // 0 = 256
        ico += le16(1) + le16(32) + le32(quint32(png.size())) + le32(offset);
    }
    return ico + png;
}

// ---- GIF -------------------------------------------------------------------------------------

// A GIF whose logical screen and first frame are given separately; the frame's top half red,
// its bottom half blue. The LZW codes stay three bits wide: a clear code before every two
// pixels keeps the table from growing.
inline QByteArray gifWithFrame(const QSize &screen, const QRect &frame)
{
    QByteArray gif = QByteArray("GIF89a") + le16(screen.width()) + le16(screen.height());
    gif += QByteArray("\x80\x00\x00", 3) + QByteArray("\xff\x00\x00\x00\x00\xff", 6);
    gif += '\x2C' + le16(frame.x()) + le16(frame.y()) + le16(frame.width()) + le16(frame.height());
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
        if (i % 2 == 0)
            put(4);
        put(i / frame.width() < frame.height() / 2 ? 0 : 1);
    }
    put(5);
    if (count)
        data += char(bits & 0xFF);
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif += char(block.size()) + block;
    }
    return gif + QByteArray("\x00\x3B", 2);
}

// A GIF that declares a screen and frame of width x height and ends right after the frame's
// descriptor: 23 bytes.
inline QByteArray gifClaiming(int width, int height)
{
    return QByteArray("GIF89a") + le16(width) + le16(height) + QByteArray("\x0E\x00\x00\x2C", 4) + le16(0) + le16(0)
           + le16(width) + le16(height) + QByteArray(1, '\0');
}

// A 2 x 2 GIF whose comment extension before the picture holds `subBlocks` sub-blocks of one
// byte each (two bytes a sub-block in the file).
inline QByteArray gifWithLongComment(int subBlocks)
{
    QByteArray gif = QByteArray("GIF89a") + le16(2) + le16(2);
    gif += QByteArray("\x80\x00\x00", 3) + QByteArray("\xFF\x00\x00\x00\x00\xFF", 6);
    gif += QByteArray("\x21\xFE", 2)
           + QByteArray("\x01"
                        "A",
                        2)
                 .repeated(subBlocks)
           + '\0';
    return gif + gifWithFrame(QSize(2, 2), QRect(0, 0, 2, 2)).mid(19);
}

} // namespace talmo::test
