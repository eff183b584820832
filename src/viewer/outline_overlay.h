// Outlines drawn over a window and everything on it: the trail of a resize, the frame that
// follows the pointer while a picture is dragged, and the outline of a cut. Each is drawn so that
// every pixel becomes the inverse of pen colour xor what lies beneath (visible over any picture),
// and it lies on a layer of its own: moving or clearing an outline leaves no trace.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

namespace talmo {

class OutlineOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers parent, follows its size, and lets the mouse through to what lies beneath.
    explicit OutlineOverlay(QWidget *parent);

    // Rectangles in twips of the parent, between two corners given in any order.
    void addToTrail(double x0, double y0, double x1, double y1);
    // One outline that moves with the pointer: the frame of a dragged picture (two pixels wide, as
    // the window system's drag outline) or a cut being marked (one).
    void setFollowing(std::optional<QRectF> twips, int width = 1);
    void setKept(double x0, double y0, double x1, double y1);
    void clearKept();
    // Every outline gone, as when the window repaints.
    void clear();

    // While one lives, the outlines are left out of what is painted: a copy of the window's pixels
    // made meanwhile is what lies beneath them.
    class LeftOut {
    public:
        explicit LeftOut(OutlineOverlay &overlay) : overlay_(overlay) { overlay_.leftOut_ = true; }
        ~LeftOut() { overlay_.leftOut_ = false; }
        LeftOut(const LeftOut &) = delete;
        LeftOut &operator=(const LeftOut &) = delete;

    private:
        OutlineOverlay &overlay_;
    };

    std::size_t trailSize() const { return trail_.size(); }
    std::optional<QRect> following() const { return following_; }
    std::optional<QRect> kept() const { return kept_; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QRect pixels(double x0, double y0, double x1, double y1);
    void touch(const std::optional<QRect> &r);
    std::vector<QRect> trail_;
    std::optional<QRect> following_;
    int followingWidth_ = 1;
    std::optional<QRect> kept_;
    bool leftOut_ = false;
};

// The outline pen of the single view: RGB(160,150,160), solid, one pixel wide.
inline const QColor kOutlineColor{160, 150, 160};

} // namespace talmo
