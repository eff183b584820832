#include "sheet/form2_mouse.h"

#include "platform/twips.h"
#include "sheet/form2.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace talmo {

namespace {
const char kIndexProperty[] = "talmoIndex";
constexpr int kOutlineWidth = 2;

// The frame of r, kOutlineWidth pixels wide: what must be painted again when the outline moves.
QRegion frameOf(const QRect &r)
{
    if (r.isEmpty())
        return {};
    return QRegion(r) - QRegion(r.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth));
}

// Index of o in a control array, remembered on the control after the first search.
template <class T>
int indexIn(const ControlArray<T> &array, const QObject *o)
{
    const QVariant known = o->property(kIndexProperty);
    if (known.isValid())
        return array[known.toInt()] == o ? known.toInt() : -1;
    for (int n : array.indices()) {
        if (array[n] == o) {
            const_cast<QObject *>(o)->setProperty(kIndexProperty, n);
            return n;
        }
    }
    return -1;
}

double twipsX(double pixels)
{
    return pixels * twipsPerPixelX();
}
double twipsY(double pixels)
{
    return pixels * twipsPerPixelY();
}
} // namespace

// A grey checked frame drawn over the window, passing every mouse event through.
class DragOutline : public QWidget {
public:
    explicit DragOutline(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dragOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
    QRect frame() const { return frame_; }
    void setFrame(const QRect &r)
    {
        if (r == frame_)
            return;
        // Only the old and the new frame are painted again, never the whole window: the sheet
        // may hold a thousand thumbnails under it.
        const QRegion dirty = frameOf(frame_) + frameOf(r);
        frame_ = r;
        update(dirty);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.setClipRegion(e->region());
        const QRegion f = frameOf(frame_);
        for (const QRect &r : f)
            p.fillRect(r, QBrush(Qt::black, Qt::Dense4Pattern));
    }

private:
    QRect frame_;
};

SheetMouse::SheetMouse(Form2 &form) : f2_(form)
{
    outline_ = new DragOutline(form.client());
    form.Picture1->installEventFilter(this);
    // The title and the editors were made with the window; what comes later is caught when
    // it is first polished.
    for (QObject *child : form.Picture1->children())
        child->installEventFilter(this);
    form.installEventFilter(this);
}

SheetMouse::~SheetMouse() = default;

QRect SheetMouse::outlineRect() const
{
    return dragging_ ? outline_->frame() : QRect();
}

bool SheetMouse::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildPolished:
        // Thumbnails and headings are made at run time: each is watched from its first showing.
        if (watched == f2_.Picture1)
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        return false;
    case QEvent::Hide:
        if (watched == &f2_ && dragging_)
            endDrag(); // the drag ends where nothing can be dropped
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (watched == &f2_ || !watched->isWidgetType())
            return false;
        return mouseEvent(static_cast<QWidget *>(watched), event);
    default:
        return false;
    }
}

