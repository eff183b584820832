// The WMF player: natural sizes, what it draws where, and the bounds that refuse hostile files.
#include "hostile_files.h"
#include "platform/picture/messages.h"
#include "platform/picture/picture.h"
#include "platform/wmf/metafile.h"
#include "platform/wmf/objects.h"
#include "wmf_builder.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using talmo::test::WmfBuilder;

namespace {

std::shared_ptr<const talmo::wmf::Metafile> parse(const QByteArray &bytes, QString *error = nullptr)
{
    QString reason;
    auto mf = talmo::wmf::Metafile::load(bytes, &reason);
    if (error) *error = reason;
    return mf;
}

QImage render(const QByteArray &bytes, const QSize &size)
{
    auto mf = parse(bytes);
    if (!mf) return QImage();
    return talmo::Picture::fromMetafile(mf).render(size);
}

// A red square (100..400 of 1000 x 500 units) on a 1-inch-wide placeable picture.
QByteArray redSquare()
{
    return WmfBuilder::placeable(0, 0, 1000, 500, 1000)
        .window(0, 0, 1000, 500)
        .brush(qRgb(255, 0, 0)).select(0)
        .nullPen().select(1)
        .rectangle(100, 100, 400, 400)
        .bytes();
}

bool isColor(QRgb pixel, QRgb want, int tolerance = 40)
{
    return qAlpha(pixel) > 200 && std::abs(qRed(pixel) - qRed(want)) <= tolerance
           && std::abs(qGreen(pixel) - qGreen(want)) <= tolerance
           && std::abs(qBlue(pixel) - qBlue(want)) <= tolerance;
}

int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 128 && qGray(p) < 100) ++n;
        }
    return n;
}

} // namespace

class TestWmf : public QObject {
    Q_OBJECT
private slots:
    void naturalSize_data();
    void naturalSize();
    void shapesLandWhereTheyShould_data();
    void shapesLandWhereTheyShould();
    void textIsDrawn_data();
    void textIsDrawn();
    void clipAndSaveDC();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void objectTableNeverOverflows();
    void loadsByContentWhateverTheName();
    void hostileFilesAreBounded_data();
    void hostileFilesAreBounded();
    void recordKindsAreDrawn_data();
    void recordKindsAreDrawn();
    void symbolFontShowsItsSigns_data();
    void symbolFontShowsItsSigns();
    void symbolTextDrawsTheSign();
    void corpusBitmapsAreDrawn();
    void corpusEquationShowsItsSymbols();
};

void TestWmf::naturalSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("himetric");
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("placeable 1000 units per inch") << redSquare() << QSizeF(2540, 1270) << QSize(96, 48);
    QTest::newRow("placeable 1440, box off the origin")
        << WmfBuilder::placeable(-720, 300, 720, 1020, 1440).rectangle(0, 400, 10, 410).bytes()
        << QSizeF(2540, 1270) << QSize(96, 48);
    QTest::newRow("placeable, bottom above top")
        << WmfBuilder::placeable(0, 0, 96, -48, 96).rectangle(0, 0, 10, -10).bytes()
        << QSizeF(2540, 1270) << QSize(96, 48);
    QTest::newRow("plain: window in pixels")
        << WmfBuilder::plain().anisotropic().window(0, 0, 200, 100).ellipse(0, 0, 200, 100).bytes()
        << QSizeF(200 * 2540.0 / 96, 100 * 2540.0 / 96) << QSize(200, 100);
    QTest::newRow("plain: huge window kept to a screen")
        << WmfBuilder::plain().window(0, 0, 8192, 608).rectangle(0, 0, 10, 10).bytes()
        << QSizeF(1024 * 2540.0 / 96, 76 * 2540.0 / 96) << QSize(1024, 76);
    QTest::newRow("plain without window: what it draws")
        << WmfBuilder::plain().nullPen().select(0).rectangle(10, 20, 60, 45).bytes()
        << QSizeF(50 * 2540.0 / 96, 25 * 2540.0 / 96) << QSize(50, 25);
}

void TestWmf::naturalSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, himetric);
    QFETCH(QSize, pixels);
    QString error;
    auto mf = parse(bytes, &error);
    QVERIFY2(mf, qPrintable(error));
    const talmo::Picture picture = talmo::Picture::fromMetafile(mf);
    QCOMPARE(picture.kind(), talmo::Picture::Kind::Vector);
    QVERIFY(std::abs(picture.naturalHimetric(15).width() - himetric.width()) < 0.5);
    QVERIFY(std::abs(picture.naturalHimetric(15).height() - himetric.height()) < 0.5);
    QCOMPARE(picture.pixelSize(15), pixels);
}

