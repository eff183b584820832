#include "cli/options.h"

#include "platform/vbmath.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace talmo::cli {

namespace {
const int kSizes[9][2] = {{2000, 1500}, {2800, 2100}, {3600, 2700}, {4800, 3600}, {7200, 5400},
                          {9600, 7200}, {10800, 8100}, {12000, 9000}, {720, 540}};

QString bad(const QString &option, const QString &value, const QString &expected)
{
    return QStringLiteral("オプション %1 の値「%2」が正しくありません。%3").arg(option, value, expected);
}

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
    // Every form the parser takes: "--sheet DIR" and "--sheet=DIR".
    for (const QString &a : args)
        if (a == QLatin1String("--sheet") || a.startsWith(QLatin1String("--sheet=")) || a == QLatin1String("--help") ||
            a == QLatin1String("-h"))
            return true;
    return false;
}

ParseResult parseSheetArguments(const QStringList &args)
{
    ParseResult r;
    SheetOptions o;
    bool sheet = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r.help = true;
            return r;
        }
        if (a == QLatin1String("--landscape")) {
            o.landscape = true;
            continue;
        }
        // Every other option takes a value: "--name value" or "--name=value".
        QString name = a, value;
        bool hasValue = false;
        const int eq = a.indexOf(u'=');
        if (a.startsWith(QLatin1String("--")) && eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            hasValue = true;
        } else if (i + 1 < args.size()) {
            value = args[i + 1];
            hasValue = true;
        }
        const auto take = [&] {
            if (eq <= 0)
                ++i;
        };
        if (!name.startsWith(QLatin1String("--"))) {
            r.error = QStringLiteral("「%1」は分からない引数です。--help で使い方を表示します。").arg(a);
            return r;
        }
        if (!hasValue) {
            r.error = QStringLiteral("オプション %1 に値がありません。").arg(name);
            return r;
        }
        take();
        if (name == QLatin1String("--sheet")) {
            sheet = true;
            o.folder = value;
        } else if (name == QLatin1String("--output")) {
            o.output = value;
            if (outputKind(value) == OutputKind::Unknown) {
                r.error = bad(name, value, QStringLiteral("拡張子は .jpg、.bmp、.pdf のどれかにしてください。"));
                return r;
            }
        } else if (name == QLatin1String("--settings")) {
            o.settings = value;
        } else if (name == QLatin1String("--files")) {
            o.files = value;
        } else if (name == QLatin1String("--size")) {
            if (!parseSize(value, 32767, &o.thumbWidth, &o.thumbHeight)) {
                r.error = bad(name, value, QStringLiteral("4800x3600 のように、幅x高さを 1 から 32767 までのトゥイップで指定してください。"));
                return r;
            }
            o.sizeItem = -1;
            for (int k = 0; k < 9; ++k)
                if (kSizes[k][0] == o.thumbWidth && kSizes[k][1] == o.thumbHeight)
                    o.sizeItem = k;
        } else if (name == QLatin1String("--mount")) {
            o.mountItem = indexOf({QStringLiteral("1"), QStringLiteral("1.2"), QStringLiteral("1.5"), QStringLiteral("2"),
                                   QStringLiteral("3")},
                                  value);
            if (o.mountItem < 0) {
                r.error = bad(name, value, QStringLiteral("1、1.2、1.5、2、3 のどれかを指定してください。"));
                return r;
            }
        } else if (name == QLatin1String("--spacing")) {
            o.spacing = indexOf({QStringLiteral("fit"), QStringLiteral("even")}, value);
            if (o.spacing < 0) {
                r.error = bad(name, value, QStringLiteral("fit か even を指定してください。"));
                return r;
            }
        } else if (name == QLatin1String("--heading")) {
            o.heading = indexOf({QStringLiteral("none"), QStringLiteral("name"), QStringLiteral("path"),
                                 QStringLiteral("date"), QStringLiteral("size"), QStringLiteral("number")},
                                value);
            if (o.heading < 0) {
                r.error = bad(name, value, QStringLiteral("none、name、path、date、size、number のどれかを指定してください。"));
                return r;
            }
        } else if (name == QLatin1String("--title")) {
            o.title = value;
        } else if (name == QLatin1String("--pattern")) {
            const auto n = parseNumber(value);
            if (!n || *n != std::floor(*n) || *n < 0 || *n > 21) {
                r.error = bad(name, value, QStringLiteral("0（模様無）から 21 までの数を指定してください。"));
                return r;
            }
            o.pattern = int(*n);
        } else if (name == QLatin1String("--background")) {
            static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
            const auto m = hex.match(value.trimmed());
            if (!m.hasMatch()) {
                r.error = bad(name, value, QStringLiteral("FFC0C0 のように、赤緑青を 16 進数 6 桁で指定してください。"));
                return r;
            }
            o.background = m.captured(1).toUInt(nullptr, 16);
        } else if (name == QLatin1String("--frames")) {
            const int f = indexOf({QStringLiteral("off"), QStringLiteral("on")}, value);
            if (f < 0) {
                r.error = bad(name, value, QStringLiteral("on か off を指定してください。"));
                return r;
            }
            o.frames = f == 1;
        } else if (name == QLatin1String("--quality")) {
            const auto q = parseNumber(value);
            if (!q || *q != std::floor(*q) || *q < 1 || *q > 100) {
                r.error = bad(name, value, QStringLiteral("1 から 100 までの数を指定してください。"));
                return r;
            }
            o.quality = int(*q);
        } else if (name == QLatin1String("--screen")) {
            int w = 0, h = 0;
            if (!parseSize(value, 16384, &w, &h) || w < 320 || h < 200) {
                r.error = bad(name, value, QStringLiteral("1024x768 のように、画面の幅x高さをピクセルで指定してください。"));
                return r;
            }
            o.screen = QSize(w, h);
        } else if (name == QLatin1String("--paper")) {
            const int p = indexOf({QStringLiteral("a4"), QStringLiteral("a3"), QStringLiteral("letter")}, value);
            if (p < 0) {
                r.error = bad(name, value, QStringLiteral("A4、A3、letter のどれかを指定してください。"));
                return r;
            }
            o.paper = Paper(p);
        } else {
            r.error = QStringLiteral("「%1」は分からないオプションです。--help で使い方を表示します。").arg(name);
            return r;
        }
    }
    if (!sheet || o.folder.isEmpty()) {
        r.error = QStringLiteral("--sheet に画像のあるフォルダーを指定してください。--help で使い方を表示します。");
        return r;
    }
    r.options = o;
    return r;
}

