// The save commands' rules: names, paths, the JPG quality, the cut and the size limits.
#include "output/save_rules.h"

#include <QTest>

using namespace talmo;

class TestOutputRules : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a folder entry with the text before its first dot: the whole name when it has
    // no dot, and empty when a dot comes first.
    void nameBeforeFirstDot_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::newRow("camera name") << "IMG_0001.JPG"
                                     << "IMG_0001";
        QTest::newRow("two dots") << "photo.2004.jpg"
                                  << "photo";
        QTest::newRow("no dot") << "README"
                                << "README";
        QTest::newRow("leading dot") << ".hidden.bmp"
                                     << "";
    }
    void nameBeforeFirstDot()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QCOMPARE(talmo::nameBeforeFirstDot(entry), name);
    }

    void jpegQuality_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("quality"); // 0: refused
        // Only ASCII digits for 1 to 100 are accepted, with blanks around them allowed.
        QTest::newRow("list value") << "80" << 80;
        QTest::newRow("blanks around") << " 95 " << 95;
        QTest::newRow("lowest") << "1" << 1;
        QTest::newRow("highest") << "100" << 100;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("above 100") << "101" << 0;
        QTest::newRow("fits a byte but not a quality") << "255" << 0;
        QTest::newRow("decimal") << "80.5" << 0;
        QTest::newRow("sign") << "-5" << 0;
        QTest::newRow("letter O") << "8O" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("full-width digits") << "８０" << 0;
    }
    void jpegQuality()
    {
        QFETCH(QString, text);
        QFETCH(int, quality);
        // value_or(0) turns a refusal into 0, which cannot clash with an accepted value since 0
        // itself is refused.
        QCOMPARE(parseJpegQuality(text).value_or(0), quality);
    }

    void jpgPath()
    {
        QCOMPARE(jpgPathFor("C:\\a.bmp"), QStringLiteral("C:\\a.jpg"));
        // Only the last extension is replaced, so the inner ".jpg" stays.
        QCOMPARE(jpgPathFor("/x/photo.jpg.bmp"), QStringLiteral("/x/photo.jpg.jpg"));
    }

    void cut_data()
    {
        QTest::addColumn<QVariantList>("corners"); // cutx0, cuty0, cutx1, cuty1 (numbers or texts)
        QTest::addColumn<QRectF>("ordered"); // empty: no cut
        QTest::addColumn<QRect>("pixels"); // with the picture control at 960, 840
        // At 15 twips per pixel, 960 / 15 = 64 and 840 / 15 = 56 are added to the corner, and 1500
        // × 750 twips become 100 × 50 pixels.
        QTest::newRow("dragged down and right")
            << QVariantList{0, 0, 1500, 750} << QRectF(0, 0, 1500, 750) << QRect(64, 56, 100, 50);
        // The corners are ordered, so dragging in any direction gives the same rect.
        QTest::newRow("dragged up and left")
            << QVariantList{1500, 750, 0, 0} << QRectF(0, 0, 1500, 750) << QRect(64, 56, 100, 50);
        // 30, 600 becomes 64 + 2, 56 + 40, and the 300 × 300 size becomes 20 × 20.
        QTest::newRow("dragged up and right")
            << QVariantList{30, 900, 330, 600} << QRectF(30, 600, 300, 300) << QRect(66, 96, 20, 20);
        // Half pixels round to even, both at the corner and in the size.
        QTest::newRow("half pixels") << QVariantList{7.5, 22.5, 37.5, 52.5} << QRectF(7.5, 22.5, 30, 30)
                                     << QRect(64, 58, 2, 2);
        // Corners never set, equal left and right, or a corner held as text give no cut.
        QTest::newRow("never set") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} << QRectF()
                                   << QRect();
        QTest::newRow("no width") << QVariantList{100, 0, 100, 500} << QRectF() << QRect();
        QTest::newRow("text corner") << QVariantList{"abc", 0, 100, 100} << QRectF() << QRect();
    }
    void cut()
    {
        QFETCH(QVariantList, corners);
        QFETCH(QRectF, ordered);
        QFETCH(QRect, pixels);
        // Turns each QVariant into a DynValue: invalid stays unset, a string stays text, and
        // anything else becomes a number.
        auto dyn = [](const QVariant &v) {
            if (!v.isValid())
                return DynValue();
            if (v.typeId() == QMetaType::QString)
                return DynValue(v.toString());
            return DynValue(v.toDouble());
        };
        const auto r = orderedCut(dyn(corners[0]), dyn(corners[1]), dyn(corners[2]), dyn(corners[3]));
        // A null QRectF stands for no cut.
        QCOMPARE(r.value_or(QRectF()), ordered);
        if (r)
            QCOMPARE(cutSourcePixels(*r, 960, 840, 15, 15), pixels);
    }

    void sizeLimits_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("jpg");
        QTest::addColumn<int>("problem");
        const int none = int(SizeProblem::None);
        QTest::newRow("screen, bmp") << QSize(1024, 768) << false << none;
        // 65535 is the largest height the JPEG format's 16-bit size field allows.
        QTest::newRow("longest jpeg") << QSize(1024, 65535) << true << none;
        QTest::newRow("one row too long for jpeg") << QSize(1024, 65536) << true << int(SizeProblem::TooLargeForJpeg);
        QTest::newRow("the same as bmp") << QSize(1024, 65536) << false << none;
        // 1024 × 3 × 88000 is about 270 million bytes, within BMP's limit.
        QTest::newRow("1000 photos as bmp") << QSize(1024, 88000) << false << none;
        // 30720 × 3 × 50000 = 4,608,000,000 bytes, above 2^32.
        QTest::newRow("past 4 GB as bmp") << QSize(30720, 50000) << false << int(SizeProblem::TooLargeForBmp);
        // The JPG command writes the BMP file first.
        QTest::newRow("past 4 GB as jpg") << QSize(30720, 50000) << true << int(SizeProblem::TooLargeForBmp);
        // A zero width counts as empty.
        QTest::newRow("nothing") << QSize(0, 768) << false << int(SizeProblem::Empty);
    }
    void sizeLimits()
    {
        QFETCH(QSize, pixels);
        QFETCH(bool, jpg);
        QFETCH(int, problem);
        QCOMPARE(int(saveSizeProblem(pixels, jpg)), problem);
    }

    void bmpBytes()
    {
        // Rows padded to four bytes, 54 bytes of headers.
        QCOMPARE(bmpFileBytes(QSize(1, 1)), qint64(58));
        // 1024 × 3 = 3072 is already a multiple of four, so the rows need no padding.
        QCOMPARE(bmpFileBytes(QSize(1024, 768)), qint64(54 + 1024 * 3 * 768));
        // Three pixels take 9 bytes, padded to 12 per row; one pixel's 3 bytes pad to 4, which
        // gives 54 + 4 = 58.
        QCOMPARE(bmpFileBytes(QSize(3, 2)), qint64(54 + 12 * 2));
    }
};

QTEST_APPLESS_MAIN(TestOutputRules)
#include "test_output_rules.moc"
