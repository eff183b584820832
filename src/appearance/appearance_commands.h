// The appearance commands, as the operation window's menus give them: background colours and
// picture frames.
#pragma once

namespace talmo {

class App;
class OperationPanel;

class AppearanceCommands {
public:
    AppearanceCommands(App &app, OperationPanel &panel) : app_(app), panel_(panel) {}

    void m72_Click();
    void m121_Click(int index);
    void m711_Click(int index);

private:
    App &app_;
    OperationPanel &panel_;
};

} // namespace talmo
