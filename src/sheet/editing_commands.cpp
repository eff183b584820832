// The operation window's commands that edit the sheet: the move buttons, removal, the heading
// menu and the album title menu.
#include "sheet/editing_commands.h"

#include "workspace/operation_panel.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/vbmath.h"
#include "sheet/editing.h"
#include "sheet/form2.h"
#include "sheet/form6.h"
#include "sheet/layout.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace talmo {

namespace {
// The selected image number, or nothing when the selection is empty or not a number.
std::optional<int> selectedNumber(const DynValue &indexn2)
{
    double n = 0;
    if (indexn2.isBlank() || !indexn2.toNumber(&n))
        return std::nullopt;
    return int(cint(n));
}

void moveBy(QWidget *w, const MoveStep &step)
{
    const Twips t = twipsOf(w);
    moveTwips(w, double(t.left) + step.dx, double(t.top) + step.dy);
}

void moveByButton(App &app, OperationPanel &f1, MoveDirection direction)
{
    Module1 &g = app.module1();
    Form2 &f2 = app.window<Form2>();
    const bool fast = f1.Check1->isChecked();
    const MoveTarget target = moveTarget(g.titlesel == 1, f1.Check3->isChecked(), !f1.indexn2.isBlank());
    const MoveStep step = moveStep(target, direction, fast);
    switch (target) {
    case MoveTarget::Title:
        switch (direction) {
        case MoveDirection::Right:
            g.moveright(f2.Label1);
            break;
        case MoveDirection::Left:
            g.moveleft(f2.Label1);
            break;
        case MoveDirection::Up:
            g.moveup(f2.Label1);
            break;
        case MoveDirection::Down:
            g.movedown(f2.Label1);
            break;
        }
        return;
    case MoveTarget::Sheet:
        moveBy(f2.Picture1, step);
        return;
    case MoveTarget::NeedSelection:
        app.dialogs().message(
            QStringLiteral("移動したい画像をダブルクリックして\n選択してから移動を実行してください。"), Dialogs::OkOnly,
            kMessageTitle);
        return;
    case MoveTarget::Photo:
        break;
    }
    const std::optional<int> n = selectedNumber(f1.indexn2);
    if (!n || *n <= 0)
        return;
    if (ImageBox *thumb = f2.Imagex[*n])
        moveBy(thumb, step);
    // A photo built without a heading moves alone.
    if (Label *heading = f2.Labelx[*n]) {
        moveBy(heading, step);
        heading->raise();
    }
}

// Applies font to the title; it keeps its Left and fits its text again.
void setTitleFont(Label *title, const QFont &font)
{
    title->setFont(font);
    title->setCaption(title->caption());
}
} // namespace

void EditingCommands::Command1_Click()
{
    moveByButton(app_, panel_, MoveDirection::Right);
}
void EditingCommands::Command2_Click()
{
    moveByButton(app_, panel_, MoveDirection::Left);
}
void EditingCommands::Command3_Click()
{
    moveByButton(app_, panel_, MoveDirection::Up);
}
void EditingCommands::Command4_Click()
{
    moveByButton(app_, panel_, MoveDirection::Down);
}

void EditingCommands::Command5_Click()
{
    // The sheet back at the window's corner; the photos keep their places on it.
    moveTwips(app_.window<Form2>().Picture1, 0, 0);
}

void EditingCommands::Command6_Click()
{
    if (panel_.indexn2.isBlank()) {
        app_.dialogs().message(
            QStringLiteral("表示消去したい画像をダブルクリックして\n選択してから消去を実行してください。"),
            Dialogs::OkOnly, kMessageTitle);
        return;
    }
    Form2 &f2 = app_.window<Form2>();
    f2.showSheet();
    panel_.indexn2 = DynValue(panel_.Label2->caption());
    const std::optional<int> n = selectedNumber(panel_.indexn2);
    if (!n || *n <= 0)
        return;
    // The next build places its first photo after photo panel_.maxid, which must therefore stay.
    if (*n == panel_.maxid) {
        app_.dialogs().message(QStringLiteral("最後の画像は削除できません。"), Dialogs::OkOnly, kMessageTitle);
        return;
    }
    f2.Imagex.unload(*n);
    f2.Labelx.unload(*n);
    panel_.Label2->setCaption(QString());
}

