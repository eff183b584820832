// The commands that keep and bring back the sheet: its files (組写真を保存... / 組写真を開く...),
// the last sheet, the sheet offered back after a crash, undo and redo. They hold no state of their
// own: the file saved or opened last is the operation window's sheetFile.
#pragma once

#include <QString>

namespace talmo {

class App;
class OperationPanel;
struct SheetState;

class SheetFileCommands {
public:
    SheetFileCommands(App &app, OperationPanel &panel) : app_(app), panel_(panel) {}

    void sheetsave1_Click();
    void sheetopen1_Click();
    void lastsheet1_Click(); // 前回の組写真を開く
    void undo1_Click(); // 元に戻す
    void redo1_Click(); // やり直し
    // Once start-up is over: a sheet that a TALMO which did not end normally left behind is
    // offered back.
    void offerRecovery();
    // Shows a sheet read from a file (the sheet window in front) as one step that undo takes
    // back, and names the pictures that are gone.
    void showOpenedSheet(const SheetState &state);
    // Reads a sheet file and shows it so; a file that is no sheet file is told about and changes
    // nothing (false).
    bool openSheetFile(const QString &path);

private:
    App &app_;
    OperationPanel &panel_;
};

} // namespace talmo
