#include "cli/sheet_command.h"

#include "cli/options.h"
#include "cli/output_place.h"
#include "cli/pdf_pages.h"
#include "cli/print_photos.h"
#include "cli/progress.h"
#include "cli/skipped_kinds.h"
#include "document/sheet_file.h"
#include "output/save_rules.h"
#include "output/sheet_capture.h"
#include "platform/dialogs.h"
#include "platform/filelists.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/picture/exif_date.h"
#include "platform/picture/thumbnail_cache.h"
#include "platform/picture/writers.h"
#include "platform/replacing_file.h"
#include "platform/style.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "sheet/layout.h"
#include "sheet/sheet_build.h"
#include "sheet/sheet_view.h"
#include "sheet/thumbnail_prefetch.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/paths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace talmo::cli {

namespace {

// Messages of the program are written to standard error and answered with OK; there is no one
// to choose a folder or fill a window.
class CommandDialogs : public Dialogs {
public:
    QStringList messages;
    int message(const QString &text, Buttons, const QString &) override
    {
        messages << text;
        return Ok;
    }
    QString browseFolder(const QString &) override { return QString(); }
    void showModal(QWidget *window) override { window->hide(); }
};

void say(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

// A screen of the given size at 96 dpi for the offscreen platform: the mount width and the
// sheet's heights follow it as they follow a real screen. The platform reads its configuration
// from a file once, while the application starts; the file is a memory file where the system has
// them, so that nothing is left on disk whatever ends the command, and otherwise a temporary file
// beside the output that goes as soon as the application has started (the returned holder).
std::unique_ptr<QTemporaryFile> useOffscreenScreen(const QSize &screen, const QString &outputFolder, bool *ok)
{
    const QByteArray json = QStringLiteral(R"({"screens":[{"name":"talmo","x":0,"y":0,"width":%1,"height":%2,)"
                                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                                .arg(screen.width())
                                .arg(screen.height())
                                .toUtf8();
    *ok = true;
    // The sheet is the pixels of that screen at scale 1, whatever scale the desktop the command
    // is started from asks of its windows: a scale would only decode every photo larger.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
#ifdef Q_OS_LINUX
    const int fd = memfd_create("talmo-screen", MFD_CLOEXEC);
    if (fd >= 0 && ::write(fd, json.constData(), std::size_t(json.size())) == json.size()) {
        // Left open for the life of the process: the platform reads it by this name.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=/proc/self/fd/" + QByteArray::number(fd));
        return nullptr;
    }
    if (fd >= 0)
        ::close(fd);
#endif
    auto config = std::make_unique<QTemporaryFile>(QDir(outputFolder).filePath(QStringLiteral(".talmo-screen-XXXXXX")));
    *ok = config->open() && config->write(json) == json.size() && config->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config->fileName()));
    return config;
}

// The folder's files that the file list does not show: kinds TALMO does not read.
QStringList otherKinds(const QString &folder, const QString &pattern)
{
    const FilePattern pictures(pattern);
    QStringList others;
    for (const QString &name : folderEntries(folder, EntryKind::Files))
        if (!pictures.matches(displayFileName(name)))
            others << name;
    return others;
}

// The names to build: the listed ones in their order, or every picture the file list would show
// but the sheets TALMO wrote there before (each run would otherwise show the last one's sheet,
// named in *sheets); and then the folder's files of other kinds, in *others.
bool namesToBuild(const SheetOptions &o, QStringList *names, QStringList *sheets, QStringList *others, QString *error)
{
    if (o.files.isEmpty()) {
        bool listed = false;
        const QStringList files = folderEntries(o.folder, EntryKind::Files, &listed);
        if (!listed) {
            *error = QStringLiteral("フォルダー %1 を読めません。").arg(o.folder);
            return false;
        }
        *others = otherKinds(o.folder, picturePattern());
        for (const QString &name : listedFiles(files, picturePattern()))
            (isMarkedSheet(joinPath(o.folder, name)) ? *sheets : *names) << name;
        return true;
    }
    QFile list(o.files);
    if (!QFileInfo(list).isFile() || !list.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("ファイル名の一覧 %1 を読めません。").arg(o.files);
        return false;
    }
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            *names << line;
    }
    return true;
}

