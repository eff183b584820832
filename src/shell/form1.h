// The operation window: the folder and file lists, the photo command buttons and the whole menu
// bar. Every command of the program starts here.
#pragma once

#include "document/sheet_state.h"
#include "platform/controls.h"
#include "platform/dynvalue.h"
#include "platform/filelists.h"
#include "platform/picture/picture.h"
#include "shell/app_form.h"
#include "viewer/viewer_state.h"

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace talmo {

class SheetBuild;
class ThumbnailPrefetch;

class Form1 : public AppForm {
    Q_OBJECT
public:
    explicit Form1(App &app);
    ~Form1() override;

    // Public variables, in declaration order.
    std::int16_t maxid = 0;
    DynValue indexn2;
    std::int16_t labelno = 0;
    double sw = 0;
    double maxtop = 0;
    std::int16_t midasicol = 0;
    std::int16_t kankaku = 0;
    QString fname;
    // The single view's display mode, fitting box, slideshow counters and number on show.
    viewer::ViewerState viewerState;

    // Controls.
    DriveList *Drive1;
    QPushButton *Command10; // フォルダー呼出
    DirList *Dir1;
    Label *Label11; // background colour strip
    QPushButton *Command7; // 一覧表示決定
    QCheckBox *Check2; // 表示確認
    FileList *File1;
    Label *Label14; // 背景
    QComboBox *Combo2; // background pattern
    Label *Label3; // 最終表示ファイル名
    Label *Label4; // folder of the file list
    Label *Label5; // "\" and the last file added
    Label *Label12; // 写真表示メニュ
    Label *Label9; // 縦
    QLineEdit *Text2; // thumbnail height
    QPushButton *Command6; // 表示消去
    Label *Label8; // 横
    QLineEdit *Text1; // thumbnail width
    QPushButton *Command9; // 全消去
    Label *Label1; // 表示番号
    Label *Label2; // number of the selected photo
    QPushButton *Command8; // １枚拡大
    ControlArray<ImageBox> Imagex; // Imagex[0]: the preview
    Label *Label13; // 写真配置移動
    QCheckBox *Check3; // 全画像移動
    QCheckBox *Check1; // 高速移動
    QPushButton *Command5; // 原点
    QPushButton *Command3; // 上移動
    QPushButton *Command2; // 左移動
    QPushButton *Command1; // 右移動
    QPushButton *Command4; // 下移動
    QComboBox *Combo1; // slideshow seconds
    Label *Label10; // スライド時間(秒)
    QPushButton *Command11; // スライド終了
    QPushButton *Command12; // 1枚変形画像保存
    QTimer *Timer1; // slideshow
    PictureBox *Picture2; // scratch surface of the build
    ImageBox *Image1; // scratch holder of the build

    // Menus.
    // m11's item 撮影日時, at the end of the 見出し menu after a separator (heading kind kHeadingTaken).
    static constexpr int kTakenItem = 7;
    MenuArray f11, clip11, m11, al11, m121, m131, m141, m21, scwid11, m221, m31, m711, m731, shows11;
    QAction *sheetsave1 = nullptr, *sheetopen1 = nullptr; // 組写真を保存... / 組写真を開く...
    QAction *savejpg11 = nullptr, *albumsave1 = nullptr, *clip2 = nullptr, *m11x = nullptr, *m72 = nullptr,
            *deteil1 = nullptr;

    // Handlers of the shell: start-up, the end, folders, the build and its options.
    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) override;
    void f11_Click(int index);
    void Drive1_Change();
    void Dir1_Change();
    void Command10_Click();
    void Command7_Click();
    void m21_Click(int index);
    void scwid11_Click(int index);
    void m221_Click(int index);
    void deteil1_Click();
    void Label2_Change();
    void Dir1_OpenFailed(const QString &folder);
    // The message for a folder the lists can't show (deleted, or not ours to read).
    void tellFolderUnreadable(const QString &folder);

    // Handlers of sheet editing (sheet/form1_editing.cpp): moves, removal, headings, title.
    void Command1_Click(); // 右移動
    void Command2_Click(); // 左移動
    void Command3_Click(); // 上移動
    void Command4_Click(); // 下移動
    void Command5_Click(); // 原点
    void Command6_Click(); // 表示消去
    void Command9_Click(); // 全消去
    void m11_Click(int index);
    void m11x_Click();
    void m131_Click(int index);
    void m141_Click(int index);
    void al11_Click(int index);

    // Handlers of the single-image viewer (viewer/form1_viewer.cpp).
    void Command8_Click(); // １枚拡大
    void shows11_Click(int index);
    void m731_Click(int index);
    void m31_Click(int index);
    void Command11_Click(); // スライド終了
    void Timer1_Timer();
    // fitpicture sizes Form3.Image1 for picture n in the box pwidth3 x pheight3 (false when the
    // thumbnail of n is gone); freebox makes the free size of mode 5 that box.
    bool fitpicture(int n);
    void freebox();

    // Handlers of output (output/form1_output.cpp): saving and the clipboard.
    void albumsave1_Click();
    void savejpg11_Click();
    void Command12_Click(); // 1枚変形画像保存
    void clip11_Click(int index);
    void clip2_Click();

    // Handlers of appearance (appearance/form1_appearance.cpp): colours and frames.
    void m72_Click();
    void m121_Click(int index);
    void m711_Click(int index);

    // Handlers of sheet files (shell/form1_sheetfile.cpp).
    void sheetsave1_Click();
    void sheetopen1_Click();
    // The sheet file saved or opened last (where the next file question starts); empty before.
    QString sheetFile;

    // Undo, redo and the last sheet (shell/form1_history.cpp), in the 編集 and ファイル menus.
    QAction *undo1 = nullptr, *redo1 = nullptr, *lastsheet1 = nullptr;
    void undo1_Click(); // 元に戻す
    void redo1_Click(); // やり直し
    void lastsheet1_Click(); // 前回の組写真を開く
    // The end of start-up: the sheet as it stands starts the history; once the event loop runs, a
    // sheet that a TALMO which did not end normally left behind is offered back.
    void startHistory();
    void offerRecovery();
    // Shows a sheet read from a file (the sheet window in front) as one step that undo takes
    // back, and names the pictures that are gone.
    void showOpenedSheet(const SheetState &state);
    // Reads a sheet file and shows it so; a file that is no sheet file is told about and changes
    // nothing (false).
    bool openSheetFile(const QString &path);

    // Whether a build is running (it places each photo when its decode is done; other handlers
    // run in between).
    bool isBuilding() const;
    // A build of the named files of folder, in this order, as 一覧表示決定 builds the selection;
    // started: their decodes, begun before (the command line starts them while it starts up).
    void buildFiles(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started = {});
    // Whoever drives a build without the window (the command line) follows it here: photos done
    // of all, and the files the last build could not show, each with its reason.
    std::function<void(int done, int total)> buildProgress;
    QStringList lastBuildSkipped;
    // How a build decodes its thumbnails (on worker threads); empty: loadThumbnail. The command
    // line's PDF pages decode each photo once here, at the size it prints as well.
    ThumbnailDecoder thumbnailDecoder;
    // Whether builds read and keep thumbnails in the user's thumbnail cache (--no-cache: not).
    bool thumbnailCache = true;

signals:
    // A build (一覧表示決定, or buildFiles) has ended: every photo it adds is on the sheet.
    void buildEnded();

private:
    void createControls();
    void createMenus();
    void createEditMenu();
    bool startUp();
    void runBuild(const std::function<void(SheetBuild &)> &go);
    // Lets the last build go: deleted now, or by itself once its own question returns.
    void dropBuild();
    QPointer<SheetBuild> build_;
};

} // namespace talmo
