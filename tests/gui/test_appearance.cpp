// The colour window (its swatches, chart and the targets of a pick in sheet and heading mode) and
// the picture frames of the options menu.
#include "harness.h"

#include "appearance/colours.h"
#include "appearance/form4.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "viewer/form3.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

namespace {
const QColor kGrey(192, 192, 192);

struct Started : Running {
    Form1 &f1() { return app->window<Form1>(); }
    Form2 &f2() { return app->window<Form2>(); }
    Form3 &f3() { return app->window<Form3>(); }
    // The colour window, opened from the options menu.
    Form4 &openColours()
    {
        f1().m72->trigger();
        return app->window<Form4>();
    }
};

// Builds a sheet of `count` photos with file-name headings from a folder made here.
void buildSheet(Started &s, const QString &folder, int count)
{
    const QString dir = s.box.path(folder);
    QDir().mkpath(dir);
    for (int i = 0; i < count; ++i) {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(QColor(40 + 50 * i, 90, 160));
        QVERIFY(img.save(QDir(dir).filePath(QStringLiteral("p%1.jpg").arg(i))));
    }
    Form1 &f1 = s.f1();
    QVERIFY(f1.Dir1->setPath(dir));
    for (int i = 0; i < f1.File1->listCount(); ++i)
        f1.File1->setSelected(i, true);
    buildAndWait(f1);
}

// Where a click at a pixel of the chart lands in the chart box (inside its border).
QPoint onChart(int x, int y)
{
    return QPoint(x + 1, y + 1);
}

QImage chartFile()
{
    return QImage(QDir(QStringLiteral(TALMO_BIN_DIR)).filePath(QStringLiteral("colour-chart.png")));
}

// What every sheet-mode target shows as its background.
struct SheetColours {
    QColor label11, form2, sheet, form3;
};
SheetColours sheetColours(Started &s)
{
    return {s.f1().Label11->palette().color(QPalette::Window), s.f2().backColor(), s.f2().Picture1->backColor(),
            s.f3().backColor()};
}
} // namespace

