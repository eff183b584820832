/*
 * The single-image window's construction, its mouse routing, its keys and its placing of the
 * picture. Each mouse event, whether from the picture or from the bare window, first asks whether
 * a manual drag is under way. If it is, moves go to dragTo and a left release goes to drop. If
 * not, the event is turned into bit sets and twips and handed to the handlers of form3_mouse.cpp.
 * The lookahead decoder reports through deliver and takeWholePicture, and a 300 ms single-shot
 * timer asks it for the whole picture of a scaled decode.
 */
#include "viewer/form3.h"

#include "platform/fonts.h"
#include "sheet/form2.h"
#include "viewer/outline_overlay.h"
#include "viewer/picture_lookahead.h"
#include "viewer/view_image.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

namespace talmo {

namespace {
// Mouse buttons and shift keys as the handlers take them: bit sets.
int buttonBits(Qt::MouseButtons b)
{
    // Example: left and right held together give 3.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftBits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

Form3::Form3(App &app)
    : AppForm(app, kNumber, QStringLiteral("Form3")), lookahead_(std::make_unique<PictureLookahead>())
{
    setCaption(QStringLiteral("１画像拡大表示"));
    setFont(makeFont(kGothic, 9.75));
    // No border, not in the task bar; shown maximised.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    // The geometry is given as well as the maximised state, since the state alone may not be
    // carried out.
    setTwips(this, 0, 0, screenWidthTwips(), screenHeightTwips());
    setWindowState(Qt::WindowMaximized);
    setKeyPreview(true);
    QWidget *c = client();
    Image1 = new ViewImage(c);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The starting box of the picture, before any display mode places it.
    setTwips(Image1, 960, 840, 7185, 5880);
    Label3 = makeLabel(c, "Label3", QStringLiteral("画像NO"), {1080, 600, 0, 0}, QColor(), true);
    Label1 = makeLabel(c, "Label1", QStringLiteral("x0"), {120, 120, 0, 0}, QColor(), true);
    Label2 = makeLabel(c, "Label2", QStringLiteral("y0"), {120, 360, 0, 0}, QColor(), true);
    Label5 = makeLabel(c, "Label5", QStringLiteral("x"), {1440, 120, 0, 0}, QColor(), true);
    Label6 = makeLabel(c, "Label6", QStringLiteral("y"), {1440, 360, 0, 0}, QColor(), true);
    Label9 = makeLabel(c, "Label9", QStringLiteral("動作"), {2880, 120, 0, 0}, QColor(), true);
    // Above every control: outlines are drawn over the picture.
    outlines_ = new OutlineOverlay(c);
    // The picture control must already exist, since its signals are connected here.
    connectMouse();
    connect(lookahead_.get(), &PictureLookahead::decoded, this, &Form3::deliver);
    connect(lookahead_.get(), &PictureLookahead::fullDecoded, this, &Form3::takeWholePicture);
    wholeDelay_ = new QTimer(this);
    wholeDelay_->setSingleShot(true);
    wholeDelay_->setInterval(300);
    // reducedPath_ is read when the timer fires, not when it is started.
    connect(wholeDelay_, &QTimer::timeout, this, [this] { lookahead_->decodeFull(reducedPath_); });
}

Form3::~Form3() = default;

void Form3::connectMouse()
{
    connect(Image1, &MouseArea::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, double x, double y) {
                // The buttons held besides the one just pressed. A press during a left-drag is
                // ignored; a drag whose left button is no longer held is ended, and the press goes
                // through.
                if (dragGoesOn(QGuiApplication::mouseButtons() & ~Qt::MouseButtons(b)))
                    return;
                Image1_MouseDown(buttonBits(b), shiftBits(m), float(x), float(y));
            });
    connect(Image1, &MouseArea::mouseMoved, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers m, double x, double y) {
                // The picture reports positions relative to itself; adding its corner gives client
                // twips for dragTo.
                const Twips t = twipsOf(Image1);
                if (dragGoesOn(b))
                    dragTo(t.left + float(x), t.top + float(y));
                else
                    Image1_MouseMove(buttonBits(b), shiftBits(m), float(x), float(y));
            });
    connect(Image1, &MouseArea::mouseUp, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers m, double x, double y) {
        const Twips t = twipsOf(Image1);
        // During a drag only a left release drops; any other release is swallowed.
        if (drag_.active) {
            if (b == Qt::LeftButton)
                drop(t.left + float(x), t.top + float(y));
            return;
        }
        Image1_MouseUp(buttonBits(b), shiftBits(m), float(x), float(y));
    });
}

