// The records a user's clip-art is made of beyond lines and shapes: bitmaps of every kind, clip
// regions, and text in the Symbol font; one small built file per record kind, and the corpus
// files that showed them missing.
#include "platform/wmf/objects.h"
#include "wmf_builder.h"
#include "wmf_checks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

using namespace talmo::test;

// Each test either builds a small file for one record kind or loads a corpus file, renders it and
// checks chosen pixels. Two tests check how Symbol-font bytes are decoded and drawn.
class TestWmfRecords : public QObject {
    Q_OBJECT
private slots:
    void recordKindsAreDrawn_data();
    void recordKindsAreDrawn();
    void symbolFontShowsItsSigns_data();
    void symbolFontShowsItsSigns();
    void symbolTextDrawsTheSign();
    void corpusBitmapsAreDrawn();
    void corpusEquationShowsItsSymbols();
};

void TestWmfRecords::recordKindsAreDrawn_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("points"); // in a 40 x 40 picture of 4 x 4 units
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    // grid gives a 4 x 4 unit window. Drawn at 40 x 40, each unit is 10 pixels, and the quarters
    // points sit at the centres of the four 20 x 20 quarters.
    auto grid = [] { return WmfBuilder::plain().anisotropic().window(0, 0, 4, 4); };
    const QString quarters = "10,10=%1 30,10=%2 10,30=%3 30,30=%4";

    // The 2 x 2 unit bitmap at (1, 1) covers pixels 10..30. Its rows are listed top first, so red
    // and green land at y 15 and blue and white at y 25, while (5, 5) and (35, 35) stay outside
    // it.
    QTest::newRow("Bitmap16 BitBlt, 32 bits")
        << grid()
               .bitBlt16(1, 1, 2, 2, WmfBuilder::bitmap16(2, 32, {bgrx(red) + bgrx(green), bgrx(blue) + bgrx(white)}))
               .bytes()
        << "15,15=ff0000 25,15=00ff00 15,25=0000ff 25,25=ffffff 5,5=none 35,35=none";
    // Set bits take the background colour that record 0x0201 makes yellow, and clear bits take the
    // text colour, blue. Row 0x80 sets the left pixel and row 0x40 the right one, giving yellow,
    // blue over blue, yellow.
    QTest::newRow("Bitmap16 StretchBlt, 1 bit in the text and background colours")
        << grid()
               .textColor(blue)
               .raw(0x0201, WmfBuilder::colorRef(qRgb(255, 255, 0)))
               .stretchBlt16(QRect(0, 0, 4, 4), 2, 2,
                             WmfBuilder::bitmap16(2, 1, {QByteArray("\x80"), QByteArray("\x40")}))
               .bytes()
        << quarters.arg("ffff00", "0000ff", "0000ff", "ffff00");
    // Placed at (2, 2) with a size of 2 x 2 units, the bits fill only pixels 20..40, so (15, 15)
    // stays empty.
    QTest::newRow("SetDIBitsToDevice, 24 bits")
        << grid()
               .setDibToDevice(2, 2, 2, 2,
                               WmfBuilder::dib(2, 24, 0, {}, {bgr(red) + bgr(green), bgr(blue) + bgr(white)}))
               .bytes()
        << "25,25=ff0000 35,25=00ff00 25,35=0000ff 35,35=ffffff 15,15=none";
    // The colour table holds red, green and blue, and the rows index it with 0, 1 over 2, 0.
    QTest::newRow("StretchDIBits, 8 bits with colours")
        << grid()
               .stretchDib(QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                           WmfBuilder::dib(2, 8, 3, bgrx(red) + bgrx(green) + bgrx(blue),
                                           {QByteArray("\x00\x01", 2), QByteArray("\x02\x00", 2)}))
               .bytes()
        << quarters.arg("ff0000", "00ff00", "0000ff", "ff0000");
    // Palette indices: entry 0 of the table is palette colour 2 (blue), entry 1 colour 1 (green).
    QTest::newRow("StretchDIBits, 4 bits indexing the palette")
        << grid()
               .palette({red, green, blue})
               .selectPalette(0)
               .stretchDib(
                   QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                   WmfBuilder::dib(2, 4, 2, WmfBuilder::words({2, 1}), {QByteArray("\x01"), QByteArray("\x10")}), 1)
               .bytes()
        << quarters.arg("0000ff", "00ff00", "00ff00", "0000ff");
    // Table {0, 2} maps bit 0 to palette red and bit 1 to palette blue. Rows 0x40 and 0x80 read 0,
    // 1 and 1, 0.
    QTest::newRow("StretchDIBits, 1 bit indexing the palette")
        << grid()
               .palette({red, green, blue})
               .selectPalette(0)
               .stretchDib(
                   QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                   WmfBuilder::dib(2, 1, 2, WmfBuilder::words({0, 2}), {QByteArray("\x40"), QByteArray("\x80")}), 1)
               .bytes()
        << quarters.arg("ff0000", "0000ff", "0000ff", "ff0000");
    // No palette is selected, yet indices 13 and 16 must still come out red and blue, from the
    // system colours.
    QTest::newRow("indices without a palette: the system colours")
        << grid()
               .stretchDib(
                   QRect(0, 0, 4, 4), QRect(0, 0, 2, 2),
                   WmfBuilder::dib(2, 1, 2, WmfBuilder::words({13, 16}), {QByteArray("\x40"), QByteArray("\x80")}), 1)
               .bytes()
        << quarters.arg("ff0000", "0000ff", "0000ff", "ff0000");

    // The brush goes in slot 0, the null pen in slot 1, and the clip region, the left half x 0..2,
    // in slot 2.
    auto clipped = [&] { return grid().brush(red).select(0).nullPen().select(1).region({QRect(0, 0, 2, 4)}); };
    // Only the left half of the full-picture rectangle shows.
    QTest::newRow("clip region selected")
        << clipped().selectClipRegion(2).rectangle(0, 0, 4, 4).bytes() << "10,20=ff0000 30,20=none";
    // Moving the clip 2 units right leaves only the right half.
    QTest::newRow("clip region moved")
        << clipped().selectClipRegion(2).offsetClipRegion(2, 0).rectangle(0, 0, 4, 4).bytes()
        << "10,20=none 30,20=ff0000";
    // Slot 7 holds nothing, and the row expects the clip to be lifted, so both halves fill.
    QTest::newRow("clip region given up again")
        << clipped().selectClipRegion(2).selectClipRegion(7).rectangle(0, 0, 4, 4).bytes()
        << "10,20=ff0000 30,20=ff0000";
    // The green brush takes slot 2 and the region slot 3. fillRegion(3, 2) must paint the region's
    // 10..30 pixel square green, not in the selected red.
    QTest::newRow("FillRegion with its own brush") << grid()
                                                          .brush(red)
                                                          .select(0)
                                                          .nullPen()
                                                          .select(1)
                                                          .brush(green)
                                                          .region({QRect(1, 1, 2, 2)})
                                                          .fillRegion(3, 2)
                                                          .bytes()
                                                   << "20,20=00ff00 5,5=none 35,35=none";
}

