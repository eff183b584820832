// Saving the sheet as a BMP or JPG picture. The sheet is rendered (the same pixels the screen
// shows), not copied from the screen piece by piece: every pixel of a sheet of any length gets
// into the file, and no window has to be uncovered for it.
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
#include "shell/app.h"
#include "shell/form1.h"
#include "shell/module1.h"

#include <QFile>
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

void tellWriteFailure(App &app, const QString &path, const QString &reason)
{
    app.dialogs().message(savemsg::kBadFolder + u'\n' + path
                              + (reason.isEmpty() ? QString() : QStringLiteral("：") + reason),
                          Dialogs::OkOnly, kMessageTitle);
}

// The JPG conversion of the sheet just written to the BMP file: the sheet is rendered again, a
// strip at a time, straight into the JPEG coder.
qint16 saveJpegFromSheet(const SheetShot &shot, const SaveTarget &t, QString *error)
{
    if (const qint16 refused = jpegConversionCheck(shot.area.size(), t.bmpPath, t.jpgPath))
        return refused;
    JpegStripWriter writer(t.jpgPath, t.quality, PictureMark::Sheet);
    return renderToFile(shot.source, shot.area, writer, error) ? kJpegWritten : kJpegCannotWrite;
}

void finishJpg(App &app, const SheetShot &shot, const SaveTarget &t)
{
    Dialogs &dialogs = app.dialogs();
    QString error;
    if (saveJpegFromSheet(shot, t, &error) != kJpegWritten) {
        dialogs.message(savemsg::kError, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    if (!app.doEvents(2))
        return;
    if (!QFile::remove(t.bmpPath)) {
        tellWriteFailure(app, t.bmpPath, QStringLiteral("一時保存したBMPファイルを削除できませんでした。"));
        return;
    }
    if (!app.doEvents(2))
        return;
    dialogs.message(savemsg::kJpgDone, Dialogs::OkOnly, kMessageTitle);
}
} // namespace

void saveSheet(App &app, SaveFormat format)
{
    Module1 &g = app.module1();
    Dialogs &dialogs = app.dialogs();
    Form2 &f2 = app.form2();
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
    Form2 &sheet = app.form2();
    sheet.bringToFront();
    // The sheet may have changed while the questions were up: plan and check again.
    const SheetShot shot = planShot(sheet);
    if (!sizeAllowed(app, shot, format)) {
        app.unload(8);
        return;
    }

    app.unload(8);
    QString error;
    BmpStripWriter bmp(t->bmpPath, PictureMark::Sheet);
    if (!renderToFile(shot.source, shot.area, bmp, &error)) {
        if (!app.hasEnded())
            tellWriteFailure(app, t->bmpPath, error);
        return;
    }
    if (!app.doEvents(2))
        return;
    if (format == SaveFormat::Bmp)
        dialogs.message(t->bmpPath + savemsg::kBmpDone, Dialogs::OkOnly, kMessageTitle);
    else
        finishJpg(app, shot, *t);
}

} // namespace talmo
