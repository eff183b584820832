// The save-name window: shows the save folder and its pictures, takes the file name (without
// extension) and the JPG quality. Made afresh for every save; the save commands read its answer.
#pragma once

#include "platform/controls.h"
#include "platform/filelists.h"
#include "workspace/app_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace talmo {

class Form8 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 8;
    explicit Form8(App &app);

    Label *Label1; // 指定フォルダ
    Label *Label2; // the save folder
    Label *Label6; // 既存ファイル名リスト
    FileList *File1; // the pictures already in the save folder
    Label *Label3; // 保存ファイル名
    QLineEdit *Text1; // the file name without extension
    QPushButton *Command1; // OK
    Label *Label4; // 例： gazou
    Label *Label5; // ＪＰＧ圧縮率 ％
    QComboBox *Combo1; // JPG quality

    void Form_Load() override;
    void File1_Click();
    void Command1_Click();
};

} // namespace talmo
