// The operation window's output commands: saving the sheet and the cut, and the clipboard.
#include "shell/form1.h"

#include "shell/app.h"

namespace talmo {

void Form1::albumsave1_Click() {}
void Form1::savejpg11_Click() {}
void Form1::Command12_Click() {}
void Form1::clip11_Click(int) {}
void Form1::clip2_Click() {}

} // namespace talmo
