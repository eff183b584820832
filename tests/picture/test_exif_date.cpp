// The date a photo was taken, read from its EXIF block, over photos with and without one and
// with blocks that are broken, cut short or too far into the file.
#include "exif_fixtures.h"
#include "platform/picture/exif_date.h"
#include "platform/picture/picture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

class TestExifDate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(makeExifFixtures(dir_.path(), QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good/pillow-hopper.jpg"), &f_));
    }

    void takenDate_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QDateTime>("taken");
        const QDateTime none;
        QTest::newRow("DateTimeOriginal") << f_.taken << fixtureTakenDate();
        QTest::newRow("behind 128 KB of comments") << f_.early << fixtureTakenDate();
        QTest::newRow("no EXIF") << f_.noExif << none;
        QTest::newRow("EXIF without the date") << f_.noDate << none;
        QTest::newRow("date of zeros") << f_.blankDate << none;
        QTest::newRow("directory past the end") << f_.brokenIfd << none;
        QTest::newRow("file ends inside the block") << f_.cutShort << none;
        QTest::newRow("behind 320 KB of comments: not looked for") << f_.late << none;
        QTest::newRow("a BMP") << QStringLiteral(TALMO_CORPUS_DIR "/bmp/good/bmpsuite-pal1.bmp") << none;
        QTest::newRow("missing file") << dir_.filePath(QStringLiteral("none.jpg")) << none;
        QTest::newRow("a folder") << dir_.path() << none;
    }

    void takenDate()
    {
        QFETCH(QString, path);
        QTEST(talmo::takenDate(path), "taken");
    }

    // The date is read in place: the pictures themselves still load.
    void fixturesStayPictures()
    {
        for (const QString &p : {f_.taken, f_.blankDate, f_.brokenIfd, f_.late})
            QVERIFY2(!loadPicture(p).isNull(), qPrintable(p));
    }

private:
    QTemporaryDir dir_;
    ExifFixtures f_;
};

QTEST_GUILESS_MAIN(TestExifDate)
#include "test_exif_date.moc"
