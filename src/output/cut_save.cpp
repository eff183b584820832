// Saving the cut of the single image as a JPG picture. The cut is copied into the single-save
// window before any question, so what is saved is what the single view showed at the click.
#include "output/form10.h"
#include "output/jpeg_from_capture.h"
#include "output/save_commands.h"
#include "output/save_messages.h"
#include "output/save_rules.h"
#include "platform/dialogs.h"
#include "platform/picture/writers.h"
#include "platform/twips.h"
#include "shell/app.h"
#include "shell/module1.h"
#include "viewer/form3.h"
#include "viewer/outline_overlay.h"

#include <QFile>
#include <QPainter>

namespace talmo {

namespace {
// The pixels of the single-image window's client area under the cut; parts beyond the window
// show its background, as the window itself shows there. Outlines drawn over the picture are no
// part of it.
QImage copyCut(Form3 &f3, const QRect &source)
{
    const OutlineOverlay::LeftOut withoutOutlines(f3.outlines());
    QImage block(source.size(), QImage::Format_RGB32);
    block.fill(f3.backColor());
    QWidget *client = f3.client();
    const QRect inside = source & client->rect();
    if (!inside.isEmpty())
        client->render(&block, inside.topLeft() - source.topLeft(), QRegion(inside),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return block;
}

void tellFailure(App &app, const QString &path, const QString &reason)
{
    app.dialogs().message(savemsg::kBadFolder + u'\n' + path
                              + (reason.isEmpty() ? QString() : QStringLiteral("：") + reason),
                          Dialogs::OkOnly, kMessageTitle);
}
} // namespace

void saveCut(App &app)
{
    Module1 &g = app.module1();
    Dialogs &dialogs = app.dialogs();
    Form3 *f3 = static_cast<Form3 *>(app.loaded(3));
    if (!f3 || f3->Image1->picture().isNull()) {
        dialogs.message(savemsg::kNoPictureToCut, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    // A cut dragged up or to the left is the same rectangle with its corners in order.
    const std::optional<QRectF> cut = orderedCut(g.cutx0, g.cuty0, g.cutx1, g.cuty1);
    const Twips image = twipsOf(f3->Image1);
    const QRect source =
        cut ? cutSourcePixels(*cut, image.left, image.top, twipsPerPixelX(), twipsPerPixelY()) : QRect();
    if (source.isEmpty()) {
        dialogs.message(savemsg::kNoCut, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    // The single view repaints at once: the outlines drawn on it, the cut's own included, go.
    f3->refresh();

    {
        // The window's client area is the box: the box is the cut's size, border included.
        Form10 &f10 = app.form10();
        setTwips(f10.Picture1, 0, 0, cut->width(), cut->height());
        f10.resize(f10.Picture1->size());
    }
    f3->bringToFront();
    if (!app.doEvents(2))
        return;
    f3 = static_cast<Form3 *>(app.loaded(3));
    if (!f3)
        return;
    Form10 &f10 = app.form10();
    f10.Picture1->setCopiedPixels(copyCut(*f3, source));
    // The saved picture is this copy, whatever the single view shows later.
    const QImage saved = f10.Picture1->image();
    f10.show();
    if (!app.doEvents(2))
        return;

    g.savecancel = 0;
    dialogs.message(savemsg::kJpgIntro, Dialogs::OkOnly, savemsg::kJpgIntroTitle);
    if (app.hasEnded())
        return;
    const std::optional<SaveTarget> t = askSaveTarget(app, SaveFormat::Jpg);
    if (!t)
        return;
    app.unload(8);
    if (Form10 *shown = static_cast<Form10 *>(app.loaded(10)))
        shown->bringToFront();
    if (!app.doEvents(3))
        return;
    QString error;
    if (!writeBmp(saved, t->bmpPath, &error)) {
        tellFailure(app, t->bmpPath, error);
        return;
    }
    if (!app.doEvents(3))
        return;
    dialogs.message(savemsg::kJpgWillBeDone, Dialogs::OkOnly, kMessageTitle);
    if (app.hasEnded())
        return;
    if (saveJpegFromCapture(saved, t->bmpPath, t->jpgPath, quint8(t->quality), -1) != 0) {
        dialogs.message(savemsg::kError, Dialogs::OkOnly, kMessageTitle);
        return;
    }
    if (!app.doEvents(2))
        return;
    if (!QFile::remove(t->bmpPath)) {
        tellFailure(app, t->bmpPath, QStringLiteral("一時保存したBMPファイルを削除できませんでした。"));
        return;
    }
    if (!app.doEvents(2))
        return;
    dialogs.message(savemsg::kJpgDone, Dialogs::OkOnly, kMessageTitle);
}

} // namespace talmo
