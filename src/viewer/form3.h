// The single-image window: one picture alone, borderless over the screen. The mouse steps, moves,
// resizes and cuts it; the operation window opens pictures in it and runs the slideshow.
#pragma once

#include "platform/controls.h"
#include "platform/dynvalue.h"
#include "viewer/fit.h"
#include "viewer/view_image.h"
#include "workspace/app_form.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace talmo {

class OutlineOverlay;
class PictureLookahead;

class Form3 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 3;
    explicit Form3(App &app);
    ~Form3() override;

    // Public variables: the mouse action (0 none, 1 moving, 2 resizing), the picture's corner and
    // the point of the last plain press on it, the point of the last plain release.
    DynValue dragflag, x0, y0, x1, y1, xf1, yf1;

    ViewImage *Image1; // the picture on show
    Label *Label3; // 画像NO: the number of the picture on show
    Label *Label1; // x0: x of the last press on the picture
    Label *Label2; // y0
    Label *Label5; // x: the pointer over the picture
    Label *Label6; // y
    Label *Label9; // 動作: the mouse action

    // Handlers. Buttons and shift states as bit sets: 1 left, 2 right, 4 middle; 1 Shift,
    // 2 Ctrl, 4 Alt. Coordinates in twips.
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) override;
    void Form_MouseDown(int button, int shift, float x, float y);
    void Image1_MouseDown(int button, int shift, float x, float y);
    void Image1_MouseMove(int button, int shift, float x, float y);
    void Image1_MouseUp(int button, int shift, float x, float y);
    void Form_DragDrop(float x, float y);
    void Image1_DragDrop(float x, float y);

    // Steps from the picture on show to the next one (d = +1) or the previous one (d = -1),
    // passing over pictures that cannot be shown. Steps asked for while a picture is being
    // decoded wait their turn: each is carried out, and only the last picture they reach is put
    // on show (and one reached before a step past the end, whose message follows it).
    void stepview(int d);

    // What the operation window's commands share with the window's own handlers. Each decodes
    // its picture as a job and goes on when it is there.
    //
    // Command8 ("１枚拡大") from its window steps on: picture n opened in the display mode, or
    // failed(why it cannot be shown), nothing changed then.
    void open(int n, const std::function<void(const QString &error)> &failed);
    // The slideshow: picture k shown, or the first after it in steps of d that can be shown; then
    // done(true, number shown), or done(false, the first number outside the sheet). With
    // startNumber the show's start (the text the number label shows for the number), else a
    // tick.
    void slide(int k, int d, const std::function<QString(int)> &startNumber,
               const std::function<void(bool shown, int k)> &done);
    // The size fitpicture gives picture n in box: nothing when its thumbnail is gone.
    std::optional<viewer::Size> fittedSize(int n, const viewer::FitBox &box);
    // Decodes the next picture that can be shown after `from` in direction d, ahead of need.
    void lookAhead(int from, int d);
    // While a picture is being decoded for showing, the commands that show pictures do nothing;
    // steps wait their turn.
    bool isLoading() const { return wanted_.has_value(); }
    PictureLookahead &lookahead() { return *lookahead_; }
    // A picture shown smaller than it is was decoded at the size shown; its whole picture
    // follows in the background. then() runs once the control holds the whole picture (at once
    // when it does), or once it is known that it cannot be had; one given later replaces it.
    void whenWhole(std::function<void()> then);
    // Whether the control holds a scaled decode whose whole picture is still to come.
    bool awaitsWhole() const { return !reducedPath_.isEmpty(); }

    // Window states: maximised over the whole screen, or mode 0's normal state with the top 300
    // twips above the screen. A bare window system does not carry out the states, so the
    // geometry is given as well.
    void showMaximised();
    void showNormalMode0();
    // Picture control stretching at the box of display mode 0, 1, 3, 4 or 5.
    void putModeBox(int mode);
    // The number label 200 twips above the picture, at its left.
    void placeNumberLabel();
    // The number label's caption: "  N0. " and the text of a number (the selection's, or the
    // one shown); "  NO." and k after a step. The number it shows is kept for stepping.
    void setNumberCaption(const QString &numberText);
    void setSteppedCaption(int k);
    // The cut reset to the whole picture control.
    void resetCut();
    // Clears the outlines drawn on the window; Refresh: repaints at once, which clears them too.
    void cls();
    void refresh();
    OutlineOverlay &outlines() const { return *outlines_; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    struct Fetched {
        QString path;
        Picture picture;
        QImage screenCopy;
        bool reduced = false; // the picture is the scaled decode, the whole one still to come
    };
    // Picture k decoded at showSize as a job: then(whether it was read, the picture, why not)
    // once it is there, at once when it was decoded ahead. A picture asked for later takes the
    // place of one still on its way (its continuation is dropped).
    using Then = std::function<void(bool got, Fetched &pic, const QString &error)>;
    void fetchThen(int k, const QSize &showSize, Then then);
    // The decoder reports the picture of path: the continuation waiting for it goes on.
    void deliver(const QString &path);
    // filelist(k), or nothing when k is no picture number of the sheet.
    QString pathOf(int k);
    // Whether picture k could be shown in the present mode: fitting modes need its thumbnail.
    bool isShowable(int k);
    // The pixel size picture k will be shown at in the present mode (empty: natural size).
    QSize showSizeFor(int k);
    void putPicture(const Fetched &pic, int mode);
    // The whole picture of path decoded in the background: it takes the scaled decode's place.
    void takeWholePicture(const QString &path);
    // Carries out the steps waiting, one after the other.
    void runSteps();
    // The next picture from k on in direction d that can be shown goes on show, or past the end
    // the message.
    void tryStep(int d, int k);
    void stepPastEnd(int d);
    void putStepped(int k, const Fetched &pic);
    void putOpened(int n, const Fetched &pic);
    void putSlideStart(int n, const QString &numberText, const Fetched &pic);
    void putSlide(int k, const Fetched &pic);
    void endOfRange(int d);
    void connectMouse();
    void beginDrag(float grabX, float grabY);
    // Whether a drag goes on with these buttons held; one without the left button is over (its
    // release went elsewhere) and is forgotten.
    bool dragGoesOn(Qt::MouseButtons held);
    void endDrag();
    void dragTo(float windowX, float windowY);
    void drop(float windowX, float windowY);
    // A window pixel of an event that reached the window itself, in twips of its client area.
    QPointF clientTwips(const QMouseEvent *e) const;

    OutlineOverlay *outlines_;
    std::unique_ptr<PictureLookahead> lookahead_;
    // The picture being decoded for showing, and what is then done with it.
    struct Wanted {
        QString path;
        Then then;
    };
    std::optional<Wanted> wanted_;
    // The file of the scaled decode on show and that picture's key, while its whole is to come.
    QString reducedPath_;
    qint64 reducedKey_ = 0;
    std::function<void()> afterWhole_;
    // The whole picture is asked for once a scaled decode has been on show this long: stepping
    // quickly through photos does not decode each one twice.
    QTimer *wholeDelay_;
    // Steps asked for (+1, -1) and not yet carried out, in the order of the presses.
    std::deque<int> steps_;
    // The message at the end of the range is open: steps wait for it.
    bool stepping_ = false;
    // A picture reached by a step and passed through without being shown, further steps waiting.
    std::optional<int> passed_;
    // A manual drag of the picture: the pointer's offset inside the picture when it began.
    struct Drag {
        bool active = false;
        float grabX = 0, grabY = 0;
    } drag_;
};

} // namespace talmo
