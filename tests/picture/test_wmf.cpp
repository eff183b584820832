// The WMF player: natural sizes, what it draws where, and the bounds that refuse hostile files.
#include "hostile_files.h"
#include "platform/picture/messages.h"
#include "platform/picture/picture.h"
#include "platform/wmf/metafile.h"
#include "wmf_builder.h"
#include "wmf_checks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using talmo::test::WmfBuilder;

namespace {

using namespace talmo::test;

// A red square (100..400 of 1000 x 500 units) on a 1-inch-wide placeable picture.
QByteArray redSquare()
{
    // The brush and the null pen are selected by the table slots they are created in, 0 then 1, so
    // the rectangle is filled red with no outline. At 1000 units per inch the 1000 x 500 unit box
    // is 1 x 0.5 inch, and the 300 x 300 unit square covers x 10%..40% and y 20%..80% of it.
    return WmfBuilder::placeable(0, 0, 1000, 500, 1000)
        .window(0, 0, 1000, 500)
        .brush(qRgb(255, 0, 0))
        .select(0)
        .nullPen()
        .select(1)
        .rectangle(100, 100, 400, 400)
        .bytes();
}

} // namespace

// Each slot is a Qt Test case: a _data slot fills a table of rows, and the slot of the same name
// runs once for each row, reading its columns with QFETCH.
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
    void frameRegionDrawsItsOutline();
    void hugeTextDrawsWhatShows();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void objectTableNeverOverflows();
    void loadsByContentWhateverTheName();
    void hostileFilesAreBounded_data();
    void hostileFilesAreBounded();
};

void TestWmf::naturalSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("himetric");
    QTest::addColumn<QSize>("pixels");
    // 1000 x 500 units at 1000 per inch is 1 x 0.5 inch. That is 2540 x 1270 himetric at 2540 a
    // inch, and 96 x 48 pixels at 96 a inch.
    QTest::newRow("placeable 1000 units per inch") << redSquare() << QSizeF(2540, 1270) << QSize(96, 48);
    // Only the placeable box sets the size. Its 1440 x 720 units at 1440 per inch are again 1 x
    // 0.5 inch, wherever the box sits and wherever the rectangle falls.
    QTest::newRow("placeable 1440, box off the origin")
        << WmfBuilder::placeable(-720, 300, 720, 1020, 1440).rectangle(0, 400, 10, 410).bytes() << QSizeF(2540, 1270)
        << QSize(96, 48);
    // A bottom of -48 gives a height of -48. The size takes its magnitude: 48 units at 96 per
    // inch, half an inch.
    QTest::newRow("placeable, bottom above top")
        << WmfBuilder::placeable(0, 0, 96, -48, 96).rectangle(0, 0, 10, -10).bytes() << QSizeF(2540, 1270)
        << QSize(96, 48);
    // Without a placeable header the window extents are taken as pixels, so 200 x 100 becomes 200
    // * 2540 / 96 by 100 * 2540 / 96 himetric.
    QTest::newRow("plain: window in pixels")
        << WmfBuilder::plain().anisotropic().window(0, 0, 200, 100).ellipse(0, 0, 200, 100).bytes()
        << QSizeF(200 * 2540.0 / 96, 100 * 2540.0 / 96) << QSize(200, 100);
    // 8192 x 608 is shrunk by 8 so that it is 1024 wide, and it keeps its shape: 608 / 8 = 76.
    QTest::newRow("plain: huge window kept to a screen")
        << WmfBuilder::plain().window(0, 0, 8192, 608).rectangle(0, 0, 10, 10).bytes()
        << QSizeF(1024 * 2540.0 / 96, 76 * 2540.0 / 96) << QSize(1024, 76);
    // With neither a header box nor a window, the size is the extent of what is drawn. The
    // rectangle 10..60 by 20..45 gives 50 x 25 pixels; its offset from the origin is dropped.
    QTest::newRow("plain without window: what it draws")
        << WmfBuilder::plain().nullPen().select(0).rectangle(10, 20, 60, 45).bytes()
        << QSizeF(50 * 2540.0 / 96, 25 * 2540.0 / 96) << QSize(50, 25);
}

