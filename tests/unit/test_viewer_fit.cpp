// The single view's rules: fitting, the display modes' boxes, the number label's captions, the
// slideshow interval, and the arithmetic of moving and resizing with the mouse.
#include "viewer/fit.h"

#include <QTest>

using namespace talmo::viewer;

class TestViewerFit : public QObject {
    Q_OBJECT
private slots:
    void fitpicture_data()
    {
        QTest::addColumn<double>("picW");
        QTest::addColumn<double>("picH");
        QTest::addColumn<int>("boxW");
        QTest::addColumn<int>("boxH");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        // The box of mode 1 on a 1024 x 768 screen: 15360 x 11520, proportion 0.75.
        QTest::newRow("same proportion: bound by the height") << 640.0 << 480.0 << 15360 << 11520 << 15360.f << 11520.f;
        QTest::newRow("tall: full height, narrower") << 300.0 << 400.0 << 15360 << 11520 << 8640.f << 11520.f;
        QTest::newRow("wide: full width, shorter") << 1600.0 << 900.0 << 15360 << 11520 << 15360.f << 8640.f;
        // Mode 3's box holds 0.75 only to single precision (9870 / 13155 = 0.75029): a 4:3
        // picture is a little wider than the box and is bound by its width.
        QTest::newRow("4:3 in the middle box") << 640.0 << 480.0 << 13155 << 9870 << 13155.f << 9866.25f;
        // "１枚拡大" after a tall picture: the box is the tall picture's fitted size.
        QTest::newRow("wide into a tall picture's box") << 1600.0 << 900.0 << 8640 << 11520 << 8640.f << 4860.f;
        QTest::newRow("thumbnail of its own pixels") << 213.0 << 160.0 << 15360 << 11520 << 15336.f << 11520.f;
    }
    void fitpicture()
    {
        QFETCH(double, picW);
        QFETCH(double, picH);
        QFETCH(int, boxW);
        QFETCH(int, boxH);
        QFETCH(float, width);
        QFETCH(float, height);
        const auto box = recordBox(boxW, boxH);
        QVERIFY(box);
        const auto fit = fitPicture(picW, picH, *box);
        QVERIFY(fit);
        QCOMPARE(fit->width, width);
        QCOMPARE(fit->height, height);
    }

    void nothingToFit()
    {
        QVERIFY(!fitPicture(0, 480, {15360, 11520, 0.75f}));
        QVERIFY(!fitPicture(640, 480, {0, 11520, 0.f}));
        // A box without area is never recorded: whoever asks keeps the box it has.
        QVERIFY(!recordBox(0, 11520));
        QVERIFY(!recordBox(3000, 0.4));
        // Sides beyond 16 bits are held at the largest that fits.
        const auto big = recordBox(60000, 45000);
        QVERIFY(big);
        QCOMPARE(int(big->width), 32767);
        QCOMPARE(big->proportion, 1.f);
        QCOMPARE(recordBox(8640, 11520)->proportion, float(11520.0 / 8640.0));
    }

