// The folder commands: the drive, folder and file lists that follow each other, and the folder
// browser behind "フォルダー呼出".
#include "shell/folder_commands.h"

#include "workspace/operation_panel.h"

#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/paths.h"

#include <QDir>

namespace talmo {

void FolderCommands::Drive1_Change()
{
    // A drive that cannot be read leaves the folder list where it was.
    panel_.Dir1->setPath(panel_.Drive1->drive());
}

void FolderCommands::Dir1_Change()
{
    panel_.File1->setPath(panel_.Dir1->path());
    panel_.fname = folderWithoutTrailingSeparator(panel_.File1->path());
    panel_.Label4->setCaption(displayFileName(panel_.fname));
}

void FolderCommands::Dir1_OpenFailed(const QString &folder)
{
    tellFolderUnreadable(folder);
}

void FolderCommands::tellFolderUnreadable(const QString &folder)
{
    app_.dialogs().message(
        QStringLiteral("フォルダー「%1」を開けません。削除されたか、読み取りが許可されていないフォルダーです。")
            .arg(QDir::toNativeSeparators(displayFileName(folder))),
        Dialogs::OkOnly, kMessageTitle);
}

void FolderCommands::Command10_Click()
{
    Module1 &g = app_.module1();
    g.foldermode = 1;
    g.getfolder();
    // A cancelled browser, or a folder refused by getfolder, leaves the lists where they are.
    if (g.viewfolder.isEmpty() || !isListableFolder(g.viewfolder))
        return;
    panel_.File1->setPath(g.viewfolder);
    if (!panel_.Dir1->setPath(g.viewfolder)) // gone since getfolder looked
        tellFolderUnreadable(g.viewfolder);
    // Whatever moved, the file list, panel_.fname and panel_.Label4 end on the folder list's folder: the same
    // folder chosen again changes nothing in the folder list and so calls no change handler.
    Dir1_Change();
}

} // namespace talmo
