#include "sheet/sheet_build.h"

#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/picture/exif_date.h"
#include "platform/picture/picture.h"
#include "platform/picture/thumbnail_cache.h"
#include "platform/vbmath.h"
#include "sheet/form2.h"
#include "sheet/form9.h"
#include "sheet/layout.h"
#include "sheet/sheet_view.h"
#include "sheet/thumbnail_prefetch.h"
#include "sheet/thumbnail_size.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"
#include "workspace/paths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <optional>

namespace talmo {

namespace {
Rect rectOf(const QWidget *w)
{
    const Twips t = twipsOf(w);
    return {t.left, t.top, t.width, t.height};
}
} // namespace

SheetBuild::SheetBuild(App &app) : app_(app), f1_(app.panel()), f2_(app.window<Form2>()), g_(app.module1()) {}

// The workers are stopped and waited for with the prefetch.
SheetBuild::~SheetBuild() = default;

bool SheetBuild::readSizeTexts(double *width, double *height)
{
    // A thumbnail side is a positive number of twips, at most 32767 (2184 pixels at 96 dpi):
    // larger ones would only hold a huge bitmap per photo.
    const auto sideOk = [](const std::optional<double> &v) { return v && *v > 0 && *v <= kMaxThumbnailSideTwips; };
    const auto w = parseNumber(f1_.Text1->text());
    const auto h = parseNumber(f1_.Text2->text());
    if (sideOk(w) && sideOk(h)) {
        *width = *w;
        *height = *h;
        return true;
    }
    const bool widthBad = !sideOk(w);
    app_.dialogs().message(QStringLiteral("写真の%1「%2」が正しくありません。1 から 32767 までの数を入力してください。")
                               .arg(widthBad ? QStringLiteral("横の大きさ") : QStringLiteral("縦の大きさ"),
                                    widthBad ? f1_.Text1->text() : f1_.Text2->text()),
                           Dialogs::OkOnly, kMessageTitle);
    return false;
}

void SheetBuild::start()
{
    // The selection and its folder are taken once, at the click: a folder chosen while the build
    // runs does not change its paths.
    QStringList names;
    for (int i = 0; i < f1_.File1->listCount(); ++i)
        if (f1_.File1->isSelected(i))
            names << f1_.File1->fileName(i);
    start(f1_.File1->path(), names);
}

std::function<QSize(const QSizeF &)> SheetBuild::bitmapSizes(int kankaku, double textWidth, double textHeight,
                                                             double mountWidth, double pixelRatio)
{
    return [=](const QSizeF &natural) {
        const SizeF s = thumbnailSize(kankaku, textWidth, textHeight, natural.width(), natural.height());
        return thumbnailBitmapSize(s.width, s.height, mountWidth, pixelRatio);
    };
}

void SheetBuild::start(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started)
{
    names_ = names;
    folder_ = folderWithoutTrailingSeparator(folder);
    double textWidth = 0, textHeight = 0;
    ++busy_;
    const bool sizesOk = names_.isEmpty() || readSizeTexts(&textWidth, &textHeight);
    --busy_;
    if (!sizesOk) {
        // Nothing is added, and the pattern stays as it was.
        ended_ = finishing_ = true;
        emit ended();
        deleteIfLetGo();
        return;
    }

    // The pattern picture is chosen and loaded before the photos.
    choosePattern();

    // Decode ahead on worker threads with the sizes as they stand now; a photo whose size is
    // changed meanwhile is decoded again when it is placed. Each finished decode queues a call
    // to place what is ready.
    std::vector<QString> paths;
    for (const QString &name : names_)
        paths.push_back(joinPath(folder_, name));
    pixelRatio_ = screenPixelRatio();
    const auto ready = [this] { QMetaObject::invokeMethod(this, &SheetBuild::placeReady, Qt::QueuedConnection); };
    if (started && started->paths() == paths) {
        prefetch_ = std::move(started);
        prefetch_->setReady(ready);
    } else {
        started.reset();
        if (f1_.thumbnailCache)
            cache_ = std::make_unique<ThumbnailCache>();
        prefetch_ = std::make_unique<ThumbnailPrefetch>(
            paths, twipsPerPixelX(), bitmapSizes(f1_.kankaku, textWidth, textHeight, f1_.sw, pixelRatio_), cache_.get(),
            0, f1_.thumbnailDecoder, ready);
    }

    QProgressBar *progress = f1_.window().findChild<QProgressBar *>(QStringLiteral("buildProgress"));
    if (progress && names_.size() > 1) {
        progress->setRange(0, int(names_.size()));
        progress->setValue(0);
        progress->show();
    }
    f1_.lastBuildSkipped.clear();
    placeReady();
}

void SheetBuild::placeReady()
{
    // A question of this build is on show: it goes on from here when answered.
    if (busy_ > 0 || finishing_)
        return;
    ++busy_;
    const std::size_t total = std::size_t(names_.size());
    // Every selected entry, in list order, each as soon as its decode is done.
    while (!stopped_ && next_ < total && prefetch_->isDone(next_)) {
        if (windowsGone()) {
            abandoned_ = stopped_ = true;
            break;
        }
        const std::size_t k = next_++;
        addPhoto(k, names_[int(k)]);
        if (abandoned_)
            break;
        if (QProgressBar *progress = f1_.window().findChild<QProgressBar *>(QStringLiteral("buildProgress")))
            progress->setValue(int(k + 1));
        if (f1_.buildProgress)
            f1_.buildProgress(int(k + 1), int(total));
    }
    --busy_;
    if (stopped_ || next_ == total)
        finish();
    deleteIfLetGo();
}

void SheetBuild::abandon()
{
    abandoned_ = stopped_ = true;
    if (busy_ == 0)
        finish();
}

void SheetBuild::deleteWhenIdle()
{
    deleteWhenIdle_ = true;
    abandon();
    deleteIfLetGo();
}

void SheetBuild::deleteIfLetGo()
{
    if (deleteWhenIdle_ && busy_ == 0)
        deleteLater();
}

bool SheetBuild::windowsGone() const
{
    // Closing either main window ends the program: the build touches neither again.
    return abandoned_ || app_.hasEnded() || !app_.isLoaded(1) || !app_.isLoaded(2);
}

void SheetBuild::finish()
{
    if (finishing_)
        return;
    finishing_ = true;
    ++busy_;
    prefetch_.reset();
    if (!windowsGone()) {
        if (QProgressBar *progress = f1_.window().findChild<QProgressBar *>(QStringLiteral("buildProgress")))
            progress->hide();
        // The pattern goes behind everything, after the last photo.
        paintPattern();
        if (!failed_.isEmpty())
            app_.dialogs().message(
                listingMessage(QStringLiteral("次のファイルは画像として表示できませんでした。"), failed_),
                Dialogs::OkOnly, kMessageTitle);
    }
    --busy_;
    ended_ = true;
    emit ended();
    deleteIfLetGo();
}

void SheetBuild::choosePattern()
{
    QString file = patternFileFor(f1_.Combo2->currentText());
    if (findFileIgnoringCase(file).isEmpty())
        file = QStringLiteral("m1.jpg");
    g_.moyofile = DynValue(file);
    QString error;
    app_.window<Form9>().setPicture(loadPicture(findFileIgnoringCase(file), &error));
}

void SheetBuild::paintPattern()
{
    if (f1_.Combo2->currentText() == QStringLiteral("模様無"))
        return;
    if (!paintSheetPattern(app_))
        app_.dialogs().message(QStringLiteral("背景模様の画像 %1 を読み込めませんでした。背景模様なしで表示します。")
                                   .arg(g_.moyofile.toText()),
                               Dialogs::OkOnly, kMessageTitle);
}

bool SheetBuild::confirm(const QString &path, const QSizeF &natural)
{
    f1_.window().bringToFront();
    ImageBox *preview = f1_.Imagex[0];
    const SizeF fit = previewFit(natural.height() / natural.width());
    setTwipsWidth(preview, fit.width);
    setTwipsHeight(preview, fit.height);
    const double ratio = screenPixelRatio();
    preview->setPicture(Picture::fromImage(
        forScreen(loadThumbnail(path, devicePixels(pixelSizeOf(fit.width, fit.height), ratio)), ratio)));
    return app_.dialogs().message(QStringLiteral("この画像を一覧表示しますか。"), Dialogs::OkCancel,
                                  QStringLiteral("PREVIEW"))
           == Dialogs::Ok;
}

void SheetBuild::addPhoto(std::size_t k, const QString &name)
{
    // The path: the list's folder (a drive root without its separator) and the file name.
    f1_.fname = folder_;
    const QString path = joinPath(f1_.fname, name);
    // A full sheet refuses the photo before anyone is asked about it.
    if (f1_.maxid >= kMaxImages) {
        app_.dialogs().message(QStringLiteral("組写真に並べられる画像は %1 枚までです。%2 から後は表示しません。")
                                   .arg(kMaxImages)
                                   .arg(name),
                               Dialogs::OkOnly, kMessageTitle);
        stopped_ = true;
        return;
    }
    ThumbnailPrefetch::Result photo = prefetch_->take(k);
    if (!photo.ok) {
        // A file that is not a picture takes no number.
        failed_ << QStringLiteral("%1（%2）").arg(displayFileName(name), photo.error);
        f1_.lastBuildSkipped << failed_.back();
        return;
    }
    // The question before each photo, when 表示確認 is checked. Its own loop lets other commands
    // run, the end of the program among them.
    if (f1_.Check2->isChecked()) {
        const bool accepted = confirm(path, photo.naturalTwips);
        if (windowsGone()) {
            abandoned_ = stopped_ = true;
            return;
        }
        if (!accepted)
            return;
    }
    double textWidth = 0, textHeight = 0;
    if (!readSizeTexts(&textWidth, &textHeight)) {
        stopped_ = true;
        return;
    }
    // The photo takes the next image number.
    f2_.showSheet();
    f1_.maxid = std::int16_t(f1_.maxid + 1);
    const int n = f1_.maxid;
    // Label4 and Label5 read as the path of the last file added.
    f1_.Label5->setCaption(QString(pathSeparator()) + displayFileName(name));
    const Twips l4 = twipsOf(f1_.Label4);
    setTwipsLeft(f1_.Label5, double(l4.left) + l4.width);
    setTwipsHeight(f1_.Label5, l4.height);
    // The thumbnail, made from its template at the typed size.
    ImageBox *thumb = f2_.Imagex.load(n);
    setTwipsWidth(thumb, textWidth);
    setTwipsHeight(thumb, textHeight);
    setTwipsTop(f2_.Imagex[0], g_.topmargin);
    // Its path and its width by the photo's proportions (or the typed width).
    g_.filelist[std::size_t(n)] = path;
    g_.naturalsize[std::size_t(n)] = photo.naturalTwips;
    const SizeF size =
        thumbnailSize(f1_.kankaku, textWidth, textHeight, photo.naturalTwips.width(), photo.naturalTwips.height());
    setTwipsWidth(thumb, size.width);
    // The thumbnail keeps only a bitmap of its own display size.
    setTwipsWidth(f1_.Image1, size.width);
    setTwipsHeight(f1_.Image1, size.height);
    setTwipsWidth(f1_.Picture2, size.width);
    setTwipsHeight(f1_.Picture2, size.height);
    thumb->clearPicture();
    const QSize pixels = thumbnailBitmapSize(size.width, size.height, f1_.sw, pixelRatio_);
    if (photo.thumbnail.size() != pixels) // the size texts changed while it was decoded
        photo.thumbnail =
            f1_.thumbnailDecoder ? f1_.thumbnailDecoder(path, pixels, nullptr) : loadThumbnail(path, pixels);
    f1_.window().setAutoRedraw(false);
    thumb->setPicture(Picture::fromImage(forScreen(std::move(photo.thumbnail), pixelRatio_)));
    // Placed after the previous photo (or at the start of a new row); the sheet follows it down.
    const int previous = n - 1;
    const Rect prev = rectOf(f2_.Imagex[previous] ? f2_.Imagex[previous] : f2_.Imagex[0]);
    const Placement at = placeThumbnail(prev, rectOf(f2_.Imagex[0]), size.width, g_.hgap, g_.vgap, f1_.sw, f1_.maxtop);
    moveTwips(thumb, at.x, at.y);
    setTwipsHeight(f2_.Picture1, sheetHeight(at.y, screenHeightTwips(), textHeight));
    thumb->show();
    // Its heading, when a heading kind is chosen.
    if (f1_.labelno != 0)
        addHeading(n, name, path);
}

void SheetBuild::addHeading(int n, const QString &name, const QString &path)
{
    const FileFacts info = fileFacts(path);
    const QString text = headingText(f1_.labelno, n, displayFileName(name), displayFileName(path), info.modified,
                                     info.size, f1_.labelno == kHeadingTaken ? takenDate(path) : QDateTime());
    Label *heading = f2_.Labelx.load(n);
    g_.headingkind[std::size_t(n)] = f1_.labelno;
    const Twips t = twipsOf(f2_.Imagex[n]);
    moveTwips(heading, double(t.left) + g_.midasix, double(t.top) + g_.midasiy);
    heading->setCaption(text);
    heading->raise();
    heading->show();
    f2_.setNormalState();
    // The album title shows with the headings only when the user asked for it ("有り").
    if (f1_.al11[1]->isChecked())
        f2_.Label1->show();
}

} // namespace talmo
