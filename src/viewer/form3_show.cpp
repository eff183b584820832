// Showing a picture in the single view: stepping, the operation window's "１枚拡大" and the
// slideshow. Every picture is decoded before the window changes, as a job on a worker that
// reports by signal: the command goes on in a continuation once its picture is there, so a
// picture that cannot be shown leaves the one on show as it was, and the windows answer
// meanwhile.
#include "viewer/form3.h"

#include "platform/dialogs.h"
#include "sheet/form2.h"
#include "viewer/picture_lookahead.h"
#include "viewer/view_image.h"
#include "viewer/viewer_commands.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

#include <QTimer>
#include <utility>

namespace talmo {

using viewer::kFreeSizeMode;
using viewer::kNaturalSizeMode;

namespace {
double valueOf(const DynValue &v)
{
    double d = 0;
    v.toNumber(&d);
    return d;
}

// The device pixels a picture fitted to that size covers on the screen: the copy scaled for it
// is made at them, so that a high-density screen shows it as sharp as it can.
QSize pixelSize(const viewer::Size &twips)
{
    return devicePixels(QSize(std::max(1, twipsToPixelsX(twips.width)), std::max(1, twipsToPixelsY(twips.height))),
                        screenPixelRatio());
}
} // namespace

std::optional<viewer::Size> Form3::fittedSize(int n, const viewer::FitBox &box)
{
    // The proportion comes from the thumbnail's picture: a picture removed from the sheet has none.
    const ImageBox *thumb = n >= 1 ? app().window<Form2>().Imagex[n] : nullptr;
    if (!thumb || thumb->picture().isNull())
        return std::nullopt;
    const QSizeF stored = thumb->picture().naturalTwips(twipsPerPixelX());
    return viewer::fitPicture(stored.width(), stored.height(), box);
}

QString Form3::pathOf(int k)
{
    const OperationPanel &f1 = app().panel();
    return k >= 1 && k <= f1.maxid && k < int(app().module1().filelist.size())
               ? app().module1().filelist[std::size_t(k)]
               : QString();
}

bool Form3::isShowable(int k)
{
    const OperationPanel &f1 = app().panel();
    if (pathOf(k).isEmpty())
        return false;
    return f1.viewerState.showsindex == kNaturalSizeMode
           || fittedSize(k, {f1.viewerState.pwidth3, f1.viewerState.pheight3, f1.viewerState.oritu});
}

QSize Form3::showSizeFor(int k)
{
    const OperationPanel &f1 = app().panel();
    if (f1.viewerState.showsindex == kNaturalSizeMode)
        return {};
    viewer::FitBox box{f1.viewerState.pwidth3, f1.viewerState.pheight3, f1.viewerState.oritu};
    if (f1.viewerState.showsindex == kFreeSizeMode) {
        const Module1 &g = app().module1();
        if (const auto free = viewer::recordBox(valueOf(g.viewwidth), valueOf(g.viewheight)))
            box = *free;
    }
    const auto fit = fittedSize(k, box);
    return fit ? pixelSize(*fit) : QSize();
}

void Form3::fetchThen(int k, const QSize &showSize, Then then)
{
    const QString path = pathOf(k);
    if (path.isEmpty()) {
        Fetched none;
        then(false, none, QString());
        return;
    }
    // A picture asked for later takes the place of one still on its way.
    wanted_ = Wanted{path, std::move(then)};
    lookahead_->request(path, showSize);
    if (lookahead_->isReady(path))
        deliver(path); // decoded ahead: shown at once
}

void Form3::deliver(const QString &path)
{
    if (!wanted_ || wanted_->path != path || !lookahead_->isReady(path) || app().hasEnded())
        return;
    const Then then = std::move(wanted_->then);
    wanted_.reset();
    PictureLookahead::Result r = lookahead_->take(path);
    Fetched pic;
    pic.path = path;
    pic.picture = std::move(r.picture);
    pic.screenCopy = std::move(r.screenCopy);
    pic.reduced = r.reduced;
    then(!pic.picture.isNull(), pic, r.error);
    // Steps asked for while the picture was decoded take their turn.
    if (!wanted_ && !stepping_ && !steps_.empty())
        runSteps();
}

void Form3::putPicture(const Fetched &pic, int mode)
{
    // A photo's pixels take milliseconds to give back to the system: the worker does that, once
    // the control has let go of them.
    Picture previous = Image1->picture();
    if (mode != kNaturalSizeMode) {
        // Stretched into the control, which keeps its size and place.
        Image1->setPicture(pic.picture, pic.screenCopy);
    } else {
        // Natural size, centred on the screen.
        showMaximised();
        Image1->setStretch(false);
        Twips t = twipsOf(Image1);
        t.width = t.height = 10;
        setTwips(Image1, t);
        Image1->clearPicture();
        Image1->setPicture(pic.picture);
        t = twipsOf(Image1);
        moveTwips(Image1, viewer::centredOffset(screenWidthTwips(), t.width),
                  viewer::centredOffset(screenHeightTwips(), t.height));
    }
    lookahead_->dispose(std::move(previous));
    // A scaled decode on show: its whole picture follows.
    reducedPath_ = pic.reduced ? pic.path : QString();
    reducedKey_ = pic.reduced ? pic.picture.image().cacheKey() : 0;
    lookahead_->decodeFull(QString());
    if (pic.reduced)
        wholeDelay_->start();
    else
        wholeDelay_->stop();
}

void Form3::takeWholePicture(const QString &path)
{
    if (path.isEmpty() || path != reducedPath_)
        return;
    Picture whole = lookahead_->takeFull(path);
    reducedPath_.clear();
    // Only in place of the decode it was asked for: the clipboard may have put another picture.
    if (!whole.isNull() && Image1->picture().image().cacheKey() == reducedKey_) {
        Picture scaled = Image1->picture();
        Image1->setWholePicture(whole);
        lookahead_->dispose(std::move(scaled));
    } else {
        lookahead_->dispose(std::move(whole));
    }
    if (afterWhole_)
        std::exchange(afterWhole_, nullptr)();
}

void Form3::whenWhole(std::function<void()> then)
{
    if (reducedPath_.isEmpty() || Image1->picture().image().cacheKey() != reducedKey_) {
        reducedPath_.clear();
        afterWhole_ = nullptr;
        if (then)
            then();
        return;
    }
    afterWhole_ = std::move(then);
    if (afterWhole_) {
        // Wanted now.
        wholeDelay_->stop();
        lookahead_->decodeFull(reducedPath_);
    }
}

void Form3::lookAhead(int from, int d)
{
    if (d == 0)
        return;
    for (int k = from + d; k >= 1 && k <= app().panel().maxid; k += d) {
        if (isShowable(k)) {
            lookahead_->prefetch(pathOf(k), showSizeFor(k));
            return;
        }
    }
}

void Form3::endOfRange(int d)
{
    app().panel().window().setMinimizedState();
    app().window<Form2>().setMinimizedState();
    app().dialogs().message(d > 0 ? QStringLiteral("最後の画像です。")
                                  : QStringLiteral("最初の画像です。これ以上戻れません。"),
                            Dialogs::OkOnly, kMessageTitle);
}

void Form3::stepview(int d)
{
    steps_.push_back(d);
    // A press while a picture is being decoded waits for it: it is carried out in its turn.
    if (!stepping_ && !wanted_)
        runSteps();
}

void Form3::runSteps()
{
    while (!wanted_ && !stepping_ && !steps_.empty()) {
        const int d = steps_.front();
        steps_.pop_front();
        std::optional<int> n = passed_;
        if (!n)
            if (const auto onShow = app().panel().viewerState.shownNumber)
                n = *onShow;
        if (!n)
            continue; // the number label holds no number: nothing to step from
        const int maxid = app().panel().maxid;
        if ((d > 0 && *n + 1 > maxid) || (d < 0 && *n <= 1))
            stepPastEnd(d);
        else
            tryStep(d, *n + d);
    }
}

void Form3::tryStep(int d, int k)
{
    for (; k >= 1 && k <= app().panel().maxid; k += d) {
        if (!isShowable(k))
            continue; // removed from the sheet
        fetchThen(k, showSizeFor(k), [this, d, k](bool got, Fetched &pic, const QString &) {
            if (!got) {
                tryStep(d, k + d);
                return;
            }
            if (!steps_.empty()) {
                // Passed through on the way: further steps go on from it.
                lookahead_->dispose(std::move(pic.picture));
                passed_ = k;
                return;
            }
            putStepped(k, pic);
            passed_.reset();
            lookAhead(k, d);
        });
        return;
    }
    stepPastEnd(d);
}

void Form3::stepPastEnd(int d)
{
    if (!passed_) {
        stepping_ = true;
        endOfRange(d);
        stepping_ = false;
        return;
    }
    // The picture the steps reached goes on show, then the message.
    const int reached = *passed_;
    passed_.reset();
    if (!isShowable(reached)) {
        stepPastEnd(d);
        return;
    }
    fetchThen(reached, showSizeFor(reached), [this, d, reached](bool got, Fetched &pic, const QString &) {
        if (got)
            putStepped(reached, pic);
        stepPastEnd(d);
    });
}

void Form3::putStepped(int k, const Fetched &pic)
{
    OperationPanel &f1 = app().panel();
    const int mode = f1.viewerState.showsindex;
    Image1->hide();
    if (mode == kFreeSizeMode)
        ViewerCommands(app(), f1).freebox();
    putPicture(pic, mode);
    placeNumberLabel();
    if (mode != kNaturalSizeMode)
        ViewerCommands(app(), f1).fitpicture(k);
    setSteppedCaption(k);
    Image1->show();
}

void Form3::open(int n, const std::function<void(const QString &error)> &failed)
{
    OperationPanel &f1 = app().panel();
    const QString path = pathOf(n);
    QSize showSize;
    if (f1.viewerState.showsindex != kNaturalSizeMode) {
        // The box this command records: mode 0's own, else the picture control's present size.
        const auto box0 = viewer::modeBox(0, screenWidthTwips(), twipsPerPixelX());
        const Twips t = twipsOf(Image1);
        const auto box = f1.viewerState.showsindex == 0 ? viewer::recordBox(box0->width, box0->height)
                                                        : viewer::recordBox(t.width, t.height);
        const auto fit = fittedSize(
            n, box.value_or(viewer::FitBox{f1.viewerState.pwidth3, f1.viewerState.pheight3, f1.viewerState.oritu}));
        if (!fit) {
            failed(QStringLiteral("画像ファイル「%1」は一覧から消去されています。").arg(path));
            return;
        }
        showSize = pixelSize(*fit);
    }
    fetchThen(n, showSize, [this, n, path, failed](bool got, Fetched &pic, const QString &why) {
        if (!got) {
            failed(QStringLiteral("画像ファイル「%1」を表示できません。%2").arg(path, why));
            return;
        }
        putOpened(n, pic);
        lookAhead(n, +1);
    });
}

void Form3::setNumberCaption(const QString &numberText)
{
    const QString caption = viewer::shownCaption(numberText);
    Label3->setCaption(caption);
    app().panel().viewerState.shownNumber = viewer::numberFromCaption(caption);
}

void Form3::setSteppedCaption(int k)
{
    Label3->setCaption(viewer::steppedCaption(k));
    app().panel().viewerState.shownNumber = std::int16_t(k);
}

void Form3::putOpened(int n, const Fetched &pic)
{
    OperationPanel &f1 = app().panel();
    const int mode = f1.viewerState.showsindex;
    setCaption(QStringLiteral("１画像拡大表示"));
    Image1->hide();
    showMaximised();
    f1.window().setMinimizedState();
    app().window<Form2>().setMinimizedState();
    if (mode == 0) {
        showNormalMode0();
        putModeBox(0);
    } else if (mode == kNaturalSizeMode) {
        putPicture(pic, mode);
    }
    placeNumberLabel();
    setNumberCaption(f1.Label2->caption());
    if (mode != kNaturalSizeMode) {
        putPicture(pic, mode);
        const Twips t = twipsOf(Image1);
        if (const auto box = viewer::recordBox(t.width, t.height)) {
            f1.viewerState.pwidth3 = box->width;
            f1.viewerState.pheight3 = box->height;
            f1.viewerState.oritu = box->proportion;
        }
        ViewerCommands(app(), f1).fitpicture(n);
    }
    show();
    raise();
    activateWindow();
    Image1->show();
}

void Form3::slide(int k, int d, const std::function<QString(int)> &startNumber,
                  const std::function<void(bool shown, int k)> &done)
{
    for (; k >= 1 && k <= app().panel().maxid; k += d) {
        if (!isShowable(k))
            continue; // removed from the sheet
        fetchThen(k, showSizeFor(k), [this, k, d, startNumber, done](bool got, Fetched &pic, const QString &) {
            if (!got) {
                slide(k + d, d, startNumber, done); // passed over
                return;
            }
            if (startNumber)
                putSlideStart(k, startNumber(k), pic);
            else
                putSlide(k, pic);
            done(true, k);
        });
        return;
    }
    done(false, k);
}

void Form3::putSlideStart(int n, const QString &numberText, const Fetched &pic)
{
    OperationPanel &f1 = app().panel();
    const int mode = f1.viewerState.showsindex;
    Image1->hide();
    setNumberCaption(numberText);
    if (mode == kFreeSizeMode)
        ViewerCommands(app(), f1).freebox();
    // The window and the picture control as the display mode has them, then the picture.
    if (mode == 0) {
        showNormalMode0();
        putModeBox(0);
    } else if (mode != kNaturalSizeMode && mode != kFreeSizeMode) {
        showMaximised();
        putModeBox(mode);
    }
    putPicture(pic, mode);
    if (mode == kNaturalSizeMode)
        refresh();
    if (mode != kFreeSizeMode)
        placeNumberLabel();
    if (mode != kNaturalSizeMode)
        ViewerCommands(app(), f1).fitpicture(n);
    setNumberCaption(numberText);
    Image1->show();
}

void Form3::putSlide(int k, const Fetched &pic)
{
    OperationPanel &f1 = app().panel();
    Image1->hide();
    show();
    setCaption(QStringLiteral("スライドショー表示"));
    if (f1.viewerState.showsindex == kFreeSizeMode)
        ViewerCommands(app(), f1).freebox();
    const int mode = f1.viewerState.showsindex;
    putPicture(pic, mode);
    if (mode != kNaturalSizeMode)
        ViewerCommands(app(), f1).fitpicture(k);
    cls();
    placeNumberLabel();
    setNumberCaption(QString::number(k));
    Image1->show();
}

} // namespace talmo
