// What a widget shows, its children included, rendered as the screen shows it: Qt paints the
// same widgets the same way, so the pixels equal a screen copy, without moving anything under a
// window, without a visible screen, and a strip at a time for surfaces many screens tall.
#pragma once

#include "platform/picture/writers.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

namespace talmo {

class Form2;

// Receives one strip: its pixels and its top row within the rendered area. False stops.
using StripSink = std::function<bool(const QImage &strip, int top)>;

enum class StripOrder { TopDown, BottomUp };

struct StripOptions {
    StripOrder order = StripOrder::TopDown;
    // The strip's pixel format: the one its writer takes as it stands (BGR888 for BMP rows,
    // RGB32 for the JPEG coder).
    QImage::Format format = QImage::Format_RGB32;
    // About this many pixels a strip (at least one row).
    qint64 pixelsPerStrip = 1024 * 1024;
    // With the controls on the surface (photos, headings, title), or its own painting alone.
    bool children = true;
};

// Renders an area of a widget one strip a call, top strip first or bottom strip first, into one
// strip buffer: work that goes on between the window's events takes a strip at a time.
class StripRenderer {
public:
    StripRenderer(QWidget *source, const QRect &area, const StripOptions &options = {}, const QColor &fill = Qt::white);
    // False when the strip buffer could not be had or the source is gone.
    bool ok() const { return !strip_.isNull() && !source_.isNull(); }
    bool atEnd() const { return next_ >= count_; }
    // Renders the next strip and hands it to sink with its top row within the area. Parts of the
    // area outside the source are left filled with fill. False when the sink refused it or the
    // source is gone.
    bool renderNext(const StripSink &sink);

private:
    QPointer<QWidget> source_;
    QRect area_;
    StripOptions options_;
    QColor fill_;
    QImage strip_;
    int rowsPerStrip_ = 1;
    int count_ = 0;
    int next_ = 0;
};

// Renders the area (the source's own pixel coordinates) strip by strip into sink. False when the
// sink or an allocation stopped it, or the source went away.
bool renderStrips(QWidget *source, const QRect &area, const StripSink &sink, const StripOptions &options = {},
                  const QColor &fill = Qt::white);

// The area as one picture (null when the memory for it cannot be had).
QImage renderArea(QWidget *source, const QRect &area, QImage::Format format = QImage::Format_RGB888,
                  const StripOptions &options = {});

// The strip options a file writer takes: its order and its pixel format.
StripOptions stripsFor(const StripWriter &writer, StripOptions options = {});

// Why a file could not be written when the writer itself has no reason: the sheet went away.
QString renderStoppedReason(const StripWriter &writer);

// The area written through writer, strip by strip in its order, so that no more than a strip is
// in memory; the file is put in place only when complete. False and *error set (a reason for the
// user) on failure, the old file left as it was.
bool renderToFile(QWidget *source, const QRect &area, StripWriter &writer, QString *error,
                  const StripOptions &options = {});

// The sheet of the sheet window: its surface Form2.Picture1 whole, with every thumbnail,
// heading, title and the pattern drawn on it, whatever part of it the window shows now.
QRect sheetSurfaceArea(const Form2 &form2);
QWidget *sheetSurface(const Form2 &form2);

} // namespace talmo
