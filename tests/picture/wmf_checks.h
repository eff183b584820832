// Shared by the WMF tests: parse and render built metafiles, and look at the pixels.
#pragma once

#include "platform/picture/picture.h"
#include "platform/wmf/metafile.h"

#include <QImage>
#include <QStringList>
#include <QtTest>

namespace talmo::test {

// Fills error only when the caller asks for it, and returns whatever load returned.
inline std::shared_ptr<const talmo::wmf::Metafile> parse(const QByteArray &bytes, QString *error = nullptr)
{
    QString reason;
    auto mf = talmo::wmf::Metafile::load(bytes, &reason);
    if (error)
        *error = reason;
    return mf;
}

inline QImage render(const QByteArray &bytes, const QSize &size)
{
    auto mf = parse(bytes);
    // A file that fails to parse gives a null image, so callers can test isNull.
    if (!mf)
        return QImage();
    return talmo::Picture::fromMetafile(mf).render(size);
}

inline bool isColor(QRgb pixel, QRgb want, int tolerance = 40)
{
    // Needs alpha above 200 and every channel within tolerance. With the default 40, a pixel of
    // f01010 matches ff0000.
    return qAlpha(pixel) > 200 && std::abs(qRed(pixel) - qRed(want)) <= tolerance
           && std::abs(qGreen(pixel) - qGreen(want)) <= tolerance && std::abs(qBlue(pixel) - qBlue(want)) <= tolerance;
}

inline int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A pixel counts as dark only if it is mostly opaque (alpha above 128) and its gray
            // level is below 100.
            if (qAlpha(p) > 128 && qGray(p) < 100)
                ++n;
        }
    return n;
}

// Where to look and what to find there: "x,y=rrggbb" or "x,y=none", separated by blanks.
inline void checkPoints(const QImage &image, const QString &expected)
{
    for (const QString &item : expected.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split('=');
        const QStringList xy = parts[0].split(',');
        const QPoint at(xy[0].toInt(), xy[1].toInt());
        // For the item "3,4=ff0000", this reads the pixel at (3, 4) and expects ff0000.
        const QRgb pixel = image.pixel(at);
        // "none" asks for a fully transparent pixel.
        if (parts[1] == "none") {
            QVERIFY2(qAlpha(pixel) == 0, qPrintable(item + " found " + QString::number(pixel, 16)));
        } else {
            const QRgb want = QRgb(parts[1].toUInt(nullptr, 16));
            QVERIFY2(isColor(pixel, want), qPrintable(item + " found " + QString::number(pixel, 16)));
        }
    }
}

inline QByteArray bgrx(QRgb c)
{
    // Blue, green, red and a zero byte, the order of a DIB colour table entry.
    return QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + '\0';
}
inline QByteArray bgr(QRgb c)
{
    // The first three bytes, as one pixel of a 24-bit DIB row.
    return bgrx(c).left(3);
}

} // namespace talmo::test
