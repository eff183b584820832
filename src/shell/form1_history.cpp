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

void Form1::createEditMenu()
{
    // After the last of the existing menus, on the second row, so that every other menu keeps its
    // place.
    QMenu *edit = menuBar(1)->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("edit1"));
    edit->menuAction()->setObjectName(QStringLiteral("edit1"));
    undo1 = addMenuItem(edit, "undo1", QStringLiteral("元に戻す"), [this] { sheetFiles_.undo1_Click(); });
    undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo1 = addMenuItem(edit, "redo1", QStringLiteral("やり直し"), [this] { sheetFiles_.redo1_Click(); });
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
    QTimer::singleShot(0, this, [this] { sheetFiles_.offerRecovery(); });
}

} // namespace talmo
