// The graphics objects a metafile creates (pens, brushes, fonts) and the bitmaps it carries.
#pragma once

#include "bytes.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace talmo::wmf {

struct Pen {
    int style = 0; // PS_SOLID; PS_NULL = 5
    double width = 0; // logical units; 0 = one device pixel
    QColor color = Qt::black;
    int endCap = 0; // 0 round, 1 square, 2 flat
    int join = 0; // 0 round, 1 bevel, 2 miter
};

struct Brush {
    int style = 0; // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, BS_PATTERN 3, BS_DIBPATTERN 5
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;
};

struct Font {
    int height = 0; // logical units; negative = character height, positive = cell height
    int width = 0;
    int escapement = 0; // tenths of a degree, counterclockwise
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int charset = 0;
    QString face;
};

struct Palette {
    std::vector<QRgb> colors;
};

struct Region {
    QRegion region; // logical units
    std::shared_ptr<const QPainterPath> outline; // its outline, once a FrameRegion needed it
};

using Object = std::variant<std::monostate, Pen, Brush, Font, Palette, Region>;

QColor colorRef(const Bytes &b, qsizetype at);
Pen readPen(const Bytes &params);
Brush readBrush(const Bytes &params);
Font readFont(const Bytes &params);
// A logical palette: CreatePalette's start word, count and entries (red, green, blue, flags).
Palette readPalette(const Bytes &params);

// Text of a metafile string in the font's character set (SHIFTJIS_CHARSET 128 is cp932); the
// Symbol font's letters become the Greek letters and signs they show.
QString decodeText(const QByteArray &bytes, int charset, const QString &face = QString());
// Byte length of the character starting with lead in a double-byte character set, else 1.
int charBytes(quint8 lead, int charset);

} // namespace talmo::wmf
