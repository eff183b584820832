/*
 * Turns the command line into SheetOptions, and builds the --help text and the roff manual page
 * from one shared table of options. Each table entry holds an option's name, its value name, its
 * help and a setter that stores the value in SheetOptions and returns a complaint when the value
 * is bad. parseSheetArguments registers every entry with QCommandLineParser, then walks the
 * options in the order given and calls each setter, stopping at the first complaint. helpText and
 * manualPage walk the same table and the same synopsis, so an entry with help text appears in
 * parsing, in --help and on the page alike. wantsSheetCommand decides beforehand whether the
 * arguments go to this parser at all.
 */
#include "cli/options.h"

#include "platform/vbmath.h"
#include "sheet/layout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

namespace talmo::cli {

namespace {
// "W x H" with positive whole numbers up to max; letter x or ×.
bool parseSize(const QString &text, int max, int *w, int *h)
{
    // Up to six digits on each side keep toInt from overflowing before the range check; blanks
    // around the numbers and around the x are allowed, so " 4800 x 3600 " gives 4800 and 3600.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,6})\\s*[xX×]\\s*(\\d{1,6})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *w = m.captured(1).toInt();
    *h = m.captured(2).toInt();
    // Both numbers are written out before the range is checked; 0x10 is refused, and so is
    // 40000x10 when max is 32767.
    return *w >= 1 && *h >= 1 && *w <= max && *h <= max;
}

int indexOf(const QStringList &choices, const QString &value)
{
    // The choices must be written in lower case, because the value is trimmed and lowered before
    // the exact match: " A3 " finds "a3" at 1, while anything not listed, "1.50" included, gives
    // -1.
    return int(choices.indexOf(value.trimmed().toLower()));
}

// A whole number from low to high, or nothing.
std::optional<int> wholeNumber(const QString &value, int low, int high)
{
    // Fractions are refused by comparing with floor, so 2.5 fails; a NaN fails the same
    // comparison, and an infinity fails the range.
    const auto n = parseNumber(value);
    if (!n || *n != std::floor(*n) || *n < low || *n > high)
        return std::nullopt;
    return int(*n);
}

// One option of the command line: its name, the name of its value (none for a switch), its help
// (lines after the first are indented under it; each ends with an example), and what it sets.
// set returns what the value should have been when it is not good, else nothing.
struct OptionEntry {
    QString name;
    // When empty, the option is a switch: the parser takes no value for it, and a --name=value
    // form of it is refused.
    QString valueName;
    QString help;
    // Null only for --help and --version, which parseSheetArguments answers and returns on before
    // any setter is called.
    std::function<QString(const QString &value, SheetOptions &o)> set;
};

// Built once on first use. Its order is the order of --help and of the manual page; entries with
// empty help, such as sheet, are left out of both and appear only in the synopsis.
const std::vector<OptionEntry> &optionTable()
{
    static const std::vector<OptionEntry> table{
        {QStringLiteral("sheet"), QStringLiteral("DIR"), QString(),
         [](const QString &v, SheetOptions &o) {
             o.folder = v;
             return QString();
         }},
        {QStringLiteral("output"), QStringLiteral("FILE"),
         QStringLiteral("保存先。拡張子で形式を決めます: .jpg .bmp（1枚の画像）、.pdf（印刷用のページ）\n"
                        "省略するとフォルダーの横にフォルダー名.jpg（~/写真/2026-10 なら ~/写真/2026-10.jpg。\n"
                        "そこに書けないときは今のフォルダー）。例: --output ~/album.pdf"),
         [](const QString &v, SheetOptions &o) {
             o.output = v;
             return outputKind(v) == OutputKind::Unknown
                        ? QStringLiteral("拡張子は .jpg、.bmp、.pdf のどれかにしてください。")
                        : QString();
         }},
        {QStringLiteral("settings"), QStringLiteral("FILE"),
         QStringLiteral("レイアウト設定ファイル（省略時は今のフォルダー、~/.config/talmo、プログラムの横の順に\n"
                        "探した bsize01.INI）。例: --settings ~/bsize01.INI"),
         [](const QString &v, SheetOptions &o) {
             o.settings = v;
             return QString();
         }},
        {QStringLiteral("files"), QStringLiteral("LIST"),
         QStringLiteral("フォルダー全部の代わりに、LIST に1行1つずつ書いた名前をその順に並べます。\n"
                        "例: --files ~/選んだ写真.txt"),
         [](const QString &v, SheetOptions &o) {
             o.files = v;
             return QString();
         }},
        {QStringLiteral("size"), QStringLiteral("WxH"),
         QStringLiteral("写真の大きさ（トゥイップ）。例: --size 4800x3600（サイズメニューの値か任意の値）"),
         [](const QString &v, SheetOptions &o) {
             // On a refusal the size menu item keeps its old value; on success it is worked out
             // again from the new size.
             if (!parseSize(v, 32767, &o.thumbWidth, &o.thumbHeight))
                 return QStringLiteral(
                     "4800x3600 のように、幅x高さを 1 から 32767 までのトゥイップで指定してください。");
             o.sizeItem = thumbnailSizeItem(o.thumbWidth, o.thumbHeight);
             return QString();
         }},
        {QStringLiteral("mount"), QStringLiteral("N"),
         QStringLiteral("台紙幅を画面幅の N 倍に: 1 1.2 1.5 2 3。例: --mount 1.5"),
         [](const QString &v, SheetOptions &o) {
             // The value is matched as text, so its index is the menu item: "1.5" gives 2.
             o.mountItem = indexOf({QStringLiteral("1"), QStringLiteral("1.2"), QStringLiteral("1.5"),
                                    QStringLiteral("2"), QStringLiteral("3")},
                                   v);
             return o.mountItem < 0 ? QStringLiteral("1、1.2、1.5、2、3 のどれかを指定してください。") : QString();
         }},
        {QStringLiteral("spacing"), QStringLiteral("fit|even"),
         QStringLiteral("横幅間隔: fit 各写真幅に合わせる、even 等間隔。例: --spacing even"),
         [](const QString &v, SheetOptions &o) {
             o.spacing = indexOf({QStringLiteral("fit"), QStringLiteral("even")}, v);
             return o.spacing < 0 ? QStringLiteral("fit か even を指定してください。") : QString();
         }},
        {QStringLiteral("heading"), QStringLiteral("KIND"),
         QStringLiteral("見出し: none name path date size number taken（撮影日時。無い写真はファイルの日時に *）。\n"
                        "例: --heading taken"),
         [](const QString &v, SheetOptions &o) {
             o.heading = indexOf({QStringLiteral("none"), QStringLiteral("name"), QStringLiteral("path"),
                                  QStringLiteral("date"), QStringLiteral("size"), QStringLiteral("number"),
                                  QStringLiteral("taken")},
                                 v);
             return o.heading < 0
                        ? QStringLiteral("none、name、path、date、size、number、taken のどれかを指定してください。")
                        : QString();
         }},
        {QStringLiteral("sort"), QStringLiteral("name|date|taken"),
         QStringLiteral("写真の順: name ファイル名（既定）、date ファイルの日時、taken 撮影日時（無い写真は\n"
                        "ファイルの日時）。古い順です。例: --sort taken"),
         [](const QString &v, SheetOptions &o) {
             const int k = indexOf({QStringLiteral("name"), QStringLiteral("date"), QStringLiteral("taken")}, v);
             // SortKey(k) relies on the list following the enum's order Name, Date, Taken; a bad
             // value falls back to Name, though the returned message still stops the parse.
             o.sort = k < 0 ? SortKey::Name : SortKey(k);
             return k < 0 ? QStringLiteral("name、date、taken のどれかを指定してください。") : QString();
         }},
        {QStringLiteral("title"), QStringLiteral("TEXT"),
         QStringLiteral("アルバム見出しを表示します。例: --title \"2026 運動会\""),
         [](const QString &v, SheetOptions &o) {
             o.title = v;
             return QString();
         }},
        {QStringLiteral("pattern"), QStringLiteral("N"),
         QStringLiteral("背景模様: 0 模様無、1..21 模様N。例: --pattern 12"),
         [](const QString &v, SheetOptions &o) {
             const auto n = wholeNumber(v, 0, 21);
             // As with the other setters, a bad value still stores something, here 0, but the
             // returned message ends the parse and no options are returned.
             o.pattern = n.value_or(0);
             return n ? QString() : QStringLiteral("0（模様無）から 21 までの数を指定してください。");
         }},
        {QStringLiteral("background"), QStringLiteral("RRGGBB"), QStringLiteral("背景色。例: --background C0C0FF"),
         [](const QString &v, SheetOptions &o) {
             // The value is an optional leading # and exactly six hex digits: "#C0C0FF" and
             // "c0c0ff" both store 0xC0C0FF. The optional stays empty when the option is not
             // given.
             static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
             const auto m = hex.match(v.trimmed());
             if (!m.hasMatch())
                 return QStringLiteral("FFC0C0 のように、赤緑青を 16 進数 6 桁で指定してください。");
             o.background = m.captured(1).toUInt(nullptr, 16);
             return QString();
         }},
        {QStringLiteral("frames"), QStringLiteral("on|off"), QStringLiteral("画像枠（縁有／縁無）。例: --frames off"),
         [](const QString &v, SheetOptions &o) {
             // off comes first so that the index is the switch itself: on gives 1 and so true.
             const int f = indexOf({QStringLiteral("off"), QStringLiteral("on")}, v);
             o.frames = f == 1;
             return f < 0 ? QStringLiteral("on か off を指定してください。") : QString();
         }},
        {QStringLiteral("quality"), QStringLiteral("N"),
         QStringLiteral("JPG の圧縮率 1..100（既定 80）。例: --quality 90"),
         [](const QString &v, SheetOptions &o) {
             const auto q = wholeNumber(v, 1, 100);
             o.quality = q.value_or(80);
             return q ? QString() : QStringLiteral("1 から 100 までの数を指定してください。");
         }},
        {QStringLiteral("screen"), QStringLiteral("WxH"),
         QStringLiteral("台紙幅と高さの基になる画面の大きさ（ピクセル、既定 1024x768）。例: --screen 1920x1080"),
         [](const QString &v, SheetOptions &o) {
             int w = 0, h = 0;
             // parseSize caps each side at 16384, and the extra test sets the floor at 320 by 200,
             // so 300x200 is refused.
             if (!parseSize(v, 16384, &w, &h) || w < 320 || h < 200)
                 return QStringLiteral("1024x768 のように、画面の幅x高さをピクセルで指定してください。");
             o.screen = QSize(w, h);
             return QString();
         }},
        {QStringLiteral("paper"), QStringLiteral("A4|A3|letter"),
         QStringLiteral("PDF の用紙（既定 A4）。例: --paper A3"),
         [](const QString &v, SheetOptions &o) {
             const int p = indexOf({QStringLiteral("a4"), QStringLiteral("a3"), QStringLiteral("letter")}, v);
             // Paper(p) relies on the list following the enum's order A4, A3, Letter.
             o.paper = p < 0 ? Paper::A4 : Paper(p);
             return p < 0 ? QStringLiteral("A4、A3、letter のどれかを指定してください。") : QString();
         }},
        {QStringLiteral("landscape"), QString(),
         QStringLiteral("PDF を横向きに（既定は縦）。例: --paper A3 --landscape"),
         [](const QString &, SheetOptions &o) {
             o.landscape = true;
             return QString();
         }},
        {QStringLiteral("dpi"), QStringLiteral("N"),
         QStringLiteral("PDF の解像度 %1..%2（既定 %3）。写真はこの細かさで印刷されます。例: --dpi 600")
             .arg(kMinDpi)
             .arg(kMaxDpi)
             .arg(kDefaultDpi),
         [](const QString &v, SheetOptions &o) {
             const auto d = wholeNumber(v, kMinDpi, kMaxDpi);
             o.dpi = d.value_or(kDefaultDpi);
             return d ? QString() : QStringLiteral("%1 から %2 までの数を指定してください。").arg(kMinDpi).arg(kMaxDpi);
         }},
        {QStringLiteral("margin"), QStringLiteral("MM"),
         QStringLiteral("PDF の余白（ミリメートル、0..%1、既定 %2）。例: --margin 15")
             .arg(kMaxMarginMm)
             .arg(kDefaultMarginMm),
         [](const QString &v, SheetOptions &o) {
             const auto m = parseNumber(v);
             // isfinite keeps NaN and infinity out; unlike the whole-number options, a fraction
             // such as 12.5 is accepted.
             const bool good = m && std::isfinite(*m) && *m >= 0 && *m <= kMaxMarginMm;
             o.marginMm = good ? *m : kDefaultMarginMm;
             return good ? QString()
                         : QStringLiteral("0 から %1 までのミリメートルを指定してください。").arg(kMaxMarginMm);
         }},
        {QStringLiteral("no-cache"), QString(),
         QStringLiteral("サムネイルのキャッシュ（~/.cache/talmo）を使わず、写真を毎回読み込みます。\n"
                        "例: --no-cache"),
         [](const QString &, SheetOptions &o) {
             o.cache = false;
             return QString();
         }},
        {QStringLiteral("save-sheet"), QStringLiteral("FILE"),
         QStringLiteral("組写真ファイル（.talmo）も保存します。拡張子が無ければ .talmo を付けます。\n"
                        "ウィンドウの「組写真を開く...」や --sheet で開けます。例: --save-sheet ~/2026-10.talmo"),
         [](const QString &v, SheetOptions &o) {
             o.saveSheet = v;
             return QString();
         }},
        {QStringLiteral("help"), QString(), QStringLiteral("この説明。例: talmo --help"), nullptr},
        {QStringLiteral("version"), QString(), QStringLiteral("版を表示します。例: talmo --version"), nullptr},
    };
    return table;
}

// "h" stands for help, since the parser registers -h beside --help. Any other name not in the
// table gives null.
const OptionEntry *entryNamed(const QString &name)
{
    for (const OptionEntry &e : optionTable())
        if (e.name == name || (e.name == QLatin1String("help") && name == QLatin1String("h")))
            return &e;
    return nullptr;
}

QString unknownOption(const QString &option)
{
    return QStringLiteral("「%1」は分からないオプションです。--help で使い方を表示します。").arg(option);
}

// What QCommandLineParser refused, said in our words and naming the option: an option no one
// knows, a value missing at the end, or a value given to a switch.
QString refusal(const QCommandLineParser &parser, const QStringList &args)
{
    // The parser gives names without dashes, so a one-letter name is shown with one dash and any
    // longer name with two.
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().first();
        return unknownOption((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    // Looks for a --name=value given to a switch; arguments after a lone -- are not options, so
    // the search ends there.
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            break;
        const int eq = a.indexOf(u'=');
        if (!a.startsWith(QLatin1String("--")) || eq < 0)
            continue;
        const OptionEntry *e = entryNamed(a.mid(2, eq - 2));
        if (e && e->valueName.isEmpty())
            return QStringLiteral("オプション --%1 は値をとりません。").arg(e->name);
    }
    // Otherwise the parser was left wanting a value, which happens only at the end, so the last
    // argument is the option to name.
    return QStringLiteral("オプション %1 に値がありません。").arg(args.value(args.size() - 1));
}
} // namespace

// The names have no dashes, as parseSheetArguments records them in SheetOptions::given.
bool appliesToSheetFile(const QString &option)
{
    static const QStringList kept{QStringLiteral("sheet"),     QStringLiteral("output"), QStringLiteral("quality"),
                                  QStringLiteral("screen"),    QStringLiteral("paper"),  QStringLiteral("landscape"),
                                  QStringLiteral("dpi"),       QStringLiteral("margin"), QStringLiteral("no-cache"),
                                  QStringLiteral("save-sheet")};
    return kept.contains(option);
}

OutputKind outputKind(const QString &path)
{
    // Case does not matter and only the last suffix counts: "a.tar.JPEG" gives Jpeg, and a name
    // without a suffix gives Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return OutputKind::Jpeg;
    if (suffix == QLatin1String("bmp"))
        return OutputKind::Bmp;
    if (suffix == QLatin1String("pdf"))
        return OutputKind::Pdf;
    return OutputKind::Unknown;
}

bool wantsSheetCommand(const QStringList &args)
{
    // Any option in any form ("--sheet DIR", "--sheet=DIR", "--version", a misspelt one): the
    // window program takes only a folder, and an option is better answered than opened as one.
    for (const QString &a : args) {
        // Everything after a lone -- is taken as a folder, even when it starts with dashes.
        if (a == QLatin1String("--"))
            return false;
        // -h is the only short form counted; any other single-dash argument, and -- itself, falls
        // through as a folder name.
        if ((a.startsWith(QLatin1String("--")) && a.size() > 2) || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

ParseResult parseSheetArguments(const QStringList &args)
{
    ParseResult r;
    QCommandLineParser parser;
    // A single dash followed by several letters is read as that many one-letter options, so -hx is
    // refused as an unknown -x.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionEntry &e : optionTable()) {
        QStringList names{e.name};
        // -h is listed first beside --help, and entryNamed maps it back.
        if (e.name == QLatin1String("help"))
            names.prepend(QStringLiteral("h"));
        parser.addOption(QCommandLineOption(names, e.help, e.valueName));
    }
    // The parser takes the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("talmo")} + args)) {
        // When the parser refuses, no option is applied.
        r.error = refusal(parser, args);
        return r;
    }
    // help is checked before version and before any value, so --help given with a bad value still
    // prints the help.
    if (parser.isSet(QStringLiteral("help"))) {
        r.help = true;
        return r;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        r.version = true;
        return r;
    }
    // Only the window form takes a folder as a positional argument; here any argument left over is
    // an error.
    if (!parser.positionalArguments().isEmpty()) {
        r.error = QStringLiteral("「%1」は分からない引数です。--help で使い方を表示します。")
                      .arg(parser.positionalArguments().first());
        return r;
    }
    // In the order given; an option given twice is checked each time, and the last one holds.
    SheetOptions o;
    // optionNames lists a repeated option once for each appearance, and values(name) holds its
    // values in the same order, so seen[name] picks the right one. With --quality 50 --quality
    // 200, the first takes 50 and the second is refused at 200.
    QHash<QString, int> seen;
    for (const QString &name : parser.optionNames()) {
        const OptionEntry *e = entryNamed(name);
        const QString value = e->valueName.isEmpty() ? QString() : parser.values(name).value(seen[name]++);
        // Recorded before the setter runs, repeats included.
        o.given << e->name;
        const QString expected = e->set(value, o);
        if (!expected.isEmpty()) {
            // The message names the option and the value as given, then adds what the setter
            // expects.
            r.error = QStringLiteral("オプション --%1 の値「%2」が正しくありません。%3").arg(e->name, value, expected);
            return r;
        }
    }
    // Also catches --sheet= with nothing after the sign, which the parser accepts.
    if (!parser.isSet(QStringLiteral("sheet")) || o.folder.isEmpty()) {
        r.error = QStringLiteral("--sheet に画像のあるフォルダーか組写真ファイルを指定してください。"
                                 "--help で使い方を表示します。");
        return r;
    }
    r.options = o;
    return r;
}

namespace {
// The ways to call the program, shared by --help and the manual page.
QStringList synopsis()
{
    // The first line is the window form; the other three show the --sheet forms and the help.
    return {QStringLiteral("talmo [フォルダー]"),
            QStringLiteral("talmo --sheet フォルダー [--output ファイル] [--save-sheet 組写真ファイル] [オプション]"),
            QStringLiteral("talmo --sheet 組写真ファイル.talmo [--output ファイル]"),
            QStringLiteral("talmo --help | --version")};
}

const QString &example()
{
    // Static, so both callers can hold a reference to it.
    static const QString text =
        QStringLiteral("talmo --sheet ~/写真/2026-10 --heading name --pattern 12 --output ~/2026-10.pdf");
    return text;
}

// Text as roff shows it literally: backslashes escaped, every hyphen a minus (so that options
// copied from the page still work), and no line taken for a request.
QString roff(const QString &text)
{
    // Backslashes are escaped first, because escaping them after the hyphens would double the
    // backslashes just added: a-b\c becomes a\-b\ec.
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\e"));
    out.replace(u'-', QStringLiteral("\\-"));
    QStringList lines = out.split(u'\n');
    // \& is a zero-width escape that keeps roff from reading a leading . or ' as a request.
    for (QString &line : lines)
        if (line.startsWith(u'.') || line.startsWith(u'\''))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(u'\n');
}

// groff breaks lines only at blanks; Japanese may break between any two letters, but not before
// a closing mark nor after an opening one. \: marks where it may.
QString breakableJapanese(const QString &line)
{
    static const QString noBreakBefore = QStringLiteral("、。，．・：」』）】ーぁぃぅぇぉっゃゅょァィゥェォッャュョ");
    static const QString noBreakAfter = QStringLiteral("「『（【");
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        out += c;
        // Every code unit from U+3000 up counts as wide, which takes in kana, kanji and full-width
        // marks. Surrogate halves are left out so that no mark falls inside a pair.
        const bool wide = c.unicode() >= 0x3000 && !c.isSurrogate();
        // A mark goes after each wide letter that has a next letter, unless the letter opens a
        // bracket or the next one may not start a line: 写真を gives 写\:真\:を, while 「 gets none after
        // it.
        if (wide && i + 1 < line.size() && !noBreakAfter.contains(c) && !noBreakBefore.contains(line.at(i + 1)))
            out += QStringLiteral("\\:");
    }
    return out;
}
} // namespace

QString helpText()
{
    QString options;
    for (const OptionEntry &e : optionTable()) {
        if (e.help.isEmpty())
            continue;
        // A switch shows its name alone; an option with a value adds the value name after a blank,
        // as in --quality N.
        const QString left = QStringLiteral("--") + e.name + (e.valueName.isEmpty() ? QString() : u' ' + e.valueName);
        QString help = e.help;
        // Two leading blanks, a 20-wide column and one blank put the help at column 23, so
        // continuation lines are indented by 23 to sit under the first.
        help.replace(u'\n', QStringLiteral("\n") + QString(23, u' '));
        // A negative field width left-aligns the name; a name longer than 20 is not cut, and it
        // pushes its help to the right.
        options += QStringLiteral("  %1 %2\n").arg(left, -20).arg(help);
    }
    // Continuation lines of the synopsis are indented by eight blanks.
    return QStringLiteral("使い方: ") + synopsis().join(QStringLiteral("\n") + QString(8, u' '))
           + QStringLiteral(
               "\n"
               "フォルダーを指定すると、そのフォルダーを開いてウィンドウで起動します。\n"
               "--sheet は、フォルダーの画像を、ウィンドウで「一覧表示決定」を押したときと同じ組写真にして\n"
               "保存します。画面は使いません。組写真ファイル（.talmo）を指定すると、保存したときの並びのまま\n"
               "保存します（並びを決めるオプションは使えません）。\n"
               "\n")
           + options + QStringLiteral("\n例: ") + example()
           + QStringLiteral(
               "\n"
               "\n"
               "終了コード: 0 完了、1 完了したが表示できないファイルがあった、2 引数の誤りか保存できない\n");
}

// The head is joined on after the breaking pass, so its name line gets no \: marks.
QString manualPage()
{
    // The name line stays as it is: it is what whatis and apropos show.
    const QString head = QStringLiteral(".TH TALMO 1 \"\" \"TALMO " TALMO_VERSION "\" \"ユーザーコマンド\"\n"
                                        // Lines filled but not stretched, words not hyphenated: Japanese text
                                        // has no blanks to stretch, and options must stay whole.
                                        ".ad l\n"
                                        ".nh\n"
                                        ".SH NAME\n"
                                        "talmo \\- 写真を並べて1枚の組写真にするプログラム\n");
    QString page = QStringLiteral(".SH SYNOPSIS\n.nf\n");
    for (const QString &line : synopsis())
        page += QStringLiteral("\\fB%1\\fR\n")
                    .arg(roff(line).replace(QStringLiteral("talmo "), QStringLiteral("talmo\\fR ")));
    page += QStringLiteral(
        ".fi\n"
        ".SH DESCRIPTION\n"
        "TALMO は、フォルダーの画像を選んで組写真（台紙に並べたサムネイル、見出し、アルバム見出し、背景模様）を作り、"
        "手で並べ替えて BMP か JPG で保存するプログラムです。画像は１枚ずつの拡大表示やスライドショーでも見られます。"
        "フォルダーを指定すると、そのフォルダーを開いて操作ウィンドウが現れます。\n"
        ".PP\n"
        "\\fB\\-\\-sheet\\fR を付けると、ウィンドウを開かずに、フォルダーの画像を「一覧表示決定」と同じ組写真にして"
        "保存します。出力の拡張子が形式を決めます: .jpg と .bmp は1枚の画像、.pdf は台紙の幅に合わせた印刷用のページ"
        "です。ファイルはいつも一時ファイルに書いて確かめてから置き換えるので、途中で止まっても書きかけのファイルは"
        "残りません。\n"
        ".PP\n"
        "\\fB\\-\\-sheet\\fR に組写真ファイル（.talmo、ウィンドウの「組写真を保存...」か \\fB\\-\\-save\\-sheet\\fR で"
        "保存したもの）を指定すると、保存したときの並び、見出し、アルバム見出し、色と模様のまま出力します。"
        "並びを決めるオプションは使えません。見つからない画像は空の枠になり、標準エラーにその名前が出ます。\n"
        ".SH OPTIONS\n");
    for (const OptionEntry &e : optionTable()) {
        if (e.help.isEmpty())
            continue;
        // .TP takes the next line as the tag: the option in bold, with its value name in italics
        // after it.
        page += QStringLiteral(".TP\n\\fB%1\\fR").arg(roff(QStringLiteral("--") + e.name));
        if (!e.valueName.isEmpty())
            page += QStringLiteral(" \\fI%1\\fR").arg(roff(e.valueName));
        // Help lines are separated by .br, which keeps them on lines of their own inside the
        // tagged paragraph.
        page += u'\n' + roff(e.help).replace(u'\n', QStringLiteral("\n.br\n")) + u'\n';
    }
    page += QStringLiteral(".SH EXIT STATUS\n"
                           ".TP\n0\n完了。\n"
                           ".TP\n1\n完了したが、表示できないファイルがあった（標準エラーにその名前と理由）。\n"
                           ".TP\n2\n引数の誤りか、保存できない出力。\n"
                           ".TP\n128 + シグナル番号\nSIGINT、SIGTERM、SIGHUP で止められた。\n"
                           ".SH FILES\n"
                           ".TP\n\\fIbsize01.INI\\fR\n"
                           "レイアウト設定。起動したフォルダー、\\fI$XDG_CONFIG_HOME/talmo/\\fR（既定は "
                           "\\fI~/.config/talmo/\\fR）、プログラムのフォルダー（同梱の既定値）の順に探します。"
                           "「値保存」は読んだ場所に書き戻し、そこに書けないときは設定フォルダーに書きます。\n"
                           ".TP\n\\fIm1.jpg\\fR ... \\fIm21.jpg\\fR\n"
                           "背景模様。プログラムのフォルダーにあります。\n"
                           ".SH EXAMPLES\n"
                           ".nf\n")
            + roff(example()) + QStringLiteral("\n.fi\n");
    // Lines starting with . are requests and stay as they are. The \: marks go in after the roff
    // escaping, so they are not escaped themselves.
    QStringList lines = page.split(u'\n');
    for (QString &line : lines)
        if (!line.startsWith(u'.'))
            line = breakableJapanese(line);
    return head + lines.join(u'\n');
}

QString versionText()
{
    // TALMO_VERSION must expand to a string literal, because it is joined to the others at compile
    // time.
    return QStringLiteral("TALMO " TALMO_VERSION "\n");
}

} // namespace talmo::cli
