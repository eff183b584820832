// The operation window's commands that edit the sheet: the move buttons, removal, the heading
// menu and the album title menu.
#include "shell/form1.h"

#include "sheet/form2.h"
#include "shell/app.h"

namespace talmo {

void Form1::Command1_Click() {}
void Form1::Command2_Click() {}
void Form1::Command3_Click() {}
void Form1::Command4_Click() {}
void Form1::Command5_Click() {}
void Form1::Command6_Click() {}
void Form1::Command9_Click() {}

void Form1::m11_Click(int index)
{
    m11.checkOnly(index);
    labelno = std::int16_t(index);
    if (index != 6)
        return; // only photos that later builds add get headings of the new kind
    // 全見出し非表示: hide every heading and the title; later builds add none.
    Form2 &f2 = app().form2();
    for (int n = 1; n <= maxid; ++n)
        if (Label *heading = f2.Labelx[n])
            heading->hide();
    f2.Label1->hide();
    labelno = 0;
    al11.checkOnly(0);
}

void Form1::m11x_Click() {}
void Form1::m131_Click(int) {}
void Form1::m141_Click(int) {}

void Form1::al11_Click(int index)
{
    if (index == 0 || index == 1) {
        al11.checkOnly(index);
        app().form2().Label1->setVisible(index == 1);
    }
}

} // namespace talmo
