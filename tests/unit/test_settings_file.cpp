// The layout settings file and the number conversions it relies on.
#include "platform/textfile.h"
#include "platform/vbmath.h"
#include "workspace/settings_file.h"

#include <QRegularExpression>
#include <QTest>

using namespace talmo;

namespace {
// Encodes text to CP932 bytes through encodeCp932, so the test data can be written as readable
// text while the parser only ever sees the bytes a file would hold.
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
    // Half-way values pin round-half-to-even: 12.5 gives 12 and 13.5 gives 14, where rounding
    // halves up would give 13 and 14.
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
    // toInt16 and cint must agree on every row. toInt16 is dereferenced unchecked, so each value
    // here must round into the 16-bit range.
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(*toInt16(value)), expected);
        QCOMPARE(int(cint(value)), expected);
    }

    // toInt16 refuses any value whose rounded result leaves -32768..32767, while cint holds such
    // values at the nearer bound instead.
    void int16Range()
    {
        QVERIFY(toInt16(32767.4).has_value());
        QVERIFY(!toInt16(32767.5).has_value()); // rounds to 32768
        QVERIFY(toInt16(-32768.5).has_value()); // ties to even: -32768
        QVERIFY(!toInt16(-32769).has_value());
        QCOMPARE(int(cint(1e9)), 32767);
        QCOMPARE(int(cint(-1e9)), -32768);
        // parseNumber refuses trailing letters and an empty string, yet trims blanks around an
        // otherwise valid number.
        QVERIFY(!parseNumber(QStringLiteral("12a")).has_value());
        QVERIFY(!parseNumber(QStringLiteral("")).has_value());
        QVERIFY(!parseDecimal(QStringLiteral("１２")).has_value()); // the file holds ASCII digits only
        QCOMPARE(*parseNumber(QStringLiteral("  -280 ")), -280.0);
    }

    // What the user types with the input method in full-width mode is the same number; the file
    // keeps to ASCII.
    void typedNumbers_data()
    {
        // Rows with ok false carry a value of 0.0 that is never compared.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("full-width digits") << QStringLiteral("７２０") << true << 720.0;
        QTest::newRow("full-width minus") << QStringLiteral("－３２０") << true << -320.0;
        QTest::newRow("minus sign U+2212") << QStringLiteral("−２８０") << true << -280.0;
        QTest::newRow("full-width plus and point") << QStringLiteral("＋１２．５") << true << 12.5;
        QTest::newRow("full-width blanks around") << QStringLiteral("　３６００　") << true << 3600.0;
        QTest::newRow("mixed widths") << QStringLiteral("4８00") << true << 4800.0;
        QTest::newRow("full-width letter") << QStringLiteral("７２０ａ") << false << 0.0;
        QTest::newRow("full-width comma") << QStringLiteral("１，０００") << false << 0.0;
        QTest::newRow("two signs") << QStringLiteral("－－１") << false << 0.0;
        QTest::newRow("only a point") << QStringLiteral("．") << false << 0.0;
    }
    // parseNumber must match ok on every row. Any text with a full-width digit must also be
    // refused by parseDecimal, so only the typed path accepts wide forms.
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto v = parseNumber(typed);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
        // The class matches full-width digits only, so the mixed-width row is checked too, while a
        // lone full-width point is not.
        if (typed.contains(QRegularExpression(QStringLiteral("[０-９]"))))
            QVERIFY(!parseDecimal(typed).has_value());
    }

    // Each accepted file yields five label and value pairs. A label keeps the full-width semicolon
    // that ends it, and a value is the rounded number after it. Rejected rows leave both lists
    // empty, because read returns before using them.
    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("values");
        // The expected labels are kept as text here; read converts them with cp932 before
        // comparing them with the stored bytes.
        const QStringList std{"上余白；", "横間隔；", "縦間隔；", "横位置；", "高位置；"};
        const QList<int> defaults{720, 120, 350, 0, -280};
        QTest::newRow("five lines") << cp932(
            "上余白；720\r\n横間隔；120\r\n縦間隔；350\r\n横位置；0\r\n高位置；-280\r\n")
                                    << true << std << defaults;
        // Items may be split by line ends or by commas on one line, and surrounding quotes are
        // removed from an item.
        QTest::newRow("one quoted line as written")
            << cp932("\"上余白；720\",\"横間隔；120\",\"縦間隔；350\",\"横位置；0\",\"高位置；-280\"\r\n") << true
            << std << defaults;
        QTest::newRow("LF line ends, blanks before items and around values")
            << cp932("  上余白；  720 \n横間隔；120\n縦間隔；350\n横位置；0\n高位置； -280\n") << true << std
            << defaults;
        // An item without the full-width semicolon is all value, and its label is empty.
        QTest::newRow("bare numbers have empty labels")
            << QByteArray("720\r\n120\r\n350\r\n0\r\n-280\r\n") << true << QStringList{"", "", "", "", ""} << defaults;
        // Inside quotes a comma does not split items, so the first label keeps it.
        QTest::newRow("a quoted item may hold a comma")
            << cp932("\"上,余白；720\",横間隔；120,縦間隔；350,横位置；0,高位置；-280") << true
            << QStringList{"上,余白；", "横間隔；", "縦間隔；", "横位置；", "高位置；"} << defaults;
        QTest::newRow("fractions round half to even")
            << cp932("a；12.5,b；13.5,c；350,d；0,e；-280") << true << QStringList{"a；", "b；", "c；", "d；", "e；"}
            << QList<int>{12, 14, 350, 0, -280};
        // The label ends at the first semicolon, which leaves the value as text with a semicolon
        // in it. That is no number, so the whole file is refused.
        QTest::newRow("only the first semicolon splits")
            << cp932("a；b；720,120,350,0,-280") << false << QStringList{} << QList<int>{};
        // With only four items the file is refused.
        QTest::newRow("too few items") << cp932("a；720\r\nb；120\r\nc；350\r\nd；0\r\n") << false << QStringList{}
                                       << QList<int>{};
        // 32768 is outside the 16-bit range, so one such value refuses the whole file rather than
        // being clamped as cint would do.
        QTest::newRow("out of range") << cp932("a；32768,b；1,c；1,d；1,e；1") << false << QStringList{}
                                      << QList<int>{};
        QTest::newRow("not a number") << cp932("a；abc,b；1,c；1,d；1,e；1") << false << QStringList{} << QList<int>{};
        QTest::newRow("empty value") << cp932("a；,b；1,c；1,d；1,e；1") << false << QStringList{} << QList<int>{};
        QTest::newRow("empty file") << QByteArray() << false << QStringList{} << QList<int>{};
        // Only the two-byte CP932 semicolon splits label from value. With an ASCII ';' the item is
        // a non-number.
        QTest::newRow("half-width semicolon is no separator")
            << QByteArray("a;720,b;1,c;1,d;1,e;1") << false << QStringList{} << QList<int>{};
    }
    // Labels are compared as raw CP932 bytes, not as decoded text.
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
            QCOMPARE(s->labels[std::size_t(k)], cp932(labels[k]));
            QCOMPARE(int(s->values[std::size_t(k)]), values[k]);
        }
    }

    // The item may be the semicolon alone, giving a two-byte label. The literal is split after
    // each \x47 so the hex escape does not absorb the digits that follow.
    void semicolonIsCp932Bytes()
    {
        // "；" is 0x81 0x47 in the file.
        QByteArray bytes("\x81\x47"
                         "720,\x81\x47"
                         "1,\x81\x47"
                         "2,\x81\x47"
                         "3,\x81\x47"
                         "4");
        const auto s = parseLayoutSettings(bytes);
        QVERIFY(s);
        QCOMPARE(s->labels[0], QByteArray("\x81\x47"));
        QCOMPARE(int(s->values[0]), 720);
    }

    // Labels are only kept to be written back: whatever the reader accepts comes back byte for byte.
    void labelsRoundTrip_data()
    {
        // firstLabel is the exact byte prefix the reader must keep for the first item. The four
        // items in rest stay ordinary, so only the first varies.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("firstLabel");
        const QByteArray rest = cp932(",横間隔；120,縦間隔；350,横位置；0,高位置；-280\r\n");
        QTest::newRow("a quote inside") << cp932("上\"余白；720") + rest << cp932("上\"余白；");
        QTest::newRow("quotes in two items")
            << cp932("上\"余白；720,横\"\"間隔；120,\"縦間隔；350\",横位置；0,高\"位置\"；-280\r\n")
            << cp932("上\"余白；");
        // The label is compared as raw bytes, so no decoding step may change or drop bytes the
        // code page leaves unmapped.
        QTest::newRow("bytes cp932 does not map (81 20)") << QByteArray("\x81\x20\x81\x47"
                                                                        "720")
                                                                 + rest
                                                          << QByteArray("\x81\x20\x81\x47");
        QTest::newRow("a UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF") + cp932("上余白；720") + rest
                                                 << QByteArray("\xEF\xBB\xBF") + cp932("上余白；");
        // A plain byte search would take the 0x81 that trails 0x88, together with 'G', as the
        // separator. The expected label shows the reader steps over whole double-byte characters
        // and splits only at the later pair.
        QTest::newRow("a trail byte 81 before G is no semicolon") << QByteArray("\x88\x81G\x81\x47"
                                                                                "720")
                                                                         + rest
                                                                  << QByteArray("\x88\x81G\x81\x47");
        QTest::newRow("comma and line end inside quotes")
            << cp932("\"上,余\r\n白；720\"") + rest << cp932("上,余\r\n白；");
        QTest::newRow("leading blanks inside quotes") << cp932("\"  上余白；720\"") + rest << cp932("  上余白；");
        // The explicit length of 10 keeps the embedded NUL, which would otherwise end the literal
        // after 'a'. The expected label's length of 7 does the same.
        QTest::newRow("a NUL and a tab") << QByteArray("a\0b\tc\x81\x47"
                                                       "720",
                                                       10)
                                                + rest
                                         << QByteArray("a\0b\tc\x81\x47", 7);
        QTest::newRow("half-width kana, items on lines, the last quoted") << QByteArray("\xB6\xC5\x81\x47"
                                                                                        "720\r\n\x81\x47"
                                                                                        "1\r\n\x81\x47"
                                                                                        "2\r\n\x81\x47"
                                                                                        "3\r\n"
                                                                                        "\"\x81\x47"
                                                                                        "4\"")
                                                                          << QByteArray("\xB6\xC5\x81\x47");
    }
    // Reads, writes and reads again. The output must end with CRLF and parse back to the same
    // labels and values. A second write must give the same bytes, so read-then-write reaches a
    // fixed point after one round.
    void labelsRoundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, firstLabel);
        const auto read = parseLayoutSettings(file);
        QVERIFY(read);
        QCOMPARE(read->labels[0], firstLabel);
        // An empty optional here would mean some label was refused for writing.
        const auto written = serializeLayoutSettings(*read);
        QVERIFY(written);
        QVERIFY(written->endsWith("\r\n"));
        const auto back = parseLayoutSettings(*written);
        QVERIFY(back);
        QCOMPARE(back->labels, read->labels);
        QCOMPARE(back->values, read->values);
        // A second round writes the very same bytes.
        QCOMPARE(serializeLayoutSettings(*back), written);
    }

    // Per the expected bytes, a label holding a quote is written bare with its value, while every
    // other item is wrapped in quotes.
    void labelWithQuoteIsWrittenBare()
    {
        const auto read = parseLayoutSettings(cp932("上\"余白；720,横間隔；120,縦間隔；350,横位置；0,高位置；-280"));
        QVERIFY(read);
        QCOMPARE(*serializeLayoutSettings(*read),
                 cp932("上\"余白；720,\"横間隔；120\",\"縦間隔；350\",\"横位置；0\",\"高位置；-280\"\r\n"));
    }

    // Labels no file can give are refused whole rather than written so that they read differently.
    void unwritableLabels_data()
    {
        // Each label here fails isWritableLabel. One such label among the five empties the whole
        // serialization.
        QTest::addColumn<QByteArray>("label");
        QTest::newRow("no semicolon") << QByteArray("abc");
        QTest::newRow("text after the semicolon") << cp932("a；b");
        QTest::newRow("a second semicolon") << cp932("a；b；");
        QTest::newRow("starts with a quote") << cp932("\"a；");
        QTest::newRow("a quote and a comma") << cp932("a\",b；");
        QTest::newRow("a quote and a line end") << cp932("a\"\nb；");
        QTest::newRow("a quote after a blank") << cp932(" a\"b；");
    }
    // Only labels[2] is set, so the refusal comes from that one label. An empty label and a label
    // with a quote inside that ends in the semicolon are still accepted.
    void unwritableLabels()
    {
        QFETCH(QByteArray, label);
        QVERIFY(!isWritableLabel(label));
        LayoutSettings s;
        s.labels[2] = label;
        QVERIFY(!serializeLayoutSettings(s));
        QVERIFY(isWritableLabel(QByteArray()));
        QVERIFY(isWritableLabel(cp932("a\"b；")));
    }

    // Values at both 16-bit ends survive the round trip. The empty label is written as just its
    // quoted value "0", which reads back as a bare number with an empty label.
    void writeThenRead()
    {
        LayoutSettings s;
        s.labels = {cp932("上余白；"), "", cp932("縦間隔；"), cp932("横位置；"), cp932("高位置；")};
        s.values = {900, 0, -32768, 32767, -280};
        const QByteArray bytes = serializeLayoutSettings(s).value_or(QByteArray());
        QCOMPARE(bytes, cp932("\"上余白；900\",\"0\",\"縦間隔；-32768\",\"横位置；32767\",\"高位置；-280\"\r\n"));
        // The separator is written as its two CP932 bytes, not as UTF-8.
        QVERIFY(bytes.contains(QByteArray("\x81\x47")));
        const auto back = parseLayoutSettings(bytes);
        QVERIFY(back);
        QCOMPARE(back->labels, s.labels);
        QCOMPARE(back->values, s.values);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
