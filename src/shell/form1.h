// The operation window: the folder and file lists, the photo command buttons and the whole menu
// bar. Every command of the program starts here.
#pragma once

#include "appearance/appearance_commands.h"
#include "document/sheet_state.h"
#include "output/output_commands.h"
#include "sheet/editing_commands.h"
#include "viewer/viewer_commands.h"
#include "workspace/app_form.h"
#include "workspace/operation_panel.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace talmo {

class SheetBuild;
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

    Form &window() override { return *this; }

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
    void tellFolderUnreadable(const QString &folder) override;

    // Handlers of sheet files (shell/form1_sheetfile.cpp).
    void sheetsave1_Click();
    void sheetopen1_Click();

    // Undo, redo and the last sheet (shell/form1_history.cpp), in the 編集 and ファイル menus.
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

    bool isBuilding() const override;
    // A build of the named files of folder, in this order, as 一覧表示決定 builds the selection;
    // started: their decodes, begun before (the command line starts them while it starts up).
    void buildFiles(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started = {});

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
    EditingCommands editing_;
    ViewerCommands viewer_;
    OutputCommands output_;
    AppearanceCommands appearance_;
};

} // namespace talmo
