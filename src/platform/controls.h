// The controls the windows are built from, shaped after the classic form controls: self-sizing
// labels, image controls that stretch their picture or take its natural size, picture boxes with
// persistent drawing, control arrays made from a template element, and indexed menu groups.
#pragma once

#include "platform/picture/picture.h"
#include "platform/twips.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

class QAction;
class QComboBox;
class QMenu;

namespace talmo {

// What a window or picture box keeps drawn on itself until it is cleared: pictures laid at twips
// places. Kept as a list of draw operations instead of a bitmap as large as the surface, so a
// sheet many screens tall costs no more memory than the tiles laid on it.
class Drawing {
public:
    void clear();
    bool isEmpty() const { return live_ == 0; }
    // How many draw operations show something.
    std::size_t size() const { return live_; }
    // An opaque picture laid exactly where an earlier one lies hides that one completely: the
    // earlier one is dropped, so painting the pattern again at every build costs nothing more.
    void addPicture(const Picture &picture, const QRectF &twips);
    // The picture at its natural size repeated over the whole surface, however large it is or
    // grows, from its top-left corner in steps of stepTwips: a larger picture is overlapped by
    // its right and lower neighbours, a smaller one leaves gaps. One operation, whatever the
    // surface's size; when it hides everything under it, what was drawn before is dropped.
    void addTiled(const Picture &picture, const QSizeF &stepTwips);
    // Paints the operations that meet the exposed pixel rectangle.
    void paint(QPainter &painter, const QRect &exposed) const;

private:
    struct Item {
        Picture picture;
        QRectF twips;
        bool live = true;
        QImage tile; // a tiled operation: one step of the pattern, drawn over everything
        QSizeF step; // its step in twips
        mutable QImage deviceTile; // the step made for a high-density screen, when one shows it
    };
    // One step of a tiled picture at the given device pixels per pixel.
    static QImage makeTile(const Picture &picture, const QSizeF &stepTwips, qreal pixelRatio);
    const QImage &tileFor(const Item &item, qreal pixelRatio) const;
    void compact();
    std::vector<Item> items_;
    std::map<std::tuple<double, double, double, double>, std::size_t> opaqueAt_;
    std::size_t live_ = 0;
};

// A label; self-sizing when autoSize is on. Its text is always plain text.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent, bool autoSize = false);
    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    void setBackColor(const QColor &c); // opaque background of that colour
    void setTransparent(); // no background of its own
    // The background colour alone: a transparent label keeps it for when it shows its own again.
    void setBackColorKeepingStyle(const QColor &c);
    void setOpaque(bool on); // shows its background colour, or none
    bool isOpaque() const { return autoFillBackground(); }
    QColor backColor() const;
    void setBorder(bool fixedSingle);
    bool hasBorder() const { return border_; }
    // A new element of a control array made from this one.
    void copyLookFrom(const Label &templ);

signals:
    void captionChanged(const QString &caption);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void fitToText();
    void showCaption();
    QString caption_;
    bool autoSize_ = false;
    bool border_ = false;
};

// A control that reports the mouse in twips from its own top-left corner.
class MouseArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Where the control's own coordinates start, in pixels from its top-left corner (inside a
    // border that lies around its content).
    virtual QPoint contentOrigin() const { return {}; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, double xTwips, double yTwips);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, double xTwips, double yTwips);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers mods, double xTwips, double yTwips);
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
};

// The 32-bit copies that compact bitmaps (isCompact: the sheet's thumbnails) are painted from on
// screen: made at a bitmap's first paint there and kept while it goes on being painted, so that
// repaints and drags of the sheet draw 32-bit pixels as fast as ever. Past a byte budget the least
// recently painted go first, so the copies take no more than that however far the sheet is
// scrolled; once none has been painted for a few seconds they all go. Window thread only.
class ScreenCopies {
public:
    // What to paint on screen for picture: itself, or its 32-bit copy when it is compact.
    static Picture of(const Picture &picture);
    // Drops the copy of a bitmap that is going away.
    static void forget(const QImage &image);
    // The bytes the copies may take together; by default a screen and a half (every screen's
    // device pixels at 4 bytes, times 1.5): what a screen shows, cut thumbnails included.
    static qsizetype budget();
    static void setBudget(qsizetype bytes);
    static qsizetype bytesHeld();
    // How long the copies outlast their last paint (5 s; below 0, for ever).
    static void setIdleTime(int ms);
    static bool holds(const QImage &image);
};

// An image control: shows its picture stretched to its own size, or (stretch off) takes the
// picture's natural size.
class ImageBox : public MouseArea {
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent, bool stretch = true);
    ~ImageBox() override;
    void setStretch(bool on)
    {
        stretch_ = on;
        update();
    }
    bool stretch() const { return stretch_; }
    void setBorder(bool fixedSingle);
    bool hasBorder() const { return border_; }
    void setPicture(const Picture &picture);
    const Picture &picture() const { return picture_; }
    void clearPicture() { setPicture(Picture()); }
    void copyLookFrom(const ImageBox &templ);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool stretch_;
    bool border_ = false;
    Picture picture_;
};

