// The sheet window: the sheet surface with its thumbnails, headings, album title and editors.
#pragma once

#include "platform/controls.h"
#include "sheet/editing.h"
#include "workspace/app_form.h"

#include <cstdint>
#include <memory>

class QLineEdit;
class QTimer;

namespace talmo {

class SheetMouse;

class Form2 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 2;
    explicit Form2(App &app);
    ~Form2() override;

    // Public variables: the grab of the last mouse-down on the sheet, and the heading whose
    // editor was opened last.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::int16_t indexn3 = 0;

    PictureBox *Picture1; // the sheet
    ControlArray<ImageBox> Imagex; // thumbnails; [0] the hidden template
    ControlArray<Label> Labelx; // headings; [0] the hidden template
    Label *Label1; // album title
    QLineEdit *Text1; // heading editor
    QLineEdit *Text2; // title editor
    QTimer *Timer1;

    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) override;

    // Mouse on the sheet and its thumbnails; X and Y in twips, in the pressed control's own
    // coordinates.
    void Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double X, double Y);
    void Picture1_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, double X, double Y);
    void Imagex_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift, double X, double Y);
    void Imagex_MouseMove(int index, Qt::MouseButtons button, Qt::KeyboardModifiers shift, double X, double Y);
    void Imagex_DblClick(int index);
    // Drops of the dragged sheet, X and Y in the target's own coordinates.
    void Form_DragDrop(double X, double Y);
    void Picture1_DragDrop(double X, double Y);
    void Imagex_DragDrop(int index, double X, double Y);
    // Headings and the title.
    void Labelx_Click(int index);
    void Labelx_DblClick(int index);
    void Label1_DblClick();
    void Text1_KeyPress(int keyAscii);
    void Text2_KeyPress(int keyAscii);
    void Timer1_Timer();

    // Shows the window; the first time where the window system puts new windows.
    void showSheet();
    // Whether the whole sheet is being dragged (its outline follows the pointer).
    bool isDraggingSheet() const;
    // Where the outline of the dragged sheet shows, in the window's client pixels; empty when
    // no drag is on.
    QRect sheetOutline() const;

private:
    void moveSheetTo(const SheetPlace &place);
    bool shownOnce_ = false;
    std::unique_ptr<SheetMouse> mouse_;
};

} // namespace talmo
