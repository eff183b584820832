// The sheet window: the sheet surface with its thumbnails, headings, album title and editors.
#pragma once

#include "platform/controls.h"
#include "shell/app_form.h"

class QLineEdit;
class QTimer;

namespace talmo {

class Form2 : public AppForm {
    Q_OBJECT
public:
    explicit Form2(App &app);

    // Public variables: the grab of the last mouse-down on the sheet.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    PictureBox *Picture1;          // the sheet
    ControlArray<ImageBox> Imagex; // thumbnails; [0] the hidden template
    ControlArray<Label> Labelx;    // headings; [0] the hidden template
    Label *Label1;                 // album title
    QLineEdit *Text1;              // heading editor
    QLineEdit *Text2;              // title editor
    QTimer *Timer1;

    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) override;

    // Shows the window; the first time where the window system puts new windows.
    void showSheet();

private:
    bool shownOnce_ = false;
};

} // namespace talmo
