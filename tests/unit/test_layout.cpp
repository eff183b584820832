// The sheet's layout rules over tables of cases. The figures are those of a 1024 x 768 screen at
// 15 twips per pixel (mount width 15360, screen height 11520) with the default layout values.
#include "sheet/layout.h"

#include <QDateTime>
#include <QList>
#include <QSize>
#include <QtTest>

using namespace talmo;

namespace {

// Mount width and screen height in twips: 1024 and 768 pixels times 15.
constexpr double kSw = 15360, kScreenHeight = 11520;
// The template's top and the horizontal and vertical gaps between thumbnails, in twips.
constexpr double kTopMargin = 720, kHgap = 120, kVgap = 350;

// What Form2 does per photo: size, place after the previous thumbnail, set the sheet height.
struct SheetRun {
    double textWidth = 4800, textHeight = 3600, sw = kSw;
    int kankaku = 0;
    // Left 15, top 720, width 75, height 1095: its bottom is 1815, and the first thumbnail starts
    // at 15 + 75 + 120 = 210.
    Rect templ{15, float(kTopMargin), 75, 1095};
    // placeThumbnail updates this in place to the greatest bottom among the rects passed as
    // previous so far, starting with the template's 1815; a wrapped row starts 350 below it.
    double maxtop = 0;
    QList<Rect> photos;
    Placement last{};
    float height = 0;

    // Sizes the photo from its natural pixels, places it after the previous thumbnail (the
    // template for the first), records its rect and recomputes the sheet height from the new top.
    void add(QSize natural)
    {
        const SizeF size = thumbnailSize(kankaku, textWidth, textHeight, natural.width(), natural.height());
        const Rect previous = photos.isEmpty() ? templ : photos.last();
        last = placeThumbnail(previous, templ, size.width, kHgap, kVgap, sw, maxtop);
        photos.append({last.x, last.y, size.width, size.height});
        height = sheetHeight(last.y, kScreenHeight, textHeight);
    }
};

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void buildsContinueTheLastRow();
    void thumbnailSize_data();
    void thumbnailSize();
    void sheetHeight_data();
    void sheetHeight();
    void previewFit_data();
    void previewFit();
    void headingText_data();
    void headingText();
    void patternFile_data();
    void patternFile();
};

void TestLayout::placement_data()
{
    QTest::addColumn<double>("textWidth");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<double>("sw");
    QTest::addColumn<int>("photoCount");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("newRow");
    QTest::addColumn<double>("maxtop");
    QTest::addColumn<float>("height");

    // Four 4:3 photos at 4800 x 3600: three in the first row, the fourth wraps.
    QTest::newRow("photo 1") << 4800.0 << 3600.0 << kSw << 1 << 210.f << 720.f << false << 1815.0 << 10520.f;
    // Photo 2 starts at 210 + 4800 + 120 = 5130; maxtop is now photo 1's bottom, 720 + 3600 =
    // 4320.
    QTest::newRow("photo 2") << 4800.0 << 3600.0 << kSw << 2 << 5130.f << 720.f << false << 4320.0 << 10520.f;
    QTest::newRow("photo 3 ends at 14850")
        << 4800.0 << 3600.0 << kSw << 3 << 10050.f << 720.f << false << 4320.0 << 10520.f;
    // Photo 4 would start at 10050 + 4800 + 120 = 14970 and end at 19770, past 15360, so it goes
    // to x 210 at 4320 + 350 = 4670, and the sheet height becomes 4670 + 3600 + 1000 = 9270.
    QTest::newRow("photo 4 would end at 19770")
        << 4800.0 << 3600.0 << kSw << 4 << 210.f << 4670.f << true << 4320.0 << 9270.f;
    // Touching the mount width stays in the row; one twip less wraps.
    QTest::newRow("right edge on sw") << 4800.0 << 3600.0 << 14850.0 << 3 << 10050.f << 720.f << false << 4320.0
                                      << 10520.f;
    QTest::newRow("right edge past sw") << 4800.0 << 3600.0 << 14849.0 << 3 << 210.f << 4670.f << true << 4320.0
                                        << 9270.f;
    // 極小: rows of 720 x 540 end at 1260, yet the template's bottom (1815) holds the second row
    // down at 1815 + 350. 18 photos fit (the 18th ends at 15210), the 19th wraps.
    QTest::newRow("tiny, photo 18") << 720.0 << 540.0 << kSw << 18 << 14490.f << 720.f << false << 1815.0 << 10520.f;
    // Each tiny step is 720 + 120 = 840, so photo 18 starts at 210 + 17 × 840 = 14490; photo 19
    // would start at 15330 and end at 16050.
    QTest::newRow("tiny, photo 19") << 720.0 << 540.0 << kSw << 19 << 210.f << 2165.f << true << 1815.0 << 10520.f;
}

