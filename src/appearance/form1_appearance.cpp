// The operation window's appearance commands: background colours and picture frames.
#include "shell/form1.h"

#include "appearance/form4.h"
#include "sheet/form2.h"
#include "shell/app.h"
#include "viewer/form3.h"

namespace talmo {

void Form1::m72_Click()
{
    // The mode stays as it is: after 背景色設定 and a closed colour window, this still colours the
    // headings.
    app().form4().showColourWindow();
}

void Form1::m121_Click(int index)
{
    m121.checkOnly(index);
    Form2 &f2 = app().form2();
    const bool opaque = index == 0;
    // The headings show their background colour, or none; the colour itself is kept.
    for (int i = 0; i <= maxid; ++i)
        if (Label *heading = f2.Labelx[i])
            heading->setOpaque(opaque);
    if (opaque) {
        midasicol = 1;
        app().form4().showColourWindow();
    } else {
        midasicol = 0;
    }
}

void Form1::m711_Click(int index)
{
    m711.checkOnly(index);
    const bool framed = index == 1;
    // At once on the preview and the single image; on the sheet through the templates, so only
    // thumbnails and headings of later builds get the new frame.
    Imagex[0]->setBorder(framed);
    Form2 &f2 = app().form2();
    f2.Imagex[0]->setBorder(framed);
    f2.Labelx[0]->setBorder(framed);
    app().form3().Image1->setBorder(framed);
}

} // namespace talmo
