// The commands of the single-image viewer, as the operation window's buttons, menus and slideshow
// timer give them. They hold no state of their own: the single view's state is the operation
// window's viewerState.
#pragma once

namespace talmo {

class App;
class OperationPanel;

class ViewerCommands {
public:
    ViewerCommands(App &app, OperationPanel &panel) : app_(app), panel_(panel) {}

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

private:
    App &app_;
    OperationPanel &panel_;
};

} // namespace talmo