void TestWmfRecords::recordKindsAreDrawn()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, points);
    QString error;
    auto mf = parse(bytes, &error);
    QVERIFY2(mf, qPrintable(error));
    const QImage image = talmo::Picture::fromMetafile(mf).render(QSize(40, 40));
    // Each x,y=colour point is checked against the image; none expects nothing drawn there.
    checkPoints(image, points);
}

void TestWmfRecords::symbolFontShowsItsSigns_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Greek letters") << QByteArray("abpmW") << "Symbol" << QString::fromUtf8("αβπμΩ");
    QTest::newRow("arrows and signs") << QByteArray("\xAE\xAC\xB4\xB9\xA5\xD7-") << "Symbol"
                                      << QString::fromUtf8("→←×≠∞⋅−");
    // The face name is matched whatever its case.
    QTest::newRow("any case of the name") << QByteArray("p") << "SYMBOL" << QString::fromUtf8("π");
    QTest::newRow("MathType's dot above") << QByteArray("&") << "MT Extra" << QString::fromUtf8("˙");
    // Faces other than the two symbol ones keep their bytes as plain letters, even under charset
    // 2.
    QTest::newRow("other fonts as they are") << QByteArray("abp&") << "Times New Roman"
                                             << "abp&";
}

void TestWmfRecords::symbolFontShowsItsSigns()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, face);
    QFETCH(QString, shown);
    // Only the byte-to-character decoding is checked here, with charset 2 for every row and no
    // drawing.
    QCOMPARE(talmo::wmf::decodeText(bytes, 2, face), shown);
}

