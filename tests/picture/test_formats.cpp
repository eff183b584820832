// Today's photo formats (PNG, WebP, TIFF, HEIC/HEIF, AVIF) through the loaders the sheet and the
// single view use, each checked against a second reader: heif-convert, dwebp, ImageMagick. HEIC
// pictures turned by irot/imir and with thumbnails of their own are written here with libheif's
// encoder, as no Debian tool writes them.
#include "platform/picture/messages.h"
#include "platform/picture/picture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <libheif/heif.h>

Q_DECLARE_METATYPE(talmo::DecodeLimits)

using namespace talmo;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(TALMO_SOURCE_DIR "/tests/picture/formats/") + QString::fromUtf8(name);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The picture as the second reader decodes it, written to a PNG in dir: heif-convert (the
// primary picture is the first it writes), dwebp, or ImageMagick turned by the file's own
// orientation.
QImage secondReader(const QString &reader, const QString &path, const QString &dir)
{
    const QString out = QDir(dir).filePath(QStringLiteral("second.png"));
    QProcess p;
    if (reader == QLatin1String("heif-convert"))
        p.start(reader, {path, out});
    else if (reader == QLatin1String("dwebp"))
        p.start(reader, {path, QStringLiteral("-o"), out});
    else
        p.start(QStringLiteral("convert"), {path + QStringLiteral("[0]"), QStringLiteral("-auto-orient"), out});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    QImage image(out);
    if (image.isNull())
        image = QImage(QDir(dir).filePath(QStringLiteral("second-1.png")));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The mean difference of two pictures of one size, per channel (alpha included), 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                   + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40
           && std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Quarters of four colours: red top left, green top right, blue bottom left, white bottom right.
QImage quarters(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= size.width() / 2, bottom = y >= size.height() / 2;
            image.setPixel(x, y, bottom ? (right ? 0xffffffff : 0xff0000ff) : (right ? 0xff00ff00 : 0xffff0000));
        }
    return image;
}

// A HEIC of the picture through libheif's encoder: turned by irot/imir as the EXIF orientation
// value says, with a thumbnail of its own (a picture of another content, at most thumbSide)
// when one is given.
struct HeicSpec {
    QImage picture;
    int orientation = 1;
    QImage thumbnail;
    int thumbSide = 0;
};

heif_image *toHeif(const QImage &source)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_image *image = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
        != heif_error_Ok)
        return nullptr;
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return image;
}

bool writeHeic(const HeicSpec &spec, const QString &path)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok;
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(spec.orientation);
    heif_image *image = toHeif(spec.picture);
    heif_image_handle *handle = nullptr;
    if (ok) {
        heif_encoder_set_lossy_quality(encoder, 95);
        ok = image && heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
    }
    if (ok && !spec.thumbnail.isNull()) {
        heif_image *thumb = toHeif(spec.thumbnail);
        heif_image_handle *thumbHandle = nullptr;
        ok = thumb
             && heif_context_encode_thumbnail(context, thumb, handle, encoder, options, spec.thumbSide, &thumbHandle)
                        .code
                    == heif_error_Ok;
        heif_image_handle_release(thumbHandle);
        heif_image_release(thumb);
    }
    ok = ok && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

// Bytes of a little-endian TIFF with its width and height tags set to the given values.
QByteArray tiffDeclaring(QByteArray tiff, quint16 width, quint16 height)
{
    const quint32 ifd = qFromLittleEndian<quint32>(tiff.constData() + 4);
    const quint16 count = qFromLittleEndian<quint16>(tiff.constData() + ifd);
    for (quint16 i = 0; i < count; ++i) {
        char *entry = tiff.data() + ifd + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        if (tag == 0x100 || tag == 0x101) {
            qToLittleEndian<quint16>(3, entry + 2); // SHORT
            qToLittleEndian<quint32>(tag == 0x100 ? width : height, entry + 8);
        }
    }
    return tiff;
}

// A WebP whose VP8 frame header declares the largest size it can (16383 x 16383).
QByteArray webpDeclaringLargest(QByteArray webp)
{
    const qsizetype start = webp.indexOf(QByteArray("\x9d\x01\x2a", 3));
    if (start > 0) {
        qToLittleEndian<quint16>(0x3fff, webp.data() + start + 3);
        qToLittleEndian<quint16>(0x3fff, webp.data() + start + 5);
    }
    return webp;
}

