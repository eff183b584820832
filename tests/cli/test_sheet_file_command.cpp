// `talmo --sheet FILE.talmo` writes a saved sheet as it was arranged; `--save-sheet` keeps the
// sheet a folder build made. Both run as the real program.
#include "cli_run.h"

#include <QTemporaryDir>

using namespace talmo::test;

namespace {
// A folder of three solid photos and one of the corpus.
QString photoFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath("写真");
    makePhotos(folder, {Qt::red, QColor(40, 160, 60), Qt::blue});
    QFile::copy(QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good/pillow-hopper.jpg"), QDir(folder).filePath("p04.jpg"));
    return folder;
}

const QStringList kArrangement{"--heading", "name", "--pattern", "5", "--title", "運動会", "--size", "2400x1800"};
} // namespace

class TestSheetFileCommand : public QObject {
    Q_OBJECT
private slots:
    // The sheet a folder makes, kept with --save-sheet and written again from the file: the same
    // pixels, whatever the format.
    void savedSheetWritesTheSamePixels_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("JPG") << "jpg";
        QTest::newRow("BMP") << "bmp";
    }
    void savedSheetWritesTheSamePixels()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString folder = photoFolder(dir);
        const QString built = dir.filePath("built." + format);
        const Run first = runTalmo(
            QStringList{"--sheet", folder, "--output", built, "--save-sheet", dir.filePath("運動会")} + kArrangement);
        QCOMPARE(first.code, 0);
        const QString sheetFile = dir.filePath("運動会.talmo"); // the extension added
        QVERIFY2(first.err.contains(sheetFile), qPrintable(first.err));
        QVERIFY(QFile::exists(sheetFile));

        const QString again = dir.filePath("again." + format);
        const Run second = runTalmo({"--sheet", sheetFile, "--output", again});
        QCOMPARE(second.code, 0);
        QVERIFY2(second.err.contains(QStringLiteral("組写真: 写真 4 枚")), qPrintable(second.err));
        const QImage a(built), b(again);
        QVERIFY(!a.isNull());
        QCOMPARE(b.size(), a.size());
        QVERIFY(a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32));
    }

    // Without --output the sheet lands beside its file, named after it; a picture gone since is
    // an empty frame, named on standard error, and the exit code says some were not shown.
    void pictureGoneAndDefaultOutput()
    {
        QTemporaryDir dir;
        const QString folder = photoFolder(dir);
        const QString sheetFile = dir.filePath("album.talmo");
        QCOMPARE(runTalmo(QStringList{"--sheet", folder, "--output", dir.filePath("a.bmp"), "--save-sheet", sheetFile}
                          + kArrangement)
                     .code,
                 0);
        QVERIFY(QFile::remove(QDir(folder).filePath("p02.jpg")));
        const Run r = runTalmo({"--sheet", sheetFile});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("p02.jpg（見つかりません）")), qPrintable(r.err));
        const QImage sheet(dir.filePath("album.jpg"));
        QVERIFY(!sheet.isNull());
        QCOMPARE(sheet.size(), QImage(dir.filePath("a.bmp")).size());
    }

    // A file that is no sheet, one that is not there, and options that would arrange a saved
    // sheet again: exit code 2, the reason on standard error, nothing written.
    void badSheetFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("said");
        QTest::newRow("not JSON") << QByteArray("GIF89a") << QStringList()
                                  << QStringLiteral("「%1」は組写真ファイルではないか、壊れているため開けません。");
        QTest::newRow("another format") << QByteArray(R"({"format": "x", "version": 1})") << QStringList()
                                        << QStringLiteral("「%1」は組写真ファイルではありません。");
        QTest::newRow("not there") << QByteArray() << QStringList()
                                   << QStringLiteral("組写真ファイル「%1」が見つかりません。");
        QTest::newRow("an arranging option")
            << QByteArray(R"({"format": "talmo-sheet", "version": 1})") << QStringList{"--heading", "name"}
            << QStringLiteral("オプション --heading は組写真ファイルには使えません。並びは保存したときのままです。");
    }
    void badSheetFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, more);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString file = dir.filePath("bad.talmo");
        if (!bytes.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const Run r = runTalmo(QStringList{"--sheet", file, "--output", dir.filePath("out.jpg")} + more);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(said.contains("%1") ? said.arg(file) : said), qPrintable(r.err));
        QCOMPARE(entries(dir.path()), bytes.isEmpty() ? QStringList() : QStringList{"bad.talmo"});
    }
};

QTEST_MAIN(TestSheetFileCommand)
#include "test_sheet_file_command.moc"
