#include "cli/sheet_command.h"

#include "cli/options.h"
#include "cli/pagination.h"
#include "cli/progress.h"
#include "output/jpeg_from_capture.h"
#include "output/save_rules.h"
#include "output/sheet_capture.h"
#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/picture/picture.h"
#include "platform/style.h"
#include "sheet/form2.h"
#include "shell/app.h"
#include "shell/form1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <cstdio>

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
// sheet's heights follow it as they follow a real screen.
bool useOffscreenScreen(const QSize &screen, QTemporaryFile &config)
{
    if (!config.open())
        return false;
    config.write(QStringLiteral(R"({"screens":[{"name":"talmo","x":0,"y":0,"width":%1,"height":%2,)"
                                R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                     .arg(screen.width())
                     .arg(screen.height())
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    return true;
}

// The names to build: the listed ones in their order, or every picture the file list shows.
bool namesToBuild(const SheetOptions &o, Form1 &f1, QStringList *names, QString *error)
{
    if (o.files.isEmpty()) {
        if (!f1.File1->setPath(o.folder)) {
            *error = QStringLiteral("フォルダー %1 を読めません。").arg(o.folder);
            return false;
        }
        for (int i = 0; i < f1.File1->listCount(); ++i)
            *names << f1.File1->fileName(i);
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

// The window's choices, made the way the menus and controls make them.
void applyChoices(const SheetOptions &o, Form1 &f1, Form2 &f2)
{
    if (o.sizeItem >= 0) {
        f1.m21_Click(o.sizeItem);
    } else {
        f1.m21.checkOnly(-1);
        f1.Text1->setText(QString::number(o.thumbWidth));
        f1.Text2->setText(QString::number(o.thumbHeight));
    }
    f1.scwid11_Click(o.mountItem);
    f1.m221_Click(o.spacing);
    f1.m11_Click(o.heading);
    f1.m711_Click(o.frames ? 1 : 0);
    f1.Combo2->setEditText(o.pattern == 0 ? QStringLiteral("模様無") : QStringLiteral("模様%1").arg(o.pattern));
    if (o.background) {
        const QColor c = QColor::fromRgb(QRgb(*o.background));
        f2.setBackColor(c);
        f2.Picture1->setBackColor(c);
    }
    if (o.title) {
        f2.Label1->setCaption(*o.title);
        f1.al11_Click(1);
    }
}

// The vertical spans of every photo with its heading, for cutting pages between them.
std::vector<Span> photoBlocks(Form2 &f2)
{
    std::vector<Span> blocks;
    for (int n : f2.Imagex.indices()) {
        if (n == 0)
            continue;
        QRect r = f2.Imagex[n]->geometry();
        if (Label *heading = f2.Labelx[n]; heading && !heading->isHidden())
            r = r.united(heading->geometry());
        blocks.push_back({r.top(), r.bottom() + 1});
    }
    if (!f2.Label1->isHidden()) {
        const QRect t = f2.Label1->geometry();
        blocks.push_back({t.top(), t.bottom() + 1});
    }
    return blocks;
}

QPageSize pageSizeOf(Paper paper)
{
    switch (paper) {
    case Paper::A3: return QPageSize(QPageSize::A3);
    case Paper::Letter: return QPageSize(QPageSize::Letter);
    case Paper::A4: break;
    }
    return QPageSize(QPageSize::A4);
}

// The sheet on printed pages, scaled to the page width, cut only between photos, numbered.
bool writePdf(const SheetOptions &o, Form2 &f2, const QString &path, int *pageCount, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1 に書き込めません。").arg(path);
        return false;
    }
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("TALMO"));
    pdf.setTitle(QFileInfo(o.folder).fileName());
    pdf.setResolution(300);
    pdf.setPageSize(pageSizeOf(o.paper));
    pdf.setPageOrientation(o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    QWidget *surface = sheetSurface(f2);
    const int footer = 300 * 8 / 25; // 8 mm for the page number
    const double scale = double(pdf.width()) / std::max(1, surface->width());
    const int rowsPerPage = std::max(1, int((pdf.height() - footer) / scale));
    const std::vector<Span> pages = pageSpans(surface->height(), rowsPerPage, photoBlocks(f2));
    QPainter painter(&pdf);
    QFont numberFont = makeFont(kGothic, 9);
    painter.setFont(numberFont);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        const int h = pages[i].bottom - pages[i].top;
        const QImage rows = renderArea(surface, QRect(0, pages[i].top, surface->width(), h));
        if (rows.isNull()) {
            *error = QStringLiteral("組写真の %1 ページ目を描くメモリーが足りません。").arg(i + 1);
            return false;
        }
        painter.drawImage(QRectF(0, 0, pdf.width(), h * scale), rows);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, pdf.height() - footer, pdf.width(), footer), Qt::AlignCenter,
                         QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()));
    }
    if (!painter.end() || !file.commit()) {
        *error = QStringLiteral("%1 に書き込めません。").arg(path);
        return false;
    }
    *pageCount = int(pages.size());
    return true;
}

