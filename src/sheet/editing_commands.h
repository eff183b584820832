// The commands that edit the sheet, as the operation window's buttons and menus give them: the
// moves, removal, the heading menu and the album title menu. Each reads the sheet as a SheetState,
// changes that value and has the windows show it (changeSheet); they hold no state of their own.
#pragma once

namespace talmo {

class App;
class OperationPanel;

class EditingCommands {
public:
    EditingCommands(App &app, OperationPanel &panel) : app_(app), panel_(panel) {}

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

private:
    App &app_;
    OperationPanel &panel_;
};

} // namespace talmo
