#include "platform/form.h"

#include "platform/screen_place.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace talmo {

class Form::ClientArea : public QWidget {
public:
    explicit ClientArea(Form *form) : QWidget(form), form_(form)
    {
        setObjectName(QStringLiteral("client"));
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (form_->drawing_.isEmpty())
            return;
        QPainter p(this);
        form_->drawing_.paint(p, e->rect());
    }

private:
    Form *form_;
};

Form::Form(int number, const QString &objectName) : QWidget(nullptr), number_(number)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_QuitOnClose, false);
    client_ = new ClientArea(this);
}

Form::~Form()
{
    if (keyPreview_)
        qApp->removeEventFilter(this);
}

QMenuBar *Form::menuBar(int row)
{
    while (int(menuBars_.size()) <= row) {
        auto *bar = new QMenuBar(this);
        bar->setNativeMenuBar(false);
        bar->setObjectName(QStringLiteral("menuBar%1").arg(menuBars_.size()));
        menuBars_.push_back(bar);
    }
    resizeEvent(nullptr);
    return menuBars_[std::size_t(row)];
}

int Form::menuBarHeight() const
{
    int h = 0;
    for (const QMenuBar *bar : menuBars_)
        h += bar->sizeHint().height();
    return h;
}

void Form::setBackColor(const QColor &c)
{
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, c);
    client_->setPalette(pal);
}

QColor Form::backColor() const
{
    return client_->palette().color(QPalette::Window);
}

void Form::setKeyPreview(bool on)
{
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::drawNatural(const Picture &picture, double x, double y)
{
    const QSizeF n = picture.naturalTwips(twipsPerPixelX());
    drawing_.addPicture(picture, QRectF(x, y, n.width(), n.height()));
    client_->update();
}

void Form::drawTiled(const Picture &picture, const QSizeF &stepTwips)
{
    drawing_.addTiled(picture, stepTwips);
    client_->update();
}

void Form::cls()
{
    drawing_.clear();
    client_->update();
}

double Form::clientWidthTwips() const
{
    return client_->width() * twipsPerPixelX();
}

double Form::clientHeightTwips() const
{
    return client_->height() * twipsPerPixelY();
}

void Form::setNormalState()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void Form::setMinimizedState()
{
    setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
}

void Form::setMaximizedState()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void Form::bringToFront()
{
    if (isMinimized())
        setNormalState();
    show();
    raise();
    activateWindow();
}

void Form::closeEvent(QCloseEvent *e)
{
    e->ignore(); // the window goes away when its owner unloads it
    if (!unloading_)
        emit closeRequested(this);
}

void Form::moveEvent(QMoveEvent *)
{
    adoptWindowGeometry();
}

void Form::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (keepReachable_)
        placeReachable();
}

namespace {
// The frame a window's twips ask for, in pixels.
QRect twipsFrame(const QWidget *w)
{
    const Twips t = twipsOf(w);
    return {twipsToPixelsX(t.left), twipsToPixelsY(t.top), twipsToPixelsX(t.width), twipsToPixelsY(t.height)};
}
} // namespace

void Form::placeReachable()
{
    const QScreen *s = screen();
    if (!s)
        return;
    // Where the program put it, as large as it turned out (its controls may have asked for a
    // pixel more than its twips).
    const QRect frame(twipsFrame(this).topLeft(), frameGeometry().size());
    QRect placed = reachablePlace(frame, s->availableGeometry());
    if (placed == frame)
        return;
    if (placed.size() != frame.size()) {
        // Room for the scroll bar that comes, so that scrolling one way does not need the other.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QRect wanted = frame;
        if (placed.height() < frame.height())
            wanted.setWidth(frame.width() + bar);
        if (placed.width() < frame.width())
            wanted.setHeight(frame.height() + bar);
        placed = reachablePlace(wanted, s->availableGeometry());
    }
    placing_ = true;
    if (placed.size() != frame.size()) {
        // Too large for the screen: the controls keep their places and sizes and scroll.
        if (!scroll_) {
            designedClient_ = client_->size();
            scroll_ = new QScrollArea(this);
            scroll_->setObjectName(QStringLiteral("clientScroll"));
            scroll_->setFrameShape(QFrame::NoFrame);
            scroll_->setWidget(client_);
            scroll_->show();
        }
        const QSize inner = size() - (frame.size() - placed.size());
        if (minimumSize() == maximumSize())
            setFixedSize(inner);
        else
            resize(inner);
        resizeEvent(nullptr);
    }
    move(placed.topLeft());
    placed_ = placed;
    placing_ = false;
}

void Form::adoptWindowGeometry()
{
    if (!isVisible() || placing_)
        return;
    const QRect fg = frameGeometry();
    if (fg == twipsFrame(this) || fg == placed_)
        return; // still where the program put it: keep its twips exactly
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    recordTwips(this, {float(fg.x() * tx), float(fg.y() * ty), float(fg.width() * tx), float(fg.height() * ty)});
}

void Form::resizeEvent(QResizeEvent *)
{
    adoptWindowGeometry();
    int top = 0;
    for (QMenuBar *bar : menuBars_) {
        const int h = bar->sizeHint().height();
        bar->setGeometry(0, top, width(), h);
        top += h;
    }
    const QRect below(0, top, width(), std::max(0, height() - top));
    if (scroll_) {
        scroll_->setGeometry(below);
        // As designed, or larger where the window has grown past it, leaving room for the scroll
        // bar of the other way when one is needed.
        const QSize room = scroll_->maximumViewportSize();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const bool tall = designedClient_.height() > room.height(), wide = designedClient_.width() > room.width();
        client_->resize(std::max(designedClient_.width(), room.width() - (tall ? bar : 0)),
                        std::max(designedClient_.height(), room.height() - (wide ? bar : 0)));
    } else {
        client_->setGeometry(below);
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Key preview: the window's key handler sees a key before the control that has the focus.
    // A key a control ignores travels on to its parents, and we see it again there: handle each
    // key once, at the first widget it reaches.
    if (keyPreview_ && !unloading_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() == this) {
            const bool travelling =
                event == lastKey_ && lastKeyReceiver_ && w != lastKeyReceiver_ && w->isAncestorOf(lastKeyReceiver_);
            if (!travelling) {
                lastKey_ = event;
                lastKeyReceiver_ = w;
                auto *ke = static_cast<QKeyEvent *>(event);
                Form_KeyDown(classicKeyCode(ke->key()), ke->modifiers());
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

int classicKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kKeyF1 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // same codes as ASCII upper case
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    switch (qtKey) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    default:
        return 0;
    }
}

} // namespace talmo
