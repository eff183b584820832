// The operation window's appearance commands: background colours and picture frames.
#include "appearance/appearance_commands.h"

#include "workspace/operation_panel.h"

#include "appearance/form4.h"
#include "sheet/sheet_view.h"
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
    const bool opaque = index == 0;
    // The headings show their background colour, or none; the colour itself is kept.
    changeSheet(app_, [&](SheetState &s) {
        s.headingBackIndex = index;
        s.headingTemplate.opaque = opaque;
        for (PhotoState &p : s.photos)
            if (p.heading)
                p.heading->opaque = opaque;
        s.midasicol = opaque ? 1 : 0;
    });
    if (opaque)
        app_.window<Form4>().showColourWindow();
}

void AppearanceCommands::m711_Click(int index)
{
    const bool framed = index == 1;
    // On the sheet through the templates, so only thumbnails and headings of later builds get the
    // new frame; at once on the preview and the single image.
    changeSheet(app_, [&](SheetState &s) {
        s.photoFrameIndex = index;
        s.thumbnailFramed = framed;
        s.headingTemplate.framed = framed;
    });
    panel_.Imagex[0]->setBorder(framed);
    app_.window<Form3>().Image1->setBorder(framed);
}

} // namespace talmo
