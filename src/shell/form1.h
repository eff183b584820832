// The operation window: the folder and file lists, the photo command buttons and the whole menu
// bar. Every command of the program starts here.
#pragma once

#include "platform/controls.h"
#include "platform/dynvalue.h"
#include "platform/filelists.h"
#include "platform/form.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace talmo {

class SheetBuild;

class Form1 : public Form {
    Q_OBJECT
public:
    explicit Form1(App &app);
    ~Form1() override;

    // Public variables, in declaration order.
    std::int16_t maxid = 0;
    DynValue indexn2;
    std::int16_t labelno = 0;
    std::int16_t scount = 0;
    std::int16_t stp = 0;
    double sw = 0;
    std::int16_t showsindex = 0;
    std::int16_t pwidth3 = 0;
    std::int16_t pheight3 = 0;
    float oritu = 0;
    double maxtop = 0;
    std::int16_t midasicol = 0;
    std::int16_t kankaku = 0;
    QString fname;

    // Controls.
    DriveList *Drive1;
    QPushButton *Command10;   // フォルダー呼出
    DirList *Dir1;
    Label *Label11;           // background colour strip
    QPushButton *Command7;    // 一覧表示決定
    QCheckBox *Check2;        // 表示確認
    FileList *File1;
    Label *Label14;           // 背景
    QComboBox *Combo2;        // background pattern
    Label *Label3;            // 最終表示ファイル名
    Label *Label4;            // folder of the file list
    Label *Label5;            // "\" and the last file added
    Label *Label12;           // 写真表示メニュ
    Label *Label9;            // 縦
    QLineEdit *Text2;         // thumbnail height
    QPushButton *Command6;    // 表示消去
    Label *Label8;            // 横
    QLineEdit *Text1;         // thumbnail width
    QPushButton *Command9;    // 全消去
    Label *Label1;            // 表示番号
    Label *Label2;            // number of the selected photo
    QPushButton *Command8;    // １枚拡大
    ControlArray<ImageBox> Imagex; // Imagex[0]: the preview
    Label *Label13;           // 写真配置移動
    QCheckBox *Check3;        // 全画像移動
    QCheckBox *Check1;        // 高速移動
    QPushButton *Command5;    // 原点
    QPushButton *Command3;    // 上移動
    QPushButton *Command2;    // 左移動
    QPushButton *Command1;    // 右移動
    QPushButton *Command4;    // 下移動
    QComboBox *Combo1;        // slideshow seconds
    Label *Label10;           // スライド時間(秒)
    QPushButton *Command11;   // スライド終了
    QPushButton *Command12;   // 1枚変形画像保存
    QTimer *Timer1;           // slideshow
    PictureBox *Picture2;     // scratch surface of the build
    ImageBox *Image1;         // scratch holder of the build

    // Menus.
    MenuArray f11, clip11, m11, al11, m121, m131, m141, m21, scwid11, m221, m31, m711, m731, shows11;
    QAction *savejpg11 = nullptr, *albumsave1 = nullptr, *clip2 = nullptr, *m11x = nullptr,
            *m72 = nullptr, *deteil1 = nullptr;

    // Handlers.
    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) override;
    void f11_Click(int index);
    void Drive1_Change();
    void Dir1_Change();
    void Command10_Click();
    void Command7_Click();
    void m11_Click(int index);
    void m21_Click(int index);
    void scwid11_Click(int index);
    void m221_Click(int index);
    void deteil1_Click();
    void Label2_Change();

    // Whether a build is running (its yields let other handlers run meanwhile).
    bool isBuilding() const;

private:
    void createControls();
    void createMenus();
    bool startUp();
    SheetBuild *build_ = nullptr;
};

} // namespace talmo
