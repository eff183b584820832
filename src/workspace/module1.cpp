#include "workspace/module1.h"

#include "platform/dialogs.h"
#include "platform/filelists.h"
#include "platform/filenames.h"
#include "platform/replacing_file.h"
#include "platform/twips.h"
#include "workspace/app.h"
#include "workspace/move_steps.h"
#include "workspace/operation_panel.h"
#include "workspace/paths.h"
#include "workspace/settings_file.h"
#include "workspace/settings_places.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace talmo {

void Module1::getfolder()
{
    OperationPanel &f1 = app_.panel();
    if (foldermode == 1) {
        viewfolder = browsefolder(QStringLiteral("表示したい画像の入ったホルダーを選択してください。"));
        // Checked before anything moves, so that the lists, fname and Label4 never part.
        if (!viewfolder.isEmpty() && !isListableFolder(viewfolder)) {
            f1.tellFolderUnreadable(viewfolder);
            return;
        }
        f1.Label4->setCaption(displayFileName(viewfolder));
        // Moving the drive list moves the folder and file lists through their change handlers;
        // from an empty path nothing moves.
        if (!viewfolder.isEmpty())
            f1.Drive1->setDrive(viewfolder);
    } else if (foldermode == 2) {
        savefolder = browsefolder(QStringLiteral("保存したいホルダーを選択してください。"));
    }
}

QString Module1::browsefolder(const QString &prompt)
{
    const QString title = prompt.isEmpty() ? QStringLiteral("フォルダを指定します。") : prompt;
    QString path = app_.dialogs().browseFolder(title);
    if (path.isEmpty())
        return QString();
    path = QDir::toNativeSeparators(QDir::cleanPath(path));
    return path;
}

bool Module1::writeini()
{
    LayoutSettings s;
    s.labels = {inilabel1, inilabel2, inilabel3, inilabel4, inilabel5};
    s.values = {topmargin, hgap, vgap, midasix, midasiy};
    // Back where start-up read it (in its own letter case, as on Windows); the shipped defaults
    // and a place that takes no files leave it to the user's configuration folder, made here.
    const QString path = settingsFileToWrite(app_.settingsRead(), app_.settingsShipped());
    // Labels come only from the file as read, and every label read can be written back.
    const std::optional<QByteArray> bytes = serializeLayoutSettings(s);
    QString error;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        error = QStringLiteral("フォルダー %1 を作れません。").arg(QDir::toNativeSeparators(displayFileName(folder)));
    if (!error.isEmpty() || !bytes || !writeFileReplacing(path, *bytes, &error)) {
        // The reason (the disk is full, ...) on a line of its own, when there is one.
        app_.dialogs().message(QStringLiteral("設定ファイル %1 に書き込めませんでした。ファイルは変更されていません。")
                                       .arg(QDir::toNativeSeparators(displayFileName(path)))
                                   + (error.isEmpty() ? QString() : u'\n' + error),
                               Dialogs::OkOnly, kMessageTitle);
        return false;
    }
    return true;
}

void Module1::moveTitleStep(QWidget *c, MoveDirection direction)
{
    const MoveStep step = moveStep(MoveTarget::Title, direction, app_.panel().Check1->isChecked());
    const Twips t = twipsOf(c);
    moveTwips(c, double(t.left) + step.dx, double(t.top) + step.dy);
}

void Module1::moveright(QWidget *c)
{
    moveTitleStep(c, MoveDirection::Right);
}
void Module1::moveleft(QWidget *c)
{
    moveTitleStep(c, MoveDirection::Left);
}
void Module1::moveup(QWidget *c)
{
    moveTitleStep(c, MoveDirection::Up);
}
void Module1::movedown(QWidget *c)
{
    moveTitleStep(c, MoveDirection::Down);
}

} // namespace talmo