// Adds photoCount photos of 1600 × 1200 and checks only the last placement and the state left
// after it.
void TestLayout::placement()
{
    QFETCH(double, textWidth);
    QFETCH(double, textHeight);
    QFETCH(double, sw);
    QFETCH(int, photoCount);
    SheetRun run;
    run.textWidth = textWidth;
    run.textHeight = textHeight;
    run.sw = sw;
    for (int i = 0; i < photoCount; ++i)
        run.add(QSize(1600, 1200));

    QTEST(run.last.x, "x");
    QTEST(run.last.y, "y");
    QTEST(run.last.newRow, "newRow");
    QTEST(run.maxtop, "maxtop");
    QTEST(run.height, "height");
}

void TestLayout::buildsContinueTheLastRow()
{
    // A later build with a smaller size goes on after the last thumbnail; the next wrap starts
    // below the tallest thumbnail placed before it, not below the small ones.
    SheetRun run;
    run.add(QSize(1600, 1200)); // 210..5010, bottom 4320
    // From here 4:3 thumbnails come out 2000 × 1500 with a bottom of 2220, so maxtop keeps the
    // first photo's 4320.
    run.textHeight = 1500;
    run.add(QSize(1600, 1200)); // 2000 x 1500 at 5130, 720
    QCOMPARE(run.last.x, 5130.f);
    QCOMPARE(run.last.y, 720.f);
    for (int i = 0; i < 4; ++i)
        run.add(QSize(1600, 1200)); // 7250, 9370, 11490, then 13610 + 2000 > 15360 wraps
    QCOMPARE(run.last.newRow, true);
    QCOMPARE(run.last.x, 210.f);
    QCOMPARE(run.last.y, 4670.f);
    // The fifth photo, at 11490, is the last one in the first row.
    QCOMPARE(run.photos.at(4).left, 11490.f);
}

void TestLayout::thumbnailSize_data()
{
    QTest::addColumn<int>("kankaku");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");

    // With kankaku 0 the height stays 3600 and the width follows the photo's shape: 3600 × 1600 /
    // 1200 = 4800, 3600 × 1200 / 1600 = 2700, 3600 × 3000 / 1000 = 10800.
    QTest::newRow("4:3, photo width") << 0 << QSize(1600, 1200) << 4800.f << 3600.f;
    QTest::newRow("portrait, photo width") << 0 << QSize(1200, 1600) << 2700.f << 3600.f;
    QTest::newRow("panorama, photo width") << 0 << QSize(3000, 1000) << 10800.f << 3600.f;
    // With kankaku 1 every photo gets the whole 4800 × 3600 box, whatever its shape.
    QTest::newRow("portrait, equal spacing") << 1 << QSize(1200, 1600) << 4800.f << 3600.f;
    QTest::newRow("panorama, equal spacing") << 1 << QSize(3000, 1000) << 4800.f << 3600.f;
}

void TestLayout::thumbnailSize()
{
    QFETCH(int, kankaku);
    QFETCH(QSize, natural);
    const SizeF size = talmo::thumbnailSize(kankaku, 4800, 3600, natural.width(), natural.height());
    QTEST(size.width, "width");
    QTEST(size.height, "height");
}