void TestWmf::shapesLandWhereTheyShould_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<QRgb>("color");
    // The red square covers x 10%..40%, y 20%..80% of the picture.
    QTest::newRow("placeable, natural size") << redSquare() << QSize(96, 48) << QPoint(24, 24)
                                             << QPoint(60, 24) << qRgb(255, 0, 0);
    QTest::newRow("placeable, stretched") << redSquare() << QSize(500, 300) << QPoint(120, 150)
                                          << QPoint(300, 150) << qRgb(255, 0, 0);
    QTest::newRow("placeable, squeezed") << redSquare() << QSize(40, 200) << QPoint(10, 100)
                                         << QPoint(30, 100) << qRgb(255, 0, 0);
    const QByteArray ellipse = WmfBuilder::plain().anisotropic().window(0, 0, 200, 100)
                                   .brush(qRgb(0, 0, 255)).select(0).ellipse(0, 0, 200, 100).bytes();
    QTest::newRow("plain ellipse, natural") << ellipse << QSize(200, 100) << QPoint(100, 50)
                                            << QPoint(3, 3) << qRgb(0, 0, 255);
    QTest::newRow("plain ellipse, stretched") << ellipse << QSize(800, 150) << QPoint(400, 75)
                                              << QPoint(10, 10) << qRgb(0, 0, 255);
    // Window origin y 100 with a negative extent: y grows upwards, so logical y 0..50 is the
    // bottom half of the picture.
    const QByteArray flipped = WmfBuilder::plain().anisotropic()
                                   .record(0x020B, {100, 0}).record(0x020C, {-100, 200})
                                   .brush(qRgb(0, 160, 0)).select(0).nullPen().select(1)
                                   .rectangle(0, 0, 200, 50).bytes();
    QTest::newRow("window with y upwards") << flipped << QSize(200, 100) << QPoint(100, 75)
                                           << QPoint(100, 25) << qRgb(0, 160, 0);
    const QByteArray hatched = WmfBuilder::plain().window(0, 0, 100, 100)
                                   .brush(qRgb(0, 0, 0), 2, 4).select(0).nullPen().select(1)
                                   .record(0x0201, {0xFFFF, 0x00}).rectangle(0, 0, 50, 100).bytes();
    QTest::newRow("hatch on an opaque yellow background") << hatched << QSize(100, 100)
                                                        << QPoint(23, 21) << QPoint(80, 50)
                                                        << qRgb(255, 255, 0);
}

void TestWmf::shapesLandWhereTheyShould()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    QFETCH(QRgb, color);
    const QImage image = render(bytes, size);
    QCOMPARE(image.size(), size);
    QVERIFY2(isColor(image.pixel(inside), color),
             qPrintable(QString::number(image.pixel(inside), 16)));
    QCOMPARE(qAlpha(image.pixel(outside)), 0);  // nothing drawn there
}

void TestWmf::textIsDrawn_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("latin") << 0 << QByteArray("HHHH");
    QTest::newRow("cp932 Japanese") << 128 << QByteArray("\x93\xFA\x96\x7B\x8C\xEA");  // 日本語
}

void TestWmf::textIsDrawn()
{
    QFETCH(int, charset);
    QFETCH(QByteArray, text);
    const QByteArray bytes = WmfBuilder::plain().window(0, 0, 200, 100)
                                 .font(-40, charset, "IPAGothic").select(0)
                                 .textColor(qRgb(0, 0, 0)).bkMode(1)
                                 .textOut(10, 10, text).bytes();
    const QImage image = render(bytes, QSize(200, 100));
    QVERIFY(darkPixels(image, QRect(10, 10, 160, 45)) > 100);  // the letters
    QCOMPARE(darkPixels(image, QRect(0, 60, 200, 40)), 0);      // nothing below them
    // Stretched twice as large, the letters grow with the picture (drawn, not scaled up).
    const QImage large = render(bytes, QSize(400, 200));
    QVERIFY(darkPixels(large, QRect(20, 20, 320, 90)) > 3 * darkPixels(image, QRect(10, 10, 160, 45)));
    QCOMPARE(darkPixels(large, QRect(0, 120, 400, 80)), 0);
}