// The 15 given to naturalHimetric and pixelSize is the same value that turns 1440 x 720 twips into
// 96 x 48 pixels in loadsByContentWhateverTheName (1440 / 15 = 96).
void TestWmf::naturalSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, himetric);
    QFETCH(QSize, pixels);
    QString error;
    auto mf = parse(bytes, &error);
    // A failed parse gives a null result and fills error, which becomes the failure message.
    QVERIFY2(mf, qPrintable(error));
    const talmo::Picture picture = talmo::Picture::fromMetafile(mf);
    QCOMPARE(picture.kind(), talmo::Picture::Kind::Vector);
    // Himetric sizes are compared within half a unit, because the plain rows expect fractions such
    // as 200 * 2540 / 96 = 5291.67.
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
    QTest::newRow("placeable, natural size")
        << redSquare() << QSize(96, 48) << QPoint(24, 24) << QPoint(60, 24) << qRgb(255, 0, 0);
    // Stretched to 500 x 300, the square spans x 50..200 and y 60..240, so (120, 150) is inside it
    // and (300, 150) is past its right edge.
    QTest::newRow("placeable, stretched")
        << redSquare() << QSize(500, 300) << QPoint(120, 150) << QPoint(300, 150) << qRgb(255, 0, 0);
    // Squeezed to 40 x 200, the square spans x 4..16 and y 40..160. The picture does not have to
    // keep its shape.
    QTest::newRow("placeable, squeezed") << redSquare() << QSize(40, 200) << QPoint(10, 100) << QPoint(30, 100)
                                         << qRgb(255, 0, 0);
    const QByteArray ellipse = WmfBuilder::plain()
                                   .anisotropic()
                                   .window(0, 0, 200, 100)
                                   .brush(qRgb(0, 0, 255))
                                   .select(0)
                                   .ellipse(0, 0, 200, 100)
                                   .bytes();
    // The centre of the ellipse is inside it; a point near a corner of its bounding box is not.
    QTest::newRow("plain ellipse, natural")
        << ellipse << QSize(200, 100) << QPoint(100, 50) << QPoint(3, 3) << qRgb(0, 0, 255);
    QTest::newRow("plain ellipse, stretched")
        << ellipse << QSize(800, 150) << QPoint(400, 75) << QPoint(10, 10) << qRgb(0, 0, 255);
    // Window origin y 100 with a negative extent: y grows upwards, so logical y 0..50 is the
    // bottom half of the picture.
    const QByteArray flipped = WmfBuilder::plain()
                                   .anisotropic()
                                   .record(0x020B, {100, 0})
                                   .record(0x020C, {-100, 200})
                                   .brush(qRgb(0, 160, 0))
                                   .select(0)
                                   .nullPen()
                                   .select(1)
                                   .rectangle(0, 0, 200, 50)
                                   .bytes();
    // The two raw records list y before x, so the extent is 200 by -100 from an origin at y 100.
    // Logical y 0 lands on row 100 and y 50 on row 50, which puts the green rectangle over rows
    // 50..100.
    QTest::newRow("window with y upwards")
        << flipped << QSize(200, 100) << QPoint(100, 75) << QPoint(100, 25) << qRgb(0, 160, 0);
    const QByteArray hatched = WmfBuilder::plain()
                                   .window(0, 0, 100, 100)
                                   .brush(qRgb(0, 0, 0), 2, 4)
                                   .select(0)
                                   .nullPen()
                                   .select(1)
                                   .record(0x0201, {0xFFFF, 0x00})
                                   .rectangle(0, 0, 50, 100)
                                   .bytes();
    // Record 0x0201 sets the background colour to yellow: red and green are 255 in the low word,
    // blue is 0 in the high word. (23, 21) expects that yellow, so it falls between hatch lines;
    // the fill ends at x 50, so (80, 50) stays empty.
    QTest::newRow("hatch on an opaque yellow background")
        << hatched << QSize(100, 100) << QPoint(23, 21) << QPoint(80, 50) << qRgb(255, 255, 0);
}

