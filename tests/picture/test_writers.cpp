// The sheets TALMO writes carry its mark where readers pass over it: the mark is found from the
// first bytes, other readers still read the files, and no one else's picture looks marked. The
// JPEG strip writer codes as Qt's writer does at the same quality, whatever the strips.
#include "platform/picture/writers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace talmo;

namespace {
// A smooth gradient with exact pixels, so a BMP written from it can be compared pixel for pixel
// after reading it back.
QImage testImage()
{
    // Sides of 61 and 33 are not multiples of 8 or 16. The channels never wrap: x*4 reaches at
    // most 60*4 = 240, and y*7 reaches at most 32*7 = 224.
    QImage image(61, 33, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 7, 128));
    return image;
}

// A picture with the detail of a photograph (the coder's tables matter), sides no multiple of 16.
QImage detailedImage()
{
    QImage image(203, 77, QImage::Format_RGB32);
    // The same seed each run makes the picture repeatable, so the two JPEGs compared below start
    // from the same pixels.
    quint32 noise = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // This is a linear congruential step that wraps modulo 2^32 because noise is a
            // quint32. The shift by 27 keeps its top five bits, so n runs from 0 to 31.
            noise = noise * 1103515245 + 12345;
            const int n = int(noise >> 27);
            // The & 0xFF keeps each channel in 0..255 although x*5 alone reaches 202*5 = 1010.
            image.setPixel(x, y, qRgb((x * 5 + n) & 0xFF, (y * 3 + x + n) & 0xFF, ((x ^ y) * 2) & 0xFF));
        }
    return image;
}

