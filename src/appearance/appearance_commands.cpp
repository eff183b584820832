// The operation window's appearance commands: background colours and picture frames.
#include "appearance/appearance_commands.h"

#include "workspace/operation_panel.h"

#include "appearance/form4.h"
#include "sheet/form2.h"
#include "viewer/form3.h"
#include "workspace/app.h"

namespace talmo {

void AppearanceCommands::m72_Click()
{
    // The mode stays as it is: after 背景色設定 and a closed colour window, this still colours the
    // headings.
    app_.window<Form4>().showColourWindow();
}

void AppearanceCommands::m121_Click(int index)
{
    panel_.m121.checkOnly(index);
    Form2 &f2 = app_.window<Form2>();
    const bool opaque = index == 0;
    // The headings show their background colour, or none; the colour itself is kept.
    for (int i = 0; i <= panel_.maxid; ++i)
        if (Label *heading = f2.Labelx[i])
            heading->setOpaque(opaque);
    if (opaque) {
        panel_.midasicol = 1;
        app_.window<Form4>().showColourWindow();
    } else {
        panel_.midasicol = 0;
    }
}

void AppearanceCommands::m711_Click(int index)
{
    panel_.m711.checkOnly(index);
    const bool framed = index == 1;
    // At once on the preview and the single image; on the sheet through the templates, so only
    // thumbnails and headings of later builds get the new frame.
    panel_.Imagex[0]->setBorder(framed);
    Form2 &f2 = app_.window<Form2>();
    f2.Imagex[0]->setBorder(framed);
    f2.Labelx[0]->setBorder(framed);
    app_.window<Form3>().Image1->setBorder(framed);
}

} // namespace talmo
