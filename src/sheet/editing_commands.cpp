// The commands that edit the sheet: the move buttons, removal, the heading menu and the album
// title menu. Each takes the sheet as it stands, changes it as a value and has the windows show
// the result.
#include "sheet/editing_commands.h"

#include "workspace/operation_panel.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/vbmath.h"
#include "sheet/editing.h"
#include "sheet/form2.h"
#include "sheet/form6.h"
#include "sheet/layout.h"
#include "sheet/sheet_view.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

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
        changeSheet(app, [&](SheetState &s) {
            s.sheetLeft += step.dx;
            s.sheetTop += step.dy;
        });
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
    changeSheet(app, [&](SheetState &s) {
        PhotoState *photo = s.photo(*n);
        if (!photo)
            return;
        photo->left += step.dx;
        photo->top += step.dy;
        // A photo built without a heading moves alone.
        if (photo->heading) {
            photo->heading->left += step.dx;
            photo->heading->top += step.dy;
            s.raise(-*n);
        }
    });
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
    changeSheet(app_, [](SheetState &s) {
        s.sheetLeft = 0;
        s.sheetTop = 0;
    });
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
    // The next build places its first photo after photo maxid, which must therefore stay.
    if (*n == panel_.maxid) {
        app_.dialogs().message(QStringLiteral("最後の画像は削除できません。"), Dialogs::OkOnly, kMessageTitle);
        return;
    }
    changeSheet(app_, [&](SheetState &s) { s.remove(*n); });
    panel_.Label2->setCaption(QString());
}

void EditingCommands::Command9_Click()
{
    // Every photo and heading goes, the title is hidden, the pattern wiped; the next build starts
    // at the top again.
    changeSheet(app_, [](SheetState &s) {
        s.photos.clear();
        s.stacking.clear();
        s.maxid = 0;
        s.maxtop = 0;
        s.title.shown = false;
        s.titleMenuIndex = 0;
        s.patternPainted = false;
    });
    panel_.Label2->setCaption(QString());
}

void EditingCommands::m11_Click(int index)
{
    changeSheet(app_, [index](SheetState &s) {
        s.headingMenuIndex = index;
        // 撮影日時 came last in the menu, and after the other kinds in number.
        s.labelno = index == OperationPanel::kTakenItem ? kHeadingTaken : index;
        if (index != 6)
            return; // only photos that later builds add get headings of the new kind
        // 全見出し非表示: hide every heading and the title; later builds add none.
        for (PhotoState &p : s.photos)
            if (p.heading)
                p.heading->shown = false;
        s.title.shown = false;
        s.labelno = 0;
        s.titleMenuIndex = 0;
    });
}

void EditingCommands::m11x_Click()
{
    changeSheet(app_, [](SheetState &s) {
        for (PhotoState &p : s.photos)
            if (p.heading)
                p.heading->shown = true;
        if (s.headingMenuIndex == 6) {
            s.headingMenuIndex = 1;
            s.labelno = 1;
        }
        // The title shows whatever its menu says; its check marks stay.
        s.title.shown = true;
    });
}

void EditingCommands::m131_Click(int index)
{
    changeSheet(app_, [index](SheetState &s) {
        s.headingFrameIndex = index;
        const bool framed = index == 0;
        s.headingTemplate.framed = framed;
        for (PhotoState &p : s.photos)
            if (p.heading)
                p.heading->framed = framed;
    });
}

void EditingCommands::m141_Click(int index)
{
    static const double points[3] = {10, 12, 14};
    // Each heading fits its text again at the new size.
    changeSheet(app_, [index](SheetState &s) {
        s.headingSizeIndex = index;
        s.headingTemplate.fontPoints = points[index];
        for (PhotoState &p : s.photos)
            if (p.heading)
                p.heading->fontPoints = points[index];
    });
}

void EditingCommands::al11_Click(int index)
{
    if (index == 0 || index == 1) {
        changeSheet(app_, [index](SheetState &s) {
            s.titleMenuIndex = index;
            s.title.shown = index == 1;
        });
        return;
    }
    // 表示内容設定: the title window, modal; its entries stay for the next opening.
    Form6 &f6 = app_.window<Form6>();
    f6.okClicked = false;
    app_.dialogs().showModal(&f6);
    if (app_.hasEnded() || !app_.isLoaded(6) || !app_.isLoaded(2) || !f6.okClicked)
        return; // closed with its close box: nothing changes
    // The text and size first, then the name: what was applied before a failure stays.
    const std::optional<float> points = titleFontSize(f6.Combo1->currentText());
    changeSheet(app_, [&](SheetState &s) {
        s.title.text = f6.Text1->text();
        if (points)
            s.title.fontPoints = *points;
    });
    const QString family = f6.Combo2->currentText();
    if (!points || !fontInstalled(family)) {
        app_.dialogs().message(QStringLiteral("指定フォントがありませんでした。"), Dialogs::OkOnly, kAppTitle);
        return;
    }
    changeSheet(app_, [&](SheetState &s) { s.title.fontFamily = family; });
}

} // namespace talmo
