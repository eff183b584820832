// The ファイル menu's sheet files: the sheet as the windows hold it, kept in a .talmo file, and a
// kept sheet shown again.
#include "shell/form1.h"

#include "document/sheet_file.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "sheet/sheet_view.h"
#include "workspace/app.h"

#include <QFileInfo>

namespace talmo {

namespace {
const QString kSheetFilter = QStringLiteral("組写真ファイル (*.talmo)");

} // namespace

void Form1::sheetsave1_Click()
{
    const QString folder = sheetFile.isEmpty() ? File1->path() : QFileInfo(sheetFile).absolutePath();
    const QString answer = app().dialogs().saveFileName(QStringLiteral("組写真を保存"), kSheetFilter, folder);
    if (answer.isEmpty())
        return;
    const QString path = sheetFileName(answer);
    QString error;
    if (!writeSheetFile(path, captureSheet(app()), &error)) {
        app().dialogs().message(
            QStringLiteral("組写真を保存できませんでした。\n%1\n%2").arg(displayFileName(path), error), Dialogs::OkOnly,
            kMessageTitle);
        return;
    }
    sheetFile = path;
}

void Form1::sheetopen1_Click()
{
    // A build places its photos after the ones it finds: a sheet shown meanwhile would be mixed in.
    if (isBuilding()) {
        app().dialogs().message(QStringLiteral("写真を一覧表示している間は組写真を開けません。"), Dialogs::OkOnly,
                                kMessageTitle);
        return;
    }
    const QString folder = sheetFile.isEmpty() ? File1->path() : QFileInfo(sheetFile).absolutePath();
    const QString path = app().dialogs().openFileName(QStringLiteral("組写真を開く"), kSheetFilter, folder);
    if (!path.isEmpty() && openSheetFile(path))
        sheetFile = path;
}

} // namespace talmo
