// The operation window's appearance commands: background colours and picture frames.
#include "shell/form1.h"

#include "shell/app.h"

namespace talmo {

void Form1::m72_Click() {}
void Form1::m121_Click(int) {}
void Form1::m711_Click(int) {}

} // namespace talmo
