// JPEGs decoded at the size they are shown: the scale libjpeg-turbo is asked for, the pixels
// against a smooth scaling of the whole picture, and a picture decoded in two bands at once.
#include "file_bytes.h"
#include "jpeg_bytes.h"
#include "platform/picture/decode_budget.h"
#include "platform/picture/jpeg_reader.h"
#include "platform/picture/messages.h"
#include "platform/picture/picture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using talmo::test::encode;
using talmo::test::withOrientation;
using talmo::test::write;

const QString kPhoto = QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good/mate-LadyBird.jpg"); // 2560 x 1600

// A photo of that size, as a camera would store it (quality 90, 4:2:0): the middle of the corpus
// photo, at its own sharpness; scaled up where the photo is smaller.
QByteArray photoAt(const QSize &size, bool progressive = false)
{
    QImage photo(kPhoto);
    if (photo.width() < size.width() || photo.height() < size.height())
        photo = photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle(QPoint((photo.width() - size.width()) / 2, (photo.height() - size.height()) / 2), size);
    return encode(photo.copy(middle), "jpeg", 90, progressive);
}

struct Difference {
    double mean = 0; // of a channel, out of 255
    double far = 0; // the share of channels further apart than kFar
    int worst = 0;
};
constexpr int kFar = 32;

// How far two pictures of one size lie apart, the outermost pixels left out (the two scalings
// treat the edges differently).
Difference difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    Difference out;
    double total = 0, far = 0;
    for (int row = 1; row < x.height() - 1; ++row)
        for (int col = 1; col < x.width() - 1; ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                total += std::abs(d);
                far += std::abs(d) > kFar ? 1 : 0;
                out.worst = std::max(out.worst, std::abs(d));
            }
        }
    const double inner = std::max(1.0, 3.0 * (x.width() - 2) * (x.height() - 2));
    out.mean = total / inner;
    out.far = far / inner;
    return out;
}

// A decode straight from the reader, at eighths/8, on `threads` threads; the work it charged.
QImage readAt(const QByteArray &bytes, int eighths, int threads, double *work = nullptr, QString *error = nullptr)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    talmo::DecodeBudget budget;
    talmo::JpegReader reader(buffer, budget);
    QImage image;
    if (reader.readHeader(error))
        image = reader.read(eighths, true, error, threads);
    if (work)
        *work = budget.workUsed();
    return image;
}

// Which band of a decode in two settles first who decodes the second band's rows: the first,
// having decoded its own while the second still reads its way down (it takes them back), or the
// second (it decodes them). Each band waits at the hand-over until the other has settled.
enum class First { Either, FirstBand, SecondBand };
struct HandOver {
    std::mutex mutex;
    std::condition_variable settled;
    First first = First::Either;
    bool done[3] = {};
    bool waitedTooLong = false;
};
HandOver handOver;

void orderHandOver(int band, bool after)
{
    std::unique_lock<std::mutex> lock(handOver.mutex);
    if (after) {
        handOver.done[band] = true;
        handOver.settled.notify_all();
        return;
    }
    const int other = band == 1 ? 2 : 1;
    const bool waits =
        (handOver.first == First::FirstBand && band == 2) || (handOver.first == First::SecondBand && band == 1);
    if (waits && !handOver.settled.wait_for(lock, std::chrono::seconds(20), [&] { return handOver.done[other]; }))
        handOver.waitedTooLong = true;
}

} // namespace

class TestJpegScaled : public QObject {
    Q_OBJECT
private slots:
    void decodedAtTheSmallestFastScaleNotBelowTheSizeShown_data();
    void decodedAtTheSmallestFastScaleNotBelowTheSizeShown();
    void twoBandsDecodeAsOne_data();
    void twoBandsDecodeAsOne();
    void brokenFilesFareAlikeOnTwoThreads();
};