// The photos in the order asked for. By a date: oldest first, the file's own date standing in for
// a photo that has no date taken; photos of the same date keep the order they had.
void sortNames(const SheetOptions &o, QStringList *names)
{
    if (!o.sort)
        return;
    std::vector<std::pair<QDateTime, QString>> keyed;
    for (const QString &name : *names) {
        const QString path = joinPath(o.folder, name);
        QDateTime when = *o.sort == SortKey::Taken ? takenDate(path) : QDateTime();
        if (*o.sort != SortKey::Name && !when.isValid())
            when = fileFacts(path).modified;
        keyed.emplace_back(when, name);
    }
    const bool byName = *o.sort == SortKey::Name;
    std::stable_sort(keyed.begin(), keyed.end(), [byName](const auto &a, const auto &b) {
        if (byName)
            return lessByName(displayFileName(a.second), displayFileName(b.second));
        // A file gone since it was listed has no date: it goes first, and the build names it.
        if (a.first.isValid() != b.first.isValid())
            return !a.first.isValid();
        return a.first < b.first;
    });
    names->clear();
    for (const auto &k : keyed)
        *names << k.second;
}

// The window's choices, made the way the menus and controls make them.
void applyChoices(const SheetOptions &o, Form1 &f1, Form2 &f2)
{
    if (o.sizeItem >= 0) {
        f1.build().m21_Click(o.sizeItem);
    } else {
        f1.m21.checkOnly(-1);
        f1.Text1->setText(QString::number(o.thumbWidth));
        f1.Text2->setText(QString::number(o.thumbHeight));
    }
    f1.build().scwid11_Click(o.mountItem);
    f1.build().m221_Click(o.spacing);
    f1.editing().m11_Click(o.heading == kHeadingTaken ? Form1::kTakenItem : o.heading);
    f1.appearance().m711_Click(o.frames ? 1 : 0);
    f1.Combo2->setEditText(o.pattern == 0 ? QStringLiteral("模様無") : QStringLiteral("模様%1").arg(o.pattern));
    if (o.background) {
        const QColor c = QColor::fromRgb(QRgb(*o.background));
        f2.setBackColor(c);
        f2.Picture1->setBackColor(c);
    }
    if (o.title) {
        f2.Label1->setCaption(*o.title);
        f1.editing().al11_Click(1);
    }
}

// The picture of photoPaths that path is, by device and inode (another spelling, a symbolic or a
// hard link); empty when the output is none of them.
QString pictureAt(const QString &path, const QStringList &photoPaths)
{
    struct stat out;
    if (::stat(fileNameToBytes(path).constData(), &out) != 0)
        return QString();
    for (const QString &photoPath : photoPaths) {
        struct stat photo;
        if (::stat(fileNameToBytes(photoPath).constData(), &photo) == 0 && photo.st_dev == out.st_dev
            && photo.st_ino == out.st_ino)
            return photoPath;
    }
    return QString();
}

// The whole sheet surface, the pixels the window's save writes for a sheet window as wide as the
// screen, written strip by strip as it is rendered.
bool writePicture(const SheetOptions &o, Form2 &f2, OutputKind kind, const QString &path, QSize *size, QString *error)
{
    QWidget *surface = sheetSurface(f2);
    const QRect area = sheetSurfaceArea(f2);
    *size = area.size();
    if (kind != OutputKind::Bmp && (size->width() > kMaxJpegSide || size->height() > kMaxJpegSide)) {
        *error =
            QStringLiteral("組写真が %1 x %2 ピクセルあり、JPG 形式で保存できる大きさ（縦横とも %3 ピクセルまで）を"
                           "超えています。.bmp か .pdf で保存してください。")
                .arg(size->width())
                .arg(size->height())
                .arg(kMaxJpegSide);
        return false;
    }
    BmpStripWriter bmp(path, PictureMark::Sheet);
    JpegStripWriter jpeg(path, o.quality, PictureMark::Sheet);
    StripWriter &writer = kind == OutputKind::Bmp ? static_cast<StripWriter &>(bmp) : jpeg;
    if (renderToFile(surface, area, writer, error))
        return true;
    *error = QStringLiteral("%1 を保存できません。%2").arg(path, *error);
    return false;
}