// The whole sheet surface, the pixels the window's save writes for a sheet window as wide as the
// screen: a BMP strip by strip, a JPEG from the whole picture.
bool writePicture(const SheetOptions &o, Form2 &f2, OutputKind kind, const QString &path, QSize *size, QString *error)
{
    QWidget *surface = sheetSurface(f2);
    const QRect area = sheetSurfaceArea(f2);
    *size = area.size();
    if (kind == OutputKind::Bmp) {
        if (renderToBmpFile(surface, area, path, error))
            return true;
        *error = QStringLiteral("%1 に書き込めません。%2").arg(path, *error);
        return false;
    }
    if (size->width() > kMaxJpegSide || size->height() > kMaxJpegSide) {
        *error = QStringLiteral("組写真が %1 x %2 ピクセルあり、JPG 形式で保存できる大きさ（縦横とも %3 ピクセルまで）を"
                                "超えています。.bmp か .pdf で保存してください。")
                     .arg(size->width())
                     .arg(size->height())
                     .arg(kMaxJpegSide);
        return false;
    }
    const QImage image = renderArea(surface, area);
    if (image.isNull()) {
        *error = QStringLiteral("組写真が大きすぎて、保存用の画像を作るメモリーが足りません。.bmp か .pdf で保存してください。");
        return false;
    }
    if (writeCheckedJpeg(image, path, quint8(o.quality)) != 0) {
        *error = QStringLiteral("%1 に書き込めません。").arg(path);
        return false;
    }
    return true;
}

// Standard error carries the command's own progress and summary: Qt's notes about the
// environment (no runtime folder, a missing font) are left out; its errors stay.
void quietQtNotes(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        say(text);
}

int fail(const QString &text)
{
    say(text);
    return 2;
}

} // namespace

int runSheetCommand(int argc, char **argv)
{
    // Arguments keep their bytes: a folder named in another encoding is still found.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << fileNameFromBytes(QByteArray(argv[i]));
    const ParseResult parsed = parseSheetArguments(args);
    if (parsed.help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (!parsed.options)
        return fail(parsed.error);
    SheetOptions o = *parsed.options;
    o.folder = QDir(o.folder).absolutePath();
    if (o.output.isEmpty())
        o.output = QDir(o.folder).filePath(QStringLiteral("sheet.jpg"));
    o.output = QFileInfo(o.output).absoluteFilePath();
    if (!o.settings.isEmpty())
        o.settings = QFileInfo(o.settings).absoluteFilePath();
    if (!o.files.isEmpty())
        o.files = QFileInfo(o.files).absoluteFilePath();

    if (!fileFacts(o.folder).isDir)
        return fail(QStringLiteral("フォルダー %1 がありません。").arg(displayFileName(o.folder)));
    const QFileInfo outDir(QFileInfo(o.output).absolutePath());
    if (!outDir.isDir() || !outDir.isWritable())
        return fail(QStringLiteral("保存先のフォルダー %1 に書き込めません。").arg(outDir.filePath()));
    if (QFileInfo(o.output).isDir())
        return fail(QStringLiteral("保存先 %1 はフォルダーです。").arg(o.output));

    qInstallMessageHandler(quietQtNotes);
    QTemporaryFile screenConfig;
    if (!useOffscreenScreen(o.screen, screenConfig))
        return fail(QStringLiteral("一時ファイルを作れません。"));
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALMO"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The window program's own look, so that the sheet's pixels are the ones its save writes.
    installProgramStyle();
    registerFontSubstitutes();
    QElapsedTimer clock;
    clock.start();

    CommandDialogs dialogs;
    App app(dialogs, QCoreApplication::applicationDirPath());
    app.setOnEnd([] {});
    app.setSettingsFile(o.settings.isEmpty() ? QDir(app.programDir()).filePath(QStringLiteral("bsize01.INI"))
                                             : o.settings);
    if (!app.start())
        return fail(dialogs.messages.value(0));
    Form1 &f1 = app.form1();
    Form2 &f2 = app.form2();
    applyChoices(o, f1, f2);

    QStringList names;
    QString error;
    if (!namesToBuild(o, f1, &names, &error))
        return fail(error);
    Progress progress(stderr);
    f1.buildProgress = [&progress](int done, int total) { progress.update(done, total); };
    const int before = int(dialogs.messages.size());
    f1.buildFiles(o.folder, names);
    progress.finish();
    // What the build said besides its list of files it could not show (a pattern it could not
    // read, the sheet's limit).
    for (int i = before; i < dialogs.messages.size(); ++i)
        if (!dialogs.messages[i].startsWith(QStringLiteral("次のファイルは画像として表示できませんでした。")))
            say(dialogs.messages[i]);

    const OutputKind kind = outputKind(o.output);
    QSize size = sheetSurfaceArea(f2).size();
    int pages = 0;
    const bool written = kind == OutputKind::Pdf ? writePdf(o, f2, o.output, &pages, &error)
                                                 : writePicture(o, f2, kind, o.output, &size, &error);
    if (!written)
        return fail(error);

    const int placed = int(f2.Imagex.indices().size()) - 1;
    say(QStringLiteral("組写真: 写真 %1 枚").arg(placed));
    if (!f1.lastBuildSkipped.isEmpty()) {
        say(QStringLiteral("表示できなかったファイル %1 件:").arg(f1.lastBuildSkipped.size()));
        for (const QString &skipped : f1.lastBuildSkipped)
            say(QStringLiteral("  ") + skipped);
    }
    say(pages > 0 ? QStringLiteral("出力: %1（%2 x %3 ピクセルの組写真、%4 ページ）")
                        .arg(o.output)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(pages)
                  : QStringLiteral("出力: %1（%2 x %3 ピクセル）").arg(o.output).arg(size.width()).arg(size.height()));
    say(QStringLiteral("時間: %1 秒").arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return f1.lastBuildSkipped.isEmpty() ? 0 : 1;
}

} // namespace talmo::cli
