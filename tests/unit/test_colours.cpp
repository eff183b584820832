// The colour window's swatches over the table of its design: the row's first colour, then the
// palette (row 1) or the ramp of that row, written over the column k = 1..15.
#include "appearance/colours.h"

#include <QtTest>

using namespace talmo;

// Lets Rgb be a QTest data column.
Q_DECLARE_METATYPE(talmo::Rgb)

namespace {
char *rgbText(const Rgb &c)
{
    // QTest::toString returns a new C string that QTest frees after printing it.
    return QTest::toString(QStringLiteral("RGB(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b));
}

// The table as the design states it, by row and column.
Rgb designed(int row, int k)
{
    // firsts is column 0 of each row; palette[0] is never read, since k == 0 returns before it.
    static const Rgb firsts[5] = {{255, 128, 128}, {230, 10, 10}, {20, 250, 20}, {30, 30, 250}, {30, 30, 30}};
    static const Rgb palette[16] = {{},
                                    {0, 0, 128},
                                    {0, 128, 0},
                                    {0, 128, 128},
                                    {128, 0, 0},
                                    {128, 0, 128},
                                    {128, 128, 0},
                                    {192, 192, 192},
                                    {128, 128, 128},
                                    {0, 0, 255},
                                    {0, 255, 0},
                                    {0, 255, 255},
                                    {255, 0, 0},
                                    {255, 0, 255},
                                    {255, 255, 0},
                                    {255, 255, 255}};
    if (k == 0)
        return firsts[row];
    switch (row) {
    case 0:
        return palette[k];
    case 1:
        // Row 1 with k = 1 gives {230, 25, 90}, swatch 17; k = 15 gives {230, 235, 230}, swatch
        // 31.
        return {230, 15 * k + 10, 10 * k + 80};
    case 2:
        return {15 * k + 10, 250, 15 * k + 10};
    case 3:
        return {15 * k + 10, 15 * k + 10, 250};
    default:
        // Row 4 with k = 1 gives {10, 10, 8}, swatch 65; k = 15 gives {220, 220, 190}, swatch 79.
        return {15 * k - 5, 15 * k - 5, 13 * k - 5};
    }
}
} // namespace

namespace QTest {
// With this, a failed QCOMPARE on Rgb prints "RGB(r,g,b)" instead of nothing readable.
template <>
char *toString(const Rgb &c)
{
    return rgbText(c);
}
} // namespace QTest

class TestColours : public QObject {
    Q_OBJECT
private slots:
    void swatches_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Rgb>("colour");
        QTest::addColumn<double>("top");
        // The expected top of each row's swatches, by row.
        const double tops[5] = {240, 500, 800, 1100, 1400};
        for (int n = 0; n < kSwatchCount; ++n) {
            // 16 swatches to a row: swatch 33 is row 2, column 1.
            const int row = n / 16, k = n % 16;
            QTest::addRow("swatch %d", n) << n << designed(row, k) << tops[row];
        }
    }
    void swatches()
    {
        QFETCH(int, n);
        QFETCH(Rgb, colour);
        QFETCH(double, top);
        QCOMPARE(swatchColour(n), colour);
        QCOMPARE(swatchRowTop(n), top);
        // Every component is a whole value a colour can hold.
        for (int v : {colour.r, colour.g, colour.b})
            QVERIFY(v >= 0 && v <= 255);
    }

    void namedSwatches_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Rgb>("colour");
        // Under the number 0 stands the designed pink, not the palette's black.
        QTest::newRow("0: not black") << 0 << Rgb{255, 128, 128};
        // Swatch 7 is palette[7] in the table, so this also fixes kColourWindowGrey at {192, 192,
        // 192}.
        QTest::newRow("7: the window's grey") << 7 << kColourWindowGrey;
        QTest::newRow("17: start of the red ramp") << 17 << Rgb{230, 25, 90};
        QTest::newRow("31: end of the red ramp") << 31 << Rgb{230, 235, 230};
        QTest::newRow("33: start of the green ramp") << 33 << Rgb{25, 250, 25};
        QTest::newRow("63: end of the blue ramp") << 63 << Rgb{235, 235, 250};
        QTest::newRow("65: darkest grey") << 65 << Rgb{10, 10, 8};
        QTest::newRow("79: last") << 79 << Rgb{220, 220, 190};
    }
    void namedSwatches()
    {
        QFETCH(int, n);
        QFETCH(Rgb, colour);
        QCOMPARE(swatchColour(n), colour);
    }
};

QTEST_APPLESS_MAIN(TestColours)
#include "test_colours.moc"
