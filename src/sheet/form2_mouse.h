// The mouse on the sheet window: routes presses, moves, clicks and double-clicks on the sheet, its
// thumbnails, headings and title to the sheet window's handlers, and carries out the drag of the
// whole sheet. While the sheet is dragged only an outline of it follows the pointer, as a desktop
// drags a window; the sheet itself moves once, when it is dropped.
#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>

class QWidget;

namespace talmo {

class Form2;
class DragOutline;

class SheetMouse : public QObject {
public:
    explicit SheetMouse(Form2 &form);
    ~SheetMouse() override;

    // Starts dragging the sheet from the pointer's place of the event being handled (called by a
    // mouse-move handler with the left button held).
    void beginDrag();
    bool isDragging() const { return dragging_; }
    // The outline's place on the window while dragging, in the window's client pixels.
    QRect outlineRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mouseEvent(QWidget *w, QEvent *event);
    void follow(const QPointF &global);
    void drop(const QPointF &global);
    void endDrag();
    // The control of the sheet window under the pointer, or nothing when the pointer is over
    // another window or outside this one.
    QWidget *controlUnder(const QPointF &global) const;
    QPointF toLocal(const QWidget *w, const QPointF &global) const;
    int thumbnailIndex(const QObject *o) const;
    int headingIndex(const QObject *o) const;

    Form2 &f2_;
    DragOutline *outline_ = nullptr;
    bool dragging_ = false;
    QPointF eventGlobal_; // pointer of the event being handled
    QPointF pressGlobal_; // pointer at the last press on the sheet or a thumbnail
    QPointF grabGlobal_; // where the drag's pointer travel is counted from
    QRect sheetAtGrab_; // the sheet's place then, in client pixels
};

} // namespace talmo
