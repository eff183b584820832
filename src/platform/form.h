// A window of the program: created hidden when first touched (its load handler runs then), kept
// until it is unloaded. Its controls live on the client area, positioned in twips; what is drawn on
// the window itself (persistent drawing) is kept by the client area too.
#pragma once

#include "platform/controls.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QMenuBar;
class QScrollArea;

namespace talmo {

// A window only reports that the user asked to close it (closeRequested); whoever owns the
// windows decides what goes and when.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(int number, const QString &objectName);
    ~Form() override;

    int number() const { return number_; }

    QWidget *client() const { return client_; }
    // The menu bar; a window too narrow for all its menus wraps them onto further rows, as the
    // classic toolkit does: row 1, 2 ... are those further rows.
    QMenuBar *menuBar(int row = 0);
    // Height in pixels of all menu bar rows.
    int menuBarHeight() const;

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    void setBackColor(const QColor &c);
    QColor backColor() const;
    void setKeyPreview(bool on);
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoRedraw() const { return autoRedraw_; }

    // Persistent drawing on the window itself.
    void drawNatural(const Picture &picture, double x, double y);
    // The picture repeated over the whole surface in steps of stepTwips (see Drawing::addTiled).
    void drawTiled(const Picture &picture, const QSizeF &stepTwips);
    void cls();
    const Drawing &drawing() const { return drawing_; }

    // The client area's size in twips (what the window's controls can use).
    double clientWidthTwips() const;
    double clientHeightTwips() const;

    // Window states as the classic toolkit has them.
    void setNormalState();
    void setMinimizedState();
    void setMaximizedState();
    // Brings the window to the front.
    void bringToFront();

    // Kept reachable: each time the window is shown, a place and size that would leave part of
    // it off the screen's available area give way to one inside it (reachablePlace); a window
    // larger than the area keeps its controls where they are and scrolls them.
    void setKeepReachable(bool on) { keepReachable_ = on; }
    // Whether the controls scroll because the window could not be given its whole size.
    bool isScrolled() const { return scroll_ != nullptr; }

    bool isUnloading() const { return unloading_; }
    // Set by the owner when it starts taking the window down: no handler of it runs after that.
    void markUnloading() { unloading_ = true; }

    // Handlers; a window overrides the ones it has.
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    virtual void Form_KeyDown(int /*keyCode*/, Qt::KeyboardModifiers /*shift*/) {}

signals:
    // The user closed the window (close box, Alt+F4); the window itself stays until unloaded.
    void closeRequested(talmo::Form *form);

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A window moved or sized by the user reports its new place and size from then on.
    void adoptWindowGeometry();
    void placeReachable();
    class ClientArea;
    int number_;
    QWidget *client_;
    std::vector<QMenuBar *> menuBars_;
    Drawing drawing_;
    bool autoRedraw_ = false;
    bool unloading_ = false;
    bool keyPreview_ = false;
    bool keepReachable_ = false;
    bool placing_ = false;
    QRect placed_; // the frame placeReachable gave the window, when it had to move it
    QScrollArea *scroll_ = nullptr;
    QSize designedClient_; // the client area's size as designed, when it scrolls
    const QEvent *lastKey_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
};

// Key codes of the classic toolkit for a Qt key (F1 -> 112, letters upper-case ASCII, ...).
int classicKeyCode(int qtKey);
// The two keys that bring windows forward.
constexpr int kKeyF1 = 112;
constexpr int kKeyF2 = 113;

} // namespace talmo
