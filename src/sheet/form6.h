// The title window: the album title's text, font and size.
#pragma once

#include "platform/controls.h"
#include "workspace/app_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace talmo {

class Form6 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 6;
    explicit Form6(App &app);

    QLineEdit *Text1; // title text
    Label *Label3; // フォント集類
    QComboBox *Combo2; // font name
    Label *Label2; // フォントサイズ
    QComboBox *Combo1; // font size in points
    QPushButton *Command1; // ＯＫ

    // Whether the window was last left with ＯＫ; closing it with its close box is a cancel.
    bool okClicked = false;

    void Form_Load() override;
    void Command1_Click();

protected:
    // Closed with its close box it is only hidden and keeps its entries, like ＯＫ, but nothing
    // is applied.
    void closeEvent(QCloseEvent *e) override;
};

} // namespace talmo
