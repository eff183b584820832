// The operation window's controls, menus and counters: what every command reads and sets. The
// operation window builds them and connects them to the commands; the commands know them only
// through this.
#pragma once

#include "document/viewer_state.h"
#include "platform/controls.h"
#include "platform/dynvalue.h"
#include "platform/filelists.h"
#include "platform/picture/picture.h"

#include <QStringList>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace talmo {

class Form;

class OperationPanel {
public:
    virtual ~OperationPanel() = default;

    // The operation window itself.
    virtual Form &window() = 0;
    // Whether a build is running (it places each photo when its decode is done; other handlers
    // run in between).
    virtual bool isBuilding() const = 0;
    // The message for a folder the lists can't show (deleted, or not ours to read).
    virtual void tellFolderUnreadable(const QString &folder) = 0;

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
    DriveList *Drive1 = nullptr;
    QPushButton *Command10 = nullptr; // フォルダー呼出
    DirList *Dir1 = nullptr;
    Label *Label11 = nullptr; // background colour strip
    QPushButton *Command7 = nullptr; // 一覧表示決定
    QCheckBox *Check2 = nullptr; // 表示確認
    FileList *File1 = nullptr;
    Label *Label14 = nullptr; // 背景
    QComboBox *Combo2 = nullptr; // background pattern
    Label *Label3 = nullptr; // 最終表示ファイル名
    Label *Label4 = nullptr; // folder of the file list
    Label *Label5 = nullptr; // "\" and the last file added
    Label *Label12 = nullptr; // 写真表示メニュ
    Label *Label9 = nullptr; // 縦
    QLineEdit *Text2 = nullptr; // thumbnail height
    QPushButton *Command6 = nullptr; // 表示消去
    Label *Label8 = nullptr; // 横
    QLineEdit *Text1 = nullptr; // thumbnail width
    QPushButton *Command9 = nullptr; // 全消去
    Label *Label1 = nullptr; // 表示番号
    Label *Label2 = nullptr; // number of the selected photo
    QPushButton *Command8 = nullptr; // １枚拡大
    ControlArray<ImageBox> Imagex; // Imagex[0]: the preview
    Label *Label13 = nullptr; // 写真配置移動
    QCheckBox *Check3 = nullptr; // 全画像移動
    QCheckBox *Check1 = nullptr; // 高速移動
    QPushButton *Command5 = nullptr; // 原点
    QPushButton *Command3 = nullptr; // 上移動
    QPushButton *Command2 = nullptr; // 左移動
    QPushButton *Command1 = nullptr; // 右移動
    QPushButton *Command4 = nullptr; // 下移動
    QComboBox *Combo1 = nullptr; // slideshow seconds
    Label *Label10 = nullptr; // スライド時間(秒)
    QPushButton *Command11 = nullptr; // スライド終了
    QPushButton *Command12 = nullptr; // 1枚変形画像保存
    QTimer *Timer1 = nullptr; // slideshow
    PictureBox *Picture2 = nullptr; // scratch surface of the build
    ImageBox *Image1 = nullptr; // scratch holder of the build

    // Menus.
    // m11's item 撮影日時, at the end of the 見出し menu after a separator (heading kind kHeadingTaken).
    static constexpr int kTakenItem = 7;
    MenuArray f11, clip11, m11, al11, m121, m131, m141, m21, scwid11, m221, m31, m711, m731, shows11;
    QAction *sheetsave1 = nullptr, *sheetopen1 = nullptr; // 組写真を保存... / 組写真を開く...
    QAction *savejpg11 = nullptr, *albumsave1 = nullptr, *clip2 = nullptr, *m11x = nullptr, *m72 = nullptr,
            *deteil1 = nullptr;
    // Undo, redo and the last sheet, in the 編集 and ファイル menus.
    QAction *undo1 = nullptr, *redo1 = nullptr, *lastsheet1 = nullptr;

    // The sheet file saved or opened last (where the next file question starts); empty before.
    QString sheetFile;

    // Whoever drives a build without the window (the command line) follows it here: photos done
    // of all, and the files the last build could not show, each with its reason.
    std::function<void(int done, int total)> buildProgress;
    QStringList lastBuildSkipped;
    // How a build decodes its thumbnails (on worker threads); empty: loadThumbnail. The command
    // line's PDF pages decode each photo once here, at the size it prints as well.
    ThumbnailDecoder thumbnailDecoder;
    // Whether builds read and keep thumbnails in the user's thumbnail cache (--no-cache: not).
    bool thumbnailCache = true;
};

} // namespace talmo
