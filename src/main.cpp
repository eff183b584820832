#include "cli/options.h"
#include "cli/sheet_command.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/style.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "workspace/app.h"
#include "workspace/sheet_recovery.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    // `talmo --sheet FOLDER ...` makes a sheet without any window.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << talmo::fileNameFromBytes(QByteArray(argv[i]));
    if (talmo::cli::wantsSheetCommand(raw))
        return talmo::cli::runSheetCommand(argc, argv);

    const QString currentFolderAtStart = talmo::currentFolder();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALMO"));
    // The program decides when it ends (its windows' unload handlers, "閉じる"), never the last
    // window that happens to close: a message box can be the only window on show.
    QApplication::setQuitOnLastWindowClosed(false);
    talmo::installProgramStyle();
    talmo::installJapaneseTranslation();
    talmo::registerFontSubstitutes();

    // A folder of pictures named on the command line, taken relative to where we were started,
    // its bytes kept (a folder named in another encoding is still found).
    const QString folder = raw.isEmpty() ? QString() : QDir(currentFolderAtStart).filePath(raw.first());

    talmo::QtDialogs dialogs;
    talmo::Program app(dialogs, QCoreApplication::applicationDirPath());
    // The sheet is kept in the user's state folder while it is made, and offered back after a crash.
    app.setRecoveryFolder(talmo::SheetRecovery::defaultFolder());
    if (!app.start())
        return 1;
    talmo::Form1 &form1 = app.window<talmo::Form1>();
    form1.show();
    if (!folder.isEmpty()) {
        form1.Drive1->setDrive(folder);
        form1.File1->setPath(folder);
        form1.Dir1->setPath(folder);
    }
    if (app.hasEnded())
        return 0;
    return qapp.exec();
}
