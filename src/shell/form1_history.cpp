// The operation window's undo and redo (the 編集 menu, also on the sheet window's keys), the last
// sheet, and the sheet a TALMO that did not end normally left behind, offered back at start.
#include "shell/form1.h"

#include "document/sheet_file.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "sheet/form2.h"
#include "workspace/app.h"
#include "workspace/sheet_history.h"
#include "workspace/sheet_recovery.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace talmo {

namespace {
const QString kRestoreQuestion = QStringLiteral("前回の組写真が保存されていません。復元しますか？");
const QString kNoLastSheet = QStringLiteral("前回の組写真はありません。");

} // namespace

void Form1::createEditMenu()
{
    // After the last of the existing menus, on the second row, so that every other menu keeps its
    // place.
    QMenu *edit = menuBar(1)->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("edit1"));
    edit->menuAction()->setObjectName(QStringLiteral("edit1"));
    undo1 = addMenuItem(edit, "undo1", QStringLiteral("元に戻す"), [this] { undo1_Click(); });
    undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo1 = addMenuItem(edit, "redo1", QStringLiteral("やり直し"), [this] { redo1_Click(); });
    redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    QUndoStack &steps = app().history().stack();
    undo1->setEnabled(steps.canUndo());
    redo1->setEnabled(steps.canRedo());
    connect(&steps, &QUndoStack::canUndoChanged, undo1, &QAction::setEnabled);
    connect(&steps, &QUndoStack::canRedoChanged, redo1, &QAction::setEnabled);
}

void Form1::startHistory()
{
    SheetHistory &history = app().history();
    history.reset();
    history.watchInput();
    for (QMenuBar *bar : findChildren<QMenuBar *>())
        for (QMenu *menu : bar->findChildren<QMenu *>())
            history.watchMenu(menu);
    // The same keys in the sheet window. A text box with the keyboard takes them first, for its
    // own typing.
    app().window<Form2>().addActions({undo1, redo1});
    // Asked once the operation window is on show, before anything the user does is handled.
    QTimer::singleShot(0, this, &Form1::offerRecovery);
}

void Form1::offerRecovery()
{
    SheetRecovery *recovery = app().recovery();
    if (!recovery || !recovery->start())
        return;
    const QString left = recovery->claimStale();
    if (left.isEmpty())
        return;
    SheetState state;
    QString error;
    if (!readSheetFile(left, &state, &error)) {
        app().dialogs().message(error, Dialogs::OkOnly, kMessageTitle);
        recovery->keepClaimedAsLast();
        return;
    }
    if (state.photos.empty()) {
        recovery->dropClaimed();
        return;
    }
    if (app().dialogs().message(kRestoreQuestion, Dialogs::YesNo, kMessageTitle) != Dialogs::Yes) {
        recovery->keepClaimedAsLast();
        return;
    }
    recovery->adoptClaimed();
    showOpenedSheet(state);
}

void Form1::showOpenedSheet(const SheetState &state)
{
    Form2 &f2 = app().window<Form2>();
    f2.showSheet();
    QStringList missing = app().history().open(state);
    f2.bringToFront();
    if (missing.isEmpty())
        return;
    for (QString &file : missing)
        file = displayFileName(file);
    app().dialogs().message(
        listingMessage(QStringLiteral("次の画像ファイルが見つかりません。写真のあった場所には空の枠を表示します。"),
                       missing),
        Dialogs::OkOnly, kMessageTitle);
}

bool Form1::openSheetFile(const QString &path)
{
    SheetState state;
    QString error;
    if (!readSheetFile(path, &state, &error)) {
        app().dialogs().message(error, Dialogs::OkOnly, kMessageTitle);
        return false;
    }
    showOpenedSheet(state);
    return true;
}

void Form1::undo1_Click()
{
    app().history().undo();
}

void Form1::redo1_Click()
{
    app().history().redo();
}

void Form1::lastsheet1_Click()
{
    const SheetRecovery *recovery = app().recovery();
    const QString path = recovery ? recovery->lastSheetPath() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        app().dialogs().message(kNoLastSheet, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    openSheetFile(path);
}

} // namespace talmo
