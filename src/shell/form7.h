// The settings window: the five layout numbers, applied with ＯＫ and saved with 値保存.
#pragma once

#include "platform/controls.h"
#include "workspace/app_form.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace talmo {

class Form7 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 7;
    explicit Form7(App &app);

    QGroupBox *Frame1, *Frame2;
    Label *Label1, *Label2, *Label3, *Label4, *Label5;
    QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5;
    Label *Label6, *Label7, *Label8, *Label9, *Label10;
    QPushButton *Command2; // 初期値呼出
    QPushButton *Command3; // 値保存
    QPushButton *Command1; // ＯＫ

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    // Closed with the window's close button it is only hidden, like ＯＫ without applying: it
    // keeps its texts and stays loaded to the end of the program.
    void closeEvent(QCloseEvent *e) override;
};

} // namespace talmo
