// The operation window's commands of the single-image viewer: one picture enlarged, its display
// sizes and remarks, and the slideshow.
#include "shell/form1.h"

#include "shell/app.h"
#include "viewer/form3.h"

namespace talmo {

void Form1::Command8_Click() {}
void Form1::shows11_Click(int) {}
void Form1::m731_Click(int) {}
void Form1::m31_Click(int) {}
void Form1::Command11_Click() {}
void Form1::Timer1_Timer() {}

} // namespace talmo
