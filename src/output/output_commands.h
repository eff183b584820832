// The output commands, as the operation window's menus and button give them: saving the sheet
// and the cut, and the clipboard.
#pragma once

namespace talmo {

class App;

class OutputCommands {
public:
    explicit OutputCommands(App &app) : app_(app) {}

    void albumsave1_Click();
    void savejpg11_Click();
    void Command12_Click(); // 1枚変形画像保存
    void clip11_Click(int index);
    void clip2_Click();

private:
    App &app_;
};

} // namespace talmo