void TestWmf::clipAndSaveDC()
{
    // Inside SaveDC the clip keeps the fill to the left half; after RestoreDC it covers all.
    const QByteArray bytes = WmfBuilder::plain().window(0, 0, 100, 100)
                                 .brush(qRgb(255, 0, 0)).select(0).nullPen().select(1)
                                 .saveDC().intersectClip(0, 0, 50, 50)
                                 .rectangle(0, 0, 100, 50)
                                 .restoreDC(-1)
                                 .rectangle(0, 60, 100, 100).bytes();
    const QImage image = render(bytes, QSize(100, 100));
    QVERIFY(isColor(image.pixel(25, 25), qRgb(255, 0, 0)));
    QCOMPARE(qAlpha(image.pixel(75, 25)), 0);
    QVERIFY(isColor(image.pixel(75, 80), qRgb(255, 0, 0)));
}

void TestWmf::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = redSquare();
    QTest::newRow("record longer than the file")
        << WmfBuilder::plain().raw(0x0418, WmfBuilder::words({0, 0, 10, 10}), 0x7FFFFFFF).bytes();
    QTest::newRow("record size zero") << WmfBuilder::plain().raw(0x0418, QByteArray(), 0).bytes();
    QTest::newRow("cut in the middle of a record") << good.left(good.size() - 10);
    QTest::newRow("polygon claims more points than it holds")
        << WmfBuilder::plain().window(0, 0, 10, 10)
               .raw(0x0324, WmfBuilder::words({5000, 1, 1, 2, 2})).bytes();
    QTest::newRow("polypolygon counts beyond the record")
        << WmfBuilder::plain().window(0, 0, 10, 10)
               .raw(0x0538, WmfBuilder::words({2, 3, 60000, 0, 0, 1, 1, 2, 2})).bytes();
    QTest::newRow("text longer than the record")
        << WmfBuilder::plain().window(0, 0, 10, 10).raw(0x0521, WmfBuilder::words({900, 0x4141})).bytes();
    WmfBuilder deep = WmfBuilder::plain().window(0, 0, 10, 10);
    for (int i = 0; i < 300; ++i) deep.saveDC();
    QTest::newRow("SaveDC nested too deep") << deep.bytes();
    QTest::newRow("placeable with zero units per inch")
        << WmfBuilder::placeable(0, 0, 100, 100, 0).rectangle(0, 0, 1, 1).bytes();
    QTest::newRow("placeable with an empty box")
        << WmfBuilder::placeable(0, 0, 0, 100, 1000).rectangle(0, 0, 1, 1).bytes();
    QTest::newRow("header only, cut") << good.left(30);
    QTest::newRow("nothing drawn, no window") << WmfBuilder::plain().bytes();
    QTest::newRow("records end without the EOF record")
        << WmfBuilder::plain().window(0, 0, 10, 10).rectangle(0, 0, 5, 5).bytes(false);
}

void TestWmf::hostileFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!parse(bytes, &error));
    QVERIFY(!error.isEmpty());
}

void TestWmf::objectTableNeverOverflows()
{
    // Twenty objects into a table of two, selects and deletes of slots that do not exist.
    WmfBuilder b = WmfBuilder::plain().objects(2).window(0, 0, 10, 10);
    for (int i = 0; i < 20; ++i) b.brush(qRgb(i, 0, 0));
    b.select(1).select(7).select(65535).record(0x01F0, {40000}).rectangle(0, 0, 5, 5);
    QString error;
    auto mf = parse(b.bytes(), &error);
    QVERIFY2(mf, qPrintable(error));
    QVERIFY(!talmo::Picture::fromMetafile(mf).render(QSize(20, 20)).isNull());
}

void TestWmf::loadsByContentWhateverTheName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString name : {"picture.gif", "picture.jpg", "noextension"}) {
        const QString path = dir.filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(redSquare());
        f.close();
        QString error;
        const talmo::Picture p = talmo::loadPicture(path, &error);
        QVERIFY2(!p.isNull(), qPrintable(error));
        QCOMPARE(p.kind(), talmo::Picture::Kind::Vector);
        QSize pixels;
        QSizeF twips;
        QVERIFY(talmo::readPictureSize(path, 15, &pixels, &twips));
        QCOMPARE(pixels, QSize(96, 48));
        QCOMPARE(twips, QSizeF(1440, 720));
        QCOMPARE(talmo::loadThumbnail(path, QSize(30, 20)).size(), QSize(30, 20));
    }
}

