// The operation window: the folder and file lists, the photo command buttons and the whole menu
// bar. Every command of the program starts here.
#pragma once

#include "appearance/appearance_commands.h"
#include "document/sheet_state.h"
#include "output/output_commands.h"
#include "sheet/build_commands.h"
#include "sheet/editing_commands.h"
#include "shell/folder_commands.h"
#include "shell/sheet_file_commands.h"
#include "viewer/viewer_commands.h"
#include "workspace/app_form.h"
#include "workspace/operation_panel.h"

#include <memory>

namespace talmo {

class ThumbnailPrefetch;

class Form1 : public AppForm, public OperationPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 1;
    explicit Form1(App &app);
    ~Form1() override;

    // The commands of each part of the program, connected to the controls and menus.
    EditingCommands &editing() { return editing_; }
    ViewerCommands &viewer() { return viewer_; }
    OutputCommands &output() { return output_; }
    AppearanceCommands &appearance() { return appearance_; }
    BuildCommands &build() { return build_; }
    FolderCommands &folders() { return folders_; }
    SheetFileCommands &sheetFiles() { return sheetFiles_; }

    // The window's own handlers: start-up, the end, its keys, 閉じる, 詳細設定 and the selection.
    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) override;
    void f11_Click(int index);
    void deteil1_Click();
    void Label2_Change();

    Form &window() override { return *this; }
    bool isBuilding() const override;
    void tellFolderUnreadable(const QString &folder) override { folders_.tellFolderUnreadable(folder); }
    // A build of the named files of folder, in this order, as 一覧表示決定 builds the selection.
    void buildFiles(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started = {});

signals:
    // A build (一覧表示決定, or buildFiles) has ended: every photo it adds is on the sheet.
    void buildEnded();

private:
    void createControls();
    void createMenus();
    void createEditMenu();
    bool startUp();
    void startHistory();
    EditingCommands editing_;
    ViewerCommands viewer_;
    OutputCommands output_;
    AppearanceCommands appearance_;
    BuildCommands build_;
    FolderCommands folders_;
    SheetFileCommands sheetFiles_;
};

} // namespace talmo
