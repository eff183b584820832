// The sheet files of the ファイル menu and the 編集 menu's undo and redo: the sheet as the windows
// hold it kept in a .talmo file, a kept sheet shown again, the last sheet, and the sheet a TALMO
// that did not end normally left behind, offered back at start.
#include "shell/sheet_file_commands.h"

#include "workspace/operation_panel.h"

#include "document/sheet_file.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "sheet/form2.h"
#include "sheet/sheet_view.h"
#include "workspace/app.h"
#include "workspace/sheet_history.h"
#include "workspace/sheet_recovery.h"

#include <QFileInfo>

namespace talmo {

namespace {
// The same filter is used for both the save and the open dialog.
const QString kSheetFilter = QStringLiteral("組写真ファイル (*.talmo)");
const QString kRestoreQuestion = QStringLiteral("前回の組写真が保存されていません。復元しますか？");
const QString kNoLastSheet = QStringLiteral("前回の組写真はありません。");

} // namespace

void SheetFileCommands::sheetsave1_Click()
{
    // The dialog starts in the folder of the sheet last saved or opened, or in the file list's
    // folder if there is none yet.
    const QString folder =
        panel_.sheetFile.isEmpty() ? panel_.File1->path() : QFileInfo(panel_.sheetFile).absolutePath();
    const QString answer = app_.dialogs().saveFileName(QStringLiteral("組写真を保存"), kSheetFilter, folder);
    if (answer.isEmpty())
        return;
    const QString path = sheetFileName(answer);
    QString error;
    if (!writeSheetFile(path, captureSheet(app_), &error)) {
        app_.dialogs().message(
            QStringLiteral("組写真を保存できませんでした。\n%1\n%2").arg(displayFileName(path), error), Dialogs::OkOnly,
            kMessageTitle);
        return;
    }
    // The path is remembered only after a successful write. A failed save leaves the previous
    // sheet file and its folder in place.
    panel_.sheetFile = path;
}

void SheetFileCommands::sheetopen1_Click()
{
    // A build places its photos after the ones it finds: a sheet shown meanwhile would be mixed in.
    if (panel_.isBuilding()) {
        app_.dialogs().message(QStringLiteral("写真を一覧表示している間は組写真を開けません。"), Dialogs::OkOnly,
                               kMessageTitle);
        return;
    }
    const QString folder =
        panel_.sheetFile.isEmpty() ? panel_.File1->path() : QFileInfo(panel_.sheetFile).absolutePath();
    const QString path = app_.dialogs().openFileName(QStringLiteral("組写真を開く"), kSheetFilter, folder);
    // A cancelled dialog gives an empty path. Both that and a read failure leave sheetFile
    // unchanged.
    if (!path.isEmpty() && openSheetFile(path))
        panel_.sheetFile = path;
}

// Each outcome settles the claimed file one way. With no recovery object, or if start fails,
// nothing happens. If nothing was left behind, nothing happens either. An unreadable file is
// reported and kept as the last sheet. A sheet with no photos is dropped without asking. A refusal
// keeps the sheet as the last one. Only Yes adopts it and shows it.
void SheetFileCommands::offerRecovery()
{
    SheetRecovery *recovery = app_.recovery();
    if (!recovery || !recovery->start())
        return;
    const QString left = recovery->claimStale();
    if (left.isEmpty())
        return;
    SheetState state;
    QString error;
    if (!readSheetFile(left, &state, &error)) {
        app_.dialogs().message(error, Dialogs::OkOnly, kMessageTitle);
        recovery->keepClaimedAsLast();
        return;
    }
    if (state.photos.empty()) {
        recovery->dropClaimed();
        return;
    }
    // Any answer other than Yes is treated as No.
    if (app_.dialogs().message(kRestoreQuestion, Dialogs::YesNo, kMessageTitle) != Dialogs::Yes) {
        recovery->keepClaimedAsLast();
        return;
    }
    // The claimed file is adopted before the sheet is shown from the state already read.
    recovery->adoptClaimed();
    showOpenedSheet(state);
}

void SheetFileCommands::showOpenedSheet(const SheetState &state)
{
    Form2 &f2 = app_.window<Form2>();
    f2.showSheet();
    // Opening through the history returns the image files that could not be found. The sheet still
    // opens, with empty frames where those photos were.
    QStringList missing = app_.history().open(state);
    f2.bringToFront();
    if (missing.isEmpty())
        return;
    // The names are converted for display in place before they are listed.
    for (QString &file : missing)
        file = displayFileName(file);
    app_.dialogs().message(
        listingMessage(QStringLiteral("次の画像ファイルが見つかりません。写真のあった場所には空の枠を表示します。"),
                       missing),
        Dialogs::OkOnly, kMessageTitle);
}

// Returns false only when the file cannot be read. Missing images are reported but still count as
// opened.
bool SheetFileCommands::openSheetFile(const QString &path)
{
    SheetState state;
    QString error;
    if (!readSheetFile(path, &state, &error)) {
        app_.dialogs().message(error, Dialogs::OkOnly, kMessageTitle);
        return false;
    }
    showOpenedSheet(state);
    return true;
}

void SheetFileCommands::undo1_Click()
{
    // The 元に戻す and やり直し items are enabled from the stack's canUndo and canRedo, which
    // createEditMenu connects.
    app_.history().undo();
}

void SheetFileCommands::redo1_Click()
{
    app_.history().redo();
}

void SheetFileCommands::lastsheet1_Click()
{
    const SheetRecovery *recovery = app_.recovery();
    // Having no recovery object counts the same as having no last sheet. A path whose file is gone
    // gets the same message.
    const QString path = recovery ? recovery->lastSheetPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        app_.dialogs().message(kNoLastSheet, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    // The result is not used. Any read failure is already reported inside, and sheetFile is not
    // set here, unlike in sheetopen1_Click.
    openSheetFile(path);
}

} // namespace talmo