bool SheetMouse::mouseEvent(QWidget *w, QEvent *event)
{
    auto *me = static_cast<QMouseEvent *>(event);
    eventGlobal_ = me->globalPosition();
    const double X = twipsX(me->position().x()), Y = twipsY(me->position().y());
    const bool isSheet = w == f2_.Picture1;
    const int thumb = isSheet ? -1 : thumbnailIndex(w);

    if (dragging_) {
        if (event->type() == QEvent::MouseMove) {
            if (me->buttons() & Qt::LeftButton)
                follow(eventGlobal_);
            else
                endDrag(); // the button went up where we did not see it
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            drop(eventGlobal_);
            return true;
        }
        return true; // other buttons do nothing while dragging
    }

    if (isSheet || thumb > 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressGlobal_ = eventGlobal_;
            if (isSheet)
                f2_.Picture1_MouseDown(me->button(), me->modifiers(), X, Y);
            else
                f2_.Imagex_MouseDown(thumb, me->button(), me->modifiers(), X, Y);
            break;
        case QEvent::MouseMove:
            if (isSheet)
                f2_.Picture1_MouseMove(me->buttons(), me->modifiers(), X, Y);
            else
                f2_.Imagex_MouseMove(thumb, me->buttons(), me->modifiers(), X, Y);
            break;
        case QEvent::MouseButtonDblClick:
            if (thumb > 0 && me->button() == Qt::LeftButton) {
                // The selection lets other commands run in its yields; one of them may take
                // the thumbnail off the sheet, so the event goes no further than here.
                f2_.Imagex_DblClick(thumb);
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

    const int heading = headingIndex(w);
    if (heading <= 0 && w != f2_.Label1)
        return false; // the editors handle their own mouse
    // Headings and the title have no press or move handlers of their own; the events end here
    // instead of passing on to the sheet below, so pressing them never starts a drag.
    if (me->button() == Qt::LeftButton) {
        const bool inside = w->rect().contains(me->position().toPoint());
        if (event->type() == QEvent::MouseButtonRelease && inside && heading > 0)
            f2_.Labelx_Click(heading);
        else if (event->type() == QEvent::MouseButtonDblClick && heading > 0)
            f2_.Labelx_DblClick(heading);
        else if (event->type() == QEvent::MouseButtonDblClick)
            f2_.Label1_DblClick();
    }
    return true;
}

void SheetMouse::beginDrag()
{
    if (dragging_)
        return;
    dragging_ = true;
    // The outline stands where the sheet would land: moved by the pointer's travel since the press.
    grabGlobal_ = pressGlobal_;
    sheetAtGrab_ = f2_.Picture1->geometry();
    outline_->setGeometry(f2_.client()->rect());
    outline_->raise();
    outline_->show();
    follow(eventGlobal_);
}

void SheetMouse::follow(const QPointF &global)
{
    const QPointF moved = global - grabGlobal_;
    outline_->setFrame(sheetAtGrab_.translated(qRound(moved.x()), qRound(moved.y())));
}

void SheetMouse::endDrag()
{
    dragging_ = false;
    outline_->setFrame(QRect());
    outline_->hide();
}

void SheetMouse::drop(const QPointF &global)
{
    endDrag();
    QWidget *target = controlUnder(global);
    if (!target)
        return; // outside the sheet window: nothing moves
    if (target == &f2_ || target == f2_.client()) {
        const QPointF p = toLocal(f2_.client(), global);
        f2_.Form_DragDrop(twipsX(p.x()), twipsY(p.y()));
    } else if (target == f2_.Picture1) {
        const QPointF p = toLocal(f2_.Picture1, global);
        f2_.Picture1_DragDrop(twipsX(p.x()), twipsY(p.y()));
    } else if (const int n = thumbnailIndex(target); n > 0) {
        const QPointF p = toLocal(target, global);
        f2_.Imagex_DragDrop(n, twipsX(p.x()), twipsY(p.y()));
    }
    // Headings, the title and the editors take no drop.
}

QPointF SheetMouse::toLocal(const QWidget *w, const QPointF &global) const
{
    // Through the window's corner, keeping the fractions of a pixel a pointer may report.
    const QPointF inWindow = global - QPointF(f2_.mapToGlobal(QPoint(0, 0)));
    return w->mapFrom(&f2_, inWindow);
}

QWidget *SheetMouse::controlUnder(const QPointF &global) const
{
    const QPoint at = global.toPoint();
    if (QWidget *w = QApplication::widgetAt(at))
        return w->window() == &f2_ ? w : nullptr;
    // Where the window system cannot say which window is on top, this window's own area decides.
    const QPoint local = f2_.mapFromGlobal(at);
    if (!f2_.rect().contains(local))
        return nullptr;
    QWidget *child = f2_.childAt(local);
    return child ? child : &f2_;
}

int SheetMouse::thumbnailIndex(const QObject *o) const
{
    if (o->objectName() != QLatin1String("Imagex"))
        return -1;
    return indexIn(f2_.Imagex, o);
}

int SheetMouse::headingIndex(const QObject *o) const
{
    if (o->objectName() != QLatin1String("Labelx"))
        return -1;
    return indexIn(f2_.Labelx, o);
}

} // namespace talmo
