// The sheet window's own editing handlers: selecting a photo, dragging the whole sheet, the
// in-place editors of the headings and of the album title.
#include "sheet/form2.h"

#include "platform/twips.h"
#include "sheet/form2_mouse.h"
#include "sheet/layout.h"
#include "sheet/sheet_view.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

#include <QLineEdit>

namespace talmo {

namespace {
// The heading editor opens this far below its heading's top edge, the title editor this far
// below the title's bottom edge.
constexpr double kHeadingEditorBelow = 350;
constexpr double kTitleEditorGap = 40;
constexpr int kEnter = 13;
} // namespace

void Form2::Imagex_DblClick(int index)
{
    ImageBox *thumb = Imagex[index];
    if (!thumb)
        return;
    OperationPanel &f1 = app().panel();
    app().module1().titlesel = 0;
    // The photo comes to the front and its heading above it.
    changeSheet(app(), [index](SheetState &s) {
        s.raise(index);
        if (const PhotoState *p = s.photo(index); p && p->heading)
            s.raise(-index);
    });
    f1.Label2->setCaption(QString::number(index));
    f1.window().setNormalState();
    f1.window().show();
    // The preview keeps its corner and fits the thumbnail's proportions as it stands now.
    const Twips t = twipsOf(thumb);
    const SizeF fit = previewFit(t.height / t.width);
    ImageBox *preview = f1.Imagex[0];
    setTwipsWidth(preview, fit.width);
    setTwipsHeight(preview, fit.height);
    preview->setStretch(true);
    preview->setPicture(thumb->picture());
    // Persistent drawing comes back on once the preview has been painted: queued behind the
    // repaint, and dropped with the window if it goes first.
    QMetaObject::invokeMethod(
        &f1.window(), [&f1] { f1.window().setAutoRedraw(true); }, Qt::QueuedConnection);
}

void Form2::Picture1_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, double X, double Y)
{
    const Twips sheet = twipsOf(Picture1);
    x0 = sheet.left;
    y0 = sheet.top;
    x1 = X;
    y1 = Y;
}

void Form2::Imagex_MouseDown(int index, Qt::MouseButton, Qt::KeyboardModifiers, double X, double Y)
{
    const ImageBox *thumb = Imagex[index];
    if (!thumb)
        return;
    const Twips sheet = twipsOf(Picture1);
    const Twips t = twipsOf(thumb);
    const SheetGrab g = grabOnThumbnail(sheet.left, sheet.top, t.left, t.top, X, Y);
    x0 = g.x0;
    y0 = g.y0;
    x1 = g.x1;
    y1 = g.y1;
}

void Form2::Picture1_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers, double, double)
{
    // Exactly the left button: the whole sheet is dragged.
    if (button == Qt::LeftButton)
        mouse_->beginDrag();
}

void Form2::Imagex_MouseMove(int, Qt::MouseButtons button, Qt::KeyboardModifiers, double, double)
{
    if (button == Qt::LeftButton)
        mouse_->beginDrag();
}

void Form2::Form_DragDrop(double X, double Y)
{
    moveSheetTo(dropOnWindow({x0, y0, x1, y1}, X, Y));
}

void Form2::Picture1_DragDrop(double X, double Y)
{
    moveSheetTo(dropOnSheet({x0, y0, x1, y1}, X, Y));
}

void Form2::Imagex_DragDrop(int index, double X, double Y)
{
    const ImageBox *thumb = Imagex[index];
    if (!thumb)
        return;
    const Twips t = twipsOf(thumb);
    moveSheetTo(dropOnThumbnail({x0, y0, x1, y1}, t.left, t.top, X, Y));
}

void Form2::moveSheetTo(const SheetPlace &place)
{
    changeSheet(app(), [&](SheetState &s) {
        s.sheetLeft = place.left;
        s.sheetTop = place.top;
    });
}

void Form2::Labelx_Click(int index)
{
    if (Labelx[index])
        changeSheet(app(), [index](SheetState &s) { s.raise(-index); });
}

void Form2::Labelx_DblClick(int index)
{
    const Label *heading = Labelx[index];
    if (!heading)
        return;
    // The editor keeps whatever was typed into it: a second heading double-clicked while it is
    // open takes the typed text over.
    const Twips t = twipsOf(heading);
    moveTwips(Text1, t.left, double(t.top) + kHeadingEditorBelow);
    indexn3 = std::int16_t(index);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
}

void Form2::Text1_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter)
        return;
    // An empty editor only closes: a heading is never emptied this way. Text for a heading that
    // was removed meanwhile has nowhere to go and is dropped.
    if (!Text1->text().isEmpty()) {
        if (indexn3 > 0 && Labelx[indexn3]) {
            const int n = indexn3;
            changeSheet(app(), [&](SheetState &s) {
                if (PhotoState *p = s.photo(n); p && p->heading)
                    p->heading->text = Text1->text();
            });
        }
        Text1->clear();
    }
    Text1->hide();
}

void Form2::Label1_DblClick()
{
    // The move buttons move the title from now on, until a photo is double-clicked.
    app().module1().titlesel = 1;
    const Twips t = twipsOf(Label1);
    moveTwips(Text2, t.left, double(t.top) + t.height + kTitleEditorGap);
    Text2->setText(Label1->caption());
    Text2->show();
    Text2->raise();
    Text2->setFocus();
}

void Form2::Text2_KeyPress(int keyAscii)
{
    if (keyAscii != kEnter)
        return;
    if (!Text2->text().isEmpty()) {
        changeSheet(app(), [this](SheetState &s) { s.title.text = Text2->text(); });
        Text2->clear();
    }
    Text2->hide();
}

} // namespace talmo
