// The operation window's commands of the single-image viewer: one picture enlarged, its display
// sizes and remarks, and the slideshow.
#include "viewer/viewer_commands.h"

#include "workspace/operation_panel.h"

#include "platform/dialogs.h"
#include "platform/vbmath.h"
#include "sheet/form2.h"
#include "viewer/fit.h"
#include "viewer/form3.h"
#include "viewer/view_image.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include <QComboBox>
#include <QTimer>
#include <functional>

namespace talmo {

namespace {
void tell(App &app, const QString &text)
{
    app.dialogs().message(text, Dialogs::OkOnly, kMessageTitle);
}

const QString kSelectToEnlarge =
    QStringLiteral("拡大表示したい画像をダブルクリックして\n選択してから「１枚拡大」を実行してください。");
const QString kSelectToSlide = QStringLiteral(
    "スライドショーを開始したい画像をダブルクリックして\n選択してから「スライドショー」を実行してください。");
const QString kSlideEnd = QStringLiteral("スライドショーの終了です。");
} // namespace

bool ViewerCommands::fitpicture(int n)
{
    Form3 &f3 = app_.window<Form3>();
    const auto fit =
        f3.fittedSize(n, {panel_.viewerState.pwidth3, panel_.viewerState.pheight3, panel_.viewerState.oritu});
    if (!fit)
        return false;
    // The control's corner stays: the picture hangs from the box's top-left corner.
    Twips t = twipsOf(f3.Image1);
    t.width = fit->width;
    t.height = fit->height;
    setTwips(f3.Image1, t);
    return true;
}

void ViewerCommands::freebox()
{
    const Module1 &g = app_.module1();
    double w = 0, h = 0;
    g.viewwidth.toNumber(&w);
    g.viewheight.toNumber(&h);
    // A free size without area keeps the box there is.
    if (const auto box = viewer::recordBox(w, h)) {
        panel_.viewerState.pwidth3 = box->width;
        panel_.viewerState.pheight3 = box->height;
        panel_.viewerState.oritu = box->proportion;
    }
}

void ViewerCommands::Command8_Click()
{
    if (panel_.indexn2.isBlank()) {
        tell(app_, kSelectToEnlarge);
        return;
    }
    Form3 &f3 = app_.window<Form3>();
    if (f3.isLoading())
        return; // still decoding the picture asked for before
    const auto n = parseInt16(panel_.indexn2.toText());
    if (!n || *n < 1 || *n > panel_.maxid) {
        tell(app_, QStringLiteral("画像番号「%1」の画像はありません。").arg(panel_.indexn2.toText()));
        return;
    }
    f3.open(*n, [this](const QString &error) { tell(app_, error); });
}

namespace {
// The display-size menu's last steps: the number label placed, the box recorded from the
// control, the caption, the picture shown.
void finishDisplayMode(App &app, OperationPanel &f1, int index)
{
    Form3 &f3 = app.window<Form3>();
    f3.placeNumberLabel();
    if (index == viewer::kNaturalSizeMode)
        f3.refresh();
    const Twips t = twipsOf(f3.Image1);
    if (const auto box = viewer::recordBox(t.width, t.height)) {
        f1.viewerState.pwidth3 = box->width;
        f1.viewerState.pheight3 = box->height;
        f1.viewerState.oritu = box->proportion;
    }
    f3.setNumberCaption(f1.Label2->caption());
    f3.Image1->show();
}
} // namespace

void ViewerCommands::shows11_Click(int index)
{
    panel_.shows11.checkOnly(index);
    panel_.viewerState.showsindex = std::int16_t(index);
    Form3 &f3 = app_.window<Form3>();
    f3.Image1->hide();
    f3.setCaption(QStringLiteral("１画像拡大表示"));
    if (index == 0) {
        f3.showNormalMode0();
        f3.putModeBox(0);
    } else if (index == viewer::kNaturalSizeMode) {
        f3.showMaximised();
        // The control takes the natural size of the whole picture it holds: one shown from a
        // smaller decode goes on once its whole picture is there.
        f3.whenWhole([this] {
            if (panel_.viewerState.showsindex != viewer::kNaturalSizeMode)
                return;
            Form3 &view = app_.window<Form3>();
            view.Image1->setStretch(false);
            const Twips t = twipsOf(view.Image1);
            moveTwips(view.Image1, viewer::centredOffset(screenWidthTwips(), t.width),
                      viewer::centredOffset(screenHeightTwips(), t.height));
            finishDisplayMode(app_, panel_, viewer::kNaturalSizeMode);
        });
        return;
    } else {
        f3.showMaximised();
        f3.putModeBox(index);
    }
    finishDisplayMode(app_, panel_, index);
}

void ViewerCommands::m731_Click(int index)
{
    panel_.m731.checkOnly(index);
    Form3 &f3 = app_.window<Form3>();
    // 備考無: no label; 備考有: all of them; 画像NOのみ: the number label only.
    f3.Label3->setVisible(index != 0);
    for (Label *l : {f3.Label1, f3.Label2, f3.Label5, f3.Label6, f3.Label9})
        l->setVisible(index == 1);
}

// The slideshow menu's items: 開始（昇順）, 開始（降順）, 終了.
constexpr int kSlideStop = 2;

void ViewerCommands::m31_Click(int index)
{
    if (panel_.indexn2.isBlank()) {
        tell(app_, kSelectToSlide);
        return;
    }
    std::optional<std::int32_t> interval;
    if (index != kSlideStop) {
        interval = viewer::slideInterval(panel_.Combo1->currentText());
        if (!interval) {
            tell(app_, QStringLiteral(
                           "スライド時間(秒)「%1」が正しくありません。0.001 から 65.535 までの秒数を入力してください。")
                           .arg(panel_.Combo1->currentText()));
            return;
        }
    }
    Form3 &f3 = app_.window<Form3>();
    if (index != kSlideStop && f3.isLoading())
        return;
    panel_.m31.checkOnly(index);
    f3.setCaption(QStringLiteral("スライドショー表示"));
    panel_.window().setMinimizedState();
    app_.window<Form2>().setMinimizedState();
    if (index == kSlideStop) {
        panel_.Timer1->stop();
        return;
    }
    const std::int16_t d = index == 0 ? 1 : -1;
    const auto n = parseInt16(panel_.indexn2.toText());
    // The selected picture at once; one that cannot be shown is passed over as a tick would.
    const auto numberText = [this, n](int at) { return at == n ? panel_.Label2->caption() : QString::number(at); };
    f3.slide(n.value_or(0), d, numberText, [this, d, interval](bool shown, int k) {
        if (!shown) {
            panel_.Timer1->stop();
            tell(app_, kSlideEnd);
            return;
        }
        panel_.viewerState.scount = cint(k + d);
        panel_.viewerState.stp = d;
        panel_.Timer1->setInterval(*interval);
        panel_.Timer1->start();
        Form3 &view = app_.window<Form3>();
        view.show();
        view.raise();
        view.activateWindow();
        view.lookAhead(k, d);
    });
}

void ViewerCommands::Command11_Click()
{
    panel_.Timer1->stop();
    panel_.m31.checkOnly(2);
}

void ViewerCommands::Timer1_Timer()
{
    if (panel_.indexn2.isBlank()) {
        // Off before the message: ticks must not pile messages up while it is open.
        panel_.Timer1->stop();
        tell(app_, kSelectToSlide);
        return;
    }
    Form3 &f3 = app_.window<Form3>();
    if (f3.isLoading())
        return; // the picture before is still being decoded: the next tick goes on
    const bool wasRunning = panel_.Timer1->isActive();
    f3.slide(panel_.viewerState.scount, panel_.viewerState.stp, nullptr, [this, wasRunning](bool shown, int k) {
        if (!shown) {
            panel_.viewerState.scount = cint(k);
            panel_.Timer1->stop();
            tell(app_, kSlideEnd);
            return;
        }
        panel_.viewerState.scount = cint(k + panel_.viewerState.stp);
        if (wasRunning && !panel_.Timer1->isActive())
            return; // stopped while the picture was being decoded
        if (panel_.viewerState.scount >= 1 && panel_.viewerState.scount <= panel_.maxid) {
            app_.window<Form3>().lookAhead(k, panel_.viewerState.stp);
            return;
        }
        panel_.Timer1->stop();
        tell(app_, kSlideEnd);
    });
}

} // namespace talmo
