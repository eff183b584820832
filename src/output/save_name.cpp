/*
 * Asks where a save goes and ends the JPG save. askSaveTarget runs the folder browser, then loops
 * over the modal save-name window until a name is accepted or the command ends, checking each
 * listed file against the names to be written. The module's savefolder, savecancel and jpgquality
 * and the panel's fname carry the answers between the windows and this code.
 */
#include "output/save_name.h"

#include "output/command_run.h"
#include "output/form8.h"
#include "output/save_messages.h"
#include "output/save_rules.h"
#include "platform/dialogs.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"
#include "workspace/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace talmo {

namespace {
// Two names that differ only in letter case reach one file where the file system ignores case.
bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Same device and inode means one file, whatever the two names' letter case.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    // Here both names existing counts as one file; sameListedName calls this only for names equal
    // but for case.
    return QFileInfo::exists(a) && QFileInfo::exists(b);
#endif
}

// What the folder browser's answer becomes: a drive root "C:\" held as "C:".
QString heldFolder(const QString &chosen)
{
    return folderWithoutTrailingSeparator(chosen);
}
} // namespace

bool sameListedName(const QString &folder, const QString &entry, const QString &target)
{
    if (entry == target)
        return true;
    if (entry.compare(target, Qt::CaseInsensitive) != 0)
        return false;
    // E.g. entry "Gazou.bmp" and target "gazou.bmp" match only when both paths reach the same
    // file.
    return sameFile(joinPath(folder, entry), joinPath(folder, target));
}

std::optional<SaveTarget> askSaveTarget(App &app, SaveFormat format)
{
    Module1 &g = app.module1();
    Dialogs &dialogs = app.dialogs();
    g.foldermode = 2;
    g.getfolder();
    if (app.hasEnded())
        return std::nullopt;
    if (g.savefolder.isEmpty()) {
        dialogs.message(savemsg::kCancelled, Dialogs::OkOnly, kMessageTitle);
        return std::nullopt;
    }
    // Held without its trailing separator; the save-name window's list adds it back for a bare
    // drive.
    g.savefolder = heldFolder(g.savefolder);

    SaveTarget t;
    for (;;) {
        // Fetched on each pass rather than held, since the previous pass may have unloaded the
        // window.
        Form8 &f8 = app.window<Form8>();
        f8.Label2->setCaption(g.savefolder);
        dialogs.showModal(&f8);
        if (app.hasEnded())
            return std::nullopt;
        // Set to 1 only by the window's close box; cleared here so a later save does not read it
        // as cancelled.
        if (g.savecancel == 1) {
            g.savecancel = 0;
            return std::nullopt;
        }
        Form8 *shown = static_cast<Form8 *>(app.loaded(8));
        if (!shown) // discarded meanwhile by something else: nothing was answered
            return std::nullopt;
        t.name = shown->Text1->text();
        if (t.name.isEmpty()) {
            app.unload(8);
            dialogs.message(savemsg::kCancelled, Dialogs::OkOnly, kMessageTitle);
            return std::nullopt;
        }
        // A name is a file name: one with a folder separator in it would write somewhere else.
        if (t.name.contains(u'/') || t.name.contains(u'\\')) {
            app.unload(8);
            dialogs.message(
                QStringLiteral("ファイル名「%1」に「/」や「\\」は使えません。別の名前を入力してください。").arg(t.name),
                Dialogs::OkOnly, kMessageTitle);
            if (app.hasEnded())
                return std::nullopt;
            // Asks again after the message.
            continue;
        }
        OperationPanel &f1 = app.panel();
        f1.fname = t.name + QStringLiteral(".bmp");
        const QString jpgName = t.name + QStringLiteral(".jpg");
        const QString question = format == SaveFormat::Bmp ? savemsg::kOverwriteBmp : savemsg::kOverwriteBmpOrJpg;
        // Every entry that names one of the files to be written asks once.
        bool refused = false;
        // Copied before any question is asked, so the loop below reads a fixed list while dialogs
        // are up.
        const QStringList entries = [shown] {
            QStringList l;
            for (int i = 0; i < shown->File1->listCount(); ++i)
                l << shown->File1->fileName(i);
            return l;
        }();
        // E.g. a JPG save of "gazou" with gazou.bmp and gazou.jpg both listed asks twice; refusing
        // the first ends the checks.
        for (const QString &entry : entries) {
            const bool match = sameListedName(g.savefolder, entry, f1.fname)
                               || (format == SaveFormat::Jpg && sameListedName(g.savefolder, entry, jpgName));
            if (!match)
                continue;
            const int answer = dialogs.message(question, Dialogs::OkCancel, savemsg::kConfirmTitle);
            if (app.hasEnded())
                return std::nullopt;
            if (answer != Dialogs::Ok) {
                refused = true;
                break;
            }
        }
        if (refused) {
            // The window comes back as at its first showing.
            app.unload(8);
            continue;
        }
        t.folder = g.savefolder;
        t.bmpPath = joinPath(g.savefolder, f1.fname);
        // E.g. "/pics/gazou.bmp" gives "/pics/gazou.jpg".
        t.jpgPath = jpgPathFor(t.bmpPath);
        t.quality = g.jpgquality;
        break;
    }
    // Checked only once a name is accepted, so a missing folder is told after the questions.
    if (!QFileInfo(t.folder).isDir()) {
        app.unload(8);
        dialogs.message(savemsg::kBadFolder, Dialogs::OkOnly, kMessageTitle);
        return std::nullopt;
    }
    return t;
}

void tellWriteFailure(App &app, const QString &path, const QString &reason)
{
    // With no reason there is no colon: the path alone follows on its own line.
    app.dialogs().message(savemsg::kBadFolder + u'\n' + path
                              + (reason.isEmpty() ? QString() : QStringLiteral("：") + reason),
                          Dialogs::OkOnly, kMessageTitle);
}

void deleteBmpAndTellJpgDone(App &app, CommandRun *run, const QString &bmpPath)
{
    // Removal runs in a step of its own, after the conversion step has returned.
    run->then([&app, run, bmpPath] {
        if (!QFile::remove(bmpPath)) {
            tellWriteFailure(app, bmpPath, QStringLiteral("一時保存したBMPファイルを削除できませんでした。"));
            run->finish();
            return;
        }
        // The done message waits for a further turn of the event loop, after the removal step has
        // returned.
        run->then([&app, run] {
            app.dialogs().message(savemsg::kJpgDone, Dialogs::OkOnly, kMessageTitle);
            run->finish();
        });
    });
}

} // namespace talmo