void TestJpegScaled::decodedAtTheSmallestFastScaleNotBelowTheSizeShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<int>("eighths");
    QTest::addColumn<bool>("lettering"); // fine print, where any two scalings part further
    // The cheapest scale for each: on libjpeg-turbo 3/8 costs more than 4/8, 7/8 more than 8/8.
    QTest::newRow("camera photo in a 1024 x 768 fit") << photoAt({4000, 3000}) << QSize(1024, 768) << 4 << false;
    QTest::newRow("between a half and five eighths") << photoAt({2000, 1500}) << QSize(1024, 768) << 5 << false;
    QTest::newRow("between five and six eighths") << photoAt({1600, 1200}) << QSize(1190, 893) << 6 << false;
    QTest::newRow("just below the whole") << photoAt({1600, 1200}) << QSize(1590, 1192) << 8 << false;
    QTest::newRow("an eighth exactly") << photoAt({1600, 1200}) << QSize(200, 150) << 1 << false;
    QTest::newRow("odd size, rounded up to a half") << photoAt({1001, 777}) << QSize(501, 389) << 4 << false;
    QTest::newRow("odd size, a pixel more than a half") << photoAt({1001, 777}) << QSize(501, 390) << 5 << false;
    QTest::newRow("wide strip, bound by its width") << photoAt({2560, 170}) << QSize(1024, 68) << 4 << false;
    QTest::newRow("turned by EXIF: the stored width is the height shown")
        << withOrientation(photoAt({1600, 1000}), 6) << QSize(500, 800) << 4 << false;
    QTest::newRow("progressive") << photoAt({1600, 1200}, true) << QSize(900, 675) << 5 << false;
    QFile cmyk(TALMO_CORPUS_DIR "/jpeg/good/twelvemonkeys-cmyk-sample.jpg"); // 160 x 227
    QVERIFY(cmyk.open(QIODevice::ReadOnly));
    QTest::newRow("CMYK book cover") << cmyk.readAll() << QSize(90, 128) << 5 << true;
    QTest::newRow("larger than the picture: whole, then scaled up")
        << photoAt({640, 480}) << QSize(1024, 768) << 8 << false;
}

void TestJpegScaled::decodedAtTheSmallestFastScaleNotBelowTheSizeShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QFETCH(int, eighths);
    QFETCH(bool, lettering);
    QTemporaryDir dir;
    const QString path = write(dir, "photo.jpg", bytes);

    // The scale: the decode covers the size shown (as stored, before the EXIF turn) each way.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    talmo::DecodeBudget budget;
    talmo::JpegReader reader(file, budget);
    QString error;
    QVERIFY2(reader.readHeader(&error), qPrintable(error));
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize stored = turned ? shown.transposed() : shown;
    QCOMPARE(reader.scaleFor(stored), eighths);
    const QImage decoded = reader.read(eighths, true, &error);
    QVERIFY2(!decoded.isNull(), qPrintable(error));
    QCOMPARE(decoded.size(), reader.scaledSize(eighths));
    if (eighths < 8)
        QVERIFY(decoded.width() >= stored.width() && decoded.height() >= stored.height());

    // The picture shown: the size asked for, upright, and within a small tolerance of the whole
    // picture scaled smoothly. The DCT scales with a filter of its own, which parts from an
    // average at the sharpest edges: a photo stays within 1.25 of 255 a channel on average and
    // one channel in a thousand further than 32 (up to 1.01 and 0.08 % measured, at a half
    // exactly); the cover's lettering within 4 and 0.5 % (2.91 and 0.23 % measured).
    const QImage thumb = talmo::loadThumbnail(path, shown, &error);
    QVERIFY2(!thumb.isNull(), qPrintable(error));
    QCOMPARE(thumb.size(), shown);
    const QImage whole = talmo::loadPicture(path, &error).image();
    QVERIFY2(!whole.isNull(), qPrintable(error));
    const Difference d = difference(thumb, whole.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    qInfo("%s: mean %.2f, beyond %d %.4f %%, worst %d", QTest::currentDataTag(), d.mean, kFar, d.far * 100, d.worst);
    QVERIFY(d.mean <= (lettering ? 4.0 : 1.25));
    QVERIFY(d.far <= (lettering ? 0.005 : 0.001));
}