// The segments of a JPEG file before its first scan (tables, sampling, JFIF, comments).
QByteArray headerSegments(const QByteArray &jpeg)
{
    // The start-of-scan marker FF DA ends the header. A file with no scan gives an empty result,
    // which the caller treats as a failure.
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    return scan < 0 ? QByteArray() : jpeg.left(scan);
}
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // Empty when the file can't be opened, so a missing file compares unequal to any real one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Checks three things: the sheet mark in JPEG and BMP files, byte-equal output between the strip
// writer and Qt's JPEG writer, and that a failed strip write leaves an existing file as it was.
class TestWriters : public QObject {
    Q_OBJECT
private slots:
    // Names starting with "a" are written with the sheet mark and "b" without, in both formats.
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
        // The extension picks the writer, and the JPEG is written at quality 90.
        const bool written = name.endsWith(".jpg") ? writeJpeg(testImage(), path, 90, &error, mark)
                                                   : writeBmp(testImage(), path, &error, mark);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(isMarkedSheet(path), sheet);
        // Readers pass over the mark: Qt and ImageMagick read the picture as written.
        const QImage back(path);
        // The size is checked for both formats. Pixels are compared only for BMP, because JPEG is
        // lossy and would not give testImage back exactly.
        QCOMPARE(back.size(), QSize(61, 33));
        if (name.endsWith(".bmp"))
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), testImage());
        // QSKIP ends the row as skipped only after the mark and Qt checks have passed.
        if (QStandardPaths::findExecutable("identify").isEmpty())
            QSKIP("ImageMagick identify is not installed");
        QProcess identify;
        // "%w %h" makes identify print only the width and height, for example "61 33".
        identify.start("identify", {"-format", "%w %h", path});
        QVERIFY(identify.waitForFinished());
        QCOMPARE(identify.readAllStandardOutput().trimmed(), QByteArray("61 33"));
        QCOMPARE(identify.exitCode(), 0);
    }

    void othersPicturesAreNotMarked()
    {
        // Pictures from the corpus, made by other programs and including a GIF, must not be taken
        // for sheets.
        for (const char *name : {"jpeg/good/mate-FreshFlower.jpg", "jpeg/good/ljt-testorig.jpg",
                                 "bmp/good/bmpsuite-rgb24.bmp", "gif/good/imagemagick-model.gif"})
            QVERIFY2(!isMarkedSheet(QDir(TALMO_CORPUS_DIR).filePath(name)), name);
        // A comment of another program's, and our words in another place than a comment.
        QTemporaryDir dir;
        QImage image = testImage();
        // The words are in a comment that Qt writes, not our writer, so the words alone must not
        // make a file count as marked.
        image.setText("Comment", "TALMO sheet");
        QVERIFY(image.save(dir.filePath("other.jpg")));
        QVERIFY(!isMarkedSheet(dir.filePath("other.jpg")));
        QFile text(dir.filePath("note.jpg"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain text in a file named .jpg, with no JPEG structure at all.
        text.write("TALMO: sheet");
        text.close();
        QVERIFY(!isMarkedSheet(text.fileName()));
    }

    // Each row varies quality, strip height, pixel format and mark, so output must not depend on
    // how the rows arrive.
    void jpegStripsCodeAsQtsWriter_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("rowsPerStrip");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("sheet");
        // 1000 rows is more than the picture's 77, so a single strip carries the whole picture.
        QTest::newRow("80, whole, RGB32, sheet") << 80 << 1000 << int(QImage::Format_RGB32) << true;
        // 77 rows in strips of 7 makes exactly 11 strips.
        QTest::newRow("30, strips of 7 rows, RGB888") << 30 << 7 << int(QImage::Format_RGB888) << false;
        QTest::newRow("100, one row a strip, BGR888") << 100 << 1 << int(QImage::Format_BGR888) << true;
        // 77 = 4*16 + 13, so the last strip is only 13 rows high.
        QTest::newRow("95, strips of 16, ARGB32 premultiplied")
            << 95 << 16 << int(QImage::Format_ARGB32_Premultiplied) << false;
    }

    void jpegStripsCodeAsQtsWriter()
    {
        QFETCH(int, quality);
        QFETCH(int, rowsPerStrip);
        QFETCH(int, format);
        QFETCH(bool, sheet);
        QTemporaryDir dir;
        const QImage image = detailedImage().convertToFormat(QImage::Format(format));
        const QString ours = dir.filePath("ours.jpg");
        JpegStripWriter writer(ours, quality, sheet ? PictureMark::Sheet : PictureMark::None);
        QVERIFY(writer.begin(image.size()));
        for (int top = 0; top < image.height(); top += rowsPerStrip)
            QVERIFY2(writer.writeStrip(image.copy(0, top, image.width(), std::min(rowsPerStrip, image.height() - top))),
                     qPrintable(writer.errorString()));
        QVERIFY2(writer.commit(), qPrintable(writer.errorString()));

        const QString theirs = dir.filePath("qt.jpg");
        QImageWriter qt(theirs, "jpeg");
        qt.setQuality(quality);
        // Qt's writer gets the same key and value, so a marked file's comment segment must match
        // Qt's byte for byte.
        if (sheet)
            qt.setText("TALMO", "sheet");
        QVERIFY(qt.write(image));
        // The same header fields (JFIF density, comment, tables, sampling) and the same pixels.
        const QByteArray a = readAll(ours), b = readAll(theirs);
        // Without this check, two files without a scan would pass the comparison as two empty
        // arrays.
        QVERIFY(!headerSegments(a).isEmpty());
        QCOMPARE(headerSegments(a), headerSegments(b));
        QCOMPARE(QImage(ours), QImage(theirs));
        QCOMPARE(isMarkedSheet(ours), sheet);
    }

    // Each row gets the strips wrong one way: one pixel too narrow, one row short, or one row
    // beyond the 33 declared.
    void jpegStripsThatDoNotFitLeaveTheOldFile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows"); // rows written in all
        QTest::newRow("too narrow") << 60 << 33;
        QTest::newRow("rows missing") << 61 << 32;
        QTest::newRow("rows beyond the picture") << 61 << 34;
    }

    void jpegStripsThatDoNotFitLeaveTheOldFile()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("old.jpg");
        // Qt writes the old file first, so a failed write can be checked against its bytes.
        QVERIFY(testImage().save(path));
        const QByteArray old = readAll(path);
        JpegStripWriter writer(path, 80);
        QVERIFY(writer.begin(QSize(61, 33)));
        QImage strip(width, 1, QImage::Format_RGB32);
        strip.fill(Qt::red);
        bool ok = true;
        // The loop stops at the first refused strip, so later strips are not fed to a writer that
        // has failed.
        for (int y = 0; ok && y < rows; ++y)
            ok = writer.writeStrip(strip);
        // Passes whether a strip was refused or commit refused the result, but not if everything
        // succeeded.
        QVERIFY(!(ok && writer.commit()));
        QVERIFY(!writer.errorString().isEmpty());
        QCOMPARE(readAll(path), old);
        // Hidden files are listed too, so a temporary file left behind by the writer would show up
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.jpg"});
    }
};

// Generates a main() that creates the application object and runs every private slot as a test.
QTEST_MAIN(TestWriters)
#include "test_writers.moc"
