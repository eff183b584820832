// Bitmaps: natural sizes, loading by content, EXIF orientation, thumbnails, size limits, and the
// two writers (BMP, and the BMP-to-JPEG conversion).
#include "file_bytes.h"
#include "hostile_files.h"
#include "jpeg_bytes.h"
#include "platform/picture/messages.h"
#include "platform/picture/picture.h"
#include "platform/picture/writers.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Registering the limits type lets a data column hold it in a QVariant, so that addColumn and
// QFETCH can pass a DecodeLimits from the data function to its test.
Q_DECLARE_METATYPE(talmo::DecodeLimits)

namespace {

using talmo::test::encode;
using talmo::test::withOrientation;
using talmo::test::write;

// Builds a picture whose colour tells where its stored left half went after a turn or a scale. The
// split is at width / 2, rounded down, so with a width of 3 only column 0 gets the left colour and
// columns 1 and 2 get the right.
QImage halves(const QSize &size, QRgb left, QRgb right)
{
    // The image starts uninitialised, and the two loops set every pixel, so it needs no fill.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? left : right);
    return image;
}

// Compares red, green and blue each within the tolerance and ignores alpha, because JPEG and
// smoothing move colours a little. For example, qRgb(255, 0, 0) against qRgb(220, 30, 10) differs
// by 35, 30 and 10, all within 48, so the two count as near.
bool near(QRgb a, QRgb b, int tolerance = 48)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A small JPEG whose frame header claims width x height.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    // The scan data stays that of a 16 x 16 picture, and only the frame header is rewritten, so
    // the file claims a size that its data does not hold.
    QByteArray jpeg = encode(halves(QSize(16, 16), qRgb(0, 0, 0), qRgb(255, 255, 255)), "jpeg");
    // Looks for the first baseline start-of-frame marker, FF C0. If the encoder writes no such
    // marker, the function returns an empty array.
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return QByteArray();
    // After the two marker bytes, a frame header holds a 2-byte length and a 1-byte precision, so
    // the big-endian height starts 5 bytes in and the width 7 bytes in.
    qToBigEndian(height, jpeg.data() + sof + 5);
    qToBigEndian(width, jpeg.data() + sof + 7);
    return jpeg;
}

} // namespace

// Each function ending in _data fills the rows that QTest runs through the slot of the same name,
// one row at a time.
class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void bitmapNaturalSize_data();
    void bitmapNaturalSize();
    void loadsByContent_data();
    void loadsByContent();
    void exifOrientationTurnsTheNaturalSize_data();
    void exifOrientationTurnsTheNaturalSize();
    void thumbnailHasTheExactSize_data();
    void thumbnailHasTheExactSize();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void largeJpegsDecode_data();
    void largeJpegsDecode();
    void jpegDecodedAsQtDecodesIt_data();
    void jpegDecodedAsQtDecodesIt();
    void everyReaderKeepsToItsBudget_data();
    void everyReaderKeepsToItsBudget();
    void gifFrameLargerThanItsScreen();
    void iconDecodesItsLargestEntry();
    void bmpWrittenAndReadBack();
    void bmpWriteFailureLeavesNothing();
    void jpegConversion();
    void jpegConversionFailures();
};

// Twips are pixels times twips per pixel: 104 x 15 = 1560 and 79 x 15 = 1185. Himetric is twips
// times 2540 / 1440, so 1560 becomes 2751.67, which rounds to 2752. With 1440 twips to the inch,
// 15 twips a pixel is 96 dpi and 12 is 120 dpi.
void TestPicture::bitmapNaturalSize_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QSizeF>("twips");
    QTest::addColumn<QSize>("himetricRounded");
    QTest::newRow("104 x 79 at 96 dpi") << QSize(104, 79) << 15.0 << QSizeF(1560, 1185) << QSize(2752, 2090);
    QTest::newRow("1 x 1 at 96 dpi") << QSize(1, 1) << 15.0 << QSizeF(15, 15) << QSize(26, 26);
    QTest::newRow("640 x 480 at 120 dpi") << QSize(640, 480) << 12.0 << QSizeF(7680, 5760) << QSize(13547, 10160);
}