QPointF Form3::clientTwips(const QMouseEvent *e) const
{
    const QPointF p = client()->mapFrom(this, e->position());
    // Client pixels times twips per pixel: the handlers work in twips.
    return {p.x() * twipsPerPixelX(), p.y() * twipsPerPixelY()};
}

void Form3::mousePressEvent(QMouseEvent *e)
{
    // A press that reaches the window itself: not on the picture (which takes its own presses);
    // the labels take none, and a press on one does nothing. During a drag presses do nothing.
    if (dragGoesOn(e->buttons() & ~Qt::MouseButtons(e->button())))
        return;
    const QPoint p = client()->mapFrom(this, e->position().toPoint());
    // Any child under the point takes the press, so only bare client area steps.
    if (client()->childAt(p))
        return;
    const QPointF at = clientTwips(e);
    Form_MouseDown(buttonBits(e->button()), shiftBits(e->modifiers()), float(at.x()), float(at.y()));
}

// While the picture is dragged the window's client area holds the pointer (beginDrag): the moves
// and the release come here, wherever they are and whatever became of the picture meanwhile.
void Form3::mouseMoveEvent(QMouseEvent *e)
{
    // Outside a drag, moves over the bare window do nothing.
    if (dragGoesOn(e->buttons())) {
        const QPointF at = clientTwips(e);
        dragTo(float(at.x()), float(at.y()));
    }
}

void Form3::mouseReleaseEvent(QMouseEvent *e)
{
    if (drag_.active && e->button() == Qt::LeftButton) {
        const QPointF at = clientTwips(e);
        drop(float(at.x()), float(at.y()));
    }
}

void Form3::Form_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    OperationPanel &f1 = app().panel();
    switch (keyCode) {
    // Esc minimises this window and restores the operation window.
    case 27: // Esc
        setMinimizedState();
        f1.window().setNormalState();
        break;
    // F1 brings the operation window forward and leaves this window as it is.
    case kKeyF1:
        f1.window().setNormalState();
        f1.window().bringToFront();
        break;
    case kKeyF2: {
        Form2 &f2 = app().window<Form2>();
        f2.setNormalState();
        f2.bringToFront();
        break;
    }
    default:
        break;
    }
}

void Form3::showMaximised()
{
    // The geometry is set before the state, for window systems that ignore the state.
    setTwips(this, 0, 0, screenWidthTwips(), screenHeightTwips());
    setMaximizedState();
}

void Form3::showNormalMode0()
{
    setNormalState();
    setTwips(this, 0, -300, screenWidthTwips(), screenHeightTwips());
}

void Form3::putModeBox(int mode)
{
    const auto box = viewer::modeBox(mode, screenWidthTwips(), twipsPerPixelX());
    // Mode 2 and unknown modes leave the picture's size and stretching as they are.
    if (!box)
        return;
    // Stretching makes the picture fill the box whatever its own size.
    Image1->setStretch(true);
    setTwips(Image1, box->left, box->top, box->width, box->height);
}

void Form3::placeNumberLabel()
{
    const Twips t = twipsOf(Image1);
    moveTwips(Label3, t.left, t.top - 200);
}

void Form3::resetCut()
{
    Module1 &g = app().module1();
    const Twips t = twipsOf(Image1);
    // The cut is held in the control's own coordinates: from (0, 0) to its width and height.
    g.cutx0 = DynValue(0.0);
    g.cuty0 = DynValue(0.0);
    g.cutx1 = DynValue(double(t.width));
    g.cuty1 = DynValue(double(t.height));
    // The outline of a cut shows the cut: gone with it.
    outlines_->clearKept();
}

void Form3::cls()
{
    outlines_->clear();
}

void Form3::refresh()
{
    // Clears the outlines first, then repaints at once rather than waiting for the next paint.
    outlines_->clear();
    repaint();
}

} // namespace talmo
