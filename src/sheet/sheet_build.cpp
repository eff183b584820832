#include "sheet/sheet_build.h"

#include "platform/dialogs.h"
#include "platform/events.h"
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
#include "shell/app.h"
#include "shell/form1.h"
#include "shell/module1.h"
#include "shell/paths.h"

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

SheetBuild::SheetBuild(Form1 &form1)
    : app_(form1.app()), f1_(form1), f2_(form1.app().form2()), g_(form1.app().module1())
{
}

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

void SheetBuild::run()
{
    // The selection and its folder are taken once, at the click: a folder chosen while the build
    // runs does not change its paths.
    QStringList names;
    for (int i = 0; i < f1_.File1->listCount(); ++i)
        if (f1_.File1->isSelected(i))
            names << f1_.File1->fileName(i);
    run(f1_.File1->path(), names);
}

void SheetBuild::run(const QString &folder, const QStringList &names)
{
    names_ = names;
    folder_ = folderWithoutTrailingSeparator(folder);
    double textWidth = 0, textHeight = 0;
    if (!names_.isEmpty() && !readSizeTexts(&textWidth, &textHeight))
        return;

    // The pattern picture is chosen and loaded before the photos.
    choosePattern();
    if (ended_)
        return;

    // Decode ahead on worker threads with the sizes as they stand now; a photo whose size is
    // changed meanwhile is decoded again when it is placed.
    std::vector<QString> paths;
    for (const QString &name : names_)
        paths.push_back(joinPath(folder_, name));
    const int kankaku = f1_.kankaku;
    const double mount = f1_.sw;
    const double ratio = pixelRatio_ = screenPixelRatio();
    if (f1_.thumbnailCache)
        cache_ = std::make_unique<ThumbnailCache>();
    prefetch_ = std::make_unique<ThumbnailPrefetch>(
        paths, twipsPerPixelX(),
        [kankaku, textWidth, textHeight, mount, ratio](const QSizeF &natural) {
            const SizeF s = thumbnailSize(kankaku, textWidth, textHeight, natural.width(), natural.height());
            return thumbnailBitmapSize(s.width, s.height, mount, ratio);
        },
        cache_.get(), 0, f1_.thumbnailDecoder);

    QProgressBar *progress = f1_.findChild<QProgressBar *>(QStringLiteral("buildProgress"));
    if (progress && names_.size() > 1) {
        progress->setRange(0, int(names_.size()));
        progress->setValue(0);
        progress->show();
    }
    f1_.lastBuildSkipped.clear();
    // Every selected entry, in list order.
    for (std::size_t k = 0; k < std::size_t(names_.size()) && !stopped_; ++k) {
        addPhoto(k, names_[int(k)]);
        if (ended_)
            break;
        if (progress)
            progress->setValue(int(k + 1));
        if (f1_.buildProgress)
            f1_.buildProgress(int(k + 1), int(names_.size()));
    }
    prefetch_.reset();
    if (ended_)
        return;
    if (progress)
        progress->hide();
    // The pattern goes behind everything, after the last photo.
    paintPattern();

    if (!failed_.isEmpty())
        app_.dialogs().message(
            listingMessage(QStringLiteral("次のファイルは画像として表示できませんでした。"), failed_), Dialogs::OkOnly,
            kMessageTitle);
}

void SheetBuild::choosePattern()
{
    QString file = patternFileFor(f1_.Combo2->currentText());
    if (findFileIgnoringCase(file).isEmpty())
        file = QStringLiteral("m1.jpg");
    g_.moyofile = DynValue(file);
    QString error;
    app_.form9().setPicture(loadPicture(findFileIgnoringCase(file), &error));
    yield(2);
}

bool SheetBuild::yield(int times)
{
    // Closing either main window in a yield ends the program: the build goes no further.
    if (!app_.doEvents(times) || !app_.isLoaded(1) || !app_.isLoaded(2))
        ended_ = stopped_ = true;
    return !ended_;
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
    f1_.bringToFront();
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

bool SheetBuild::addPhoto(std::size_t k, const QString &name)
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
        return false;
    }
    // The windows keep answering while a worker still decodes this photo.
    if (!app_.waitUntil([this, k] { return prefetch_->isDone(k); })) {
        ended_ = stopped_ = true;
        return false;
    }
    ThumbnailPrefetch::Result photo = prefetch_->take(k);
    if (!photo.ok) {
        // A file that is not a picture takes no number.
        failed_ << QStringLiteral("%1（%2）").arg(displayFileName(name), photo.error);
        f1_.lastBuildSkipped << failed_.back();
        return false;
    }
    // The question before each photo, when 表示確認 is checked.
    if (f1_.Check2->isChecked()) {
        const bool accepted = confirm(path, photo.naturalTwips);
        if (!yield(0) || !accepted) // the question's own loop may have seen the program end
            return false;
    }
    double textWidth = 0, textHeight = 0;
    if (!readSizeTexts(&textWidth, &textHeight)) {
        stopped_ = true;
        return false;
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
    if (!yield(2))
        return false;
    const QSize pixels = thumbnailBitmapSize(size.width, size.height, f1_.sw, pixelRatio_);
    if (photo.thumbnail.size() != pixels) // the size texts changed while it was decoded
        photo.thumbnail =
            f1_.thumbnailDecoder ? f1_.thumbnailDecoder(path, pixels, nullptr) : loadThumbnail(path, pixels);
    if (!yield(4))
        return false;
    f1_.setAutoRedraw(false);
    if (!yield(2))
        return false;
    // Other commands ran in the yields: the thumbnail may have been taken off the sheet meanwhile.
    thumb = f2_.Imagex[n];
    if (!thumb)
        return false;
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
    return true;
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
