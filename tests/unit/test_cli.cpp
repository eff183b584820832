// The command line of a sheet made without the window: its options, where its output goes by
// default, its progress, where its printed pages are cut and how a written PDF is read back.
#include "cli/options.h"
#include "cli/output_place.h"
#include "cli/pagination.h"
#include "cli/pdf_check.h"
#include "cli/progress.h"
#include "cli/skipped_kinds.h"
#include "sheet/layout.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <tuple>

using namespace talmo::cli;

// Lets QTest data columns hold a vector of Span, as pages_data needs for its block and page lists.
Q_DECLARE_METATYPE(std::vector<Span>)

namespace {
// A PDF as a writer lays it out: objects, then the cross-reference table with their offsets, the
// trailer and startxref.
QByteArray makePdf(int pages)
{
    // Objects are numbered from 1 in list order, so the catalog is object 1 and points at the page
    // tree, which must be object 2.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    QByteArray kids;
    // Page objects follow the page tree, so they are objects 3, 4, …; for 3 pages the kids read "3
    // 0 R 4 0 R 5 0 R ".
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(3 + i) + " 0 R ";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    for (int i = 0; i < pages; ++i)
        objects << "<< /Type /Page /Parent 2 0 R >>";
    QByteArray pdf = "%PDF-1.4\n";
    QList<qint64> offsets;
    // Each offset is taken before its object is appended, so offsets[i] is the byte where "i+1 0
    // obj" begins, which is what an in-use table entry must give.
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref at the end must name this byte, where "xref" begins.
    const qint64 table = pdf.size();
    // The subsection starts at object 0 and counts every object plus that one; entry 0 is the head
    // of the free list. Each entry line is exactly 20 bytes (10 digits, space, 5 digits, space, n,
    // space, newline), as readers expect.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qint64 o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    // /Size is the same count as the table, one more than the objects.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(objects.size() + 1) + "\n/Root 1 0 R\n>>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}
} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    // The expected items show how values map to the window's choices: "2000x1500" is size item 0,
    // mount "1.5" is item 2, spacing "even" is 1 and heading "number" is 5.
    void goodArguments()
    {
        const auto r = parseSheetArguments(
            {"--sheet",   "/p",           "--output=/o/a.PDF", "--size",   "2000x1500",  "--mount",   "1.5",
             "--spacing", "even",         "--heading",         "number",   "--title",    "運動会",    "--pattern",
             "12",        "--background", "#c0c0ff",           "--frames", "off",        "--quality", "95",
             "--screen",  "1920x1080",    "--paper",           "A3",       "--landscape"});
        // On failure the parser's own error text is printed.
        QVERIFY2(r.options, qPrintable(r.error));
        const SheetOptions &o = *r.options;
        QCOMPARE(o.folder, QStringLiteral("/p"));
        QCOMPARE(outputKind(o.output), OutputKind::Pdf);
        QCOMPARE(o.thumbWidth, 2000);
        QCOMPARE(o.thumbHeight, 1500);
        // A size that matches a list entry selects that entry; the defaults below show -1 for a
        // size with no entry ("1234x567").
        QCOMPARE(o.sizeItem, 0);
        QCOMPARE(o.mountItem, 2);
        QCOMPARE(o.spacing, 1);
        QCOMPARE(o.heading, 5);
        QCOMPARE(*o.title, QStringLiteral("運動会"));
        QCOMPARE(o.pattern, 12);
        // The background colour is read as one packed 0xRRGGBB number; a leading "#" is allowed,
        // and equalsFormIsTheSame shows it may be left out.
        QCOMPARE(*o.background, 0xc0c0ffu);
        QVERIFY(!o.frames);
        QCOMPARE(o.quality, 95);
        QCOMPARE(o.screen, QSize(1920, 1080));
        QCOMPARE(o.paper, Paper::A3);
        QVERIFY(o.landscape);

        // Defaults: the window's own start-up state.
        const auto d = parseSheetArguments({"--sheet", "/p", "--size", "1234x567"});
        QVERIFY(d.options);
        QCOMPARE(d.options->sizeItem, -1);
        QCOMPARE(d.options->mountItem, 0);
        QCOMPARE(d.options->quality, 80);
        QVERIFY(d.options->frames);
        QVERIFY(!d.options->title);
        QVERIFY(!d.options->sort);
        QCOMPARE(d.options->dpi, 300);
        QCOMPARE(d.options->marginMm, 10.0);
        // "--help" needs no "--sheet".
        QVERIFY(parseSheetArguments({"--help"}).help);

        // The PDF's resolution and margin at their bounds; the date taken as heading and order.
        const auto p = parseSheetArguments(
            {"--sheet", "/p", "--dpi", "72", "--margin", "0", "--heading", "taken", "--sort", "Taken"});
        QVERIFY2(p.options, qPrintable(p.error));
        QCOMPARE(p.options->dpi, 72);
        QCOMPARE(p.options->marginMm, 0.0);
        QCOMPARE(p.options->heading, int(talmo::kHeadingTaken));
        QCOMPARE(*p.options->sort, SortKey::Taken);
        // 1200 dpi is the highest taken; the margin may have a fraction.
        const auto q = parseSheetArguments({"--sheet", "/p", "--dpi", "1200", "--margin", "12.5", "--sort", "date"});
        QVERIFY2(q.options, qPrintable(q.error));
        QCOMPARE(q.options->dpi, 1200);
        QCOMPARE(q.options->marginMm, 12.5);
        QCOMPARE(*q.options->sort, SortKey::Date);
    }

