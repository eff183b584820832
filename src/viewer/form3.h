// The single-image window: one picture alone, borderless over the screen.
#pragma once

#include "platform/controls.h"
#include "shell/app_form.h"

namespace talmo {

class Form3 : public AppForm {
    Q_OBJECT
public:
    explicit Form3(App &app);

    ImageBox *Image1; // the picture on show
    Label *Label3;    // 画像NO: the number of the picture on show
    Label *Label1;    // x0
    Label *Label2;    // y0
    Label *Label5;    // x
    Label *Label6;    // y
    Label *Label9;    // 動作
};

} // namespace talmo
