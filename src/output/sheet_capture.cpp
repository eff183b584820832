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

int rowsPerStrip(const QRect &area, const StripOptions &options)
{
    return int(std::clamp<qint64>(options.pixelsPerStrip / std::max(1, area.width()), 1, std::max(1, area.height())));
}
} // namespace

StripRenderer::StripRenderer(QWidget *source, const QRect &area, const StripOptions &options, const QColor &fill)
    : source_(source), area_(area), options_(options), fill_(fill)
{
    if (!source || area.isEmpty())
        return;
    rowsPerStrip_ = rowsPerStrip(area, options);
    strip_ = QImage(area.width(), rowsPerStrip_, options.format);
    if (strip_.isNull())
        return;
    // Row padding is never painted: zeros keep written files the same from run to run.
    strip_.fill(0);
    count_ = (area.height() + rowsPerStrip_ - 1) / rowsPerStrip_;
}

bool StripRenderer::renderNext(const StripSink &sink)
{
    if (!ok() || atEnd())
        return false;
    const int k = options_.order == StripOrder::TopDown ? next_ : count_ - 1 - next_;
    ++next_;
    const int top = k * rowsPerStrip_;
    const int rows = std::min(rowsPerStrip_, area_.height() - top);
    // A view on the one buffer (the last strip may be shorter): painting a copy would detach it.
    QImage part(strip_.bits(), strip_.width(), rows, strip_.bytesPerLine(), strip_.format());
    renderStrip(source_, area_, top, part, fill_, options_.children);
    return sink(part, top);
}

bool renderStrips(QWidget *source, const QRect &area, const StripSink &sink, const StripOptions &options,
                  const QColor &fill)
{
    StripRenderer renderer(source, area, options, fill);
    while (renderer.ok() && !renderer.atEnd())
        if (!renderer.renderNext(sink))
            return false;
    return renderer.ok();
}

QImage renderArea(QWidget *source, const QRect &area, QImage::Format format, const StripOptions &options)
{
    if (!source || area.isEmpty())
        return QImage();
    QImage image(area.size(), format);
    if (image.isNull())
        return QImage();
    // Each strip is painted straight into the picture's rows: no strip buffer beside it.
    const int step = rowsPerStrip(area, options);
    for (int top = 0; top < area.height(); top += step) {
        const int rows = std::min(step, area.height() - top);
        QImage view(image.scanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
        renderStrip(source, area, top, view, Qt::white, options.children);
    }
    return image;
}

StripOptions stripsFor(const StripWriter &writer, StripOptions options)
{
    options.order = writer.bottomUp() ? StripOrder::BottomUp : StripOrder::TopDown;
    options.format = writer.stripFormat();
    return options;
}

QString renderStoppedReason(const StripWriter &writer)
{
    return writer.errorString().isEmpty() ? QStringLiteral("保存の途中で組写真が閉じられました。")
                                          : writer.errorString();
}

bool renderToFile(QWidget *source, const QRect &area, StripWriter &writer, QString *error, const StripOptions &options)
{
    const bool done = writer.begin(area.size())
                      && renderStrips(
                          source, area, [&writer](const QImage &strip, int) { return writer.writeStrip(strip); },
                          stripsFor(writer, options))
                      && writer.commit();
    if (!done) {
        writer.cancel();
        *error = renderStoppedReason(writer);
    }
    return done;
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