// A picture box: a background colour, an optional picture at its top-left corner, and what is
// drawn on it, which stays (persistent drawing) until cleared. A border lies around the content:
// the box's coordinates, its picture and its drawing start inside it.
class PictureBox : public MouseArea {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent);
    void setBackColor(const QColor &c);
    QColor backColor() const { return back_; }
    void setBorder(bool fixedSingle);
    bool hasBorder() const { return border_; }
    QPoint contentOrigin() const override;
    // The colour shown at a point of the box's coordinates (twips): its picture, its drawing or its
    // background; no colour (invalid) outside the content, on the border or beyond.
    QColor point(double xTwips, double yTwips) const;
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoRedraw() const { return autoRedraw_; }

    void setPicture(const Picture &picture);
    const Picture &picture() const { return picture_; }
    // Draws picture scaled into the twips rectangle.
    void paintPicture(const Picture &picture, double x, double y, double width, double height);
    // Draws picture at its natural size with its top-left corner at x, y (twips).
    void drawNatural(const Picture &picture, double x, double y);
    // The picture repeated over the whole surface in steps of stepTwips (see Drawing::addTiled).
    void drawTiled(const Picture &picture, const QSizeF &stepTwips);
    void cls();
    const Drawing &drawing() const { return drawing_; }

    // What the box shows of itself (background, picture, drawing, border), at its pixel size.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void paintContent(QPainter &p, const QRect &exposed) const;
    QColor back_ = Qt::white;
    bool border_ = false;
    bool autoRedraw_ = false;
    Picture picture_;
    Drawing drawing_;
};

// The property that holds an element's index in its control array.
inline constexpr char kControlIndexProperty[] = "controlIndex";

// A control array: element 0 is the template; new elements are made as copies of it (same
// parent, name and look, their index in kControlIndexProperty), hidden until shown.
template <typename T>
class ControlArray {
public:
    ControlArray() = default;
    void setTemplate(T *templ) { items_[0] = templ; }
    T *operator[](int index) const
    {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second.data();
    }
    bool exists(int index) const { return (*this)[index] != nullptr; }
    // Makes element index from the template (returns the existing one when it is there already).
    T *load(int index)
    {
        if (T *existing = (*this)[index])
            return existing;
        const T &templ = *items_[0];
        T *t = new T(templ.parentWidget());
        t->setObjectName(templ.objectName());
        t->copyLookFrom(templ);
        t->setProperty(kControlIndexProperty, index);
        t->hide();
        items_[index] = t;
        return t;
    }
    void unload(int index)
    {
        if (index == 0)
            return;
        auto it = items_.find(index);
        if (it == items_.end())
            return;
        if (it->second)
            delete it->second.data();
        items_.erase(it);
    }
    void unloadAll()
    {
        std::vector<int> keys;
        for (const auto &kv : items_)
            if (kv.first != 0)
                keys.push_back(kv.first);
        for (int k : keys)
            unload(k);
    }
    // Indices of the elements that exist, the template included, in rising order.
    std::vector<int> indices() const
    {
        std::vector<int> out;
        for (const auto &kv : items_)
            if (kv.second)
                out.push_back(kv.first);
        return out;
    }

private:
    std::map<int, QPointer<T>> items_;
};

// An indexed menu group: the items share one click handler that receives the item's index.
// Check marks are set by the handlers only (a click does not toggle them by itself).
class MenuArray {
public:
    QAction *add(QMenu *menu, const QString &objectName, const QString &caption, bool checked = false);
    void onClick(std::function<void(int)> handler);
    QAction *operator[](int index) const { return items_.at(std::size_t(index)); }
    int count() const { return int(items_.size()); }
    // Clears the check marks of the whole group and checks item index.
    void checkOnly(int index);
    int checkedIndex() const;

private:
    std::vector<QAction *> items_;
    std::function<void(int)> handler_;
};

// One menu item outside a group, with its click handler.
QAction *addMenuItem(QMenu *menu, const QString &objectName, const QString &caption, std::function<void()> handler);

// A "graphical" push button: its background colour shows flat inside a raised edge (sunken
// while pressed), whatever the style paints over ordinary buttons.
class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    GraphicalButton(const QString &caption, const QColor &color, QWidget *parent);
    QColor backColor() const { return color_; }
    void setBackColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor color_;
};

// A push button; colour given: a graphical button showing that background colour.
QPushButton *makeButton(QWidget *parent, const QString &objectName, const QString &caption, const Twips &twips,
                        const QColor &color = QColor());

void setBackground(QWidget *w, const QColor &c);

// Text written as the classic Print method lays it on a window: the text in that font and colour
// on a transparent ground, one line, as a picture to draw at the text position.
Picture textPicture(const QString &text, const QFont &font, const QColor &color);

// A label as a window's table gives it: name, caption and twips; a valid back colour makes it
// opaque in that colour; font, when given, before the caption is measured.
Label *makeLabel(QWidget *parent, const char *objectName, const QString &caption, const Twips &twips,
                 const QColor &back = QColor(), bool autoSize = false, const QFont *font = nullptr);

// A combo box that takes typed text as well as a pick from its list.
QComboBox *makeCombo(QWidget *parent, const char *objectName, const Twips &twips);

} // namespace talmo
