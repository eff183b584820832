/*
 * Supplies a QPaintDevice whose engine accepts each drawing call and discards it. A QPainter on it
 * still does its own state handling, while nothing is rasterised. The device reports the size it
 * was built with, 96 dpi and a 32-bit depth. It owns one engine, which paintEngine returns to each
 * painter.
 */
#include "dry_device.h"

namespace talmo::wmf {

namespace {

class DryEngine : public QPaintEngine {
public:
    // Every feature, so QPainter never falls back to drawing through an image of its own.
    DryEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    Type type() const override { return QPaintEngine::User; }
};

} // namespace

// The engine is created once and lives as long as the device.
DryDevice::DryDevice(const QSize &size) : size_(size), engine_(std::make_unique<DryEngine>()) {}

DryDevice::~DryDevice() = default;

QPaintEngine *DryDevice::paintEngine() const
{
    return engine_.get();
}

int DryDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // Millimetres at 96 dpi: 25.4 / 96 is 254 / 960 per pixel, so 960 pixels give 254 mm, and
        // integer division rounds down.
        return size_.width() * 254 / 960;
    case PdmHeightMM:
        return size_.height() * 254 / 960;
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The scaled ratio is the scale factor itself, which matches a ratio of 1.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

} // namespace talmo::wmf