    // Each row gives arguments that must be refused and a piece of text the error must contain.
    // Mostly that is the option's name. Some rows check the offending value or the allowed range
    // instead.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        // Without "--sheet" the error names that option.
        QTest::newRow("no folder") << QStringList{"--output", "a.jpg"} << "--sheet";
        QTest::newRow("unknown option") << QStringList{"--sheet", "/p", "--colour", "red"} << "--colour";
        QTest::newRow("missing value") << QStringList{"--sheet", "/p", "--quality"} << "--quality";
        // The extension picks the output kind; ".png" is not one of them, while ".jpg", ".bmp" and
        // ".PDF" (any case) are.
        QTest::newRow("bad extension") << QStringList{"--sheet", "/p", "--output", "a.png"} << "a.png";
        QTest::newRow("size not WxH") << QStringList{"--sheet", "/p", "--size", "4800"} << "--size";
        // Width and height are within range here separately in form but 40000 is over the limit.
        QTest::newRow("size too large") << QStringList{"--sheet", "/p", "--size", "40000x3000"} << "--size";
        QTest::newRow("mount") << QStringList{"--sheet", "/p", "--mount", "4"} << "--mount";
        QTest::newRow("heading") << QStringList{"--sheet", "/p", "--heading", "kind"} << "--heading";
        QTest::newRow("pattern 22") << QStringList{"--sheet", "/p", "--pattern", "22"} << "--pattern";
        QTest::newRow("pattern 1.5") << QStringList{"--sheet", "/p", "--pattern", "1.5"} << "--pattern";
        QTest::newRow("colour") << QStringList{"--sheet", "/p", "--background", "red"} << "--background";
        QTest::newRow("quality 0") << QStringList{"--sheet", "/p", "--quality", "0"} << "--quality";
        QTest::newRow("screen") << QStringList{"--sheet", "/p", "--screen", "10x10"} << "--screen";
        // An unknown sort key is answered with the list of keys that are accepted.
        QTest::newRow("sort") << QStringList{"--sheet", "/p", "--sort", "size"} << "name、date、taken";
        QTest::newRow("dpi not a number") << QStringList{"--sheet", "/p", "--dpi", "fine"} << "--dpi の値「fine」";
        // Out-of-range dpi reports the range, 72 to 1200; 71 and 1201 fall just outside it and
        // 300.5 is not a whole number.
        QTest::newRow("dpi 0") << QStringList{"--sheet", "/p", "--dpi", "0"} << "72 から 1200";
        QTest::newRow("dpi 71") << QStringList{"--sheet", "/p", "--dpi", "71"} << "--dpi";
        QTest::newRow("dpi 1201") << QStringList{"--sheet", "/p", "--dpi", "1201"} << "--dpi";
        QTest::newRow("dpi 300.5") << QStringList{"--sheet", "/p", "--dpi", "300.5"} << "--dpi";
        QTest::newRow("margin negative") << QStringList{"--sheet", "/p", "--margin", "-1"} << "--margin の値「-1」";
        // 50 mm is the largest margin; 51 is refused with the range.
        QTest::newRow("margin 51") << QStringList{"--sheet", "/p", "--margin", "51"} << "0 から 50 まで";
        QTest::newRow("margin not a number") << QStringList{"--sheet", "/p", "--margin", "10mm"} << "--margin";
        // "1e999" overflows to infinity when read as a double and must still be refused.
        QTest::newRow("margin infinite") << QStringList{"--sheet", "/p", "--margin", "1e999"} << "--margin";
        QTest::newRow("stray word") << QStringList{"--sheet", "/p", "extra"} << "extra";
        QTest::newRow("unknown option last")
            << QStringList{"--sheet", "/p", "--bogus"} << "「--bogus」は分からないオプション";
        QTest::newRow("unknown short option") << QStringList{"--sheet", "/p", "-x"} << "「-x」は分からないオプション";
        QTest::newRow("switch given a value")
            << QStringList{"--sheet", "/p", "--landscape=yes"} << "--landscape は値をとりません";
        QTest::newRow("bad value in = form") << QStringList{"--sheet=/p", "--quality=101"} << "--quality の値「101」";
        // A later good value does not cancel an earlier bad one: the error names the first value,
        // 0.
        QTest::newRow("bad value given twice") << QStringList{"--sheet=/p", "--quality=0", "--quality=90"} << "「0」";
    }

    // Every option in its "--name=value" form means what "--name value" means.
    void equalsFormIsTheSame()
    {
        // The list is strictly name, value pairs, which the joining loop relies on. "/p q" holds a
        // blank and "a=b" holds "=", so the "=" form must split at the first "=" only.
        const QStringList spaced{"--sheet",   "/p q",  "--output",     "/o/a.bmp",  "--settings", "s.ini",
                                 "--files",   "l.txt", "--size",       "2800x2100", "--mount",    "3",
                                 "--spacing", "even",  "--heading",    "date",      "--title",    "a=b",
                                 "--pattern", "7",     "--background", "102030",    "--frames",   "off",
                                 "--quality", "55",    "--screen",     "800x600",   "--paper",    "letter"};
        QStringList joined;
        for (int i = 0; i < spaced.size(); i += 2)
            joined << spaced[i] + u'=' + spaced[i + 1];
        const auto a = parseSheetArguments(spaced), b = parseSheetArguments(joined);
        QVERIFY2(a.options && b.options, qPrintable(a.error + b.error));
        const SheetOptions &x = *a.options, &y = *b.options;
        QCOMPARE(y.folder, QStringLiteral("/p q"));
        QCOMPARE(*y.title, QStringLiteral("a=b"));
        // "2800x2100" matches size entry 1.
        QCOMPARE(y.sizeItem, 1);
        // Comparing every field as one tuple makes a single check cover all options at once.
        QCOMPARE((std::tuple(x.folder, x.output, x.settings, x.files, x.thumbWidth, x.thumbHeight, x.sizeItem,
                             x.mountItem, x.spacing, x.heading, *x.title, x.pattern, *x.background, x.frames, x.quality,
                             x.screen, int(x.paper))),
                 (std::tuple(y.folder, y.output, y.settings, y.files, y.thumbWidth, y.thumbHeight, y.sizeItem,
                             y.mountItem, y.spacing, y.heading, *y.title, y.pattern, *y.background, y.frames, y.quality,
                             y.screen, int(y.paper))));
    }

    // Every option in the help has an example, and each example is one the parser takes.
    void helpExamplesParse()
    {
        // withoutExample collects options whose help line was followed by another option line
        // before any example line. option holds the most recent option still waiting for its
        // example.
        QStringList withoutExample;
        QString option;
        for (const QString &line : helpText().split(u'\n')) {
            // Option lines start with two blanks, so sections 0 and 1 by blank are empty and
            // section 2 is the option word itself.
            if (line.startsWith(QStringLiteral("  --"))) {
                if (!option.isEmpty())
                    withoutExample << option;
                option = line.section(u' ', 2, 2);
            }
            const int at = line.indexOf(QStringLiteral("例: "));
            if (at < 0)
                continue;
            option.clear();
            // The example runs from after "例: " (three characters) up to a full-width "（" that
            // opens a note.
            QString example = line.mid(at + 3).section(QStringLiteral("（"), 0, 0).trimmed();
            if (example.startsWith(QStringLiteral("talmo ")))
                example = example.mid(6);
            // splitCommand honours quotes, so an example with a quoted folder gives one argument
            // for it.
            QStringList args = QProcess::splitCommand(example);
            // Examples that show a single option get a folder in front, so they are checked as
            // complete command lines.
            if (!args.contains(QStringLiteral("--sheet")))
                args = QStringList{"--sheet", "/p"} + args;
            const auto r = parseSheetArguments(args);
            QVERIFY2(r.options || r.help || r.version, qPrintable(example + ": " + r.error));
        }
        // A non-empty option here means the last option in the help had no example.
        QVERIFY2(withoutExample.isEmpty() && option.isEmpty(), qPrintable(withoutExample.join(' ') + option));
    }

    // Any option-like argument, even "--help", "--version" or an option without "--sheet", selects
    // the command line. A plain folder, a folder after "--", or no arguments selects the window.
    void sheetCommandChosen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("--sheet DIR") << QStringList{"--sheet", "/p"} << true;
        QTest::newRow("--sheet=DIR") << QStringList{"--sheet=/p", "--output", "a.pdf"} << true;
        QTest::newRow("after other options") << QStringList{"--heading=name", "--sheet=/p"} << true;
        QTest::newRow("--help") << QStringList{"--help"} << true;
        QTest::newRow("--version") << QStringList{"--version"} << true;
        QTest::newRow("an option without --sheet") << QStringList{"--heading", "name"} << true;
        QTest::newRow("a folder after --") << QStringList{"--", "--odd folder"} << false;
        QTest::newRow("a folder to show") << QStringList{"/home/u/photos"} << false;
        QTest::newRow("no arguments") << QStringList{} << false;
    }

    void sheetCommandChosen()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, sheet);
        QCOMPARE(wantsSheetCommand(args), sheet);
        // The row "an option without --sheet" only checks the choice, since its parse has no
        // folder to compare.
        const auto r = parseSheetArguments(args);
        if (args.contains("--help") || args.contains("--version"))
            QVERIFY(args.contains("--help") ? r.help : r.version);
        else if (sheet && args.contains("/p"))
            QCOMPARE(r.options->folder, QStringLiteral("/p"));
    }

    // The output is named after the folder and placed beside it in its parent. When the parent is
    // not writable it goes into the working folder ("/work/here"). The root has no name, so it
    // becomes "sheet.jpg" there. "/photos" has the writable root as parent.
    void defaultOutput_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("parentWritable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the folder") << "/home/u/写真/2026-10" << true << "/home/u/写真/2026-10.jpg";
        QTest::newRow("parent not writable") << "/media/cd/photos" << false << "/work/here/photos.jpg";
        QTest::newRow("the root") << "/" << true << "/work/here/sheet.jpg";
        QTest::newRow("a folder of the root") << "/photos" << true << "/photos.jpg";
    }

    void defaultOutput()
    {
        QFETCH(QString, folder);
        QFETCH(bool, parentWritable);
        QFETCH(QString, expected);
        QCOMPARE(defaultOutputPath(folder, parentWritable, "/work/here"), expected);
    }

    // Rounding is half up (2 of 3 is 66.7, giving 67; 1 of 8 is 12.5, giving 13). 199 of 200 is
    // 99.5, which would round to 100, yet 99 is expected: 100 is kept for the end. 1 of 1000 (0.1)
    // gives 0.
    void progressPercent_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("1 of 4") << 1 << 4 << 25;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("2 of 3, half up") << 2 << 3 << 67;
        QTest::newRow("1 of 8, half up") << 1 << 8 << 13;
        QTest::newRow("199 of 200 is not yet 100") << 199 << 200 << 99;
        QTest::newRow("1 of 1000") << 1 << 1000 << 0;
        QTest::newRow("all") << 7 << 7 << 100;
    }

    void progressPercent()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(talmo::cli::progressPercent(done, total), percent);
    }

    // Not on a terminal: a line each time another tenth is passed, with the true share.
    void progressLines()
    {
        char *text = nullptr;
        std::size_t size = 0;
        // A memory stream is not a terminal, so Progress writes plain lines. text and size are
        // valid only after fclose, and text must then be released with free.
        std::FILE *out = open_memstream(&text, &size);
        {
            // Progress lives in an inner scope so anything it writes when destroyed lands in the
            // stream before it is closed.
            Progress p(out);
            // With 4 photos each update moves the share by 25%, passing at least one tenth, so
            // every update prints a line.
            for (int done = 1; done <= 4; ++done)
                p.update(done, 4);
            // finish after the last update adds no line: exactly four are expected.
            p.finish();
        }
        std::fclose(out);
        const QString lines = QString::fromUtf8(text, qsizetype(size));
        std::free(text);
        QCOMPARE(lines,
                 QStringLiteral("写真 1 / 4（25%）\n写真 2 / 4（50%）\n写真 3 / 4（75%）\n写真 4 / 4（100%）\n"));
    }

    void pdfReadBack_data()
    {
        // pages is the count pdfPageCount must give, -1 when the file can't be read as a PDF.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pages");
        const QByteArray whole = makePdf(3);
        QTest::newRow("whole") << whole << 3;
        // Everything from "xref" on is gone, so there is no table or trailer.
        QTest::newRow("cut off before the table") << whole.left(whole.indexOf("xref")) << -1;
        // Dropping the last 20 bytes takes away "%%EOF" and the offset after startxref.
        QTest::newRow("cut off in the trailer") << whole.left(whole.size() - 20) << -1;
        // Bytes lost in the middle: nothing stands where the table says any more.
        QTest::newRow("bytes lost in the middle") << whole.left(9) + whole.mid(19) << -1;
        QTest::newRow("not a PDF") << QByteArray("GIF89a") << -1;
    }

    void pdfReadBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, pages);
        // pdfPageCount reads from a path, so the bytes go into a real file first.
        QTemporaryDir dir;
        QFile f(dir.filePath("a.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        QCOMPARE(pdfPageCount(f.fileName()), pages);
    }

    // Only part of the error is checked, so wording around the named text may change.
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        const auto r = parseSheetArguments(args);
        QVERIFY(!r.options);
        QVERIFY2(r.error.contains(named), qPrintable(r.error));
    }

    // pageSpans cuts a sheet of height into pages of at most page. A cut that would fall inside a
    // block moves up to that block's top. In "cut between rows" (page 400), 400 lies in {330, 620}
    // and moves to 330. The next limit, 730, lies in {650, 940} and moves to 650. From 650 the
    // rest fits, ending at 1000.
    void pages_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("page");
        QTest::addColumn<std::vector<Span>>("blocks");
        QTest::addColumn<std::vector<Span>>("expected");
        QTest::newRow("fits one page") << 500 << 1000 << std::vector<Span>{{10, 200}} << std::vector<Span>{{0, 500}};
        QTest::newRow("cut between rows") << 1000 << 400 << std::vector<Span>{{10, 300}, {330, 620}, {650, 940}}
                                          << std::vector<Span>{{0, 330}, {330, 650}, {650, 1000}};
        // A cut at 330 that lands on a block's top stays; the next limit, 660, lies past that
        // block's bottom (620).
        QTest::newRow("cut line on a block's top stays") << 800 << 330 << std::vector<Span>{{10, 300}, {330, 620}}
                                                         << std::vector<Span>{{0, 330}, {330, 660}, {660, 800}};
        QTest::newRow("heading above its photo moves the cut up")
            << 900 << 400 << std::vector<Span>{{0, 300}, {360, 650}}
            << std::vector<Span>{{0, 360}, {360, 760}, {760, 900}};
        // The expected cut stays at 400, inside {200, 450}, rather than moving to that block's
        // top.
        QTest::newRow("overlapping blocks") << 900 << 400 << std::vector<Span>{{0, 250}, {200, 450}, {500, 700}}
                                            << std::vector<Span>{{0, 400}, {400, 800}, {800, 900}};
        // The block starts at 50, so the first cut moves there. Every later page starts at the
        // block's top or inside it, so the cuts fall every 300: 350, 650 and 950. The last page
        // ends at 1000.
        QTest::newRow("a block taller than a page is cut")
            << 1000 << 300 << std::vector<Span>{{50, 900}}
            << std::vector<Span>{{0, 50}, {50, 350}, {350, 650}, {650, 950}, {950, 1000}};
    }

    void pages()
    {
        QFETCH(int, height);
        QFETCH(int, page);
        QFETCH(std::vector<Span>, blocks);
        QFETCH(std::vector<Span>, expected);
        const auto got = pageSpans(height, page, blocks);
        // Sizes are compared first so the loop below never reads past either vector.
        QCOMPARE(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].top, expected[i].top);
            QCOMPARE(got[i].bottom, expected[i].bottom);
        }
    }

    void skippedKinds_data()
    {
        // The line is empty when no files were skipped. Kinds are lower-cased and listed by count,
        // most first; equal counts go by name (".aae" before ".xmp"). Names with no kind, such as
        // "README", ".DS_Store" and "notes.", are counted together. That group is first in its row
        // because its 3 is the highest count.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("most frequent first, kinds in lower case")
            << QStringList{"clip.mov", "DSC1.RAW", "dsc2.raw"}
            << QStringLiteral("読めない種類のファイル 3 個 (.raw 2, .mov 1) は除きました。");
        QTest::newRow("alike counts by name, no kind last")
            << QStringList{"README", "b.xmp", "a.aae", ".DS_Store", "notes."}
            << QStringLiteral("読めない種類のファイル 5 個 (拡張子なし 3, .aae 1, .xmp 1) は除きました。");
        // Only the part after the last dot counts, so "photo.heic.tmp" is a ".tmp".
        QTest::newRow("the last dot names the kind")
            << QStringList{"photo.heic.tmp"} << QStringLiteral("読めない種類のファイル 1 個 (.tmp 1) は除きました。");
    }

    void skippedKinds()
    {
        QFETCH(QStringList, names);
        // QTEST compares with the row's "line" column.
        QTEST(skippedKindsLine(names), "line");
    }
};

// No application object is made: these checks need no widgets or event loop.
QTEST_APPLESS_MAIN(TestCli)
#include "test_cli.moc"