void TestLayout::sheetHeight_data()
{
    QTest::addColumn<float>("top");
    QTest::addColumn<double>("textHeight");
    QTest::addColumn<float>("height");

    // The rows fit this rule: while top + 8000 is within 11520 the height is 11520 − 1000 = 10520;
    // otherwise it is top + textHeight + 1000, as in 3521 + 3600 + 1000 = 8121.
    QTest::newRow("first row") << 720.f << 3600.0 << 10520.f;
    QTest::newRow("second row") << 4670.f << 3600.0 << 9270.f;
    QTest::newRow("top + 8000 exactly the screen") << 3520.f << 3600.0 << 10520.f;
    QTest::newRow("one twip lower shrinks the sheet") << 3521.f << 3600.0 << 8121.f;
    QTest::newRow("deep row, tiny size") << 20000.f << 540.0 << 21540.f;
}

void TestLayout::sheetHeight()
{
    QFETCH(float, top);
    QFETCH(double, textHeight);
    QTEST(talmo::sheetHeight(top, kScreenHeight, textHeight), "height");
}

void TestLayout::previewFit_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");

    // The box is 2664 × 1993; at a height-to-width ratio of 0.75 the height is filled, giving 1993
    // / 0.75 = 2657.33.
    QTest::newRow("4:3 fills the height") << QSize(2000, 1500) << 2657.3333f << 1993.f;
    // At a ratio of 0.5 the width is filled, giving 2664 × 0.5 = 1332.
    QTest::newRow("2:1 fills the width") << QSize(3000, 1500) << 2664.f << 1332.f;
    QTest::newRow("portrait") << QSize(1200, 1600) << 1494.75f << 1993.f;
    // 2001 × 1500 gives a ratio just under 0.75, so the width is filled and the height, 2664 ×
    // 1500 / 2001 = 1997.0015, comes out above 1993.
    QTest::newRow("just wider than 4:3") << QSize(2001, 1500) << 2664.f << 1997.0015f;
}

void TestLayout::previewFit()
{
    QFETCH(QSize, natural);
    // The ratio passed is height over width.
    const SizeF fit = talmo::previewFit(double(natural.height()) / natural.width());
    QTEST(fit.width, "width");
    QTEST(fit.height, "height");
}

void TestLayout::headingText_data()
{
    QTest::addColumn<int>("labelno");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QDateTime>("taken");
    QTest::addColumn<QString>("text");

    const QDateTime afternoon(QDate(2004, 5, 6), QTime(12, 34, 56));
    const QDateTime morning(QDate(2004, 5, 6), QTime(9, 5, 3));
    const QDateTime midnight(QDate(2004, 5, 6), QTime(0, 0, 0));
    const QDateTime justAfterMidnight(QDate(2004, 5, 6), QTime(0, 0, 1));

    // Label 0 gives empty text; labels 1 and 2 pass the name or path through as given, "<b>"
    // included.
    QTest::newRow("none") << 0 << afternoon << qint64(1) << QDateTime() << QString();
    QTest::newRow("file name") << 1 << afternoon << qint64(1) << QDateTime() << QStringLiteral("<b>写真.jpg");
    QTest::newRow("full path") << 2 << afternoon << qint64(1) << QDateTime()
                               << QStringLiteral("/home/写真/<b>写真.jpg");
    // Dates are year/month/day with an unpadded hour; a time of exactly midnight is left out.
    QTest::newRow("date") << 3 << afternoon << qint64(1) << QDateTime() << QStringLiteral("2004/05/06 12:34:56");
    QTest::newRow("date, morning") << 3 << morning << qint64(1) << QDateTime() << QStringLiteral("2004/05/06 9:05:03");
    QTest::newRow("date at midnight") << 3 << midnight << qint64(1) << QDateTime() << QStringLiteral("2004/05/06");
    QTest::newRow("date one second after")
        << 3 << justAfterMidnight << qint64(1) << QDateTime() << QStringLiteral("2004/05/06 0:00:01");
    // Sizes are bytes over 1000, with up to three decimals and no trailing zeros, after two
    // blanks; 123456789012345678 gives 123456789012345.678, which shows as the 15 digits
    // 123456789012346.
    QTest::newRow("size 123456") << 4 << afternoon << qint64(123456) << QDateTime() << QStringLiteral("  123.456Kb");
    QTest::newRow("size 120000") << 4 << afternoon << qint64(120000) << QDateTime() << QStringLiteral("  120Kb");
    QTest::newRow("size 0") << 4 << afternoon << qint64(0) << QDateTime() << QStringLiteral("  0Kb");
    QTest::newRow("size 1") << 4 << afternoon << qint64(1) << QDateTime() << QStringLiteral("  0.001Kb");
    QTest::newRow("size 15 digits") << 4 << afternoon << qint64(123456789012345678) << QDateTime()
                                    << QStringLiteral("  123456789012346Kb");
    // Label 5 shows the number passed in, which is 7 in every row.
    QTest::newRow("number") << 5 << afternoon << qint64(1) << QDateTime() << QStringLiteral("  N0. 7");
    // The date taken, in the file date's form; without one, the file's date marked "*".
    QTest::newRow("taken") << 6 << afternoon << qint64(1) << morning << QStringLiteral("2004/05/06 9:05:03");
    QTest::newRow("taken at midnight") << 6 << afternoon << qint64(1) << midnight << QStringLiteral("2004/05/06");
    QTest::newRow("not taken: file date")
        << 6 << afternoon << qint64(1) << QDateTime() << QStringLiteral("2004/05/06 12:34:56*");
    QTest::newRow("not taken, file date at midnight")
        << 6 << midnight << qint64(1) << QDateTime() << QStringLiteral("2004/05/06*");
    QTest::newRow("file date ignores taken")
        << 3 << afternoon << qint64(1) << morning << QStringLiteral("2004/05/06 12:34:56");
}