void TestPicture::bitmapNaturalSize()
{
    QFETCH(QSize, pixels);
    QFETCH(double, twipsPerPixel);
    QFETCH(QSizeF, twips);
    QFETCH(QSize, himetricRounded);
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    const talmo::Picture p = talmo::Picture::fromImage(image);
    QCOMPARE(p.kind(), talmo::Picture::Kind::Bitmap);
    QCOMPARE(p.pixelSize(twipsPerPixel), pixels);
    QCOMPARE(p.naturalTwips(twipsPerPixel), twips);
    const QSizeF h = p.naturalHimetric(twipsPerPixel);
    // Himetric sizes are fractional, as with 15 twips becoming 26.46, so the test rounds them to
    // the nearest whole number before comparing.
    QCOMPARE(QSize(int(std::nearbyint(h.width())), int(std::nearbyint(h.height()))), himetricRounded);
    // A default-constructed Picture and one made from a null QImage must both report null.
    QVERIFY(talmo::Picture().isNull());
    QVERIFY(talmo::Picture::fromImage(QImage()).isNull());
}

// Each name's extension disagrees with its content, or is missing. Only reading by content can
// give the expected size and a Bitmap.
void TestPicture::loadsByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    const QImage small = halves(QSize(3, 2), qRgb(0, 0, 0), qRgb(255, 255, 255));
    QFile gif(TALMO_CORPUS_DIR "/gif/good/pillow-hopper.gif");
    // A failed QVERIFY here stops the data function, so a missing corpus file fails the test and
    // does not run it with empty bytes.
    QVERIFY(gif.open(QIODevice::ReadOnly));
    const QByteArray gifBytes = gif.readAll();
    QTest::newRow("jpeg named .jpg") << "a.jpg" << encode(small, "jpeg") << QSize(3, 2);
    QTest::newRow("bmp named .jpg") << "b.jpg" << encode(small, "bmp") << QSize(3, 2);
    QTest::newRow("jpeg named .gif") << "c.gif" << encode(small, "jpeg") << QSize(3, 2);
    QTest::newRow("gif named .bmp") << "d.bmp" << gifBytes << QSize(128, 128);
    QTest::newRow("bmp without extension") << "e" << encode(small, "bmp") << QSize(3, 2);
}

void TestPicture::loadsByContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = write(dir, name, bytes);
    QString error;
    const talmo::Picture p = talmo::loadPicture(path, &error);
    QVERIFY2(!p.isNull(), qPrintable(error));
    QCOMPARE(p.kind(), talmo::Picture::Kind::Bitmap);
    QCOMPARE(p.pixelSize(15), size);

    // Text with a picture's name is refused, politely and with a reason.
    const QString text =
        write(dir, "readme." + name.section('.', -1), "This is not a picture at all, just some words.\n");
    QVERIFY(talmo::loadPicture(text, &error).isNull());
    QCOMPARE(error, QStringLiteral("画像として読み込めません。"));
    // For a file that does not exist, only a non-empty reason is required, not a particular
    // wording.
    QVERIFY(talmo::loadPicture(dir.filePath("missing.jpg"), &error).isNull());
    QVERIFY(!error.isEmpty());
}

// The stored picture is 40 x 20, red on the left and blue on the right. EXIF orientations 6 and 8
// turn it a quarter, so its size becomes 20 x 40 and the red half ends up on top for 6 and at the
// bottom for 8.
void TestPicture::exifOrientationTurnsTheNaturalSize_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("turned");
    QTest::addColumn<QPoint>("redAt"); // where the stored left half ends up (in a 20 x 40 box)
    QTest::newRow("1 as stored") << 1 << QSize(40, 20) << QPoint(5, 10);
    QTest::newRow("3 half turn") << 3 << QSize(40, 20) << QPoint(35, 10);
    QTest::newRow("6 quarter turn clockwise") << 6 << QSize(20, 40) << QPoint(10, 5);
    QTest::newRow("8 quarter turn anticlockwise") << 8 << QSize(20, 40) << QPoint(10, 35);
}

