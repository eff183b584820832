// The PDF at the paper's resolution (text that is text, photos at the asked dpi, the margin),
// the date-taken heading, and the order of the photos, run as the real program.
#include "cli_run.h"
#include "exif_fixtures.h"

#include <QStandardPaths>
#include <QTemporaryDir>

using namespace talmo::test;

namespace {
bool hasPoppler()
{
    for (const char *tool : {"pdffonts", "pdfimages", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// The first and last columns of a page that are not white, over its middle rows.
std::pair<int, int> inkColumns(const QImage &page)
{
    int left = page.width(), right = -1;
    for (int y = page.height() / 10; y < page.height() / 3; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}
} // namespace

class TestPdfAndOrder : public QObject {
    Q_OBJECT
private slots:
    // Twenty photos larger than they print, named and titled: the headings, the title and the
    // page numbers are embedded text; each photo is an image at about the asked resolution.
    void pdfAtThePapersResolution_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("dpi");
        QTest::newRow("default") << QStringList() << 300;
        QTest::newRow("--dpi 150") << QStringList{"--dpi", "150"} << 150;
        QTest::newRow("--dpi 600") << QStringList{"--dpi", "600"} << 600;
    }

    void pdfAtThePapersResolution()
    {
        if (!hasPoppler())
            QSKIP("poppler-utils is not installed");
        QFETCH(QStringList, options);
        QFETCH(int, dpi);
        QTemporaryDir dir;
        QList<QColor> colours;
        for (int i = 0; i < 20; ++i)
            colours << QColor::fromHsv(i * 18, 200, 220);
        makePhotos(dir.filePath("p"), colours, QSize(1600, 1200));
        const QString out = dir.filePath("album.pdf");
        const Run r = runTalmo(QStringList{"--sheet", dir.filePath("p"), "--output", out, "--heading", "name",
                                           "--title", QStringLiteral("秋の写真")}
                               + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(popplerPages(out), 2);

        const QString text = toolOutput("pdftotext", {out, "-"});
        for (const QString &expected : {QStringLiteral("p01.jpg"), QStringLiteral("p20.jpg"),
                                        QStringLiteral("秋の写真"), QStringLiteral("1 / 2"), QStringLiteral("2 / 2")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in:\n" + text));
        // Every font is embedded: the text prints as it shows, wherever the file goes.
        const QStringList fonts = toolOutput("pdffonts", {out}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))),
                     qPrintable(font));

        // The photos are the 4:3 images; the sheet's background is the other one on each page.
        const QStringList images = toolOutput("pdfimages", {"-list", out}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        int photos = 0;
        for (const QString &line : images) {
            const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
            QVERIFY(f.size() > 13);
            const int w = f[3].toInt(), h = f[4].toInt(), ppi = f[12].toInt();
            if (std::abs(w * 3 - h * 4) > 8)
                continue;
            ++photos;
            QVERIFY2(std::abs(ppi - dpi) <= dpi / 20, qPrintable(line));
        }
        QCOMPARE(photos, 20);
    }

    // The margin is left white on every side of the sheet, which fills the width between.
    void margins_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<double>("mm");
        QTest::newRow("default 10 mm") << QStringList() << 10.0;
        QTest::newRow("none") << QStringList{"--margin", "0"} << 0.0;
        QTest::newRow("25.4 mm") << QStringList{"--margin", "25.4"} << 25.4;
    }

    void margins()
    {
        if (!hasPoppler())
            QSKIP("poppler-utils is not installed");
        QFETCH(QStringList, options);
        QFETCH(double, mm);
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red, Qt::green});
        const QString out = dir.filePath("a.pdf");
        const Run r = runTalmo(QStringList{"--sheet", dir.filePath("p"), "--output", out, "--dpi", "100"} + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        toolOutput("pdftoppm", {"-r", "50", "-png", "-singlefile", out, dir.filePath("page")});
        const QImage page(dir.filePath("page.png"));
        QVERIFY(!page.isNull());
        const double margin = mm / 25.4 * 50;
        const auto [left, right] = inkColumns(page);
        QVERIFY2(std::abs(left - margin) <= 1.5, qPrintable(QString::number(left)));
        QVERIFY2(std::abs(page.width() - 1 - right - margin) <= 1.5, qPrintable(QString::number(right)));
    }

    // The date taken in the PDF's text: the camera's date, or the file's marked "*"; a block
    // that is broken or out of reach is no date, and a file that is no picture is skipped.
    void takenHeadings()
    {
        if (!hasPoppler())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        ExifFixtures fx;
        QVERIFY(
            makeExifFixtures(dir.filePath("p"), QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good/pillow-hopper.jpg"), &fx));
        const QString out = dir.filePath("a.pdf");
        const Run r = runTalmo({"--sheet", dir.filePath("p"), "--output", out, "--heading", "taken"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("cut-short.jpg")), qPrintable(r.err));
        const QString text = toolOutput("pdftotext", {out, "-"});
        QCOMPARE(text.count(QStringLiteral("2015/04/01 9:05:03")), 2); // taken, early
        QCOMPARE(text.count(QStringLiteral("2026/12/13 15:53:48*")), 5);
    }

    // --sort: by name (the folder's order, also without the option), by file date, or by date
    // taken with the file date standing in; oldest first. The photos' colours tell the order.
    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<QColor>>("order");
        const QColor red(230, 20, 20), green(20, 200, 20), blue(20, 20, 230);
        QTest::newRow("no --sort") << QStringList() << QList<QColor>{red, green, blue};
        QTest::newRow("name") << QStringList{"--sort", "name"} << QList<QColor>{red, green, blue};
        QTest::newRow("date") << QStringList{"--sort", "date"} << QList<QColor>{green, blue, red};
        QTest::newRow("taken") << QStringList{"--sort", "taken"} << QList<QColor>{blue, red, green};
        QTest::newRow("TAKEN") << QStringList{"--sort=TAKEN"} << QList<QColor>{blue, red, green};
    }

    void sortOrder()
    {
        QFETCH(QStringList, options);
        QFETCH(QList<QColor>, order);
        QTemporaryDir dir;
        // p01 red: changed last, taken 2010; p02 green: changed first, no date taken; p03 blue:
        // changed between, taken 2005.
        makePhotos(dir.filePath("p"), {QColor(230, 20, 20), QColor(20, 200, 20), QColor(20, 20, 230)});
        const auto photo = [&dir](int n) { return dir.filePath(QStringLiteral("p/p0%1.jpg").arg(n)); };
        for (const auto &[n, taken] : {std::pair{1, "2010:01:01 10:00:00"}, std::pair{3, "2005:01:01 10:00:00"}}) {
            QProcess exiftool;
            exiftool.start("exiftool",
                           {"-q", "-overwrite_original", QStringLiteral("-DateTimeOriginal=%1").arg(taken), photo(n)});
            QVERIFY(exiftool.waitForFinished(60000) && exiftool.exitCode() == 0);
        }
        const int month[] = {3, 1, 2};
        for (int n = 1; n <= 3; ++n) {
            QFile f(photo(n));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, month[n - 1], 1), QTime(12, 0)),
                                  QFileDevice::FileModificationTime));
        }
        const QString out = dir.filePath("a.bmp");
        const Run r = runTalmo(QStringList{"--sheet", dir.filePath("p"), "--output", out} + options);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QImage sheet(out);
        // One row of 320-pixel photos from 14, 342 and 670 across, 48 down.
        const int left[] = {14, 342, 670};
        for (int i = 0; i < 3; ++i) {
            const QColor seen = sheet.pixelColor(left[i] + 160, 48 + 120);
            QVERIFY2(near(seen, order[i]), qPrintable(QStringLiteral("photo %1 is %2").arg(i + 1).arg(seen.name())));
        }
    }
};

QTEST_GUILESS_MAIN(TestPdfAndOrder)
#include "test_pdf_and_order.moc"