// Each row is rendered at its own size, and one pixel inside the shape and one outside it are
// checked. Unpainted pixels keep alpha 0, so the render starts from a transparent image.
void TestWmf::shapesLandWhereTheyShould()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);
    QFETCH(QRgb, color);
    const QImage image = render(bytes, size);
    QCOMPARE(image.size(), size);
    // On failure the actual pixel value is printed in hex.
    QVERIFY2(isColor(image.pixel(inside), color), qPrintable(QString::number(image.pixel(inside), 16)));
    QCOMPARE(qAlpha(image.pixel(outside)), 0); // nothing drawn there
}

void TestWmf::textIsDrawn_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("latin") << 0 << QByteArray("HHHH");
    // Charset 128 makes the player read these six bytes as three double-byte cp932 characters
    // rather than one letter per byte.
    QTest::newRow("cp932 Japanese") << 128 << QByteArray("\x93\xFA\x96\x7B\x8C\xEA"); // 日本語
}

void TestWmf::textIsDrawn()
{
    QFETCH(int, charset);
    QFETCH(QByteArray, text);
    // A 200 x 100 window rendered at 200 x 100 is one unit a pixel, so the 40-unit font starting
    // at (10, 10) falls inside the box checked below. Background mode 1, transparent, leaves the
    // area around the letters unpainted.
    const QByteArray bytes = WmfBuilder::plain()
                                 .window(0, 0, 200, 100)
                                 .font(-40, charset, "IPAGothic")
                                 .select(0)
                                 .textColor(qRgb(0, 0, 0))
                                 .bkMode(1)
                                 .textOut(10, 10, text)
                                 .bytes();
    const QImage image = render(bytes, QSize(200, 100));
    // The letters lie in rows 10..55; rows 60..100 must hold no ink at all.
    QVERIFY(darkPixels(image, QRect(10, 10, 160, 45)) > 100); // the letters
    QCOMPARE(darkPixels(image, QRect(0, 60, 200, 40)), 0); // nothing below them
    // Stretched twice as large, the letters grow with the picture (drawn, not scaled up).
    const QImage large = render(bytes, QSize(400, 200));
    // Doubling both sides quadruples the area of the ink, so more than three times the small
    // render's ink is required, which leaves a margin for antialiasing.
    QVERIFY(darkPixels(large, QRect(20, 20, 320, 90)) > 3 * darkPixels(image, QRect(10, 10, 160, 45)));
    QCOMPARE(darkPixels(large, QRect(0, 120, 400, 80)), 0);
}

void TestWmf::clipAndSaveDC()
{
    // Inside SaveDC the clip keeps the fill to the left half; after RestoreDC it covers all.
    const QByteArray bytes = WmfBuilder::plain()
                                 .window(0, 0, 100, 100)
                                 .brush(qRgb(255, 0, 0))
                                 .select(0)
                                 .nullPen()
                                 .select(1)
                                 .saveDC()
                                 .intersectClip(0, 0, 50, 50)
                                 .rectangle(0, 0, 100, 50)
                                 .restoreDC(-1)
                                 .rectangle(0, 60, 100, 100)
                                 .bytes();
    // At one unit a pixel, (25, 25) is inside both the clip and the first rectangle, and (75, 25)
    // is inside the rectangle but outside the clip. (75, 80) is in the second rectangle, drawn
    // after RestoreDC(-1) brought back the state saved before the clip.
    const QImage image = render(bytes, QSize(100, 100));
    QVERIFY(isColor(image.pixel(25, 25), qRgb(255, 0, 0)));
    QCOMPARE(qAlpha(image.pixel(75, 25)), 0);
    QVERIFY(isColor(image.pixel(75, 80), qRgb(255, 0, 0)));
}