QString helpText()
{
    return QStringLiteral(
        "使い方: talmo --sheet フォルダー [--output ファイル] [オプション]\n"
        "フォルダーの画像を、ウィンドウで「一覧表示決定」を押したときと同じ組写真にして保存します。\n"
        "画面は使いません。\n"
        "\n"
        "  --output FILE        保存先。拡張子で形式を決めます: .jpg .bmp（1枚の画像）、.pdf（印刷用のページ）\n"
        "                       省略するとフォルダーの横にフォルダー名.jpg（~/写真/2026-10 なら ~/写真/2026-10.jpg。\n"
        "                       そこに書けないときは今のフォルダー）。例: --output ~/album.pdf\n"
        "  --settings FILE      レイアウト設定ファイル（省略時はプログラムの横の bsize01.INI）。例: --settings ~/bsize01.INI\n"
        "  --files LIST         フォルダー全部の代わりに、LIST に1行1つずつ書いた名前をその順に並べます。\n"
        "                       例: --files ~/選んだ写真.txt\n"
        "  --size WxH           写真の大きさ（トゥイップ）。例: --size 4800x3600（サイズメニューの値か任意の値）\n"
        "  --mount N            台紙幅を画面幅の N 倍に: 1 1.2 1.5 2 3。例: --mount 1.5\n"
        "  --spacing fit|even   横幅間隔: fit 各写真幅に合わせる、even 等間隔。例: --spacing even\n"
        "  --heading KIND       見出し: none name path date size number。例: --heading name\n"
        "  --title TEXT         アルバム見出しを表示します。例: --title \"2026 運動会\"\n"
        "  --pattern N          背景模様: 0 模様無、1..21 模様N。例: --pattern 12\n"
        "  --background RRGGBB  背景色。例: --background C0C0FF\n"
        "  --frames on|off      画像枠（縁有／縁無）。例: --frames off\n"
        "  --quality N          JPG の圧縮率 1..100（既定 80）。例: --quality 90\n"
        "  --screen WxH         台紙幅と高さの基になる画面の大きさ（ピクセル、既定 1024x768）。例: --screen 1920x1080\n"
        "  --paper A4|A3|letter PDF の用紙（既定 A4）。例: --paper A3\n"
        "  --landscape          PDF を横向きに（既定は縦）。例: --paper A3 --landscape\n"
        "  --help               この説明。例: talmo --help\n"
        "\n"
        "例: talmo --sheet ~/写真/2026-10 --heading name --pattern 12 --output ~/2026-10.pdf\n"
        "\n"
        "終了コード: 0 完了、1 完了したが表示できないファイルがあった、2 引数の誤りか保存できない\n");
}

} // namespace talmo::cli