void TestWmf::hostileFilesAreBounded_data()
{
    // The files are made in the test itself, one at a time: together they would hold a
    // gigabyte under the address sanitiser.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("drawn");  // else refused as too complex
    QTest::newRow("62,500 ExcludeClipRect") << "excludes" << false;
    QTest::newRow("SaveDC and RestoreDC over a complex clip") << "savedc" << false;
    QTest::newRow("viewport doubled 31 times, then clipped") << "scaled" << true;
    QTest::newRow("200,000 regions into 65,535 slots") << "objects" << true;
    QTest::newRow("self-crossing polygon of 65,535 points") << "polygon" << false;
    QTest::newRow("20,000 full-range ellipses, wide pen") << "ellipses" << false;
    QTest::newRow("wide-pen polylines over the whole range") << "polylines" << false;
    QTest::newRow("full-range PolyPolygons") << "polypolygons" << false;
    QTest::newRow("100 ExtTextOut of 4,000 huge letters") << "texts" << true;
    QTest::newRow("2 million SetPixel") << "pixels" << false;
}

void TestWmf::hostileFilesAreBounded()
{
    // What the sheet build does with each file: its size, then thumbnails at the sizes the
    // program uses. Each is refused with the reason, or drawn; the budget keeps both quick.
    using namespace talmo::test;
    QFETCH(QString, kind);
    QFETCH(bool, drawn);
    const std::map<QString, QByteArray (*)()> make = {
        {"excludes", [] { return manyExcludedClips(); }},
        {"savedc", [] { return saveDcOverComplexClip(); }},
        {"scaled", [] { return scaledPastIntegers(); }},
        {"objects", [] { return fullObjectTable(); }},
        {"polygon", [] { return selfCrossingPolygon(); }},
        {"ellipses", [] { return fullRangeEllipses(); }},
        {"polylines", [] { return widePenPolylines(); }},
        {"polypolygons", [] { return fullRangePolyPolygons(); }},
        {"texts", [] { return hugeTexts(); }},
        {"pixels", [] { return millionsOfPixels(); }},
    };
    const QByteArray bytes = make.at(kind)();
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile.wmf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QSize pixels;
    QString error;
    const bool sized = talmo::readPictureSize(path, 15, &pixels, nullptr, &error);
    QCOMPARE(sized, drawn);
    for (const QSize size : {QSize(320, 240), QSize(1024, 768)}) {
        QString thumbError;
        const QImage thumb = talmo::loadThumbnail(path, size, &thumbError);
        QCOMPARE(thumb.isNull(), !drawn);
        if (drawn) QCOMPARE(thumb.size(), size);
        else QCOMPARE(thumbError, talmo::msg::tooComplex());
    }
    if (drawn) QCOMPARE(pixels, QSize(1000, 750));
    else QCOMPARE(error, talmo::msg::tooComplex());
}

namespace {

// Where to look and what to find there: "x,y=rrggbb" or "x,y=none", separated by blanks.
void checkPoints(const QImage &image, const QString &spec)
{
    for (const QString &item : spec.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split('=');
        const QStringList xy = parts[0].split(',');
        const QPoint at(xy[0].toInt(), xy[1].toInt());
        const QRgb pixel = image.pixel(at);
        if (parts[1] == "none") {
            QVERIFY2(qAlpha(pixel) == 0, qPrintable(item + " found " + QString::number(pixel, 16)));
        } else {
            const QRgb want = QRgb(parts[1].toUInt(nullptr, 16));
            QVERIFY2(isColor(pixel, want), qPrintable(item + " found " + QString::number(pixel, 16)));
        }
    }
}

QByteArray bgrx(QRgb c) { return QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + '\0'; }
QByteArray bgr(QRgb c) { return bgrx(c).left(3); }

} // namespace

