// Saving the cut of the single image as a JPG picture. The cut is copied into the single-save
// window before any question, so what is saved is what the single view showed at the click.
#include "output/command_run.h"
#include "output/form10.h"
#include "output/jpeg_from_capture.h"
#include "output/save_commands.h"
#include "output/save_messages.h"
#include "output/save_rules.h"
#include "platform/dialogs.h"
#include "platform/picture/writers.h"
#include "platform/twips.h"
#include "viewer/form3.h"
#include "viewer/outline_overlay.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include <QPainter>

namespace talmo {

namespace {
// The pixels of the single-image window's client area under the cut; parts beyond the window
// show its background, as the window itself shows there. Outlines drawn over the picture are no
// part of it.
QImage copyCut(Form3 &f3, const QRect &source)
{
    const OutlineOverlay::LeftOut withoutOutlines(f3.outlines());
    QImage block(source.size(), QImage::Format_RGB32);
    block.fill(f3.backColor());
    QWidget *client = f3.client();
    const QRect inside = source & client->rect();
    if (!inside.isEmpty())
        client->render(&block, inside.topLeft() - source.topLeft(), QRegion(inside),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return block;
}

// The questions, then the BMP file and its JPG conversion, a step each.
void askAndWrite(App &app, CommandRun *run, const QImage &saved)
{
    app.module1().savecancel = 0;
    app.dialogs().message(savemsg::kJpgIntro, Dialogs::OkOnly, savemsg::kJpgIntroTitle);
    const std::optional<SaveTarget> t = app.hasEnded() ? std::nullopt : askSaveTarget(app, SaveFormat::Jpg);
    if (!t) {
        run->finish();
        return;
    }
    app.unload(8);
    if (Form10 *shown = static_cast<Form10 *>(app.loaded(10)))
        shown->bringToFront();
    const SaveTarget &target = *t;
    run->then([&app, run, saved, target] {
        QString error;
        if (!writeBmp(saved, target.bmpPath, &error)) {
            tellWriteFailure(app, target.bmpPath, error);
            run->finish();
            return;
        }
        run->then([&app, run, saved, target] {
            Dialogs &dialogs = app.dialogs();
            dialogs.message(savemsg::kJpgWillBeDone, Dialogs::OkOnly, kMessageTitle);
            if (app.hasEnded()) {
                run->finish();
            } else if (saveJpegFromCapture(saved, target.bmpPath, target.jpgPath, quint8(target.quality), -1) != 0) {
                dialogs.message(savemsg::kError, Dialogs::OkOnly, kMessageTitle);
                run->finish();
            } else {
                deleteBmpAndTellJpgDone(app, run, target.bmpPath);
            }
        });
    });
}
} // namespace

void saveCut(App &app)
{
    Module1 &g = app.module1();
    Dialogs &dialogs = app.dialogs();
    Form3 *f3 = static_cast<Form3 *>(app.loaded(3));
    if (!f3 || f3->Image1->picture().isNull()) {
        dialogs.message(savemsg::kNoPictureToCut, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    // A cut dragged up or to the left is the same rectangle with its corners in order.
    const std::optional<QRectF> cut = orderedCut(g.cutx0, g.cuty0, g.cutx1, g.cuty1);
    const Twips image = twipsOf(f3->Image1);
    const QRect source =
        cut ? cutSourcePixels(*cut, image.left, image.top, twipsPerPixelX(), twipsPerPixelY()) : QRect();
    if (source.isEmpty()) {
        dialogs.message(savemsg::kNoCut, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    // The single view repaints at once: the outlines drawn on it, the cut's own included, go.
    f3->refresh();

    {
        // The window's client area is the box: the box is the cut's size, border included.
        Form10 &f10 = app.window<Form10>();
        setTwips(f10.Picture1, 0, 0, cut->width(), cut->height());
        f10.resize(f10.Picture1->size());
    }
    f3->bringToFront();
    // Each step below runs in a turn of the event loop of its own: the windows brought to the
    // front are drawn before their pixels are copied or the next question comes up.
    CommandRun *run = CommandRun::start(app);
    run->then([&app, run, source] {
        Form3 *shownNow = static_cast<Form3 *>(app.loaded(3));
        if (!shownNow) {
            run->finish();
            return;
        }
        Form10 &f10 = app.window<Form10>();
        f10.Picture1->setCopiedPixels(copyCut(*shownNow, source));
        // The saved picture is this copy, whatever the single view shows later.
        const QImage saved = f10.Picture1->image();
        f10.show();
        run->then([&app, run, saved] { askAndWrite(app, run, saved); });
    });
}

} // namespace talmo