    void modeBoxes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::newRow("0 task bar in view") << 0 << 0.f << 0.f << 15360.f << 11520.f;
        QTest::newRow("1 full") << 1 << 0.f << 0.f << 15360.f << 11520.f;
        // 13160 twips are 877.33 pixels: the control keeps 877 (13155), and 0.75 of that
        // (657.75 pixels) becomes 658 (9870).
        QTest::newRow("3 middle") << 3 << 1100.f << 850.f << 13155.f << 9870.f;
        QTest::newRow("4 small") << 4 << 2500.f << 1500.f << 10365.f << 7770.f;
        QTest::newRow("5 free, chosen in the menu") << 5 << 0.f << 0.f << 15360.f << 11520.f;
    }
    void modeBoxes()
    {
        QFETCH(int, mode);
        const auto box = modeBox(mode, 15360, 15);
        QVERIFY(box);
        QTEST(box->left, "left");
        QTEST(box->top, "top");
        QTEST(box->width, "width");
        QTEST(box->height, "height");
    }

    void naturalSizeIsCentred()
    {
        QVERIFY(!modeBox(kNaturalSizeMode, 15360, 15));
        QCOMPARE(centredOffset(15360, 9600), 2880);
        // A 4000 x 3000 photo is far larger than the screen: cut off evenly on both sides.
        QCOMPARE(centredOffset(15360, 60000), -22320);
        QCOMPARE(centredOffset(11520, 45000), -16740);
        // Beyond 16 bits, still centred.
        QCOMPARE(centredOffset(15360, 150000), -67320);
        // Halves go to the even neighbour.
        QCOMPARE(centredOffset(15360, 15345), 8);
        QCOMPARE(centredOffset(15360, 15347), 6);
    }

    void numberLabel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("number"); // -1: not a number
        QTest::newRow("opened") << shownCaption(QStringLiteral("12")) << 12;
        QTest::newRow("stepped") << steppedCaption(13) << 13;
        QTest::newRow("at start-up") << QStringLiteral("  N0. 1") << 1;
        QTest::newRow("blanks around") << QStringLiteral("  NO.  7 ") << 7;
        QTest::newRow("design caption") << QStringLiteral("画像NO") << -1;
        QTest::newRow("no number") << QStringLiteral("  NO.abc") << -1;
        QTest::newRow("beyond 16 bits") << QStringLiteral("  NO.40000") << -1;
    }
    void numberLabel()
    {
        QFETCH(QString, caption);
        QFETCH(int, number);
        const auto n = numberFromCaption(caption);
        QCOMPARE(n ? int(*n) : -1, number);
    }

    void captionsExactly()
    {
        QCOMPARE(shownCaption(QStringLiteral("12")), QStringLiteral("  N0. 12"));
        QCOMPARE(steppedCaption(13), QStringLiteral("  NO.13"));
    }

    void slideInterval_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms"); // -1: refused
        QTest::newRow("5") << "5" << 5000;
        QTest::newRow("2.5") << "2.5" << 2500;
        QTest::newRow("blanks") << " 3 " << 3000;
        QTest::newRow("longest") << "65.535" << 65535;
        QTest::newRow("shortest") << "0.001" << 1;
        QTest::newRow("too long") << "65.536" << -1;
        QTest::newRow("no time") << "0" << -1;
        QTest::newRow("below a millisecond") << "0.0004" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("not a number") << "五" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void slideInterval()
    {
        QFETCH(QString, text);
        QFETCH(int, ms);
        const auto got = talmo::viewer::slideInterval(text);
        QCOMPARE(got ? int(*got) : -1, ms);
    }

    void mouseArithmetic()
    {
        // Pressed at (300, 150) on a picture at (960, 840), dropped at (5000, 4000) on the window:
        // the press point lands on the drop point.
        Point p = dropOnWindow(960, 840, 300, 150, 5000, 4000);
        QCOMPARE(p.x, 4700.f);
        QCOMPARE(p.y, 3850.f);
        // Dropped on the picture itself, 300 right and 300 down of the press point.
        p = dropOnPicture(960, 840, 300, 150, 600, 450);
        QCOMPARE(p.x, 1260.f);
        QCOMPARE(p.y, 1140.f);
        // A resize released up and left of the corner: the distances; never mirrored.
        const auto s = resizeTo(-3000, -1500);
        QVERIFY(s);
        QCOMPARE(s->width, 3000.f);
        QCOMPARE(s->height, 1500.f);
        QVERIFY(!resizeTo(0, 1500));
        QVERIFY(!resizeTo(4500, 0));
        QVERIFY(cutHasArea(4500, 3000, 1500, 750));
        QVERIFY(!cutHasArea(1500, 3000, 1500, 750));
        QVERIFY(!cutHasArea(1500, 750, 4500, 750));
    }

    void coordinateTexts()
    {
        QCOMPARE(singleText(120), QStringLiteral("120"));
        QCOMPARE(singleText(-45), QStringLiteral("-45"));
        QCOMPARE(singleText(7.5), QStringLiteral("7.5"));
        QCOMPARE(singleText(0.1f), QStringLiteral("0.1"));
    }
};

QTEST_APPLESS_MAIN(TestViewerFit)
#include "test_viewer_fit.moc"