void TestWmf::recordKindsAreDrawn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("points");  // in a 40 x 40 picture of 4 x 4 units
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               white = qRgb(255, 255, 255);
    auto grid = [] { return WmfBuilder::plain().anisotropic().window(0, 0, 4, 4); };
    const QString quarters = "10,10=%1 30,10=%2 10,30=%3 30,30=%4";

    QTest::newRow("Bitmap16 BitBlt, 32 bits")
        << grid().bitBlt16(1, 1, 2, 2, WmfBuilder::bitmap16(2, 32, {bgrx(red) + bgrx(green), bgrx(blue) + bgrx(white)})).bytes()
        << "15,15=ff0000 25,15=00ff00 15,25=0000ff 25,25=ffffff 5,5=none 35,35=none";
    QTest::newRow("Bitmap16 StretchBlt, 1 bit in the text and background colours")
        << grid().textColor(blue).raw(0x0201, WmfBuilder::colorRef(qRgb(255, 255, 0)))
               .stretchBlt16(QRect(0, 0, 4, 4), 2, 2, WmfBuilder::bitmap16(2, 1, {QByteArray("\x80"), QByteArray("\x40")})).bytes()
        << quarters.arg("ffff00", "0000ff", "0000ff", "ffff00");
    QTest::newRow("SetDIBitsToDevice, 24 bits")
        << grid().setDibToDevice(2, 2, 2, 2, WmfBuilder::dib(2, 24, 0, {}, {bgr(red) + bgr(green), bgr(blue) + bgr(white)})).bytes()
        << "25,25=ff0000 35,25=00ff00 25,35=0000ff 35,35=ffffff 15,15=none";
    QTest::newRow("StretchDIBits, 8 bits with colours")
        << grid().stretchDib(QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                             WmfBuilder::dib(2, 8, 3, bgrx(red) + bgrx(green) + bgrx(blue),
                                             {QByteArray("\x00\x01", 2), QByteArray("\x02\x00", 2)})).bytes()
        << quarters.arg("ff0000", "00ff00", "0000ff", "ff0000");
    // Palette indices: entry 0 of the table is palette colour 2 (blue), entry 1 colour 1 (green).
    QTest::newRow("StretchDIBits, 4 bits indexing the palette")
        << grid().palette({red, green, blue}).selectPalette(0)
               .stretchDib(QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                           WmfBuilder::dib(2, 4, 2, WmfBuilder::words({2, 1}),
                                           {QByteArray("\x01"), QByteArray("\x10")}), 1).bytes()
        << quarters.arg("0000ff", "00ff00", "00ff00", "0000ff");
    QTest::newRow("StretchDIBits, 1 bit indexing the palette")
        << grid().palette({red, green, blue}).selectPalette(0)
               .stretchDib(QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                           WmfBuilder::dib(2, 1, 2, WmfBuilder::words({0, 2}),
                                           {QByteArray("\x40"), QByteArray("\x80")}), 1).bytes()
        << quarters.arg("ff0000", "0000ff", "0000ff", "ff0000");
    QTest::newRow("indices without a palette: the system colours")
        << grid().stretchDib(QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                             WmfBuilder::dib(2, 1, 2, WmfBuilder::words({13, 16}),
                                             {QByteArray("\x40"), QByteArray("\x80")}), 1).bytes()
        << quarters.arg("ff0000", "0000ff", "0000ff", "ff0000");

    auto clipped = [&] {
        return grid().brush(red).select(0).nullPen().select(1).region({QRect(0, 0, 2, 4)});
    };
    QTest::newRow("clip region selected")
        << clipped().selectClipRegion(2).rectangle(0, 0, 4, 4).bytes() << "10,20=ff0000 30,20=none";
    QTest::newRow("clip region moved")
        << clipped().selectClipRegion(2).offsetClipRegion(2, 0).rectangle(0, 0, 4, 4).bytes()
        << "10,20=none 30,20=ff0000";
    QTest::newRow("clip region given up again")
        << clipped().selectClipRegion(2).selectClipRegion(7).rectangle(0, 0, 4, 4).bytes()
        << "10,20=ff0000 30,20=ff0000";
    QTest::newRow("FillRegion with its own brush")
        << grid().brush(red).select(0).nullPen().select(1).brush(green)
               .region({QRect(1, 1, 2, 2)}).fillRegion(3, 2).bytes()
        << "20,20=00ff00 5,5=none 35,35=none";
}

void TestWmf::recordKindsAreDrawn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, points);
    QString error;
    auto mf = parse(bytes, &error);
    QVERIFY2(mf, qPrintable(error));
    const QImage image = talmo::Picture::fromMetafile(mf).render(QSize(40, 40));
    checkPoints(image, points);
}

