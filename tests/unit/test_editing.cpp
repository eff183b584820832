// The rules of editing the sheet by hand over tables of cases: move targets and steps, where a
// dropped sheet lands, and the title window's size text.
#include "sheet/editing.h"

#include <QtTest>

using namespace talmo;

// Both enums are used as QTest data columns.
Q_DECLARE_METATYPE(talmo::MoveTarget)
Q_DECLARE_METATYPE(talmo::MoveDirection)

class TestEditing : public QObject {
    Q_OBJECT
private slots:
    // The title wins whatever else is set. 全画像移動 moves the sheet even with nothing selected. A
    // photo moves only when one is selected.
    void target_data()
    {
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("wholeSheet");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<MoveTarget>("expected");
        QTest::newRow("title over 全画像移動") << true << true << false << MoveTarget::Title;
        QTest::newRow("title over a selection") << true << false << true << MoveTarget::Title;
        QTest::newRow("sheet needs no selection") << false << true << false << MoveTarget::Sheet;
        QTest::newRow("sheet over a selection") << false << true << true << MoveTarget::Sheet;
        QTest::newRow("photo") << false << false << true << MoveTarget::Photo;
        QTest::newRow("nothing selected") << false << false << false << MoveTarget::NeedSelection;
    }
    void target()
    {
        QFETCH(bool, title);
        QFETCH(bool, wholeSheet);
        QFETCH(bool, selected);
        QFETCH(MoveTarget, expected);
        QCOMPARE(moveTarget(title, wholeSheet, selected), expected);
    }

    // A fast title step is 300 each way. A fast sheet or photo step is 500 sideways and 300 up or
    // down. Slow steps are 80 for the title and 50 otherwise. With no selection nothing moves.
    void step_data()
    {
        QTest::addColumn<MoveTarget>("target");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<double>("sideways");
        QTest::addColumn<double>("upDown");
        QTest::newRow("title fast") << MoveTarget::Title << true << 300.0 << 300.0;
        QTest::newRow("title") << MoveTarget::Title << false << 80.0 << 80.0;
        QTest::newRow("sheet fast: 500 sideways, 300 up and down") << MoveTarget::Sheet << true << 500.0 << 300.0;
        QTest::newRow("sheet") << MoveTarget::Sheet << false << 50.0 << 50.0;
        QTest::newRow("photo fast") << MoveTarget::Photo << true << 500.0 << 300.0;
        QTest::newRow("photo") << MoveTarget::Photo << false << 50.0 << 50.0;
        QTest::newRow("nothing moves without a selection") << MoveTarget::NeedSelection << true << 0.0 << 0.0;
    }
    void step()
    {
        QFETCH(MoveTarget, target);
        QFETCH(bool, fast);
        QFETCH(double, sideways);
        QFETCH(double, upDown);
        // Up is negative dy: y grows downward.
        const struct {
            MoveDirection direction;
            double dx, dy;
        } cases[] = {{MoveDirection::Right, sideways, 0},
                     {MoveDirection::Left, -sideways, 0},
                     {MoveDirection::Up, 0, -upDown},
                     {MoveDirection::Down, 0, upDown}};
        for (const auto &c : cases) {
            const MoveStep s = moveStep(target, c.direction, fast);
            // Adding 0.0 turns -0.0 into +0.0, so a negated zero step (Left or Up with nothing
            // selected) compares equal.
            QCOMPARE(s.dx + 0.0, c.dx + 0.0);
            QCOMPARE(s.dy + 0.0, c.dy + 0.0);
        }
    }

    // Pressed on a thumbnail at (1000, 2000), 100 right and 50 down of its corner, with the sheet
    // at (0, 120): wherever it is dropped, the sheet moves by the pointer's travel.
    void drop_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // (1600, 2550) is 500 right and 500 down of (1100, 2050), so the sheet goes from (0, 120)
        // to (500, 620).
        QTest::newRow("sheet background") << "sheet" << 1600.0 << 2550.0 << 500.0 << 620.0;
        // Window y is sheet y plus the sheet's top of 120: 2550 + 120 = 2670.
        QTest::newRow("the window, same place") << "window" << 1600.0 << 2670.0 << 500.0 << 620.0;
        QTest::newRow("thumbnail at 1500, 2500") << "thumbnail" << 100.0 << 50.0 << 500.0 << 620.0;
        QTest::newRow("back where it was grabbed") << "sheet" << 1100.0 << 2050.0 << 0.0 << 120.0;
        // Window (100, 50) is sheet (100, -70), a travel of -1000 and -2120, so top becomes 120 -
        // 2120 = -2000; negative places are kept.
        QTest::newRow("up and left past the corner") << "window" << 100.0 << 50.0 << -1000.0 << -2000.0;
    }
    void drop()
    {
        QFETCH(QString, on);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, left);
        QFETCH(double, top);
        // The grab point is the thumbnail's corner plus the press offset: 1000 + 100 and 2000 +
        // 50.
        const SheetGrab grab = grabOnThumbnail(0, 120, 1000, 2000, 100, 50);
        QCOMPARE(grab.x1, 1100.0);
        QCOMPARE(grab.y1, 2050.0);
        SheetPlace p{};
        if (on == "sheet")
            p = dropOnSheet(grab, x, y);
        else if (on == "window")
            p = dropOnWindow(grab, x, y);
        else
            p = dropOnThumbnail(grab, 1500, 2500, x, y);
        QCOMPARE(p.left, left);
        QCOMPARE(p.top, top);
    }

    // Sizes from 1 to 500 points are taken, fractions too, and blanks around the number are
    // ignored. Anything else, even a number followed by a unit, is refused.
    void titleSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("points"); // 0: refused
        QTest::newRow("list entry") << "16" << 16.f;
        QTest::newRow("typed with blanks") << " 20 " << 20.f;
        QTest::newRow("fraction") << "10.5" << 10.5f;
        QTest::newRow("smallest") << "1" << 1.f;
        QTest::newRow("largest") << "500" << 500.f;
        QTest::newRow("letters") << "abc" << 0.f;
        QTest::newRow("empty") << "" << 0.f;
        QTest::newRow("zero") << "0" << 0.f;
        QTest::newRow("negative") << "-12" << 0.f;
        QTest::newRow("too large") << "501" << 0.f;
        QTest::newRow("number and unit") << "16pt" << 0.f;
    }
    void titleSize()
    {
        QFETCH(QString, text);
        QFETCH(float, points);
        const std::optional<float> got = titleFontSize(text);
        if (points == 0) {
            QVERIFY(!got);
        } else {
            QVERIFY(got);
            // An exact compare works: 10.5 and the other values are exact in a float.
            QCOMPARE(*got, points);
        }
    }
};

// No application object is made: these rules need no widgets.
QTEST_APPLESS_MAIN(TestEditing)
#include "test_editing.moc"
