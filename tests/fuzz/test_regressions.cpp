// Files that once went wrong in the picture loaders: each must now load or be refused with a
// reason, and draw without fault (this build may run under ASan and UBSan).
// - Every file in tests/fuzz/regressions (the WMF fuzzer's finds).
// - The hostile families, made byte by byte (hostile_files.h): each gets the answer its work,
//   memory and declared size call for, in the sheet build's two steps (the natural size, then a
//   thumbnail) and in the single view's (the whole picture). How fast the answer comes is the
//   benchmark's part (talmo_bench_hostile), not a test's.
#include "hostile_files.h"
#include "platform/picture/messages.h"
#include "platform/picture/picture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace talmo::test;

class TestRegressions : public QObject {
    Q_OBJECT
private slots:
    void replay_data();
    void replay();
    void hostileFamilies_data();
    void hostileFamilies();
};

void TestRegressions::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(TALMO_SOURCE_DIR "/tests/fuzz/regressions");
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &f : files)
        QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

void TestRegressions::replay()
{
    QFETCH(QString, path);
    QString error;
    const talmo::Picture picture = talmo::loadPicture(path, &error);
    if (picture.isNull()) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY(!picture.render(QSize(64, 48)).isNull());
    QVERIFY(!picture.render(QSize(300, 7)).isNull());
}

void TestRegressions::hostileFamilies_data()
{
    // The answers: empty when drawn, else the reason the user hears. The families are made in
    // the test itself, one at a time.
    QTest::addColumn<std::function<QByteArray()>>("make");
    QTest::addColumn<QString>("sizeRead");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<QString>("whole");
    const QString large = talmo::msg::tooLarge(), complex = talmo::msg::tooComplex();
    const QString unreadable = talmo::msg::notPicture(), none;
    using Make = std::function<QByteArray()>;
    // The header declares a size we may draw; the coefficients a progressive decode keeps
    // (1.2 GB, or 800 MB grey) are past the memory a decode may hold.
    QTest::newRow("progressive JPEG of 527 bytes declaring 20000 x 20000")
        << Make([] { return progressiveJpegClaiming(20000, 20000); }) << none << large << large;
    QTest::newRow("grey progressive JPEG declaring 20000 x 20000")
        << Make([] { return progressiveJpegClaiming(20000, 20000, 1); }) << none << large << large;
    // Coefficients that fit (190 MB), but hundreds of empty scans each walking all of them.
    QTest::newRow("progressive JPEG of 8000 x 8000 with 800 empty scans")
        << Make([] { return progressiveJpegClaiming(8000, 8000, 3, 8192); }) << none << complex << complex;
    // Passed over in one walk: an ordinary picture.
    QTest::newRow("JPEG with 50,000 comment segments")
        << Make([] { return jpegWithSegments(50000); }) << none << none << none;
    QTest::newRow("JPEG with 50,000 APP1 segments")
        << Make([] { return jpegWithSegments(50000, 0xE1); }) << none << none << none;
    QTest::newRow("GIF with a comment of a million sub-blocks")
        << Make([] { return gifWithLongComment(1000 * 1000); }) << none << none << none;
    QTest::newRow("GIF of 23 bytes declaring 65535 x 65535")
        << Make([] { return gifClaiming(65535, 65535); }) << large << large << large;
    QTest::newRow("GIF of 23 bytes declaring 12800 x 12800, no data")
        << Make([] { return gifClaiming(12800, 12800); }) << unreadable << unreadable << unreadable;
    // A 268-million-pixel bitmap for a thumbnail would hold 1.3 GB on the way; whole, it is too
    // much work for the single view.
    QTest::newRow("RLE8 BMP of 64 bytes declaring 16384 x 16384")
        << Make([] { return rle8BmpClaiming(16384, 16384); }) << none << large << large;
    QTest::newRow("WMF: 2,000 font faces")
        << Make([] { return manyFonts(2000, true); }) << complex << complex << complex;
    QTest::newRow("WMF: 2,000 font heights and weights")
        << Make([] { return manyFonts(2000, false); }) << complex << complex << complex;
    QTest::newRow("WMF: ExtTextOut of 4,000 letters with zero advances")
        << Make([] { return zeroAdvanceTexts(1); }) << complex << complex << complex;
    QTest::newRow("WMF: 200-unit pen over 65,535 tiny segments")
        << Make([] { return widePenTinySegments(1); }) << complex << complex << complex;
    QTest::newRow("WMF: FrameRegion of an 8,190-piece region, repeated")
        << Make([] { return repeatedFrameRegion(50); }) << complex << complex << complex;
    QTest::newRow("WMF: 399,000 one-letter texts")
        << Make([] { return oneLetterTexts(399000); }) << complex << complex << complex;
    // The missing pixel data is seen before anything is decoded: nothing to draw, quickly.
    QTest::newRow("WMF: 4096 x 4096 BITFIELDS StretchDIB without pixels, 9 times")
        << Make([] { return bitfieldDibsWithoutPixels(9); }) << none << none << none;
}

void TestRegressions::hostileFamilies()
{
    QFETCH(std::function<QByteArray()>, make);
    QFETCH(QString, sizeRead);
    QFETCH(QString, thumbnail);
    QFETCH(QString, whole);
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(make());
    }
    QString error;
    QSize pixels;
    QCOMPARE(talmo::readPictureSize(path, 15, &pixels, nullptr, &error), sizeRead.isEmpty());
    QCOMPARE(sizeRead.isEmpty() ? QString() : error, sizeRead);

    error.clear();
    const QImage thumb = talmo::loadThumbnail(path, QSize(320, 240), &error);
    QCOMPARE(thumb.isNull() ? error : QString(), thumbnail);
    if (!thumb.isNull())
        QCOMPARE(thumb.size(), QSize(320, 240));

    error.clear();
    const talmo::Picture picture = talmo::loadPicture(path, &error);
    QCOMPARE(picture.isNull() ? error : QString(), whole);
    if (!picture.isNull()) {
        QCOMPARE(picture.pixelSize(15), pixels);
        QVERIFY(!picture.render(QSize(64, 48)).isNull());
    }
}

QTEST_MAIN(TestRegressions)
#include "test_regressions.moc"