// Standard error carries the command's own progress and summary: Qt's notes about the
// environment (no runtime folder, a missing font) are left out; its errors stay.
void quietQtNotes(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        say(text);
}

QString noPictures(const SheetOptions &o)
{
    return o.files.isEmpty()
               ? QStringLiteral("フォルダー %1 に、TALMO で表示できる画像がありません。").arg(displayFileName(o.folder))
               : QStringLiteral("一覧 %1 に、TALMO で表示できる画像がありません。").arg(displayFileName(o.files));
}

int fail(const QString &text)
{
    say(text);
    return 2;
}

// Whether --sheet names a sheet file rather than a folder of pictures.
bool isSheetFile(const QString &path)
{
    return fileFacts(path).isFile || QFileInfo(path).suffix().compare(QLatin1String("talmo"), Qt::CaseInsensitive) == 0;
}

QString overwritesPhoto(const QString &output, const QString &photo)
{
    return QStringLiteral(
               "保存先 %1 は組写真に並べる写真 %2 です。写真を上書きしないよう、別の名前を指定してください。")
        .arg(displayFileName(output), displayFileName(photo));
}

void sayNotShown(const QStringList &files)
{
    if (files.isEmpty())
        return;
    say(QStringLiteral("表示できなかったファイル %1 件:").arg(files.size()));
    for (const QString &file : files)
        say(QStringLiteral("  ") + file);
}

// Writes the sheet the windows hold: the output (JPG, BMP or PDF pages), then the sheet file when
// one is asked for, and says what was written.
bool writeOutputs(const SheetOptions &o, App &app, OutputKind kind, PrintPhotos &forPages, QString *error)
{
    Form2 &f2 = app.window<Form2>();
    QSize size = sheetSurfaceArea(f2).size();
    int pages = 0;
    const auto printed = [&app, &forPages](int n, const QSize &onPage) {
        return forPages.photo(app.module1().filelist.at(std::size_t(n)), onPage);
    };
    const bool written = kind == OutputKind::Pdf ? writePdf(o, f2, printed, o.output, &pages, error)
                                                 : writePicture(o, f2, kind, o.output, &size, error);
    if (!written)
        return false;
    if (!o.saveSheet.isEmpty() && !writeSheetFile(o.saveSheet, captureSheet(app), error)) {
        *error = QStringLiteral("組写真ファイル %1 を保存できません。%2").arg(o.saveSheet, *error);
        return false;
    }
    say(QStringLiteral("組写真: 写真 %1 枚").arg(f2.Imagex.indices().size() - 1));
    say(pages > 0 ? QStringLiteral("出力: %1（%2 x %3 ピクセルの組写真、%4 ページ）")
                        .arg(o.output)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(pages)
                  : QStringLiteral("出力: %1（%2 x %3 ピクセル）").arg(o.output).arg(size.width()).arg(size.height()));
    if (!o.saveSheet.isEmpty())
        say(QStringLiteral("組写真ファイル: %1").arg(o.saveSheet));
    return true;
}

// The sheet of a sheet file, shown as it was saved and written. Pictures gone since keep their
// places as empty frames and are named, as the files a build could not show are.
int writeSheetFileOutput(const SheetOptions &o, const SheetState &saved, App &app, OutputKind kind,
                         const QElapsedTimer &clock)
{
    if (saved.photos.empty())
        return fail(QStringLiteral("組写真ファイル %1 には写真がありません。").arg(displayFileName(o.folder)));
    QStringList paths;
    for (const PhotoState &p : saved.photos)
        paths << p.path;
    const QString photo = pictureAt(o.output, paths);
    if (!photo.isEmpty())
        return fail(overwritesPhoto(o.output, photo));
    Form1 &f1 = app.window<Form1>();
    Form2 &f2 = app.window<Form2>();
    // The surface takes its saved width first: the PDF pages' scale follows it.
    setTwips(f2.Picture1, saved.sheetLeft, saved.sheetTop, saved.sheetWidth, saved.sheetHeight);
    PrintPhotos forPages(QFileInfo(o.output).absolutePath(), pageScale(o, sheetSurface(f2)->width()));
    if (kind == OutputKind::Pdf && forPages.open())
        f1.thumbnailDecoder = forPages.decoder();
    f2.showSheet();
    QStringList gone = applySheet(app, saved);
    f1.thumbnailDecoder = nullptr;
    for (QString &path : gone)
        path = QStringLiteral("%1（見つかりません）").arg(displayFileName(path));
    QString error;
    if (!writeOutputs(o, app, kind, forPages, &error))
        return fail(error);
    sayNotShown(gone);
    say(QStringLiteral("時間: %1 秒").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return gone.isEmpty() ? 0 : 1;
}

} // namespace

