// The folder commands: the drive, folder and file lists that follow each other, and the folder
// browser behind "フォルダー呼出".
#pragma once

#include <QString>

namespace talmo {

class App;
class OperationPanel;

class FolderCommands {
public:
    FolderCommands(App &app, OperationPanel &panel) : app_(app), panel_(panel) {}

    void Drive1_Change();
    void Dir1_Change();
    void Dir1_OpenFailed(const QString &folder);
    void Command10_Click(); // フォルダー呼出
    // The message for a folder the lists can't show (deleted, or not ours to read).
    void tellFolderUnreadable(const QString &folder);

private:
    App &app_;
    OperationPanel &panel_;
};

} // namespace talmo