// A HEIC whose 'ispe' boxes declare the given size.
QByteArray heicDeclaring(QByteArray heic, quint32 width, quint32 height)
{
    for (qsizetype at = heic.indexOf("ispe"); at >= 0; at = heic.indexOf("ispe", at + 4)) {
        qToBigEndian<quint32>(width, heic.data() + at + 8); // after the type, version and flags
        qToBigEndian<quint32>(height, heic.data() + at + 12);
    }
    return heic;
}

} // namespace

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void sizeAndPixelsAsTheSecondReaderSees_data();
    void sizeAndPixelsAsTheSecondReaderSees();
    void heicTurnedByIrotAndImir_data();
    void heicTurnedByIrotAndImir();
    void heicThumbnailFromTheContainerWhenLargeEnough();
    void refusedWithTheReason_data();
    void refusedWithTheReason();

private:
    QTemporaryDir tmp_;
};

void TestFormats::sizeAndPixelsAsTheSecondReaderSees_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QSize>("size");
    const QSize wide(64, 42), tall(42, 64);
    QTest::newRow("PNG") << fixture("photo.png") << "convert" << wide;
    QTest::newRow("WebP") << fixture("photo.webp") << "dwebp" << wide;
    QTest::newRow("WebP with alpha") << fixture("alpha.webp") << "dwebp" << wide;
    QTest::newRow("TIFF, LZW") << fixture("photo.tif") << "convert" << wide;
    QTest::newRow("TIFF, orientation right-top") << fixture("right-top.tiff") << "convert" << tall;
    QTest::newRow("HEIC") << fixture("photo.heic") << "heif-convert" << wide;
    // libheif 1.15 leaves the EXIF orientation alone (only irot/imir turn a HEIF picture), and
    // so do we: the tag repeats what the transforms already say.
    QTest::newRow("HEIC, EXIF orientation 6, no irot") << fixture("exif6.heic") << "heif-convert" << wide;
    QTest::newRow("HEIF of two pictures: the primary") << fixture("two-images.heif") << "heif-convert" << wide;
    QTest::newRow("HEIC with a thumbnail") << fixture("with-thumbnail.heic") << "heif-convert" << wide;
    QTest::newRow("AVIF") << fixture("photo.avif") << "heif-convert" << wide;
    QTest::newRow("AVIF with alpha") << fixture("alpha.avif") << "heif-convert" << wide;
    QTest::newRow("AVIF, ten bits") << fixture("ten-bit.avif") << "heif-convert" << wide;
    QTest::newRow("AVIF, irot a quarter turn") << fixture("irot1.avif") << "heif-convert" << tall;
}

void TestFormats::sizeAndPixelsAsTheSecondReaderSees()
{
    QFETCH(QString, file);
    QFETCH(QString, reader);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QImage second = secondReader(reader, file, dir.path());
    QCOMPARE(second.size(), size);

    QSize pixels;
    QSizeF twips;
    QString error;
    QVERIFY2(readPictureSize(file, 15, &pixels, &twips, &error), qPrintable(error));
    QCOMPARE(pixels, size);
    QCOMPARE(twips, QSizeF(size) * 15);

    const Picture picture = loadPicture(file, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    QCOMPARE(picture.image().size(), size);
    QVERIFY2(meanDifference(picture.image(), second) < 2, qPrintable(file));

    // The sheet's thumbnail: half the size each way, smoothed from the same pixels.
    const QSize half = size / 2;
    const QImage thumb = loadThumbnail(file, half, &error);
    QCOMPARE(thumb.size(), half);
    QVERIFY2(meanDifference(thumb, second.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) < 8,
             qPrintable(file));
}

void TestFormats::heicTurnedByIrotAndImir_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("topLeft"); // the colour that comes to the top left corner
    const QSize wide(48, 32), tall(32, 48);
    QTest::newRow("1 as stored") << 1 << wide << QRgb(0xffff0000);
    QTest::newRow("2 mirrored") << 2 << wide << QRgb(0xff00ff00);
    QTest::newRow("3 half a turn") << 3 << wide << QRgb(0xffffffff);
    QTest::newRow("4 flipped") << 4 << wide << QRgb(0xff0000ff);
    QTest::newRow("5 transposed") << 5 << tall << QRgb(0xffff0000);
    QTest::newRow("6 a quarter clockwise") << 6 << tall << QRgb(0xff0000ff);
    QTest::newRow("7 transversed") << 7 << tall << QRgb(0xffffffff);
    QTest::newRow("8 a quarter anticlockwise") << 8 << tall << QRgb(0xff00ff00);
}

