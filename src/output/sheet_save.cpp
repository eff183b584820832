// Saving the sheet as a BMP or JPG picture. The sheet is rendered (the same pixels the screen
// shows), not copied from the screen piece by piece: every pixel of a sheet of any length gets
// into the file, and no window has to be uncovered for it. The questions are asked in the
// command's handler; the files are written afterwards as a run of steps (command_run.h), a strip
// at a time, so no more than a strip of the sheet is ever held in memory.
#include "output/command_run.h"
#include "output/form8.h"
#include "output/jpeg_from_capture.h"
#include "output/save_commands.h"
#include "output/save_messages.h"
#include "output/save_rules.h"
#include "output/sheet_capture.h"
#include "platform/dialogs.h"
#include "platform/picture/writers.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

#include <QPointer>

namespace talmo {

namespace {
// What is saved: a sheet window narrower than the screen as it shows (its client area, the
// sheet surface wherever it stands in it); a wider one, the whole sheet surface.
struct SheetShot {
    QPointer<QWidget> source;
    QRect area;
};

SheetShot planShot(Form2 &f2)
{
    if (screenWidthTwips() > twipsOf(&f2).width)
        return {f2.client(), f2.client()->rect()};
    return {sheetSurface(f2), sheetSurfaceArea(f2)};
}

// Tells the user when the sheet's picture cannot be saved in this format; true when it can.
bool sizeAllowed(App &app, const SheetShot &shot, SaveFormat format)
{
    const bool jpg = format == SaveFormat::Jpg;
    const SizeProblem p = saveSizeProblem(shot.area.size(), jpg);
    if (p == SizeProblem::None)
        return true;
    app.dialogs().message(sizeProblemMessage(p, shot.area.size()), Dialogs::OkOnly, kMessageTitle);
    return false;
}

// The JPG conversion of the sheet just written to the BMP file (SavetoJPEG's contract: the BMP
// file there, the JPG file another one): the sheet is rendered again, a strip at a time, straight
// into the JPEG coder. The BMP file stays whatever happens; once the JPG is in place it goes.
void convertToJpg(App &app, CommandRun *run, const SheetShot &shot, const SaveTarget &t)
{
    const auto tellError = [&app, run] {
        app.dialogs().message(savemsg::kError, Dialogs::OkOnly, kMessageTitle);
        run->finish();
    };
    if (jpegConversionCheck(shot.area.size(), t.bmpPath, t.jpgPath) != kJpegWritten) {
        tellError();
        return;
    }
    const QString bmpPath = t.bmpPath;
    run->writeStrips(shot.source, shot.area,
                     std::make_unique<JpegStripWriter>(t.jpgPath, t.quality, PictureMark::Sheet),
                     [&app, run, bmpPath, tellError](bool ok, const QString &) {
                         if (ok)
                             deleteBmpAndTellJpgDone(app, run, bmpPath);
                         else
                             tellError();
                     });
}
} // namespace

void saveSheet(App &app, SaveFormat format)
{
    Module1 &g = app.module1();
    Dialogs &dialogs = app.dialogs();
    Form2 &f2 = app.window<Form2>();
    f2.setAutoRedraw(false);
    g.savecancel = 0;
    // A sheet that cannot be saved in this format is told before any question.
    if (!sizeAllowed(app, planShot(f2), format))
        return;
    if (format == SaveFormat::Bmp)
        dialogs.message(savemsg::kBmpIntro, Dialogs::OkOnly, savemsg::kBmpIntroTitle);
    else
        dialogs.message(savemsg::kJpgIntro, Dialogs::OkOnly, savemsg::kJpgIntroTitle);
    if (app.hasEnded())
        return;

    const std::optional<SaveTarget> t = askSaveTarget(app, format);
    if (!t || !app.isLoaded(2))
        return;
    Form2 &sheet = app.window<Form2>();
    sheet.bringToFront();
    // The sheet may have changed while the questions were up: plan and check again.
    const SheetShot shot = planShot(sheet);
    if (!sizeAllowed(app, shot, format)) {
        app.unload(8);
        return;
    }

    app.unload(8);
    // The files are written a strip a turn of the event loop, the BMP file first.
    CommandRun *run = CommandRun::start(app);
    const SaveTarget &target = *t;
    run->writeStrips(shot.source, shot.area, std::make_unique<BmpStripWriter>(target.bmpPath, PictureMark::Sheet),
                     [&app, run, shot, target, format](bool ok, const QString &error) {
                         if (!ok) {
                             tellWriteFailure(app, target.bmpPath, error);
                             run->finish();
                         } else if (format == SaveFormat::Bmp) {
                             run->then([&app, run, target] {
                                 app.dialogs().message(target.bmpPath + savemsg::kBmpDone, Dialogs::OkOnly,
                                                       kMessageTitle);
                                 run->finish();
                             });
                         } else {
                             run->then([&app, run, shot, target] { convertToJpg(app, run, shot, target); });
                         }
                     });
}

} // namespace talmo
