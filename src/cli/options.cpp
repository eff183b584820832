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
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,6})\\s*[xX×]\\s*(\\d{1,6})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    *w = m.captured(1).toInt();
    *h = m.captured(2).toInt();
    return *w >= 1 && *h >= 1 && *w <= max && *h <= max;
}

int indexOf(const QStringList &choices, const QString &value)
{
    return int(choices.indexOf(value.trimmed().toLower()));
}

// A whole number from low to high, or nothing.
std::optional<int> wholeNumber(const QString &value, int low, int high)
{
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
    QString valueName;
    QString help;
    std::function<QString(const QString &value, SheetOptions &o)> set;
};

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
             if (!parseSize(v, 32767, &o.thumbWidth, &o.thumbHeight))
                 return QStringLiteral(
                     "4800x3600 のように、幅x高さを 1 から 32767 までのトゥイップで指定してください。");
             o.sizeItem = thumbnailSizeItem(o.thumbWidth, o.thumbHeight);
             return QString();
         }},
        {QStringLiteral("mount"), QStringLiteral("N"),
         QStringLiteral("台紙幅を画面幅の N 倍に: 1 1.2 1.5 2 3。例: --mount 1.5"),
         [](const QString &v, SheetOptions &o) {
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
         QStringLiteral("見出し: none name path date size number。例: --heading name"),
         [](const QString &v, SheetOptions &o) {
             o.heading = indexOf({QStringLiteral("none"), QStringLiteral("name"), QStringLiteral("path"),
                                  QStringLiteral("date"), QStringLiteral("size"), QStringLiteral("number")},
                                 v);
             return o.heading < 0 ? QStringLiteral("none、name、path、date、size、number のどれかを指定してください。")
                                  : QString();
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
             o.pattern = n.value_or(0);
             return n ? QString() : QStringLiteral("0（模様無）から 21 までの数を指定してください。");
         }},
        {QStringLiteral("background"), QStringLiteral("RRGGBB"), QStringLiteral("背景色。例: --background C0C0FF"),
         [](const QString &v, SheetOptions &o) {
             static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
             const auto m = hex.match(v.trimmed());
             if (!m.hasMatch())
                 return QStringLiteral("FFC0C0 のように、赤緑青を 16 進数 6 桁で指定してください。");
             o.background = m.captured(1).toUInt(nullptr, 16);
             return QString();
         }},
        {QStringLiteral("frames"), QStringLiteral("on|off"), QStringLiteral("画像枠（縁有／縁無）。例: --frames off"),
         [](const QString &v, SheetOptions &o) {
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
             if (!parseSize(v, 16384, &w, &h) || w < 320 || h < 200)
                 return QStringLiteral("1024x768 のように、画面の幅x高さをピクセルで指定してください。");
             o.screen = QSize(w, h);
             return QString();
         }},
        {QStringLiteral("paper"), QStringLiteral("A4|A3|letter"),
         QStringLiteral("PDF の用紙（既定 A4）。例: --paper A3"),
         [](const QString &v, SheetOptions &o) {
             const int p = indexOf({QStringLiteral("a4"), QStringLiteral("a3"), QStringLiteral("letter")}, v);
             o.paper = p < 0 ? Paper::A4 : Paper(p);
             return p < 0 ? QStringLiteral("A4、A3、letter のどれかを指定してください。") : QString();
         }},
        {QStringLiteral("landscape"), QString(),
         QStringLiteral("PDF を横向きに（既定は縦）。例: --paper A3 --landscape"),
         [](const QString &, SheetOptions &o) {
             o.landscape = true;
             return QString();
         }},
        {QStringLiteral("no-cache"), QString(),
         QStringLiteral("サムネイルのキャッシュ（~/.cache/talmo）を使わず、写真を毎回読み込みます。\n"
                        "例: --no-cache"),
         [](const QString &, SheetOptions &o) {
             o.cache = false;
             return QString();
         }},
        {QStringLiteral("help"), QString(), QStringLiteral("この説明。例: talmo --help"), nullptr},
        {QStringLiteral("version"), QString(), QStringLiteral("版を表示します。例: talmo --version"), nullptr},
    };
    return table;
}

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
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().first();
        return unknownOption((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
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
    return QStringLiteral("オプション %1 に値がありません。").arg(args.value(args.size() - 1));
}
} // namespace

OutputKind outputKind(const QString &path)
{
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
        if (a == QLatin1String("--"))
            return false;
        if ((a.startsWith(QLatin1String("--")) && a.size() > 2) || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

ParseResult parseSheetArguments(const QStringList &args)
{
    ParseResult r;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionEntry &e : optionTable()) {
        QStringList names{e.name};
        if (e.name == QLatin1String("help"))
            names.prepend(QStringLiteral("h"));
        parser.addOption(QCommandLineOption(names, e.help, e.valueName));
    }
    // The parser takes the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("talmo")} + args)) {
        r.error = refusal(parser, args);
        return r;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        r.help = true;
        return r;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        r.version = true;
        return r;
    }
    if (!parser.positionalArguments().isEmpty()) {
        r.error = QStringLiteral("「%1」は分からない引数です。--help で使い方を表示します。")
                      .arg(parser.positionalArguments().first());
        return r;
    }
    // In the order given; an option given twice is checked each time, and the last one holds.
    SheetOptions o;
    QHash<QString, int> seen;
    for (const QString &name : parser.optionNames()) {
        const OptionEntry *e = entryNamed(name);
        const QString value = e->valueName.isEmpty() ? QString() : parser.values(name).value(seen[name]++);
        const QString expected = e->set(value, o);
        if (!expected.isEmpty()) {
            r.error = QStringLiteral("オプション --%1 の値「%2」が正しくありません。%3").arg(e->name, value, expected);
            return r;
        }
    }
    if (!parser.isSet(QStringLiteral("sheet")) || o.folder.isEmpty()) {
        r.error = QStringLiteral("--sheet に画像のあるフォルダーを指定してください。--help で使い方を表示します。");
        return r;
    }
    r.options = o;
    return r;
}

QString helpText()
{
    QString options;
    for (const OptionEntry &e : optionTable()) {
        if (e.help.isEmpty())
            continue;
        const QString left = QStringLiteral("--") + e.name + (e.valueName.isEmpty() ? QString() : u' ' + e.valueName);
        QString help = e.help;
        help.replace(u'\n', QStringLiteral("\n") + QString(23, u' '));
        options += QStringLiteral("  %1 %2\n").arg(left, -20).arg(help);
    }
    return QStringLiteral("使い方: talmo --sheet フォルダー [--output ファイル] [オプション]\n"
                          "フォルダーの画像を、ウィンドウで「一覧表示決定」を押したときと同じ組写真にして保存します。\n"
                          "画面は使いません。\n"
                          "\n")
           + options
           + QStringLiteral(
               "\n"
               "例: talmo --sheet ~/写真/2026-10 --heading name --pattern 12 --output ~/2026-10.pdf\n"
               "\n"
               "終了コード: 0 完了、1 完了したが表示できないファイルがあった、2 引数の誤りか保存できない\n");
}

QString versionText()
{
    return QStringLiteral("TALMO " TALMO_VERSION "\n");
}

} // namespace talmo::cli
