// `talmo --sheet`, run as the real program: exit codes, messages, files written, PDF pages.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run {
    int code = -1;
    QString err;
};

Run talmo(const QStringList &args)
{
    QProcess p;
    p.setProgram(QStringLiteral(TALMO_BIN_DIR "/talmo"));
    p.setArguments(args);
    p.start();
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Solid photos of the given colours, 640 x 480, named p01.jpg, p02.jpg ...
void makePhotos(const QString &dir, const QList<QColor> &colours)
{
    QDir().mkpath(dir);
    for (int i = 0; i < colours.size(); ++i) {
        QImage img(640, 480, QImage::Format_RGB32);
        img.fill(colours[i]);
        QVERIFY(img.save(QDir(dir).filePath(QStringLiteral("p%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'))), "jpeg", 95));
    }
}

bool saturated(QRgb c)
{
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 120;
}
} // namespace

class TestSheetCommand : public QObject {
    Q_OBJECT
private slots:
    void helpAndBadArguments()
    {
        const Run help = talmo({"--help"});
        QCOMPARE(help.code, 0);
        const Run bad = talmo({"--sheet", "/", "--pattern", "30"});
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains(QStringLiteral("--pattern")), qPrintable(bad.err));
        const Run missing = talmo({"--sheet", "/no/such/folder"});
        QCOMPARE(missing.code, 2);
        QVERIFY(missing.err.contains(QStringLiteral("/no/such/folder")));
    }

    void unwritableOutputWritesNothing()
    {
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red});
        const Run r = talmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("none/out.jpg")});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(dir.filePath("none")));
        QVERIFY(QDir().mkdir(dir.filePath("a.jpg")));
        QCOMPARE(talmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("a.jpg")}).code, 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }

    void brokenFilesAreNamedAndSkipped()
    {
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red, Qt::blue});
        QFile bad(dir.filePath("p/bad.gif"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("GIF89a but nothing more");
        bad.close();
        const QString out = dir.filePath("sheet.bmp");
        const Run r = talmo({"--sheet", dir.filePath("p"), "--output", out, "--pattern", "3"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("写真 2 枚")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("bad.gif")));
        const QImage sheet(out);
        QCOMPARE(sheet.size(), QSize(1024, 701)); // one screen wide; 10520 twips high
        const QRgb photo1 = sheet.pixel(14 + 160, 48 + 120);
        QVERIFY(qRed(photo1) > 240 && qGreen(photo1) < 16 && qBlue(photo1) < 16);
    }

    void pdfPagesNeverCutAPhoto()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftoppm.isEmpty() || pdfinfo.isEmpty())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        QList<QColor> colours;
        for (int i = 0; i < 40; ++i)
            colours << (i % 3 == 0 ? QColor(220, 20, 20) : i % 3 == 1 ? QColor(20, 200, 20) : QColor(20, 20, 220));
        makePhotos(dir.filePath("p"), colours);
        const QString out = dir.filePath("sheet.pdf");
        const Run r = talmo({"--sheet", dir.filePath("p"), "--output", out, "--heading", "name"});
        QCOMPARE(r.code, 0);
        QProcess info;
        info.start(pdfinfo, {out});
        QVERIFY(info.waitForFinished());
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // 14 rows of 3950 twips from 720 down: 3778 pixels; an A4 page holds 5 rows at this width.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("595 x 842 pts (A4)")));
        QProcess render;
        render.start(pdftoppm, {"-r", "50", "-png", out, dir.filePath("page")});
        QVERIFY(render.waitForFinished(120000));
        for (int page = 1; page <= 3; ++page) {
            const QImage img(dir.filePath(QStringLiteral("page-%1.png").arg(page)));
            QVERIFY(!img.isNull());
            // The lowest row of the sheet on the page (above the white margin and the number)
            // crosses no photo; a page that ends inside a photo would show its colour there.
            int last = -1;
            for (int y = img.height() * 9 / 10; y > 0 && last < 0; --y)
                for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x)
                    if (QColor(img.pixel(x, y)) != QColor(Qt::white)) {
                        last = y;
                        break;
                    }
            QVERIFY(last > img.height() / 2);
            for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x)
                QVERIFY2(!saturated(img.pixel(x, last)), qPrintable(QStringLiteral("page %1 row %2").arg(page).arg(last)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSheetCommand)
#include "test_sheet_command.moc"
