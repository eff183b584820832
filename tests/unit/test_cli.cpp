// The command line of a sheet made without the window, and where its printed pages are cut.
#include "cli/options.h"
#include "cli/pagination.h"

#include <QTest>

using namespace talmo::cli;

Q_DECLARE_METATYPE(std::vector<Span>)

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void goodArguments()
    {
        const auto r = parseSheetArguments({"--sheet", "/p", "--output=/o/a.PDF", "--size", "2000x1500", "--mount", "1.5",
                                            "--spacing", "even", "--heading", "number", "--title", "運動会",
                                            "--pattern", "12", "--background", "#c0c0ff", "--frames", "off",
                                            "--quality", "95", "--screen", "1920x1080", "--paper", "A3", "--landscape"});
        QVERIFY2(r.options, qPrintable(r.error));
        const SheetOptions &o = *r.options;
        QCOMPARE(o.folder, QStringLiteral("/p"));
        QCOMPARE(outputKind(o.output), OutputKind::Pdf);
        QCOMPARE(o.thumbWidth, 2000);
        QCOMPARE(o.thumbHeight, 1500);
        QCOMPARE(o.sizeItem, 0);
        QCOMPARE(o.mountItem, 2);
        QCOMPARE(o.spacing, 1);
        QCOMPARE(o.heading, 5);
        QCOMPARE(*o.title, QStringLiteral("運動会"));
        QCOMPARE(o.pattern, 12);
        QCOMPARE(*o.background, 0xc0c0ffu);
        QVERIFY(!o.frames);
        QCOMPARE(o.quality, 95);
        QCOMPARE(o.screen, QSize(1920, 1080));
        QCOMPARE(o.paper, Paper::A3);
        QVERIFY(o.landscape);

        // Defaults: the window's own start-up state.
        const auto d = parseSheetArguments({"--sheet", "/p", "--size", "1234x567"});
        QVERIFY(d.options);
        QCOMPARE(d.options->sizeItem, -1);
        QCOMPARE(d.options->mountItem, 0);
        QCOMPARE(d.options->quality, 80);
        QVERIFY(d.options->frames);
        QVERIFY(!d.options->title);
        QVERIFY(parseSheetArguments({"--help"}).help);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        QTest::newRow("no folder") << QStringList{"--output", "a.jpg"} << "--sheet";
        QTest::newRow("unknown option") << QStringList{"--sheet", "/p", "--colour", "red"} << "--colour";
        QTest::newRow("missing value") << QStringList{"--sheet", "/p", "--quality"} << "--quality";
        QTest::newRow("bad extension") << QStringList{"--sheet", "/p", "--output", "a.png"} << "a.png";
        QTest::newRow("size not WxH") << QStringList{"--sheet", "/p", "--size", "4800"} << "--size";
        QTest::newRow("size too large") << QStringList{"--sheet", "/p", "--size", "40000x3000"} << "--size";
        QTest::newRow("mount") << QStringList{"--sheet", "/p", "--mount", "4"} << "--mount";
        QTest::newRow("heading") << QStringList{"--sheet", "/p", "--heading", "kind"} << "--heading";
        QTest::newRow("pattern 22") << QStringList{"--sheet", "/p", "--pattern", "22"} << "--pattern";
        QTest::newRow("pattern 1.5") << QStringList{"--sheet", "/p", "--pattern", "1.5"} << "--pattern";
        QTest::newRow("colour") << QStringList{"--sheet", "/p", "--background", "red"} << "--background";
        QTest::newRow("quality 0") << QStringList{"--sheet", "/p", "--quality", "0"} << "--quality";
        QTest::newRow("screen") << QStringList{"--sheet", "/p", "--screen", "10x10"} << "--screen";
        QTest::newRow("stray word") << QStringList{"--sheet", "/p", "extra"} << "extra";
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        const auto r = parseSheetArguments(args);
        QVERIFY(!r.options);
        QVERIFY2(r.error.contains(named), qPrintable(r.error));
    }

    void pages_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("page");
        QTest::addColumn<std::vector<Span>>("blocks");
        QTest::addColumn<std::vector<Span>>("expected");
        QTest::newRow("fits one page") << 500 << 1000 << std::vector<Span>{{10, 200}} << std::vector<Span>{{0, 500}};
        QTest::newRow("cut between rows") << 1000 << 400 << std::vector<Span>{{10, 300}, {330, 620}, {650, 940}}
                                          << std::vector<Span>{{0, 330}, {330, 650}, {650, 1000}};
        QTest::newRow("cut line on a block's top stays") << 800 << 330 << std::vector<Span>{{10, 300}, {330, 620}}
                                                         << std::vector<Span>{{0, 330}, {330, 660}, {660, 800}};
        QTest::newRow("heading above its photo moves the cut up") << 900 << 400
                                                                  << std::vector<Span>{{0, 300}, {360, 650}}
                                                                  << std::vector<Span>{{0, 360}, {360, 760}, {760, 900}};
        QTest::newRow("overlapping blocks") << 900 << 400 << std::vector<Span>{{0, 250}, {200, 450}, {500, 700}}
                                            << std::vector<Span>{{0, 400}, {400, 800}, {800, 900}};
        QTest::newRow("a block taller than a page is cut") << 1000 << 300 << std::vector<Span>{{50, 900}}
                                                           << std::vector<Span>{{0, 50}, {50, 350}, {350, 650}, {650, 950}, {950, 1000}};
    }

    void pages()
    {
        QFETCH(int, height);
        QFETCH(int, page);
        QFETCH(std::vector<Span>, blocks);
        QFETCH(std::vector<Span>, expected);
        const auto got = pageSpans(height, page, blocks);
        QCOMPARE(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].top, expected[i].top);
            QCOMPARE(got[i].bottom, expected[i].bottom);
        }
    }
};

QTEST_APPLESS_MAIN(TestCli)
#include "test_cli.moc"