void TestPicture::exifOrientationTurnsTheNaturalSize()
{
    QFETCH(int, orientation);
    QFETCH(QSize, turned);
    QFETCH(QPoint, redAt);
    QTemporaryDir dir;
    // Quality 95 keeps the two halves close enough to pure red and blue for near() to match.
    const QByteArray jpeg = encode(halves(QSize(40, 20), qRgb(255, 0, 0), qRgb(0, 0, 255)), "jpeg", 95);
    const QString path = write(dir, "camera.jpg", withOrientation(jpeg, quint16(orientation)));

    QSize pixels;
    QSizeF twips;
    QString error;
    QVERIFY2(talmo::readPictureSize(path, 15, &pixels, &twips, &error), qPrintable(error));
    QCOMPARE(pixels, turned);
    // The twips follow the turned size, so orientation 6 gives 20 x 40 pixels and 300 x 600 twips.
    QCOMPARE(twips, QSizeF(turned) * 15);

    const talmo::Picture p = talmo::loadPicture(path, &error);
    QCOMPARE(p.pixelSize(15), turned);
    QVERIFY(near(p.image().pixel(redAt), qRgb(255, 0, 0)));

    // The thumbnail is turned the same way, at the size asked for.
    const QImage thumb = talmo::loadThumbnail(path, turned / 2, &error);
    QCOMPARE(thumb.size(), turned / 2);
    QVERIFY(near(thumb.pixel(redAt / 2), qRgb(255, 0, 0)));
}

// At 1/8, 1600 x 1200 decodes to 200 x 150. 333 x 111 has another aspect and lies between the 1/8
// and 1/4 scales. 64 x 48 must be enlarged. 126 x 98 is 1001 x 777 divided by 8 and rounded up.
// Each result must have exactly the size asked for.
void TestPicture::thumbnailHasTheExactSize_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("thumb");
    QTest::newRow("jpeg, 1/8 is enough") << QByteArray("jpeg") << QSize(1600, 1200) << QSize(160, 120);
    QTest::newRow("jpeg, between scales") << QByteArray("jpeg") << QSize(1600, 1200) << QSize(333, 111);
    QTest::newRow("jpeg, larger than the picture") << QByteArray("jpeg") << QSize(64, 48) << QSize(200, 150);
    QTest::newRow("jpeg, odd size") << QByteArray("jpeg") << QSize(1001, 777) << QSize(126, 98);
    QTest::newRow("bmp") << QByteArray("bmp") << QSize(300, 200) << QSize(30, 20);
}

void TestPicture::thumbnailHasTheExactSize()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, full);
    QFETCH(QSize, thumb);
    QTemporaryDir dir;
    // The file is named "p", with no extension, so the format can only come from the content.
    const QString path =
        write(dir, "p", encode(halves(full, qRgb(255, 0, 0), qRgb(0, 0, 255)), format.constData(), 95));
    QString error;
    const QImage image = talmo::loadThumbnail(path, thumb, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), thumb);
    // The samples sit a quarter and three quarters of the way across, far from the seam, where
    // smoothing blends the two colours.
    QVERIFY(near(image.pixel(thumb.width() / 4, thumb.height() / 2), qRgb(255, 0, 0)));
    QVERIFY(near(image.pixel(thumb.width() * 3 / 4, thumb.height() / 2), qRgb(0, 0, 255)));
    QSize pixels;
    // Reading the size still gives the stored size, not the size of the thumbnail made from the
    // file.
    QVERIFY(talmo::readPictureSize(path, 15, &pixels, nullptr));
    QCOMPARE(pixels, full);
}

