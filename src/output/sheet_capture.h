// What a widget shows, its children included, rendered as the screen shows it: Qt paints the
// same widgets the same way, so the pixels equal a screen copy, without moving anything under a
// window, without a visible screen, and a strip at a time for surfaces many screens tall.
#pragma once

#include "platform/picture/writers.h"

#include <QImage>
#include <QRect>
#include <functional>

class QWidget;

namespace talmo {

class Form2;

// Receives one strip: its pixels and its top row within the rendered area. False stops.
using StripSink = std::function<bool(const QImage &strip, int top)>;

enum class StripOrder { TopDown, BottomUp };

struct StripOptions {
    StripOrder order = StripOrder::TopDown;
    // The strip's pixel format: BGR888 rows are BMP rows as they stand, RGB888 rows are JPEG rows.
    QImage::Format format = QImage::Format_RGB32;
    // About this many pixels a strip (at least one row).
    qint64 pixelsPerStrip = 1024 * 1024;
    // With the controls on the surface (photos, headings, title), or its own painting alone.
    bool children = true;
    // Called between strips (yield to the window system there); false stops. The source widget
    // may be gone afterwards: rendering stops then too.
    std::function<bool()> between;
};

// Renders the area (the source's own pixel coordinates) strip by strip into sink. Parts of the
// area outside the source are left as the strip was (filled with fill). False when the sink, the
// between-call or an allocation stopped it, or the source went away.
bool renderStrips(QWidget *source, const QRect &area, const StripSink &sink, const StripOptions &options = {},
                  const QColor &fill = Qt::white);

// Renders the area into target at (0, 0), strip by strip so that no intermediate as large as
// the target is needed. False as for renderStrips.
bool renderInto(QWidget *source, const QRect &area, QImage &target, const StripOptions &options = {},
                const QColor &fill = Qt::white);

// The area as one picture (null when the memory for it cannot be had).
QImage renderArea(QWidget *source, const QRect &area, QImage::Format format = QImage::Format_RGB888,
                  const StripOptions &options = {});

// The area written to a 24-bit BMP file strip by strip, bottom strip first, so that no more than
// a strip is in memory; the file is put in place only when complete. False and *error set (a
// reason for the user) on failure; options.order and options.format are chosen here.
bool renderToBmpFile(QWidget *source, const QRect &area, const QString &path, QString *error,
                     const StripOptions &options = {}, PictureMark mark = PictureMark::None);

// The sheet of the sheet window: its surface Form2.Picture1 whole, with every thumbnail,
// heading, title and the pattern drawn on it, whatever part of it the window shows now.
QRect sheetSurfaceArea(const Form2 &form2);
QWidget *sheetSurface(const Form2 &form2);

} // namespace talmo