void TestWmf::symbolFontShowsItsSigns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Greek letters") << QByteArray("abpmW") << "Symbol" << QString::fromUtf8("αβπμΩ");
    QTest::newRow("arrows and signs") << QByteArray("\xAE\xAC\xB4\xB9\xA5\xD7-") << "Symbol"
                                      << QString::fromUtf8("→←×≠∞⋅−");
    QTest::newRow("any case of the name") << QByteArray("p") << "SYMBOL" << QString::fromUtf8("π");
    QTest::newRow("MathType's dot above") << QByteArray("&") << "MT Extra" << QString::fromUtf8("˙");
    QTest::newRow("other fonts as they are") << QByteArray("abp&") << "Times New Roman" << "abp&";
}

void TestWmf::symbolFontShowsItsSigns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, face);
    QFETCH(QString, shown);
    QCOMPARE(talmo::wmf::decodeText(bytes, 2, face), shown);
}

void TestWmf::symbolTextDrawsTheSign()
{
    // "p" in the Symbol font is drawn as the same pi one draws with the sign itself.
    const QImage drawn = render(WmfBuilder::plain().window(0, 0, 200, 100).font(-60, 2, "Symbol").select(0)
                                    .textColor(qRgb(0, 0, 0)).bkMode(1).textOut(10, 10, "p").bytes(),
                                QSize(200, 100));
    const QImage latin = render(WmfBuilder::plain().window(0, 0, 200, 100).font(-60, 2, "Sans").select(0)
                                    .textColor(qRgb(0, 0, 0)).bkMode(1).textOut(10, 10, "p").bytes(),
                                QSize(200, 100));
    QImage pi(200, 100, QImage::Format_ARGB32_Premultiplied);
    pi.fill(Qt::transparent);
    {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(60);
        QPainter painter(&pi);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.drawText(QPointF(10, 10 + QFontMetricsF(font).ascent()), QString::fromUtf8("π"));
    }
    auto differing = [](const QImage &a, const QImage &b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((qAlpha(a.pixel(x, y)) > 128) != (qAlpha(b.pixel(x, y)) > 128)) ++n;
        return n;
    };
    const int ink = darkPixels(pi, pi.rect());
    QVERIFY(ink > 200);
    QVERIFY2(differing(drawn, pi) < ink / 10, qPrintable(QString::number(differing(drawn, pi))));
    QVERIFY(differing(latin, pi) > ink / 3);  // a Latin p is a different shape
}

void TestWmf::corpusBitmapsAreDrawn()
{
    // Two Bitmap16 gradients (black, blue, red and green corners): BitBlt 10 x 10 units at (4, 10)
    // and StretchBlt to 30 x 20 at (20, 2), in a picture of (-10, 0) to (60, 30) drawn 7.68
    // pixels a unit.
    QString error;
    const talmo::Picture p = talmo::loadPicture(TALMO_CORPUS_DIR "/wmf/good/lo-TestBitBltStretchBlt.wmf", &error);
    QVERIFY2(!p.isNull(), qPrintable(error));
    const QImage image = p.render(QSize(538, 230));
    checkPoints(image, "112,82=000000 179,82=0000ff 112,149=ff0000 179,149=00ff00 "
                       "236,21=000000 455,21=0000ff 236,163=ff0000 455,163=00ff00 40,100=none");
}

void TestWmf::corpusEquationShowsItsSymbols()
{
    // The equation of Symbol and MT Extra signs: the same file with the two faces renamed is
    // what showing their bytes as Latin letters looks like, and it must look different.
    QFile f(TALMO_CORPUS_DIR "/wmf/good/libwmf-p0000016.wmf");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QByteArray latin = bytes;
    latin.replace(QByteArray("Symbol\0", 7), QByteArray("Sans\0\0\0", 7));
    latin.replace(QByteArray("MT Extra\0", 9), QByteArray("Sans\0\0\0\0\0", 9));
    QVERIFY(latin != bytes);
    const QImage shown = render(bytes, QSize(1024, 76)), plain = render(latin, QSize(1024, 76));
    QVERIFY(darkPixels(shown, shown.rect()) > 1000);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (std::abs(qAlpha(shown.pixel(x, y)) - qAlpha(plain.pixel(x, y))) > 128) ++differing;
    QVERIFY2(differing > 300, qPrintable(QString::number(differing)));
}

QTEST_MAIN(TestWmf)
#include "test_wmf.moc"
