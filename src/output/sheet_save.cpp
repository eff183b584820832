// Saving the sheet as a BMP or JPG picture. The sheet is rendered (the same pixels the screen
// shows), not copied from the screen piece by piece: every pixel of a sheet of any length gets
// into the file, and no window has to be uncovered for it.
#include "output/form5.h"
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
    const SizeProblem p = saveSizeProblem(shot.area.size(), jpg, jpg ? availableMemoryBytes() : -1);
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

// Yields between strips; false once the sheet is gone (the program ended meanwhile).
StripOptions yieldingStrips(App &app)
{
    StripOptions o;
    o.between = [&app] { return app.doEvents(1) && app.isLoaded(2); };
    return o;
}

// The JPG command: the whole sheet into the assembly picture, which goes to the BMP file and
// then straight to the JPEG coder.
QImage assembleSheet(App &app, const SheetShot &shot)
{
    Form5 &f5 = app.form5();
    QImage &target = f5.makeAssembly(shot.area.size());
    if (target.isNull())
        return QImage();
    if (!renderInto(shot.source, shot.area, target, yieldingStrips(app)) || !app.isLoaded(5))
        return QImage();
    f5.assemblyDone();
    return f5.assembly();
}

void finishJpg(App &app, const QImage &captured, const SaveTarget &t)
{
    Dialogs &dialogs = app.dialogs();
    const qint16 result =
        saveJpegFromCapture(captured, t.bmpPath, t.jpgPath, quint8(t.quality), -1, PictureMark::Sheet);
    if (result != 0) {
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

    if (format == SaveFormat::Bmp) {
        app.unload(8);
        QString error;
        if (!renderToBmpFile(shot.source, shot.area, t->bmpPath, &error, yieldingStrips(app), PictureMark::Sheet)) {
            if (!app.hasEnded())
                tellWriteFailure(app, t->bmpPath, error);
            return;
        }
        if (!app.doEvents(2))
            return;
        dialogs.message(t->bmpPath + savemsg::kBmpDone, Dialogs::OkOnly, kMessageTitle);
        return;
    }

    const QImage captured = assembleSheet(app, shot);
    if (app.hasEnded())
        return;
    if (captured.isNull()) {
        app.unload(8);
        dialogs.message(sizeProblemMessage(SizeProblem::TooLargeForMemory, shot.area.size()), Dialogs::OkOnly,
                        kMessageTitle);
        return;
    }
    if (!app.doEvents(2))
        return;
    app.unload(8);
    QString error;
    const bool written = writeBmp(captured, t->bmpPath, &error, PictureMark::Sheet);
    if (!written) {
        tellWriteFailure(app, t->bmpPath, error);
    } else if (app.doEvents(2)) {
        finishJpg(app, captured, *t);
    }
    // The assembly picture can be hundreds of megabytes: it goes once the files are written.
    if (Form5 *f5 = static_cast<Form5 *>(app.loaded(5)))
        f5->clearAssembly();
}

qint64 availableMemoryBytes()
{
#ifdef Q_OS_LINUX
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : meminfo.readAll().split('\n')) {
            if (line.startsWith("MemAvailable:")) {
                bool ok = false;
                const qint64 kb = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
                if (ok)
                    return kb * 1024;
            }
        }
    }
#endif
    return -1;
}

} // namespace talmo
