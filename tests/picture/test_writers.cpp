// The sheets TALMO writes carry its mark where readers pass over it: the mark is found from the
// first bytes, other readers still read the files, and no one else's picture looks marked.
#include "platform/picture/writers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace talmo;

namespace {
QImage testImage()
{
    QImage image(61, 33, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 7, 128));
    return image;
}
} // namespace

class TestWriters : public QObject {
    Q_OBJECT
private slots:
    void sheetsAreMarked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("JPG sheet") << "a.jpg" << true;
        QTest::newRow("BMP sheet") << "a.bmp" << true;
        QTest::newRow("JPG cut") << "b.jpg" << false;
        QTest::newRow("BMP cut") << "b.bmp" << false;
    }

    void sheetsAreMarked()
    {
        QFETCH(QString, name);
        QFETCH(bool, sheet);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const PictureMark mark = sheet ? PictureMark::Sheet : PictureMark::None;
        QString error;
        const bool written = name.endsWith(".jpg") ? writeJpeg(testImage(), path, 90, &error, mark)
                                                   : writeBmp(testImage(), path, &error, mark);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(isMarkedSheet(path), sheet);
        // Readers pass over the mark: Qt and ImageMagick read the picture as written.
        const QImage back(path);
        QCOMPARE(back.size(), QSize(61, 33));
        if (name.endsWith(".bmp"))
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), testImage());
        if (QStandardPaths::findExecutable("identify").isEmpty())
            QSKIP("ImageMagick identify is not installed");
        QProcess identify;
        identify.start("identify", {"-format", "%w %h", path});
        QVERIFY(identify.waitForFinished());
        QCOMPARE(identify.readAllStandardOutput().trimmed(), QByteArray("61 33"));
        QCOMPARE(identify.exitCode(), 0);
    }

    void othersPicturesAreNotMarked()
    {
        for (const char *name : {"jpeg/good/mate-FreshFlower.jpg", "jpeg/good/ljt-testorig.jpg",
                                 "bmp/good/bmpsuite-rgb24.bmp", "gif/good/imagemagick-model.gif"})
            QVERIFY2(!isMarkedSheet(QDir(TALMO_CORPUS_DIR).filePath(name)), name);
        // A comment of another program's, and our words in another place than a comment.
        QTemporaryDir dir;
        QImage image = testImage();
        image.setText("Comment", "TALMO sheet");
        QVERIFY(image.save(dir.filePath("other.jpg")));
        QVERIFY(!isMarkedSheet(dir.filePath("other.jpg")));
        QFile text(dir.filePath("note.jpg"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("TALMO: sheet");
        text.close();
        QVERIFY(!isMarkedSheet(text.fileName()));
    }
};

QTEST_MAIN(TestWriters)
#include "test_writers.moc"