int runSheetCommand(int argc, char **argv)
{
    // Ended by a signal, the command leaves no temporary file behind (nor a half file: the output
    // is renamed into place only when whole).
    removeUnfinishedFilesOnSignals();
    // Arguments keep their bytes: a folder named in another encoding is still found.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << fileNameFromBytes(QByteArray(argv[i]));
    const ParseResult parsed = parseSheetArguments(args);
    if (parsed.help || parsed.version) {
        std::fputs((parsed.help ? helpText() : versionText()).toUtf8().constData(), stdout);
        return 0;
    }
    if (!parsed.options)
        return fail(parsed.error);
    SheetOptions o = *parsed.options;
    o.folder = QDir(o.folder).absolutePath();
    // A sheet file is written as it was saved: options that arrange a sheet have nothing to do.
    const bool fromSheetFile = isSheetFile(o.folder);
    if (fromSheetFile)
        for (const QString &name : o.given)
            if (!appliesToSheetFile(name))
                return fail(
                    QStringLiteral("オプション --%1 は組写真ファイルには使えません。並びは保存したときのままです。")
                        .arg(name));
    // The default output is named after the folder, or after the sheet file without its extension.
    const QFileInfo source(o.folder);
    const QString outputBase = fromSheetFile ? QDir(source.path()).filePath(source.completeBaseName()) : o.folder;
    if (o.output.isEmpty())
        o.output = defaultOutputPath(outputBase, QFileInfo(source.path()).isWritable(), currentFolder());
    if (!o.saveSheet.isEmpty())
        o.saveSheet = QFileInfo(sheetFileName(o.saveSheet)).absoluteFilePath();
    o.output = QFileInfo(o.output).absoluteFilePath();
    if (!o.settings.isEmpty())
        o.settings = QFileInfo(o.settings).absoluteFilePath();
    if (!o.files.isEmpty())
        o.files = QFileInfo(o.files).absoluteFilePath();

    SheetState saved;
    QString error;
    if (fromSheetFile && !readSheetFile(o.folder, &saved, &error))
        return fail(error);
    if (!fromSheetFile && !fileFacts(o.folder).isDir)
        return fail(QStringLiteral("フォルダー %1 がありません。").arg(displayFileName(o.folder)));
    const QFileInfo outDir(QFileInfo(o.output).absolutePath());
    if (!outDir.isDir() || !outDir.isWritable())
        return fail(QStringLiteral("保存先のフォルダー %1 に書き込めません。").arg(outDir.filePath()));
    if (QFileInfo(o.output).isDir())
        return fail(QStringLiteral("保存先 %1 はフォルダーです。").arg(o.output));

    qInstallMessageHandler(quietQtNotes);
    bool screenReady = false;
    std::unique_ptr<QTemporaryFile> screenConfig = useOffscreenScreen(o.screen, outDir.filePath(), &screenReady);
    if (!screenReady)
        return fail(QStringLiteral("一時ファイルを作れません。"));
    QApplication qapp(argc, argv);
    screenConfig.reset();
    // The photos to build, and their decodes begun on worker threads at once, while the fonts and
    // the windows are set up; what goes wrong is told in its turn below.
    QStringList names;
    QStringList sheets;
    QStringList others;
    const bool listed = !fromSheetFile && namesToBuild(o, &names, &sheets, &others, &error);
    sortNames(o, &names);
    const OutputKind kind = outputKind(o.output);
    QStringList photoPaths;
    for (const QString &name : names)
        photoPaths << joinPath(o.folder, name);
    const QString photo = listed ? pictureAt(o.output, photoPaths) : QString();
    ThumbnailCache cache(o.cache ? ThumbnailCache::defaultFolder() : QString());
    std::unique_ptr<ThumbnailPrefetch> started;
    // PDF pages decode each photo at the size it prints as well: their decoder comes with the window.
    if (listed && !names.isEmpty() && photo.isEmpty() && kind != OutputKind::Pdf) {
        std::vector<QString> paths;
        for (const QString &name : names)
            paths.push_back(joinPath(folderWithoutTrailingSeparator(o.folder), name));
        const ThumbnailSizeItem text =
            o.sizeItem >= 0 ? kThumbnailSizes[o.sizeItem] : ThumbnailSizeItem{o.thumbWidth, o.thumbHeight};
        started = std::make_unique<ThumbnailPrefetch>(
            paths, twipsPerPixelX(),
            SheetBuild::bitmapSizes(o.spacing, text.width, text.height,
                                    float(mountWidth(screenWidthTwips(), o.mountItem)), screenPixelRatio()),
            &cache);
    }
    QApplication::setApplicationName(QStringLiteral("TALMO"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The window program's own look, so that the sheet's pixels are the ones its save writes.
    installProgramStyle();
    registerFontSubstitutes();
    QElapsedTimer clock;
    clock.start();

    CommandDialogs dialogs;
    Program app(dialogs, QCoreApplication::applicationDirPath());
    app.setOnEnd([] {});
    // Without --settings, the file is looked for where the window looks for it.
    app.setSettingsFile(o.settings);
    if (!app.start())
        return fail(dialogs.messages.value(0));
    Form1 &f1 = app.window<Form1>();
    Form2 &f2 = app.window<Form2>();
    f1.thumbnailCache = o.cache;
    if (fromSheetFile)
        return writeSheetFileOutput(o, saved, app, kind, clock);
    applyChoices(o, f1, f2);

    if (!listed)
        return fail(error);
    if (!sheets.isEmpty())
        say(QStringLiteral("TALMO で作った組写真 %1 件は並べません: %2")
                .arg(sheets.size())
                .arg(displayFileName(sheets.join(QStringLiteral("、")))));
    const QString othersLine = skippedKindsLine(others);
    const auto sayOthers = [&othersLine] {
        if (!othersLine.isEmpty())
            say(othersLine);
    };
    if (names.isEmpty()) {
        sayOthers();
        return fail(noPictures(o));
    }
    if (!photo.isEmpty())
        return fail(overwritesPhoto(o.output, photo));
    Progress progress(stderr);
    f1.buildProgress = [&progress](int done, int total) { progress.update(done, total); };
    // PDF pages take each photo from the build's own decode, at the size it prints.
    PrintPhotos forPages(outDir.filePath(), pageScale(o, sheetSurface(f2)->width()));
    if (kind == OutputKind::Pdf && forPages.open())
        f1.thumbnailDecoder = forPages.decoder();
    const int before = int(dialogs.messages.size());
    // The build places each photo as its decode finishes; this loop, not a handler, waits for its end.
    QEventLoop untilBuilt;
    QObject::connect(&f1, &Form1::buildEnded, &untilBuilt, &QEventLoop::quit);
    f1.buildFiles(o.folder, names, std::move(started));
    if (f1.isBuilding())
        untilBuilt.exec();
    f1.thumbnailDecoder = nullptr;
    progress.finish();
    // What the build said besides its list of files it could not show (a pattern it could not
    // read, the sheet's limit).
    for (int i = before; i < dialogs.messages.size(); ++i)
        if (!dialogs.messages[i].startsWith(QStringLiteral("次のファイルは画像として表示できませんでした。")))
            say(dialogs.messages[i]);

    const int placed = int(f2.Imagex.indices().size()) - 1;
    const auto saySkipped = [&f1] { sayNotShown(f1.lastBuildSkipped); };
    // A blank sheet is no one's album: nothing is written.
    if (placed == 0) {
        sayOthers();
        saySkipped();
        return fail(noPictures(o));
    }

    if (!writeOutputs(o, app, kind, forPages, &error))
        return fail(error);
    sayOthers();
    saySkipped();
    say(QStringLiteral("時間: %1 秒").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return f1.lastBuildSkipped.isEmpty() ? 0 : 1;
}

} // namespace talmo::cli
