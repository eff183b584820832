// The operation window's commands that edit the sheet: the move buttons, removal, the heading
// menu and the album title menu.
#include "shell/form1.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/vbmath.h"
#include "sheet/editing.h"
#include "sheet/form2.h"
#include "sheet/form6.h"
#include "sheet/layout.h"
#include "shell/app.h"
#include "shell/module1.h"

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

void moveByButton(Form1 &f1, MoveDirection direction)
{
    App &app = f1.app();
    Module1 &g = app.module1();
    Form2 &f2 = app.form2();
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

void Form1::Command1_Click()
{
    moveByButton(*this, MoveDirection::Right);
}
void Form1::Command2_Click()
{
    moveByButton(*this, MoveDirection::Left);
}
void Form1::Command3_Click()
{
    moveByButton(*this, MoveDirection::Up);
}
void Form1::Command4_Click()
{
    moveByButton(*this, MoveDirection::Down);
}

void Form1::Command5_Click()
{
    // The sheet back at the window's corner; the photos keep their places on it.
    moveTwips(app().form2().Picture1, 0, 0);
}

void Form1::Command6_Click()
{
    if (indexn2.isBlank()) {
        app().dialogs().message(
            QStringLiteral("表示消去したい画像をダブルクリックして\n選択してから消去を実行してください。"),
            Dialogs::OkOnly, kMessageTitle);
        return;
    }
    Form2 &f2 = app().form2();
    f2.showSheet();
    indexn2 = DynValue(Label2->caption());
    const std::optional<int> n = selectedNumber(indexn2);
    if (!n || *n <= 0)
        return;
    // The next build places its first photo after photo maxid, which must therefore stay.
    if (*n == maxid) {
        app().dialogs().message(QStringLiteral("最後の画像は削除できません。"), Dialogs::OkOnly, kMessageTitle);
        return;
    }
    f2.Imagex.unload(*n);
    f2.Labelx.unload(*n);
    Label2->setCaption(QString());
}

void Form1::Command9_Click()
{
    Form2 &f2 = app().form2();
    // A thousand thumbnails go at once: the sheet is painted again once, at the end.
    f2.Picture1->setUpdatesEnabled(false);
    f2.Imagex.unloadAll();
    f2.Labelx.unloadAll();
    f2.Picture1->setUpdatesEnabled(true);
    f2.Picture1->cls();
    maxid = 0;
    maxtop = 0;
    Label2->setCaption(QString());
    f2.Label1->hide();
    al11.checkOnly(0);
    f2.cls();
}

void Form1::m11_Click(int index)
{
    m11.checkOnly(index);
    // 撮影日時 came last in the menu, and after the other kinds in number.
    labelno = std::int16_t(index == kTakenItem ? kHeadingTaken : index);
    if (index != 6)
        return; // only photos that later builds add get headings of the new kind
    // 全見出し非表示: hide every heading and the title; later builds add none.
    Form2 &f2 = app().form2();
    for (int n = 1; n <= maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->hide();
    f2.Label1->hide();
    labelno = 0;
    al11.checkOnly(0);
}

void Form1::m11x_Click()
{
    Form2 &f2 = app().form2();
    for (int n = 1; n <= maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->show();
    if (m11[6]->isChecked()) {
        m11.checkOnly(1);
        labelno = 1;
    }
    // The title shows whatever its menu says; its check marks stay.
    f2.Label1->show();
}

void Form1::m131_Click(int index)
{
    m131.checkOnly(index);
    const bool framed = index == 0;
    Form2 &f2 = app().form2();
    f2.Labelx[0]->setBorder(framed);
    for (int n = 1; n <= maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->setBorder(framed);
}

void Form1::m141_Click(int index)
{
    static const double points[3] = {10, 12, 14};
    m141.checkOnly(index);
    Form2 &f2 = app().form2();
    const auto resize = [&](Label *heading) {
        QFont f = heading->font();
        f.setPointSizeF(points[index]);
        heading->setFont(f);
        heading->setCaption(heading->caption()); // a self-sizing heading fits its text again
    };
    resize(f2.Labelx[0]);
    for (int n = 1; n <= maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            resize(heading);
}

void Form1::al11_Click(int index)
{
    if (index == 0 || index == 1) {
        al11.checkOnly(index);
        app().form2().Label1->setVisible(index == 1);
        return;
    }
    // 表示内容設定: the title window, modal; its entries stay for the next opening.
    Form6 &f6 = app().form6();
    f6.okClicked = false;
    app().dialogs().showModal(&f6);
    if (app().hasEnded() || !app().isLoaded(6) || !app().isLoaded(2) || !f6.okClicked)
        return; // closed with its close box: nothing changes
    Label *title = app().form2().Label1;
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
        app().dialogs().message(QStringLiteral("指定フォントがありませんでした。"), Dialogs::OkOnly, kAppTitle);
        return;
    }
    font.setFamily(family);
    setTitleFont(title, font);
}

} // namespace talmo
