// The operation window's folder handlers: the drive, folder and file lists that follow each
// other, and the folder browser behind "フォルダー呼出".
#include "shell/form1.h"

#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/paths.h"

#include <QDir>

namespace talmo {

void Form1::Drive1_Change()
{
    // A drive that cannot be read leaves the folder list where it was.
    Dir1->setPath(Drive1->drive());
}

void Form1::Dir1_Change()
{
    File1->setPath(Dir1->path());
    fname = folderWithoutTrailingSeparator(File1->path());
    Label4->setCaption(displayFileName(fname));
}

void Form1::Dir1_OpenFailed(const QString &folder)
{
    tellFolderUnreadable(folder);
}

void Form1::tellFolderUnreadable(const QString &folder)
{
    app().dialogs().message(
        QStringLiteral("フォルダー「%1」を開けません。削除されたか、読み取りが許可されていないフォルダーです。")
            .arg(QDir::toNativeSeparators(displayFileName(folder))),
        Dialogs::OkOnly, kMessageTitle);
}

void Form1::Command10_Click()
{
    Module1 &g = app().module1();
    g.foldermode = 1;
    g.getfolder();
    // A cancelled browser, or a folder refused by getfolder, leaves the lists where they are.
    if (g.viewfolder.isEmpty() || !isListableFolder(g.viewfolder))
        return;
    File1->setPath(g.viewfolder);
    if (!Dir1->setPath(g.viewfolder)) // gone since getfolder looked
        tellFolderUnreadable(g.viewfolder);
    // Whatever moved, the file list, fname and Label4 end on the folder list's folder: the same
    // folder chosen again changes nothing in the folder list and so calls no change handler.
    Dir1_Change();
}

} // namespace talmo
