// The single view's picture control: an image control that holds the picture as loaded from its
// file, at full size, and paints it from a copy already scaled to the control's size, so that a
// photo many times the screen's size shows at once and repaints (outlines moving over it) cost
// no more than a screenful.
#pragma once

#include "platform/controls.h"

namespace talmo {

class ViewImage : public ImageBox {
    Q_OBJECT
public:
    explicit ViewImage(QWidget *parent);

    // screenCopy: the picture already scaled to the size the control is about to have; any other
    // size is scaled here when the control is painted.
    void setPicture(const Picture &picture, const QImage &screenCopy = QImage());
    // The whole picture in place of a scaled decode of it that the control holds (the screen
    // copy given with that stays for as long as the control keeps its size).
    void setWholePicture(const Picture &whole);
    // Stretching off: the control takes the natural size of the picture it holds.
    void setStretch(bool on);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    const QImage &copyForSize() const;
    mutable QImage copy_;
    QImage decoded_; // the screen copy given with the picture
    mutable qint64 copyOf_ = 0;
};

} // namespace talmo