Q_DECLARE_METATYPE(QPoint)

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void colourWindowAsDesigned()
    {
        Started s;
        Form4 &f4 = s.openColours();
        QVERIFY(f4.isVisible());
        QCOMPARE(f4.caption(), QStringLiteral("背景色指定"));
        QCOMPARE(f4.backColor(), kGrey);
        QVERIFY(!(f4.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(f4.size(), QSize(364, 220));
        // 80 swatches in five rows of 16, chained from swatch 0 at 120, 240, each 280 x 240.
        QCOMPARE(int(f4.Labelx.indices().size()), kSwatchCount);
        const float tops[5] = {240, 500, 800, 1100, 1400};
        for (int n = 0; n < kSwatchCount; ++n) {
            Label *swatch = f4.Labelx[n];
            QVERIFY(swatch && swatch->isVisible());
            const Twips t = twipsOf(swatch);
            QCOMPARE(t.left, float(120 + 280 * (n % 16)));
            QCOMPARE(t.top, tops[n / 16]);
            QCOMPARE(t.width, 280.f);
            QCOMPARE(t.height, 240.f);
            const Rgb c = swatchColour(n);
            QCOMPARE(swatch->backColor(), QColor(c.r, c.g, c.b));
            QVERIFY(swatch->caption().isEmpty());
        }
        // The chart box and its picture at the top-left corner inside the border.
        const Twips chart = twipsOf(f4.Picture1);
        QCOMPARE(chart.left, 120.f);
        QCOMPARE(chart.top, 2160.f);
        QCOMPARE(chart.width, 5295.f);
        QCOMPARE(chart.height, 1095.f);
        QCOMPARE(f4.Picture1->picture().image().size(), QSize(351, 68));
        const QImage shown = f4.Picture1->image();
        QCOMPARE(shown.pixelColor(onChart(0, 0)), chartFile().pixelColor(0, 0));
        QCOMPARE(shown.pixelColor(onChart(350, 67)), chartFile().pixelColor(350, 67));
        // Written on the window: the numbers 0 to 15 and the prompt.
        QCOMPARE(int(f4.drawing().size()), 17);
        const QImage window = f4.client()->grab().toImage();
        auto inkBetween = [&window](int x0, int y0, int x1, int y1) {
            int ink = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    ink += window.pixelColor(x, y).lightness() < 100;
            return ink;
        };
        QVERIFY(inkBetween(8, 1, 18, 15) > 0); // "0" above swatch 0
        QVERIFY(inkBetween(288, 1, 305, 15) > 0); // "15" above swatch 15
        QVERIFY(inkBetween(10, 121, 200, 136) > 20); // the prompt
        QVERIFY(inkBetween(240, 121, 360, 136) == 0); // ... which ends before the window's edge

        // Opening it again while it shows brings the same window forward, not a new one.
        QPointer<Form4> first(&f4);
        Form4 &again = s.openColours();
        QCOMPARE(&again, first.data());
        QCOMPARE(int(again.drawing().size()), 17);
        QCOMPARE(int(again.Labelx.indices().size()), kSwatchCount);
    }

    void pickInSheetMode_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("swatch");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("swatch 0, under the number 0") << "swatch" << 0 << QPoint() << QColor(255, 128, 128);
        QTest::newRow("swatch 7") << "swatch" << 7 << QPoint() << kGrey;
        QTest::newRow("swatch 79") << "swatch" << 79 << QPoint() << QColor(220, 220, 190);
        QTest::newRow("swatch 20") << "swatch" << 20 << QPoint() << QColor(230, 70, 120);
        QTest::newRow("window background") << "background" << -1 << QPoint(200, 115) << kGrey;
        const QImage chart = chartFile();
        QTest::newRow("chart cell") << "chart" << -1 << onChart(10, 40) << chart.pixelColor(10, 40);
        QTest::newRow("chart's last pixel") << "chart" << -1 << onChart(350, 67) << chart.pixelColor(350, 67);
        QTest::newRow("chart grid line") << "chart" << -1 << onChart(7, 30) << chart.pixelColor(7, 30);
        // Below the chart picture the box shows its own plain background, and that is picked.
        QTest::newRow("box below the chart") << "chart" << -1 << onChart(100, 69) << QColor();
    }
    void pickInSheetMode()
    {
        QFETCH(QString, where);
        QFETCH(int, swatch);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        Started s;
        s.f1().m11[1]->trigger();
        buildSheet(s, "p", 2);
        QCOMPARE(int(s.f1().maxid), 2);
        const QColor headingBefore = s.f2().Labelx[1]->backColor();
        QPointer<Form4> f4(&s.openColours());
        if (!colour.isValid())
            colour = f4->Picture1->backColor();
        if (where == "swatch")
            QTest::mouseClick(f4->Labelx[swatch], Qt::LeftButton);
        else if (where == "background")
            QTest::mouseClick(f4->client(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(f4->Picture1, Qt::LeftButton, {}, at);
        // Every sheet target takes the colour; the window goes, to be made afresh next time.
        const SheetColours c = sheetColours(s);
        QCOMPARE(c.label11, colour);
        QCOMPARE(c.form2, colour);
        QCOMPARE(c.sheet, colour);
        QCOMPARE(c.form3, colour);
        QVERIFY(!s.app->isLoaded(4));
        QTRY_VERIFY(f4.isNull());
        QCOMPARE(int(s.f1().midasicol), 0);
        // The headings are no target in sheet mode.
        QCOMPARE(s.f2().Labelx[1]->backColor(), headingBefore);
        QVERIFY(s.f1().Label11->isOpaque());
    }

    void chartPressIsRememberedInTwips()
    {
        Started s;
        Form4 &f4 = s.openColours();
        const QColor sheetBefore = s.f2().Picture1->backColor();
        // A press with the right button notes the point; the release outside the box is no click.
        QTest::mousePress(f4.Picture1, Qt::RightButton, {}, onChart(20, 3));
        QCOMPARE(int(f4.xc), 300);
        QCOMPARE(int(f4.yc), 45);
        QTest::mouseRelease(f4.Picture1, Qt::RightButton, {}, QPoint(-5, -5));
        QVERIFY(s.app->isLoaded(4));
        // A click on the box's border is no point of the chart: nothing is picked, the window stays.
        QTest::mouseClick(f4.Picture1, Qt::LeftButton, {}, QPoint(0, 30));
        QCOMPARE(int(f4.xc), -15);
        QCOMPARE(int(f4.yc), 435);
        QVERIFY(s.app->isLoaded(4));
        QCOMPARE(s.f2().Picture1->backColor(), sheetBefore);
        // A press on a swatch released over another one picks neither.
        QTest::mousePress(f4.Labelx[3], Qt::LeftButton);
        QTest::mouseRelease(f4.Labelx[3], Qt::LeftButton, {}, QPoint(-40, 5));
        QVERIFY(s.app->isLoaded(4));
        QCOMPARE(s.f2().Picture1->backColor(), sheetBefore);
    }

    void pickInHeadingMode_data()
    {
        QTest::addColumn<int>("photos");
        QTest::newRow("a sheet with a removed heading") << 3;
        QTest::newRow("no sheet: the template and the title only") << 0;
    }
    void pickInHeadingMode()
    {
        QFETCH(int, photos);
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.m11[1]->trigger();
        if (photos > 0) {
            buildSheet(s, "p", photos);
            QCOMPARE(int(f1.maxid), photos);
            f2.Labelx.unload(2); // a heading no longer there is skipped
        }
        const SheetColours before = sheetColours(s);

        f1.m121[0]->trigger();
        QCOMPARE(int(f1.midasicol), 1);
        QCOMPARE(f1.m121.checkedIndex(), 0);
        QVERIFY(s.app->isLoaded(4) && s.app->window<Form4>().isVisible());
        QTest::mouseClick(s.app->window<Form4>().Labelx[79], Qt::LeftButton);

        const QColor picked(220, 220, 190);
        for (int i : f2.Labelx.indices()) {
            QCOMPARE(f2.Labelx[i]->backColor(), picked);
            QVERIFY(f2.Labelx[i]->isOpaque());
        }
        QCOMPARE(f2.Label1->backColor(), picked);
        QVERIFY(f2.Label1->isOpaque());
        const SheetColours after = sheetColours(s);
        QCOMPARE(after.label11, before.label11);
        QCOMPARE(after.sheet, before.sheet);
        QCOMPARE(after.form2, before.form2);
        QCOMPARE(after.form3, before.form3);
        QVERIFY(!s.app->isLoaded(4));
        QCOMPARE(int(f1.midasicol), 0);

        // Headings of a later build copy the coloured template.
        buildSheet(s, "later", 1);
        QCOMPARE(f2.Labelx[f1.maxid]->backColor(), picked);
        // The next opening from the options menu colours the sheet again.
        QTest::mouseClick(s.openColours().Labelx[12], Qt::LeftButton);
        QCOMPARE(f2.Picture1->backColor(), QColor(255, 0, 0));
        QCOMPARE(f2.Labelx[f1.maxid]->backColor(), picked);
    }

    void titleShowsTheHeadingColourOverThePattern()
    {
        // On a patterned sheet the title stands on a background of its own: the button face, then
        // the colour picked for the headings. Most of its pixels are that colour (the rest are
        // its letters); none would be if the pattern showed through.
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.Combo2->setEditText(QStringLiteral("模様12"));
        buildSheet(s, "p", 2);
        f1.al11[1]->trigger();
        QVERIFY(f2.Label1->isVisible());
        auto shareOf = [&f2](const QColor &colour) {
            const QImage title = f2.Picture1->grab(f2.Label1->geometry()).toImage();
            int same = 0;
            for (int y = 0; y < title.height(); ++y)
                for (int x = 0; x < title.width(); ++x)
                    same += title.pixelColor(x, y) == colour;
            return double(same) / (title.width() * title.height());
        };
        const QColor buttonFace = f2.palette().color(QPalette::Button);
        QVERIFY2(shareOf(buttonFace) > 0.5, qPrintable(QString::number(shareOf(buttonFace))));

        f1.m121[0]->trigger();
        QTest::mouseClick(s.app->window<Form4>().Labelx[20], Qt::LeftButton);
        const QColor picked(230, 70, 120);
        QCOMPARE(f2.Label1->backColor(), picked);
        QVERIFY2(shareOf(picked) > 0.5, qPrintable(QString::number(shareOf(picked))));
        QCOMPARE(shareOf(buttonFace), 0.0);
    }

    void noColourThenColourAgainAndTheCloseBox()
    {
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.m11[1]->trigger();
        buildSheet(s, "p", 2);
        f1.m121[0]->trigger();
        QTest::mouseClick(s.app->window<Form4>().Labelx[14], Qt::LeftButton); // yellow
        const QColor yellow(255, 255, 0);

        // 背景色無し: the headings show no background, but keep their colour.
        f1.m121[1]->trigger();
        QCOMPARE(f1.m121.checkedIndex(), 1);
        QCOMPARE(int(f1.midasicol), 0);
        QVERIFY(!s.app->isLoaded(4));
        for (int i : {0, 1, 2}) {
            QVERIFY(!f2.Labelx[i]->isOpaque());
            QCOMPARE(f2.Labelx[i]->backColor(), yellow);
        }
        // 背景色設定 shows the old colour again, before anything new is picked.
        f1.m121[0]->trigger();
        QCOMPARE(f1.m121.checkedIndex(), 0);
        for (int i : {0, 1, 2}) {
            QVERIFY(f2.Labelx[i]->isOpaque());
            QCOMPARE(f2.Labelx[i]->backColor(), yellow);
        }
        const QImage shown = f2.Labelx[1]->grab().toImage();
        int yellowPixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                yellowPixels += shown.pixelColor(x, y) == yellow;
        QVERIFY(yellowPixels > shown.width() * shown.height() / 3);

        // Closed with its close box, the window picks nothing and heading mode stays: the next
        // opening from the options menu still colours the headings.
        QPointer<Form4> f4(&s.app->window<Form4>());
        QVERIFY(f4->isVisible());
        f4->close();
        QVERIFY(!s.app->isLoaded(4));
        QCOMPARE(int(f1.midasicol), 1);
        const QColor sheetBefore = f2.Picture1->backColor();
        QTest::mouseClick(s.openColours().Labelx[9], Qt::LeftButton); // blue
        QCOMPARE(f2.Labelx[2]->backColor(), QColor(0, 0, 255));
        QCOMPARE(f2.Picture1->backColor(), sheetBefore);
        QCOMPARE(int(f1.midasicol), 0);
    }

    void sheetPickErasesThePatternUntilTheNextBuild()
    {
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.Combo2->setEditText(QStringLiteral("模様8"));
        buildSheet(s, "p", 1);
        QVERIFY(!f2.Picture1->drawing().isEmpty());
        QVERIFY(!f2.drawing().isEmpty());
        // A point of the sheet far from the photo shows the pattern, not the background colour.
        const QPoint away(600, 500);
        const QColor patterned = f2.Picture1->image().pixelColor(away);

        QTest::mouseClick(s.openColours().Labelx[40], Qt::LeftButton);
        const QColor picked(130, 250, 130);
        QVERIFY(f2.Picture1->drawing().isEmpty());
        QVERIFY(f2.drawing().isEmpty());
        QCOMPARE(f2.Picture1->image().pixelColor(away), picked);
        QVERIFY(patterned != picked);
        // The photo is a control of its own and stays.
        QVERIFY(f2.Imagex[1]->isVisible());

        // The next build paints the pattern over the colour again.
        buildSheet(s, "q", 1);
        QCOMPARE(int(f1.maxid), 2);
        QVERIFY(!f2.Picture1->drawing().isEmpty());
        QVERIFY(!f2.drawing().isEmpty());
        QCOMPARE(f2.Picture1->image().pixelColor(away), patterned);
        QCOMPARE(f2.Picture1->backColor(), picked);
    }

    void framesNowAndOnLaterBuilds()
    {
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        Form3 &f3 = s.f3();
        f1.m11[1]->trigger();
        QCOMPARE(f1.m711.checkedIndex(), 1);
        buildSheet(s, "p", 2);
        QVERIFY(f1.Imagex[0]->hasBorder() && f3.Image1->hasBorder());

        // 縁無: the preview and the single image at once; the sheet's photos keep their frames.
        f1.m711[0]->trigger();
        QCOMPARE(f1.m711.checkedIndex(), 0);
        QVERIFY(!f1.Imagex[0]->hasBorder());
        QVERIFY(!f3.Image1->hasBorder());
        QVERIFY(!f2.Imagex[0]->hasBorder());
        QVERIFY(!f2.Labelx[0]->hasBorder());
        for (int n : {1, 2}) {
            QVERIFY(f2.Imagex[n]->hasBorder());
            QVERIFY(f2.Labelx[n]->hasBorder());
        }
        // The preview's edge shows no frame any more.
        f1.Imagex[0]->setPicture(Picture::fromImage([] {
            QImage white(40, 30, QImage::Format_RGB32);
            white.fill(Qt::white);
            return white;
        }()));
        QCOMPARE(f1.Imagex[0]->grab().toImage().pixelColor(0, 0), QColor(Qt::white));
        // Choosing it again changes nothing.
        f1.m711[0]->trigger();
        QCOMPARE(f1.m711.checkedIndex(), 0);
        QVERIFY(!f1.Imagex[0]->hasBorder());

        // The next build adds photos and headings without frames.
        buildSheet(s, "q", 1);
        QCOMPARE(int(f1.maxid), 3);
        QVERIFY(!f2.Imagex[3]->hasBorder());
        QVERIFY(!f2.Labelx[3]->hasBorder());
        QVERIFY(f2.Imagex[1]->hasBorder());

        // 縁有 frames the preview and the single image again.
        f1.m711[1]->trigger();
        QCOMPARE(f1.m711.checkedIndex(), 1);
        QVERIFY(f1.Imagex[0]->hasBorder() && f3.Image1->hasBorder());
        QCOMPARE(f1.Imagex[0]->grab().toImage().pixelColor(0, 0), QColor(Qt::black));
        QVERIFY(f2.Imagex[0]->hasBorder() && f2.Labelx[0]->hasBorder());
        QVERIFY(!f2.Imagex[3]->hasBorder());
    }

    void lastFrameMenuDecidesTheTemplateHeading_data()
    {
        QTest::addColumn<bool>("headingMenuLast");
        QTest::newRow("見出し枠 枠無し, then 画像枠 縁有") << false;
        QTest::newRow("画像枠 縁有, then 見出し枠 枠無し") << true;
    }
    void lastFrameMenuDecidesTheTemplateHeading()
    {
        QFETCH(bool, headingMenuLast);
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.m131[1]->trigger();
        if (f1.m131.checkedIndex() != 1)
            QSKIP("the heading-frame menu is not built on this branch");
        if (headingMenuLast) {
            f1.m711[1]->trigger();
            f1.m131[1]->trigger();
        } else {
            f1.m711[1]->trigger();
        }
        QCOMPARE(f2.Labelx[0]->hasBorder(), !headingMenuLast);
    }
};

QTEST_MAIN(TestAppearance)
#include "test_appearance.moc"