void TestWmf::frameRegionDrawsItsOutline()
{
    // An L of two pieces framed two pixels wide: its outline, without the seam where the pieces
    // meet.
    const QByteArray bytes = WmfBuilder::plain()
                                 .window(0, 0, 100, 100)
                                 .brush(qRgb(255, 0, 0))
                                 .region({QRect(10, 10, 40, 20), QRect(10, 30, 20, 40)})
                                 .record(0x0429, {1, 0, 2, 2}) // FrameRegion
                                 .bytes();
    // Record 0x0429 takes the region's slot 1 and the brush's slot 0, since the brush was created
    // first, then the frame's height and width, 2 and 2. At one unit a pixel the upper piece spans
    // x 10..50, y 10..30 and the lower piece x 10..30, y 30..70.
    const QImage image = render(bytes, QSize(100, 100));
    // (20, 29) and (20, 30) lie on the seam at y 30, inside the L, so they stay empty. (40, 29)
    // and (40, 30) lie where the upper piece ends beyond x 30, on the real outline.
    checkPoints(image, "40,29=ff0000 40,30=ff0000 10,20=ff0000 29,50=ff0000 20,69=ff0000 "
                       "20,29=none 20,30=none 20,50=none 40,20=none");
}

void TestWmf::hugeTextDrawsWhatShows()
{
    // A line of 2,000 letters, each four times as tall as the picture, that starts 150 letters
    // to its left: only the few that show are drawn as outlines, exactly where laying out the
    // whole line puts them.
    const QByteArray text(2000, 'W');
    // A 100 x 50 window rendered at 1000 x 500 is 10 pixels a unit. The 200-unit font becomes 2000
    // pixels and the start (-30000, -100) becomes (-300000, -1000), the numbers the expected image
    // is built with.
    const QByteArray bytes = WmfBuilder::plain()
                                 .window(0, 0, 100, 50)
                                 .font(-200, 0, "IPAGothic")
                                 .select(0)
                                 .textColor(qRgb(0, 0, 0))
                                 .bkMode(1)
                                 .textOut(-30000, -100, text)
                                 .bytes();
    const QImage drawn = render(bytes, QSize(1000, 500));

    QImage expected(1000, 500, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(2000);
    QPainterPath path;
    // The text's y is the top of its cell, so the baseline given to addText is that top plus the
    // font's ascent.
    path.addText(QPointF(-300000, -1000 + QFontMetricsF(font).ascent()), font, QString::fromLatin1(text));
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    painter.end();

    // This keeps two empty images from passing the comparison below.
    QVERIFY(darkPixels(drawn, drawn.rect()) > 10000);
    int differing = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x)
            if (std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(expected.pixel(x, y))) > 64)
                ++differing;
    QVERIFY2(differing < 50, qPrintable(QString::number(differing)));
}

void TestWmf::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = redSquare();
    // The size given to raw claims 0x7FFFFFFF, far past the end of the file.
    QTest::newRow("record longer than the file")
        << WmfBuilder::plain().raw(0x0418, WmfBuilder::words({0, 0, 10, 10}), 0x7FFFFFFF).bytes();
    // A size of zero cannot even cover the record's own header.
    QTest::newRow("record size zero") << WmfBuilder::plain().raw(0x0418, QByteArray(), 0).bytes();
    // Dropping the last 10 bytes cuts into the final records.
    QTest::newRow("cut in the middle of a record") << good.left(good.size() - 10);
    // The Polygon's first word claims 5000 points, but only two follow.
    QTest::newRow("polygon claims more points than it holds")
        << WmfBuilder::plain().window(0, 0, 10, 10).raw(0x0324, WmfBuilder::words({5000, 1, 1, 2, 2})).bytes();
    // Two polygons of 3 and 60000 points are claimed, yet only three points, six words, follow.
    QTest::newRow("polypolygon counts beyond the record")
        << WmfBuilder::plain()
               .window(0, 0, 10, 10)
               .raw(0x0538, WmfBuilder::words({2, 3, 60000, 0, 0, 1, 1, 2, 2}))
               .bytes();
    // A text length of 900 is followed by only two bytes of text.
    QTest::newRow("text longer than the record")
        << WmfBuilder::plain().window(0, 0, 10, 10).raw(0x0521, WmfBuilder::words({900, 0x4141})).bytes();
    // 300 nested saves must be more than the parser accepts.
    WmfBuilder deep = WmfBuilder::plain().window(0, 0, 10, 10);
    for (int i = 0; i < 300; ++i)
        deep.saveDC();
    QTest::newRow("SaveDC nested too deep") << deep.bytes();
    // Zero units per inch leaves no way to turn the box into inches.
    QTest::newRow("placeable with zero units per inch")
        << WmfBuilder::placeable(0, 0, 100, 100, 0).rectangle(0, 0, 1, 1).bytes();
    // A box 0 units wide has no size.
    QTest::newRow("placeable with an empty box")
        << WmfBuilder::placeable(0, 0, 0, 100, 1000).rectangle(0, 0, 1, 1).bytes();
    // Thirty bytes end inside the headers: a placeable header is 22 bytes and the standard header
    // after it is 18.
    QTest::newRow("header only, cut") << good.left(30);
    // Without a window and with nothing drawn, there is no header box, window or drawn extent to
    // size the picture by.
    QTest::newRow("nothing drawn, no window") << WmfBuilder::plain().bytes();
    // bytes(false) leaves out the closing EOF record.
    QTest::newRow("records end without the EOF record")
        << WmfBuilder::plain().window(0, 0, 10, 10).rectangle(0, 0, 5, 5).bytes(false);
}