void TestWmfRecords::symbolTextDrawsTheSign()
{
    // "p" in the Symbol font is drawn as the same pi one draws with the sign itself.
    const QImage drawn = render(WmfBuilder::plain()
                                    .window(0, 0, 200, 100)
                                    .font(-60, 2, "Symbol")
                                    .select(0)
                                    .textColor(qRgb(0, 0, 0))
                                    .bkMode(1)
                                    .textOut(10, 10, "p")
                                    .bytes(),
                                QSize(200, 100));
    // The same p in Sans, also under charset 2, is the Latin letter the Symbol text must not look
    // like. It also shows that the face name, not the charset, picks the sign.
    const QImage latin = render(WmfBuilder::plain()
                                    .window(0, 0, 200, 100)
                                    .font(-60, 2, "Sans")
                                    .select(0)
                                    .textColor(qRgb(0, 0, 0))
                                    .bkMode(1)
                                    .textOut(10, 10, "p")
                                    .bytes(),
                                QSize(200, 100));
    // The reference is the sign itself in DejaVu Serif at 60 pixels, its top at (10, 10). That is
    // where the 60-unit font at one unit a pixel puts it.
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
    // Counts the pixels where one image is more than half covered and the other is not.
    auto differing = [](const QImage &a, const QImage &b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((qAlpha(a.pixel(x, y)) > 128) != (qAlpha(b.pixel(x, y)) > 128))
                    ++n;
        return n;
    };
    // ink is the reference's dark pixel count. The Symbol drawing must differ in fewer than a
    // tenth of it, and the Latin p in more than a third.
    const int ink = darkPixels(pi, pi.rect());
    QVERIFY(ink > 200);
    QVERIFY2(differing(drawn, pi) < ink / 10, qPrintable(QString::number(differing(drawn, pi))));
    QVERIFY(differing(latin, pi) > ink / 3); // a Latin p is a different shape
}

void TestWmfRecords::corpusBitmapsAreDrawn()
{
    // Two Bitmap16 gradients (black, blue, red and green corners): BitBlt 10 x 10 units at (4, 10)
    // and StretchBlt to 30 x 20 at (20, 2), in a picture of (-10, 0) to (60, 30) drawn 7.68
    // pixels a unit.
    QString error;
    // The picture spans 70 x 30 units. At 7.68 pixels a unit that is 537.6 x 230.4, rendered as
    // 538 x 230.
    const talmo::Picture p = talmo::loadPicture(TALMO_CORPUS_DIR "/wmf/good/lo-TestBitBltStretchBlt.wmf", &error);
    QVERIFY2(!p.isNull(), qPrintable(error));
    const QImage image = p.render(QSize(538, 230));
    // The BitBlt covers x (4 + 10) * 7.68 = 107.5 to 184.3 and y 76.8 to 153.6, so (112, 82) and
    // (179, 149) sit near its corners. The StretchBlt covers x 230.4 to 460.8 and y 15.4 to 169.
    // (40, 100) is unit -4.8 across, left of both.
    checkPoints(image, "112,82=000000 179,82=0000ff 112,149=ff0000 179,149=00ff00 "
                       "236,21=000000 455,21=0000ff 236,163=ff0000 455,163=00ff00 40,100=none");
}

void TestWmfRecords::corpusEquationShowsItsSymbols()
{
    // The equation of Symbol and MT Extra signs: the same file with the two faces renamed is
    // what showing their bytes as Latin letters looks like, and it must look different.
    QFile f(TALMO_CORPUS_DIR "/wmf/good/libwmf-p0000016.wmf");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QByteArray latin = bytes;
    // Each name is replaced by Sans padded with NULs to the same byte length, so no record size
    // changes.
    latin.replace(QByteArray("Symbol\0", 7), QByteArray("Sans\0\0\0", 7));
    latin.replace(QByteArray("MT Extra\0", 9), QByteArray("Sans\0\0\0\0\0", 9));
    // This confirms the corpus file really names both faces.
    QVERIFY(latin != bytes);
    const QImage shown = render(bytes, QSize(1024, 76)), plain = render(latin, QSize(1024, 76));
    QVERIFY(darkPixels(shown, shown.rect()) > 1000);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (std::abs(qAlpha(shown.pixel(x, y)) - qAlpha(plain.pixel(x, y))) > 128)
                ++differing;
    QVERIFY2(differing > 300, qPrintable(QString::number(differing)));
}

// QTEST_MAIN provides main(). The moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestWmfRecords)
#include "test_wmf_records.moc"