void TestLayout::headingText()
{
    QFETCH(int, labelno);
    QFETCH(QDateTime, modified);
    QFETCH(qint64, length);
    QFETCH(QDateTime, taken);
    QTEST(talmo::headingText(labelno, 7, QStringLiteral("<b>写真.jpg"), QStringLiteral("/home/写真/<b>写真.jpg"),
                             modified, length, taken),
          "text");
}

void TestLayout::patternFile_data()
{
    QTest::addColumn<QString>("comboText");
    QTest::addColumn<QString>("file");

    // The texts 模様1 to 模様21 map to m1.jpg to m21.jpg.
    QTest::newRow("模様1") << QStringLiteral("模様1") << QStringLiteral("m1.jpg");
    QTest::newRow("模様2") << QStringLiteral("模様2") << QStringLiteral("m2.jpg");
    QTest::newRow("模様7") << QStringLiteral("模様7") << QStringLiteral("m7.jpg");
    QTest::newRow("模様10") << QStringLiteral("模様10") << QStringLiteral("m10.jpg");
    QTest::newRow("模様21") << QStringLiteral("模様21") << QStringLiteral("m21.jpg");
    // Any other text falls back to m1.jpg: a trailing blank, a leading zero, 0, 22, a full-width
    // digit, a file name or nothing.
    QTest::newRow("list entry with blank") << QStringLiteral("模様1 ") << QStringLiteral("m1.jpg");
    QTest::newRow("模様7 with blank") << QStringLiteral("模様7 ") << QStringLiteral("m1.jpg");
    QTest::newRow("模様無") << QStringLiteral("模様無") << QStringLiteral("m1.jpg");
    QTest::newRow("leading zero") << QStringLiteral("模様07") << QStringLiteral("m1.jpg");
    QTest::newRow("模様0") << QStringLiteral("模様0") << QStringLiteral("m1.jpg");
    QTest::newRow("模様22") << QStringLiteral("模様22") << QStringLiteral("m1.jpg");
    QTest::newRow("full-width digit") << QStringLiteral("模様７") << QStringLiteral("m1.jpg");
    QTest::newRow("typed text") << QStringLiteral("m7.jpg") << QStringLiteral("m1.jpg");
    QTest::newRow("empty") << QString() << QStringLiteral("m1.jpg");
}

void TestLayout::patternFile()
{
    QFETCH(QString, comboText);
    QTEST(patternFileFor(comboText), "file");
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestLayout)
#include "test_layout.moc"