void TestJpegScaled::twoBandsDecodeAsOne_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("eighths");
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("first");
    const QByteArray photo = photoAt({2560, 1600});
    QTest::newRow("photo at a half") << photo << 4 << true << int(First::Either);
    // Whichever band gets to the hand-over first, the rows are decoded once and alike.
    QTest::newRow("taken back by the first band") << photo << 4 << true << int(First::FirstBand);
    QTest::newRow("decoded by the second band") << photo << 4 << true << int(First::SecondBand);
    QTest::newRow("photo at five eighths") << photo << 5 << true << int(First::Either);
    // Whole: chroma is upsampled from the rows on both sides of the split.
    QTest::newRow("photo whole") << photo << 8 << true << int(First::Either);
    QTest::newRow("grey") << encode(QImage(kPhoto).convertToFormat(QImage::Format_Grayscale8), "jpeg") << 4 << true
                          << int(First::Either);
    // The file ends in the first band: both bands fill the rest as one decode does.
    QTest::newRow("cut short in the first band") << photo.left(photo.size() / 3) << 4 << true << int(First::Either);
    // Damage in the second band's data: the same picture, damaged alike.
    QByteArray damaged = photo;
    for (qsizetype i = damaged.size() * 4 / 5; i < damaged.size() * 4 / 5 + 400; i += 7)
        damaged[i] = char(damaged[i] == '\x55' ? 0x2A : 0x55);
    QTest::newRow("damaged in the second band") << damaged << 4 << true << int(First::Either);
    // Every scan is read before the first row: nothing to gain from a second band.
    QTest::newRow("progressive") << photoAt({2560, 1600}, true) << 4 << false << int(First::Either);
    QTest::newRow("too few rows to split") << photoAt({2560, 200}) << 4 << false << int(First::Either);
}

void TestJpegScaled::twoBandsDecodeAsOne()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, eighths);
    QFETCH(bool, split);
    QFETCH(int, first);
    double oneWork = 0, twoWork = 0;
    QString oneError, twoError;
    const QImage one = readAt(bytes, eighths, 1, &oneWork, &oneError);
    handOver.first = First(first);
    handOver.done[1] = handOver.done[2] = handOver.waitedTooLong = false;
    talmo::JpegReader::setBandHook(&orderHandOver);
    const QImage two = readAt(bytes, eighths, 2, &twoWork, &twoError);
    talmo::JpegReader::setBandHook(nullptr);
    // Neither band waited in vain for the other: the order asked for was the order taken.
    QVERIFY(!handOver.waitedTooLong);
    if (First(first) != First::Either)
        QVERIFY(handOver.done[1]);
    if (First(first) == First::SecondBand)
        QVERIFY(handOver.done[2]);
    QVERIFY2(!one.isNull(), qPrintable(oneError));
    QVERIFY2(!two.isNull(), qPrintable(twoError));
    QCOMPARE(two, one);
    // Split or not: a second band is charged for the coded bytes it reads again.
    QCOMPARE(twoWork > oneWork, split);
}

void TestJpegScaled::brokenFilesFareAlikeOnTwoThreads()
{
    // Every broken file of the corpus, and a photo whose header breaks off: the same picture
    // or the same message, whether one thread or two may decode it.
    const QDir bad(TALMO_CORPUS_DIR "/jpeg/bad");
    QList<QByteArray> files;
    for (const QString &name : bad.entryList(QDir::Files, QDir::Name)) {
        QFile f(bad.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        files << f.readAll();
    }
    files << photoAt({2560, 1600}).left(300);
    QTemporaryDir dir;
    talmo::DecodeLimits twoThreads;
    twoThreads.threads = 2;
    for (const QByteArray &bytes : std::as_const(files)) {
        const QString path = write(dir, "broken.jpg", bytes);
        QString oneError, twoError;
        const QImage one = talmo::loadThumbnail(path, QSize(1024, 640), &oneError);
        const QImage two = talmo::loadThumbnail(path, QSize(1024, 640), &twoError, twoThreads);
        QCOMPARE(two, one);
        QCOMPARE(twoError, oneError);
    }
    QString error;
    QVERIFY(
        talmo::loadThumbnail(write(dir, "broken.jpg", files.last()), QSize(1024, 640), &error, twoThreads).isNull());
    QCOMPARE(error, talmo::msg::notPicture());
}

QTEST_GUILESS_MAIN(TestJpegScaled)
#include "test_jpeg_scaled.moc"