// Every row must fail to parse and give a non-empty reason.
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
    // The header declares two slots, yet twenty brushes are created.
    for (int i = 0; i < 20; ++i)
        b.brush(qRgb(i, 0, 0));
    // Slot 1 holds a brush; slots 7 and 65535 hold nothing; record 0x01F0 deletes slot 40000.
    b.select(1).select(7).select(65535).record(0x01F0, {40000}).rectangle(0, 0, 5, 5);
    QString error;
    auto mf = parse(b.bytes(), &error);
    QVERIFY2(mf, qPrintable(error));
    // The file must still parse and render to a non-null image.
    QVERIFY(!talmo::Picture::fromMetafile(mf).render(QSize(20, 20)).isNull());
}

void TestWmf::loadsByContentWhateverTheName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The same placeable bytes, saved under two image extensions and under no extension, must each
    // load as a vector picture, so the format has to be found from the content.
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
        // 1 x 0.5 inch is 1440 x 720 twips at 1440 a inch.
        QCOMPARE(twips, QSizeF(1440, 720));
        // The thumbnail must be exactly the 30 x 20 asked for, even though the picture is 2:1.
        QCOMPARE(talmo::loadThumbnail(path, QSize(30, 20)).size(), QSize(30, 20));
    }
}

void TestWmf::hostileFilesAreBounded_data()
{
    // The files are made in the test itself, one at a time: together they would hold a
    // gigabyte under the address sanitiser.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("drawn"); // else refused as too complex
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
    // Captureless lambdas convert to plain function pointers, so each file is built only when its
    // row asks for it. at() throws on a kind that is not in the map.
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
    // dir removes itself and the file in it when it goes out of scope.
    const QString path = dir.filePath("hostile.wmf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QSize pixels;
    QString error;
    // No twips are asked for (nullptr). A refused file returns false and leaves the reason in
    // error.
    const bool sized = talmo::readPictureSize(path, 15, &pixels, nullptr, &error);
    QCOMPARE(sized, drawn);
    // Both thumbnail sizes must give the same verdict as reading the size did.
    for (const QSize size : {QSize(320, 240), QSize(1024, 768)}) {
        QString thumbError;
        const QImage thumb = talmo::loadThumbnail(path, size, &thumbError);
        QCOMPARE(thumb.isNull(), !drawn);
        if (drawn)
            QCOMPARE(thumb.size(), size);
        else
            QCOMPARE(thumbError, talmo::msg::tooComplex());
    }
    // Drawn files report 1000 x 750 pixels; refused ones give the same too-complex message as the
    // thumbnails.
    if (drawn)
        QCOMPARE(pixels, QSize(1000, 750));
    else
        QCOMPARE(error, talmo::msg::tooComplex());
}

// QTEST_MAIN supplies main(), which runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWmf)
#include "test_wmf.moc"
