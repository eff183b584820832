// The single-save window: shows the cut of the single image that is being saved, and keeps
// showing the last cut afterwards.
#pragma once

#include "workspace/app_form.h"

#include <QFrame>
#include <QImage>

namespace talmo {

// A picture box with the standard single-line border: pixels copied into it are laid at the
// corner of its drawing area, which is the box less the border, and its image is that area.
class CutBox : public QFrame {
    Q_OBJECT
public:
    explicit CutBox(QWidget *parent);
    static constexpr int kBorder = 2; // pixels a side
    void setCopiedPixels(const QImage &pixels);
    // What the drawing area holds: the copied pixels from their top-left corner, as large as the
    // drawing area (parts the copy did not reach show the box's background).
    QImage image() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QImage pixels_;
};

class Form10 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 10;
    explicit Form10(App &app);

    CutBox *Picture1; // the cut
};

} // namespace talmo