void TestFormats::heicTurnedByIrotAndImir()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QRgb, topLeft);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turned.HEIC"));
    QVERIFY(writeHeic({quarters(QSize(48, 32)), orientation, QImage(), 0}, path));
    QString error;
    QSize pixels;
    QVERIFY2(readPictureSize(path, 15, &pixels, nullptr, &error), qPrintable(error));
    QCOMPARE(pixels, size);
    const QImage image = loadPicture(path, &error).image();
    QCOMPARE(image.size(), size);
    QVERIFY(near(image.pixel(4, 4), topLeft));
    QVERIFY(meanDifference(image, secondReader(QStringLiteral("heif-convert"), path, dir.path())) < 2);
    const QImage thumb = loadThumbnail(path, size / 4, &error);
    QCOMPARE(thumb.size(), size / 4);
    QVERIFY(near(thumb.pixel(1, 1), topLeft));
}

void TestFormats::heicThumbnailFromTheContainerWhenLargeEnough()
{
    // A red picture whose container holds a blue thumbnail of 32 x 24: a thumbnail it covers is
    // made from it, a larger one from the picture itself.
    QImage red(64, 48, QImage::Format_RGB32), blue(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const QString path = tmp_.filePath(QStringLiteral("thumbnailed.heic"));
    QVERIFY(writeHeic({red, 1, blue, 32}, path));
    QString error;
    const QImage small = loadThumbnail(path, QSize(16, 12), &error);
    QVERIFY2(!small.isNull(), qPrintable(error));
    QVERIFY(near(small.pixel(8, 6), qRgb(0, 0, 255)));
    QVERIFY(near(loadThumbnail(path, QSize(32, 24)).pixel(8, 6), qRgb(0, 0, 255)));
    QVERIFY(near(loadThumbnail(path, QSize(40, 30)).pixel(8, 6), qRgb(255, 0, 0)));
    QVERIFY(near(loadPicture(path).image().pixel(8, 6), qRgb(255, 0, 0)));
}

void TestFormats::refusedWithTheReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<DecodeLimits>("limits");
    QTest::addColumn<QString>("reason");
    const QByteArray heic = bytesOf(fixture("photo.heic"));
    QVERIFY(!heic.isEmpty());
    // Declared sizes past the limit are refused from the header, before anything is decoded.
    QTest::newRow("HEIC declaring 30000 x 20000")
        << heicDeclaring(heic, 30000, 20000) << DecodeLimits() << msg::tooLarge();
    QTest::newRow("TIFF declaring 30000 x 20000")
        << tiffDeclaring(bytesOf(fixture("photo.tif")), 30000, 20000) << DecodeLimits() << msg::tooLarge();
    QTest::newRow("WebP declaring 16383 x 16383, past the memory bound")
        << webpDeclaringLargest(bytesOf(fixture("photo.webp"))) << DecodeLimits() << msg::tooLarge();
    QTest::newRow("HEIC past the work budget")
        << heic << DecodeLimits{1000, kDecodeMemory, kDecodeDeadlineMs} << msg::tooLarge();
    QTest::newRow("HEIC past the memory bound")
        << heic << DecodeLimits{kDecodeWork, 1024 * 1024, kDecodeDeadlineMs} << msg::tooLarge();
    QTest::newRow("HEIC cut in half") << heic.left(heic.size() / 2) << DecodeLimits() << msg::notPicture();
    QTest::newRow("ftyp box and nothing else") << QByteArray("\0\0\0\x18"
                                                             "ftypheic\0\0\0\0mif1heic",
                                                             24)
                                               << DecodeLimits() << msg::notPicture();
    QByteArray avif = bytesOf(fixture("photo.avif"));
    avif.chop(200); // the coded picture cut short
    QTest::newRow("AVIF without the end of its data") << avif << DecodeLimits() << msg::notPicture();
}

void TestFormats::refusedWithTheReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(DecodeLimits, limits);
    QFETCH(QString, reason);
    const QString path = tmp_.filePath(QStringLiteral("hostile"));
    QVERIFY(writeFile(path, bytes));
    QString error;
    QVERIFY(loadPicture(path, &error, limits).isNull());
    QCOMPARE(error, reason);
    error.clear();
    QVERIFY(loadThumbnail(path, QSize(32, 21), &error, limits).isNull());
    QCOMPARE(error, reason);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