void TestPicture::refusalsSayWhy_data()
{
    using namespace talmo::test;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString tooLarge = talmo::msg::tooLarge();
    // 30000 x 30000 is 900 million pixels: refused from the header, before any allocation.
    QTest::newRow("jpeg claiming 30000 x 30000") << jpegClaiming(30000, 30000) << tooLarge;
    QFile bmp(TALMO_CORPUS_DIR "/bmp/bad/bmpsuite-reallybig.bmp"); // 3000000 x 2000000
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QTest::newRow("bmp claiming 3000000 x 2000000") << bmp.readAll() << tooLarge;
    // gifWithFrame takes the logical screen size and the frame's rectangle. Either one on its own
    // can make the picture too large.
    QTest::newRow("gif screen of 65535 x 65535") << gifWithFrame(QSize(65535, 65535), QRect(0, 0, 2, 2)) << tooLarge;
    QTest::newRow("gif frame placed 60000 pixels out")
        << gifWithFrame(QSize(10, 10), QRect(60000, 60000, 2, 2)) << tooLarge;
    // The 3 is the number of icon entries, all of which point at the same PNG.
    QTest::newRow("icon of a 2048 x 2048 png") << iconOfOnePng(3, plainPng(2048, 2048)) << tooLarge;
    QByteArray claiming = plainPng(1, 1);
    // In a PNG, the 8-byte signature and the IHDR chunk's length and type come first, so the
    // big-endian width starts at byte 16 and the height at byte 20.
    qToBigEndian(quint32(100000), claiming.data() + 16);
    qToBigEndian(quint32(100000), claiming.data() + 20);
    QTest::newRow("icon of a png claiming 100000 x 100000") << iconOfOnePng(1, claiming) << tooLarge;
    QTest::newRow("wmf of 32767 inches a side")
        << WmfBuilder::placeable(0, 0, 32767, 32767, 1).rectangle(0, 0, 10, 10).bytes() << tooLarge;
    // Here the size is not what is refused: a self-crossing polygon is refused with the other
    // reason, tooComplex.
    QTest::newRow("wmf too complex") << selfCrossingPolygon() << talmo::msg::tooComplex();
    QTest::newRow("words") << QByteArray("Not a picture, only words.\n") << talmo::msg::notPicture();
}

// Every row's bytes are saved as "picture.jpg", so the extension never decides anything. Loading,
// reading the size and making a thumbnail must each refuse with the same reason.
void TestPicture::refusalsSayWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = write(dir, "picture.jpg", bytes);
    QString error;
    QVERIFY(talmo::loadPicture(path, &error).isNull());
    QCOMPARE(error, reason);
    // Clearing the error between calls keeps a message left by the previous call from passing the
    // next comparison.
    error.clear();
    QVERIFY(!talmo::readPictureSize(path, 15, nullptr, nullptr, &error));
    QCOMPARE(error, reason);
    error.clear();
    QVERIFY(talmo::loadThumbnail(path, QSize(100, 100), &error).isNull());
    QCOMPARE(error, reason);
    // A thumbnail larger than any picture we draw is refused for its size too.
    QVERIFY(talmo::loadThumbnail(path, QSize(30000, 30000), &error).isNull());
    QCOMPARE(error, talmo::msg::tooLarge());
}

// Each row encodes the same 6000 x 4000 picture, either baseline or progressive.
void TestPicture::largeJpegsDecode_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline 6000 x 4000") << false;
    QTest::newRow("progressive 6000 x 4000") << true;
}

