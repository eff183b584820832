// The layout settings file and the number conversions it relies on.
#include "platform/textfile.h"
#include "platform/vbmath.h"
#include "shell/settings_file.h"

#include <QTest>

using namespace talmo;

namespace {
QByteArray cp932(const QString &s)
{
    QByteArray out;
    encodeCp932(s, &out);
    return out;
}
} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("12.5 down to even") << 12.5 << 12;
        QTest::newRow("13.5 up to even") << 13.5 << 14;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2657.5") << 2657.5 << 2658;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(*toInt16(value)), expected);
        QCOMPARE(int(cint(value)), expected);
    }

    void int16Range()
    {
        QVERIFY(toInt16(32767.4).has_value());
        QVERIFY(!toInt16(32767.5).has_value()); // rounds to 32768
        QVERIFY(toInt16(-32768.5).has_value()); // ties to even: -32768
        QVERIFY(!toInt16(-32769).has_value());
        QCOMPARE(int(cint(1e9)), 32767);
        QCOMPARE(int(cint(-1e9)), -32768);
        QVERIFY(!parseNumber(QStringLiteral("12a")).has_value());
        QVERIFY(!parseNumber(QStringLiteral("")).has_value());
        QVERIFY(!parseNumber(QStringLiteral("１２")).has_value()); // full-width digits are not a number
        QCOMPARE(*parseNumber(QStringLiteral("  -280 ")), -280.0);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("values");
        const QStringList std{"上余白；", "横間隔；", "縦間隔；", "横位置；", "高位置；"};
        const QList<int> defaults{720, 120, 350, 0, -280};
        QTest::newRow("five lines")
            << cp932("上余白；720\r\n横間隔；120\r\n縦間隔；350\r\n横位置；0\r\n高位置；-280\r\n") << true << std << defaults;
        QTest::newRow("one quoted line as written")
            << cp932("\"上余白；720\",\"横間隔；120\",\"縦間隔；350\",\"横位置；0\",\"高位置；-280\"\r\n") << true << std
            << defaults;
        QTest::newRow("LF line ends, blanks before items and around values")
            << cp932("  上余白；  720 \n横間隔；120\n縦間隔；350\n横位置；0\n高位置； -280\n") << true << std << defaults;
        QTest::newRow("bare numbers have empty labels")
            << QByteArray("720\r\n120\r\n350\r\n0\r\n-280\r\n") << true << QStringList{"", "", "", "", ""} << defaults;
        QTest::newRow("a quoted item may hold a comma")
            << cp932("\"上,余白；720\",横間隔；120,縦間隔；350,横位置；0,高位置；-280")
            << true << QStringList{"上,余白；", "横間隔；", "縦間隔；", "横位置；", "高位置；"} << defaults;
        QTest::newRow("fractions round half to even")
            << cp932("a；12.5,b；13.5,c；350,d；0,e；-280") << true << QStringList{"a；", "b；", "c；", "d；", "e；"}
            << QList<int>{12, 14, 350, 0, -280};
        QTest::newRow("only the first semicolon splits")
            << cp932("a；b；720,120,350,0,-280") << false << QStringList{} << QList<int>{};
        QTest::newRow("too few items") << cp932("a；720\r\nb；120\r\nc；350\r\nd；0\r\n") << false << QStringList{}
                                       << QList<int>{};
        QTest::newRow("out of range") << cp932("a；32768,b；1,c；1,d；1,e；1") << false << QStringList{} << QList<int>{};
        QTest::newRow("not a number") << cp932("a；abc,b；1,c；1,d；1,e；1") << false << QStringList{} << QList<int>{};
        QTest::newRow("empty value") << cp932("a；,b；1,c；1,d；1,e；1") << false << QStringList{} << QList<int>{};
        QTest::newRow("empty file") << QByteArray() << false << QStringList{} << QList<int>{};
        QTest::newRow("half-width semicolon is no separator")
            << QByteArray("a;720,b;1,c;1,d;1,e;1") << false << QStringList{} << QList<int>{};
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, values);
        const auto s = parseLayoutSettings(file);
        QCOMPARE(s.has_value(), ok);
        if (!ok)
            return;
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(s->labels[std::size_t(k)], labels[k]);
            QCOMPARE(int(s->values[std::size_t(k)]), values[k]);
        }
    }

    void semicolonIsCp932Bytes()
    {
        // "；" is 0x81 0x47 in the file.
        QByteArray bytes("\x81\x47" "720,\x81\x47" "1,\x81\x47" "2,\x81\x47" "3,\x81\x47" "4");
        const auto s = parseLayoutSettings(bytes);
        QVERIFY(s);
        QCOMPARE(s->labels[0], QStringLiteral("；"));
        QCOMPARE(int(s->values[0]), 720);
    }

    void writeThenRead()
    {
        LayoutSettings s;
        s.labels = {"上余白；", "", "縦間隔；", "横位置；", "高位置；"};
        s.values = {900, 0, -32768, 32767, -280};
        const QByteArray bytes = serializeLayoutSettings(s);
        QCOMPARE(bytes, cp932("\"上余白；900\",\"0\",\"縦間隔；-32768\",\"横位置；32767\",\"高位置；-280\"\r\n"));
        QVERIFY(bytes.contains(QByteArray("\x81\x47")));
        const auto back = parseLayoutSettings(bytes);
        QVERIFY(back);
        QCOMPARE(back->labels, s.labels);
        QCOMPARE(back->values, s.values);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
