// A paint device that draws nothing: the load-time play goes through the whole painter path
// (mapping, clips, every record's checks) without rasterising or recording anything, so its
// cost does not grow with what the file draws.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <memory>

namespace talmo::wmf {

class DryDevice : public QPaintDevice {
public:
    explicit DryDevice(const QSize &size);
    ~DryDevice() override;
    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    std::unique_ptr<QPaintEngine> engine_;
};

} // namespace talmo::wmf
