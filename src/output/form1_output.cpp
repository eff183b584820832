// The operation window's output commands: saving the sheet and the cut, and the clipboard.
#include "shell/form1.h"

#include "output/clipboard.h"
#include "output/save_commands.h"
#include "shell/app.h"

namespace talmo {

void Form1::albumsave1_Click()
{
    saveSheet(app(), SaveFormat::Bmp);
}
void Form1::savejpg11_Click()
{
    saveSheet(app(), SaveFormat::Jpg);
}
void Form1::Command12_Click()
{
    saveCut(app());
}
void Form1::clip11_Click(int index)
{
    copyToClipboard(app(), index);
}
void Form1::clip2_Click()
{
    pasteIntoSingleView(app());
}

} // namespace talmo
