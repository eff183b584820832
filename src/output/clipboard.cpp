#include "output/clipboard.h"

#include "output/command_run.h"
#include "output/save_messages.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/twips.h"
#include "platform/vbmath.h"
#include "sheet/form2.h"
#include "viewer/form3.h"
#include "workspace/app.h"
#include "workspace/operation_panel.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace talmo {

namespace {
// A picture as a bitmap of the given size (a vector picture is played at it).
QImage bitmapOf(const Picture &picture, const QSize &size)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    if (picture.kind() == Picture::Kind::Bitmap && picture.image().size() == size)
        return picture.image();
    return picture.render(size);
}

void putOnClipboard(const QImage &image)
{
    QClipboard *clip = QGuiApplication::clipboard();
    clip->clear();
    // Nothing to put leaves the clipboard cleared and empty.
    if (!image.isNull())
        clip->setImage(image);
}

// Holds the sheet window 400 twips above the screen's top edge; its timer puts it back.
void holdSheetForScreenshot(App &app)
{
    Form2 &f2 = app.window<Form2>();
    if (f2.isMaximized()) {
        f2.setNormalState();
        setTwipsHeight(&f2, screenHeightTwips() - 1);
        setTwipsWidth(&f2, screenWidthTwips());
        setTwipsLeft(&f2, 0);
    }
    setTwipsTop(&f2, 0);
    setTwipsTop(&f2, twipsOf(&f2).top - 400);
    // The message comes in the next turn of the event loop, the window drawn in its new place.
    CommandRun *run = CommandRun::start(app);
    run->then([&app, run] {
        app.dialogs().message(savemsg::kScreenHold, Dialogs::OkOnly, kAppTitle);
        if (!app.hasEnded() && app.isLoaded(2)) {
            Form2 &sheet = app.window<Form2>();
            sheet.activateWindow();
            sheet.setFocus();
            // The tick (the sheet window's own handler) moves the window back down.
            sheet.Timer1->start();
        }
        run->finish();
    });
}
} // namespace

void copyToClipboard(App &app, int index)
{
    OperationPanel &f1 = app.panel();
    f1.clip11.checkOnly(index);
    if (index == 0) {
        // The selected photo's thumbnail, at the thumbnail's size.
        double number = 0;
        const ImageBox *thumb = nullptr;
        if (!f1.indexn2.isBlank() && f1.indexn2.toNumber(&number)) {
            if (const auto n = toInt16(number); n && *n > 0)
                thumb = app.window<Form2>().Imagex[*n];
        }
        putOnClipboard(thumb ? bitmapOf(thumb->picture(), thumb->size()) : QImage());
    } else if (index == 1) {
        // The single image as loaded, at its natural size, whatever size it is shown at.
        const Picture &p = app.window<Form3>().Image1->picture();
        putOnClipboard(bitmapOf(p, p.pixelSize(twipsPerPixelX())));
    } else if (index == 2) {
        holdSheetForScreenshot(app);
    }
}

namespace {
// The clipboard's picture: a bitmap Qt's readers take from it (PNG, JPEG, BMP, WebP, TIFF...);
// else a HEIC, HEIF or AVIF put there as its file's bytes; else the one picture file copied in a
// file manager, read as the file list's pictures are. *file names that file.
Picture clipboardPicture(QString *file, QString *error)
{
    const QClipboard *clip = QGuiApplication::clipboard();
    const QImage image = clip->image();
    if (!image.isNull())
        return Picture::fromImage(image);
    const QMimeData *data = clip->mimeData();
    if (!data)
        return Picture();
    for (const char *type : {"image/heic", "image/heif", "image/avif"}) {
        if (data->hasFormat(QLatin1String(type))) {
            Picture picture = loadPictureData(data->data(QLatin1String(type)), error);
            if (!picture.isNull())
                return picture;
        }
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() == 1 && urls[0].isLocalFile()) {
        // By the bytes of its name, which need not be UTF-8.
        *file = fileNameFromBytes(QByteArray::fromPercentEncoding(urls[0].path(QUrl::FullyEncoded).toLatin1()));
        return loadPicture(*file, error);
    }
    return Picture();
}
} // namespace

void pasteIntoSingleView(App &app)
{
    QString file;
    QString error;
    const Picture picture = clipboardPicture(&file, &error);
    // Nothing usable on the clipboard: say so, and leave the single view as it was.
    if (picture.isNull()) {
        app.dialogs().message(
            file.isEmpty()
                ? QStringLiteral("クリップボードに画像がありません。画像をコピーしてから取り込んでください。")
                : QStringLiteral("クリップボードのファイル %1 を表示できません。%2").arg(displayFileName(file), error),
            Dialogs::OkOnly, kMessageTitle);
        return;
    }
    Form3 &f3 = app.window<Form3>();
    f3.hide();
    f3.Image1->setPicture(picture);
    f3.show();
}

} // namespace talmo
