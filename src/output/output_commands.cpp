// The operation window's output commands: saving the sheet and the cut, and the clipboard.
#include "output/output_commands.h"

#include "workspace/operation_panel.h"

#include "output/clipboard.h"
#include "output/save_commands.h"
#include "workspace/app.h"

namespace talmo {

void OutputCommands::albumsave1_Click()
{
    saveSheet(app_, SaveFormat::Bmp);
}
void OutputCommands::savejpg11_Click()
{
    saveSheet(app_, SaveFormat::Jpg);
}
void OutputCommands::Command12_Click()
{
    saveCut(app_);
}
void OutputCommands::clip11_Click(int index)
{
    copyToClipboard(app_, index);
}
void OutputCommands::clip2_Click()
{
    pasteIntoSingleView(app_);
}

} // namespace talmo
