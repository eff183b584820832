// The single view's mouse: presses and clicks step, a left-drag moves the picture, a right-drag
// resizes it from its top-left corner, Ctrl with the right button marks the cut.
#include "viewer/form3.h"

#include "viewer/outline_overlay.h"
#include "viewer/view_image.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

namespace talmo {

namespace {
constexpr int kLeft = 1, kRight = 2;
constexpr int kCtrlAlone = 2;

float num(const DynValue &v)
{
    double d = 0;
    v.toNumber(&d);
    return float(d);
}

DynValue single(float v)
{
    return DynValue(double(v));
}
} // namespace

void Form3::Form_MouseDown(int button, int, float, float)
{
    if (button == kLeft)
        stepview(+1);
    else if (button == kRight)
        stepview(-1);
}

void Form3::Image1_MouseDown(int, int shift, float x, float y)
{
    Module1 &g = app().module1();
    if (shift == kCtrlAlone) {
        // The first corner of the cut, both coordinates at once: the moves and the release that
        // follow read it.
        g.cutx0 = single(x);
        g.cuty0 = single(y);
        return;
    }
    Label1->setCaption(QStringLiteral("x1 / ") + viewer::singleText(x));
    Label2->setCaption(QStringLiteral("y1 / ") + viewer::singleText(y));
    const Twips t = twipsOf(Image1);
    x0 = single(t.left);
    y0 = single(t.top);
    x1 = single(x);
    y1 = single(y);
    resetCut();
}

void Form3::Image1_MouseMove(int button, int shift, float x, float y)
{
    const Twips t = twipsOf(Image1);
    Module1 &g = app().module1();
    const bool cutting = shift == kCtrlAlone && button == kRight;
    if (cutting) {
        // The cut being marked: from its first corner to the pointer.
        const QPointF a(t.left + num(g.cutx0), t.top + num(g.cuty0));
        outlines_->setFollowing(QRectF(a, QPointF(t.left + x, t.top + y)));
    }
    Label5->setCaption(QStringLiteral("x / ") + viewer::singleText(x));
    Label6->setCaption(QStringLiteral("y / ") + viewer::singleText(y));
    if (button == kLeft) {
        dragflag = DynValue(1.0);
        Label9->setCaption(QStringLiteral("【移動中（モード番号1）】"));
        Label3->hide();
        beginDrag(x, y);
        dragTo(t.left + x, t.top + y);
    } else if (button == kRight) {
        dragflag = DynValue(2.0);
        Label9->setCaption(QStringLiteral("【拡大縮小中（モード番号2）】"));
        x0 = single(t.left);
        y0 = single(t.top);
        // The rectangle from the picture's corner to the pointer; earlier ones stay as a trail.
        if (!cutting)
            outlines_->addToTrail(t.left, t.top, t.left + x, t.top + y);
    } else {
        dragflag = DynValue(0.0);
    }
}

void Form3::Image1_MouseUp(int button, int shift, float x, float y)
{
    Module1 &g = app().module1();
    if (shift == kCtrlAlone) {
        // The second corner of the cut: every outline so far goes, the cut's own stays.
        g.cutx1 = single(x);
        g.cuty1 = single(y);
        refresh();
        const Twips t = twipsOf(Image1);
        if (viewer::cutHasArea(num(g.cutx0), num(g.cuty0), x, y))
            outlines_->setKept(t.left + num(g.cutx0), t.top + num(g.cuty0), t.left + x, t.top + y);
        else
            resetCut(); // no area: no cut, the whole picture is
        return;
    }
    if (num(dragflag) == 2) {
        Label9->setCaption(QStringLiteral("【表示中】"));
        Image1->hide();
        // A release on the corner's row or column would leave no picture: the size stays.
        if (const auto size = viewer::resizeTo(x, y)) {
            Twips t = twipsOf(Image1);
            t.width = size->width;
            t.height = size->height;
            setTwips(Image1, t);
            g.viewwidth = single(twipsOf(Image1).width);
            g.viewheight = single(twipsOf(Image1).height);
        }
        cls();
        Image1->show();
    }
    resetCut();
    if (num(dragflag) == 0) {
        xf1 = single(x);
        yf1 = single(y);
        // A click: released exactly where it was pressed.
        if (x == num(x1) && y == num(y1)) {
            if (button == kLeft)
                stepview(+1);
            else if (button == kRight)
                stepview(-1);
        }
    }
}

void Form3::beginDrag(float grabX, float grabY)
{
    // A manual drag: the frame of the picture follows the pointer until the button is released.
    // The window's client area holds the pointer meanwhile: a slideshow tick hides the picture
    // for a moment, and the window system would then send the rest of the drag to no one.
    drag_ = {true, grabX, grabY};
    client()->grabMouse();
}

bool Form3::dragGoesOn(Qt::MouseButtons held)
{
    if (drag_.active && !(held & Qt::LeftButton))
        endDrag();
    return drag_.active;
}

void Form3::endDrag()
{
    drag_.active = false;
    if (QWidget::mouseGrabber() == client())
        client()->releaseMouse();
    outlines_->setFollowing(std::nullopt);
}

void Form3::dragTo(float windowX, float windowY)
{
    const Twips t = twipsOf(Image1);
    outlines_->setFollowing(QRectF(windowX - drag_.grabX, windowY - drag_.grabY, t.width, t.height), 2);
}

void Form3::drop(float windowX, float windowY)
{
    endDrag();
    // The drop lands on what lies under the pointer: the picture, the window, or a label (which
    // takes no drop). The picture has it in its own coordinates, whole pixels as its own events
    // give them (its corner need not lie on a whole pixel of the window).
    const QPoint p(twipsToPixelsX(windowX), twipsToPixelsY(windowY));
    QWidget *under = client()->childAt(p);
    if (under == Image1) {
        const QPoint onPicture = Image1->mapFrom(client(), p);
        Image1_DragDrop(float(onPicture.x() * twipsPerPixelX()), float(onPicture.y() * twipsPerPixelY()));
    } else if (!under && client()->rect().contains(p)) {
        Form_DragDrop(windowX, windowY);
    }
}

namespace {
void moveAfterDrop(Form3 &f3, const viewer::Point &to)
{
    f3.Label9->setCaption(QStringLiteral("【表示中】"));
    moveTwips(f3.Image1, to.x, to.y);
    moveTwips(f3.Label3, to.x, to.y - 200);
    const int remarks = f3.app().panel().m731.checkedIndex();
    if (remarks == 1 || remarks == 2)
        f3.Label3->show();
}
} // namespace

void Form3::Form_DragDrop(float x, float y)
{
    moveAfterDrop(*this, viewer::dropOnWindow(num(x0), num(y0), num(x1), num(y1), x, y));
}

void Form3::Image1_DragDrop(float x, float y)
{
    moveAfterDrop(*this, viewer::dropOnPicture(num(x0), num(y0), num(x1), num(y1), x, y));
}

} // namespace talmo