void TestPicture::largeJpegsDecode()
{
    // A camera-sized picture is far inside every bound: it decodes as a thumbnail and whole.
    QFETCH(bool, progressive);
    QTemporaryDir dir;
    const QSize full(6000, 4000);
    const QString path =
        write(dir, "large.jpg", encode(halves(full, qRgb(255, 0, 0), qRgb(0, 0, 255)), "jpeg", 90, progressive));
    QString error;
    // 300 x 200 is 1/20 of each side. Pixels 70 and 230 lie inside the red and the blue half.
    const QImage thumb = talmo::loadThumbnail(path, QSize(300, 200), &error);
    QVERIFY2(!thumb.isNull(), qPrintable(error));
    QCOMPARE(thumb.size(), QSize(300, 200));
    QVERIFY(near(thumb.pixel(70, 100), qRgb(255, 0, 0)));
    QVERIFY(near(thumb.pixel(230, 100), qRgb(0, 0, 255)));
    const talmo::Picture picture = talmo::loadPicture(path, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    QCOMPARE(picture.image().size(), full);
    // The two samples come from opposite corners, bottom left and top right, so the whole picture
    // must have been decoded, not just its first rows.
    QVERIFY(near(picture.image().pixel(100, 3900), qRgb(255, 0, 0)));
    QVERIFY(near(picture.image().pixel(5900, 100), qRgb(0, 0, 255)));
}

void TestPicture::jpegDecodedAsQtDecodesIt_data()
{
    // The corpus JPEGs (grey, CMYK, arithmetic coding, progressive, every EXIF orientation):
    // the pixels are Qt's own reader's, whole and scaled in the DCT.
    QTest::addColumn<QString>("path");
    const QDir good(TALMO_CORPUS_DIR "/jpeg/good");
    for (const QString &name : good.entryList(QDir::Files, QDir::Name)) {
        QImageReader probe(good.filePath(name));
        // A file Qt recognises but fails to decode is skipped. A file Qt does not recognise at all
        // still gets a row, and the test's first check then fails.
        if (probe.canRead() && probe.read().isNull())
            continue; // 12-bit and lossless: Qt declines
        QTest::newRow(qPrintable(name)) << good.filePath(name);
    }
}

void TestPicture::jpegDecodedAsQtDecodesIt()
{
    QFETCH(QString, path);
    QImageReader qt(path);
    // Auto-transform applies the EXIF orientation, so Qt's pixels are comparable with loadPicture,
    // which turns the picture too.
    qt.setAutoTransform(true);
    const QImage expected = qt.read();
    QVERIFY(!expected.isNull());
    QString error;
    const talmo::Picture picture = talmo::loadPicture(path, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    // Both images are converted to RGB32, so that grey or other formats compare by their pixels
    // alone.
    QCOMPARE(picture.image().convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    // A thumbnail of a quarter of the stored size each way (rounded down): both readers decode
    // at a quarter in the DCT, then smooth to the size asked for. Qt's scaled size is the stored
    // picture's, before the EXIF turn.
    const QSize stored = QImageReader(path).size();
    // The max(1, ...) keeps a picture under 4 pixels a side from asking for a zero size. A stored
    // size of 3 x 2 asks for 1 x 1.
    const QSize quarter(std::max(1, stored.width() / 4), std::max(1, stored.height() / 4));
    QImageReader scaled(path);
    scaled.setAutoTransform(true);
    scaled.setScaledSize(quarter);
    const QImage expectedThumb = scaled.read();
    // loadThumbnail is asked for the size Qt actually produced, which is after the turn, and not
    // for the quarter size passed to Qt.
    const QImage thumb = talmo::loadThumbnail(path, expectedThumb.size(), &error);
    QVERIFY2(!thumb.isNull(), qPrintable(error));
    QCOMPARE(thumb.convertToFormat(QImage::Format_RGB32), expectedThumb.convertToFormat(QImage::Format_RGB32));
}

void TestPicture::everyReaderKeepsToItsBudget_data()
{
    // A small ordinary picture of each kind, decoded within limits far below what it needs: each
    // reader refuses it with the reason, before or while it works. Reading the size alone is
    // held to the deadline, and costs nothing but a JPEG's markers.
    using namespace talmo::test;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<talmo::DecodeLimits>("limits");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("sizeRead");
    const QImage picture = halves(QSize(400, 300), qRgb(255, 0, 0), qRgb(0, 0, 255));
    // Each limit object changes one field and keeps the others at their defaults.
    talmo::DecodeLimits noTime, littleMemory, littleWork, someWork;
    noTime.deadlineMs = 0;
    littleMemory.memory = 64 * 1024;
    littleWork.work = 1000;
    someWork.work = 50000; // a GIF's blocks walked, not its pixels decoded
    // The 200 rectangles overlap inside a 100 x 100 window, giving the drawing enough work to pass
    // a zero deadline.
    WmfBuilder shapes = WmfBuilder::plain().window(0, 0, 100, 100);
    for (int i = 0; i < 200; ++i)
        shapes.rectangle(i % 90, i % 80, i % 90 + 10, i % 80 + 10);
    const QString large = talmo::msg::tooLarge(), complex = talmo::msg::tooComplex();
    // The last column says whether readPictureSize still succeeds under the same limits. For a
    // JPEG, little work still reads the size, but no time does not.
    QTest::newRow("JPEG, no time") << encode(picture, "jpeg") << noTime << complex << false;
    QTest::newRow("JPEG, little work") << encode(picture, "jpeg") << littleWork << complex << true;
    // The 50,000 segments make even walking the markers costly, so under little work the size read
    // is refused too.
    QTest::newRow("JPEG of 50,000 comments, little work") << jpegWithSegments(50000) << littleWork << complex << false;
    QTest::newRow("progressive JPEG, little memory")
        << encode(picture, "jpeg", 90, true) << littleMemory << large << true;
    QTest::newRow("BMP, little memory") << encode(picture, "bmp") << littleMemory << large << true;
    QTest::newRow("BMP, little work") << encode(picture, "bmp") << littleWork << large << true;
    const QByteArray gif = gifWithFrame(QSize(400, 300), QRect(0, 0, 400, 300));
    QTest::newRow("GIF, little work") << gif << littleWork << complex << false;
    QTest::newRow("GIF, some work") << gif << someWork << large << true;
    QTest::newRow("WMF, no time") << shapes.bytes() << noTime << complex << false;
}

void TestPicture::everyReaderKeepsToItsBudget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(talmo::DecodeLimits, limits);
    QFETCH(QString, reason);
    QFETCH(bool, sizeRead);
    QTemporaryDir dir;
    const QString path = write(dir, "picture", bytes);
    QString error;
    // The same file must first decode under the usual limits, so that the refusal that follows
    // comes from the tighter limits alone.
    QVERIFY(!talmo::loadThumbnail(path, QSize(200, 150), &error).isNull()); // within the usual limits
    QVERIFY(talmo::loadThumbnail(path, QSize(200, 150), &error, limits).isNull());
    QCOMPARE(error, reason);
    QCOMPARE(talmo::readPictureSize(path, 15, nullptr, nullptr, &error, limits), sizeRead);
    // The reason is checked only when the size read is refused, because a successful read is not
    // required to touch the error.
    if (!sizeRead)
        QCOMPARE(error, reason);
}

void TestPicture::gifFrameLargerThanItsScreen()
{
    // The screen says 200 x 21, the frame is 200 x 400: the picture is the whole frame, and the
    // size read first agrees with what is decoded.
    QTemporaryDir dir;
    const QString path = write(dir, "tall.gif", talmo::test::gifWithFrame(QSize(200, 21), QRect(0, 0, 200, 400)));
    QSize pixels;
    QString error;
    QVERIFY2(talmo::readPictureSize(path, 15, &pixels, nullptr, &error), qPrintable(error));
    QCOMPARE(pixels, QSize(200, 400));
    const talmo::Picture p = talmo::loadPicture(path, &error);
    QCOMPARE(p.pixelSize(15), QSize(200, 400));
    // Row 350 is far below the 21 rows of the screen, so the frame was not clipped to the screen.
    QVERIFY(near(p.image().pixel(100, 50), qRgb(255, 0, 0)));
    QVERIFY(near(p.image().pixel(100, 350), qRgb(0, 0, 255)));
    const QImage thumb = talmo::loadThumbnail(path, QSize(20, 40), &error);
    QCOMPARE(thumb.size(), QSize(20, 40));
    QVERIFY(near(thumb.pixel(10, 5), qRgb(255, 0, 0)));
    QVERIFY(near(thumb.pixel(10, 35), qRgb(0, 0, 255)));
}

void TestPicture::iconDecodesItsLargestEntry()
{
    // Sixty-four entries that all point at one PNG: it is the picture, read once.
    QTemporaryDir dir;
    const QString path = write(dir, "many.ico", talmo::test::iconOfOnePng(64, talmo::test::plainPng(256, 256)));
    QSize pixels;
    QString error;
    QVERIFY2(talmo::readPictureSize(path, 15, &pixels, nullptr, &error), qPrintable(error));
    QCOMPARE(pixels, QSize(256, 256));
    QCOMPARE(talmo::loadPicture(path, &error).pixelSize(15), QSize(256, 256));
    // The thumbnail comes from the one 256 x 256 PNG, shrunk to 32 x 32.
    QCOMPARE(talmo::loadThumbnail(path, QSize(32, 32), &error).size(), QSize(32, 32));
}

void TestPicture::bmpWrittenAndReadBack()
{
    QTemporaryDir dir;
    QImage image(37, 23, QImage::Format_RGB32); // odd width: rows are padded in the file
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x ^ y) * 5));
    const QString path = dir.filePath("sheet.bmp");
    QString error;
    QVERIFY2(talmo::writeBmp(image, path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first 54 bytes are the 14-byte file header and the 40-byte info header. The bit count
    // sits at offset 28 and must be 24, three bytes a pixel, which makes a row of 111 bytes padded
    // to 112.
    const QByteArray head = f.read(54);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(qFromLittleEndian<quint16>(head.constData() + 28), quint16(24));
    // Reading the file back must give exactly the same pixels.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), image);
    // QDir::Hidden also lists dot-named files, so a temporary file left behind would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sheet.bmp"}); // no temp left
}

void TestPicture::bmpWriteFailureLeavesNothing()
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QString error;
    // Three cases must fail: a folder that does not exist, a folder in the way, and a null image.
    QVERIFY(!talmo::writeBmp(image, dir.filePath("no/such/folder/x.bmp"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir().mkdir(dir.filePath("taken.bmp"))); // a folder where the file would go
    QVERIFY(!talmo::writeBmp(image, dir.filePath("taken.bmp"), &error));
    QVERIFY(!talmo::writeBmp(QImage(), dir.filePath("empty.bmp"), &error));
    // Files only are listed, so the folder named "taken.bmp" does not count. No partial or
    // temporary file may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestPicture::jpegConversion()
{
    QTemporaryDir dir;
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
    const QString bmp = dir.filePath("gazou5.bmp");
    QVERIFY(talmo::writeBmp(image, bmp));

    qint64 sizes[2] = {};
    const quint8 qualities[2] = {30, 95};
    for (int i = 0; i < 2; ++i) {
        const QString jpg = dir.filePath(QStringLiteral("q%1.jpg").arg(qualities[i]));
        // A return of 0 means success. The output is then checked by content, for its format and
        // its size.
        QCOMPARE(talmo::SavetoJPEG(bmp, jpg, qualities[i], -1), qint16(0));
        QImageReader reader(jpg);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(320, 200));
        sizes[i] = QFileInfo(jpg).size();
    }
    // The lower quality must give the smaller file, which shows that the quality argument is used.
    QVERIFY2(sizes[0] < sizes[1], qPrintable(QStringLiteral("%1 vs %2").arg(sizes[0]).arg(sizes[1])));
    QVERIFY(QFileInfo::exists(bmp)); // the caller deletes the BMP, never the conversion

    // Above 100 is taken as 100, and the result is a JPEG that other programs read.
    const QString best = dir.filePath("best.jpg");
    QCOMPARE(talmo::SavetoJPEG(bmp, best, 255, -1), qint16(0));
    // The external check runs only when ImageMagick's identify is on the path. Its format prints
    // the type, the width and the height.
    const QString identify = QStandardPaths::findExecutable("identify");
    if (identify.isEmpty())
        QSKIP("ImageMagick identify is not installed");
    QProcess p;
    p.start(identify, {"-format", "%m %w %h", best});
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("JPEG 320 200"));
}

void TestPicture::jpegConversionFailures()
{
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString bmp = dir.filePath("x.bmp");
    QVERIFY(talmo::writeBmp(image, bmp));
    // Each call must fail: a missing source, a missing folder, a folder in the way, the source as
    // its own destination, and text named .bmp.
    QVERIFY(talmo::SavetoJPEG(dir.filePath("missing.bmp"), dir.filePath("m.jpg"), 80, -1) != 0);
    QVERIFY(talmo::SavetoJPEG(bmp, dir.filePath("no/such/folder/x.jpg"), 80, -1) != 0);
    QVERIFY(QDir().mkdir(dir.filePath("taken.jpg")));
    QVERIFY(talmo::SavetoJPEG(bmp, dir.filePath("taken.jpg"), 80, -1) != 0);
    QVERIFY(talmo::SavetoJPEG(bmp, bmp, 80, -1) != 0); // would replace its own source
    const QString notBmp = write(dir, "text.bmp", "not a picture");
    QVERIFY(talmo::SavetoJPEG(notBmp, dir.filePath("t.jpg"), 80, -1) != 0);
    // After all the failures, the source BMP must still decode to the same pixels.
    QCOMPARE(QImage(bmp).convertToFormat(QImage::Format_RGB32), image); // the BMP stays whole
    // Only the source and the text file remain, so no failed conversion left a JPEG or a temporary
    // file. The sorted names put "text.bmp" first.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"text.bmp", "x.bmp"}));
}

// QTEST_MAIN supplies main, which runs every private slot. The class is declared in this .cpp, so
// its moc output must be included here.
QTEST_MAIN(TestPicture)
#include "test_picture.moc"
