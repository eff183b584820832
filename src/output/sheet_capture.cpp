#include "output/sheet_capture.h"

#include "platform/picture/writers.h"
#include "sheet/form2.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace talmo {

namespace {
// Paints the part of area that lies in [top, top + rows) into strip, row 0 of the strip being
// area row top.
void renderStrip(QWidget *source, const QRect &area, int top, QImage &strip, const QColor &fill, bool children)
{
    const QRect band(area.left(), area.top() + top, area.width(), strip.height());
    const QRect inside = band & source->rect();
    if (inside != band)
        strip.fill(fill);
    if (inside.isEmpty())
        return;
    // render() puts the region's top-left corner at the offset: clip the region ourselves so a
    // band starting left of or above the widget still lands at its own place.
    source->render(&strip, inside.topLeft() - band.topLeft(), QRegion(inside),
                   children ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                            : QWidget::RenderFlags(QWidget::DrawWindowBackground));
}
} // namespace

bool renderStrips(QWidget *source, const QRect &area, const StripSink &sink, const StripOptions &options,
                  const QColor &fill)
{
    if (!source || area.isEmpty())
        return false;
    QPointer<QWidget> guard(source);
    const int rowsPerStrip = int(std::clamp<qint64>(options.pixelsPerStrip / area.width(), 1, area.height()));
    QImage strip(area.width(), rowsPerStrip, options.format);
    if (strip.isNull())
        return false;
    // Row padding is never painted: zeros keep written files the same from run to run.
    strip.fill(0);
    const int count = (area.height() + rowsPerStrip - 1) / rowsPerStrip;
    for (int i = 0; i < count; ++i) {
        const int k = options.order == StripOrder::TopDown ? i : count - 1 - i;
        const int top = k * rowsPerStrip;
        const int rows = std::min(rowsPerStrip, area.height() - top);
        // A view on the one buffer (the last strip may be shorter): painting a copy would detach it.
        QImage part(strip.bits(), strip.width(), rows, strip.bytesPerLine(), strip.format());
        renderStrip(guard, area, top, part, fill, options.children);
        if (!sink(part, top))
            return false;
        if (i + 1 < count && options.between && !options.between())
            return false;
        if (!guard)
            return false;
    }
    return true;
}

bool renderInto(QWidget *source, const QRect &area, QImage &target, const StripOptions &options, const QColor &fill)
{
    if (target.size() != area.size())
        return false;
    StripOptions o = options;
    o.format = target.format();
    // Each strip is painted straight into the target's rows.
    if (!source || area.isEmpty())
        return false;
    QPointer<QWidget> guard(source);
    const int rowsPerStrip = int(std::clamp<qint64>(o.pixelsPerStrip / area.width(), 1, area.height()));
    for (int top = 0; top < area.height(); top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, area.height() - top);
        QImage view(target.scanLine(top), target.width(), rows, target.bytesPerLine(), target.format());
        renderStrip(guard, area, top, view, fill, o.children);
        if (top + rows < area.height() && o.between && !o.between())
            return false;
        if (!guard)
            return false;
    }
    return true;
}

QImage renderArea(QWidget *source, const QRect &area, QImage::Format format, const StripOptions &options)
{
    QImage image(area.size(), format);
    if (image.isNull() || !renderInto(source, area, image, options))
        return QImage();
    return image;
}

bool renderToBmpFile(QWidget *source, const QRect &area, const QString &path, QString *error,
                     const StripOptions &options, PictureMark mark)
{
    BmpStripWriter writer(path, mark);
    if (!writer.begin(area.size())) {
        *error = writer.errorString();
        return false;
    }
    StripOptions o = options;
    o.order = StripOrder::BottomUp;
    // BGR888 rows, four-byte aligned, are BMP rows as they stand.
    o.format = QImage::Format_BGR888;
    const bool rendered = renderStrips(
        source, area, [&writer](const QImage &strip, int) { return writer.writeStrip(strip); }, o);
    if (!rendered || !writer.commit()) {
        writer.cancel();
        *error = writer.errorString().isEmpty() ? QStringLiteral("保存の途中で組写真が閉じられました。")
                                                : writer.errorString();
        return false;
    }
    return true;
}

QRect sheetSurfaceArea(const Form2 &form2)
{
    return form2.Picture1->rect();
}

QWidget *sheetSurface(const Form2 &form2)
{
    return form2.Picture1;
}

} // namespace talmo