void EditingCommands::Command9_Click()
{
    Form2 &f2 = app_.window<Form2>();
    // A thousand thumbnails go at once: the sheet is painted again once, at the end.
    f2.Picture1->setUpdatesEnabled(false);
    f2.Imagex.unloadAll();
    f2.Labelx.unloadAll();
    f2.Picture1->setUpdatesEnabled(true);
    f2.Picture1->cls();
    panel_.maxid = 0;
    panel_.maxtop = 0;
    panel_.Label2->setCaption(QString());
    f2.Label1->hide();
    panel_.al11.checkOnly(0);
    f2.cls();
}

void EditingCommands::m11_Click(int index)
{
    panel_.m11.checkOnly(index);
    // 撮影日時 came last in the menu, and after the other kinds in number.
    panel_.labelno = std::int16_t(index == panel_.kTakenItem ? kHeadingTaken : index);
    if (index != 6)
        return; // only photos that later builds add get headings of the new kind
    // 全見出し非表示: hide every heading and the title; later builds add none.
    Form2 &f2 = app_.window<Form2>();
    for (int n = 1; n <= panel_.maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->hide();
    f2.Label1->hide();
    panel_.labelno = 0;
    panel_.al11.checkOnly(0);
}

void EditingCommands::m11x_Click()
{
    Form2 &f2 = app_.window<Form2>();
    for (int n = 1; n <= panel_.maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->show();
    if (panel_.m11[6]->isChecked()) {
        panel_.m11.checkOnly(1);
        panel_.labelno = 1;
    }
    // The title shows whatever its menu says; its check marks stay.
    f2.Label1->show();
}

void EditingCommands::m131_Click(int index)
{
    panel_.m131.checkOnly(index);
    const bool framed = index == 0;
    Form2 &f2 = app_.window<Form2>();
    f2.Labelx[0]->setBorder(framed);
    for (int n = 1; n <= panel_.maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->setBorder(framed);
}

void EditingCommands::m141_Click(int index)
{
    static const double points[3] = {10, 12, 14};
    panel_.m141.checkOnly(index);
    Form2 &f2 = app_.window<Form2>();
    const auto resize = [&](Label *heading) {
        QFont f = heading->font();
        f.setPointSizeF(points[index]);
        heading->setFont(f);
        heading->setCaption(heading->caption()); // a self-sizing heading fits its text again
    };
    resize(f2.Labelx[0]);
    for (int n = 1; n <= panel_.maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            resize(heading);
}

void EditingCommands::al11_Click(int index)
{
    if (index == 0 || index == 1) {
        panel_.al11.checkOnly(index);
        app_.window<Form2>().Label1->setVisible(index == 1);
        return;
    }
    // 表示内容設定: the title window, modal; its entries stay for the next opening.
    Form6 &f6 = app_.window<Form6>();
    f6.okClicked = false;
    app_.dialogs().showModal(&f6);
    if (app_.hasEnded() || !app_.isLoaded(6) || !app_.isLoaded(2) || !f6.okClicked)
        return; // closed with its close box: nothing changes
    Label *title = app_.window<Form2>().Label1;
    title->setCaption(f6.Text1->text());
    // The size first, then the name: what was applied before a failure stays.
    QFont font = title->font();
    const std::optional<float> points = titleFontSize(f6.Combo1->currentText());
    if (points) {
        font.setPointSizeF(*points);
        setTitleFont(title, font);
    }
    const QString family = f6.Combo2->currentText();
    if (!points || !fontInstalled(family)) {
        app_.dialogs().message(QStringLiteral("指定フォントがありませんでした。"), Dialogs::OkOnly, kAppTitle);
        return;
    }
    font.setFamily(family);
    setTitleFont(title, font);
}

} // namespace talmo
