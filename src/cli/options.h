// The command line of a sheet made without the window: `talmo --sheet FOLDER [options]`. Each
// option mirrors a menu or control of the operation window.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace talmo::cli {

enum class Paper { A4, A3, Letter };
// The order of the photos: by name (the file list's own), by file date, or by date taken.
enum class SortKey { Name, Date, Taken };

// The PDF's resolution and margin: from a coarse proof to a fine print, and margins a page keeps
// room inside.
constexpr int kMinDpi = 72, kMaxDpi = 1200, kDefaultDpi = 300;
constexpr double kMaxMarginMm = 50, kDefaultMarginMm = 10;

struct SheetOptions {
    QString folder; // the pictures' folder, or a sheet file (.talmo) shown as it was saved
    QString output; // .jpg, .bmp or .pdf; empty: FOLDER.jpg beside the folder
    QString settings; // a layout settings file; empty: bsize01.INI where the window finds it
    QString files; // a list of names, one a line, instead of the whole folder
    int thumbWidth = 4800; // twips, as Text1
    int thumbHeight = 3600; // twips, as Text2
    int sizeItem = 3; // the size menu's item when the size is one of its values, else -1
    int mountItem = 0; // 画面幅と同一 .. 画面幅の３倍
    int spacing = 0; // 0 各写真幅に合わせる, 1 等間隔
    int heading = 0; // a heading kind: 0 none .. 5 number, 6 date taken (sheet/layout.h)
    std::optional<SortKey> sort; // none: the folder's name order, or the order of the --files list
    std::optional<QString> title; // shown with this text when given
    int pattern = 0; // 0 模様無, 1..21 模様N
    std::optional<unsigned> background; // 0xRRGGBB
    bool frames = true;
    int quality = 80;
    QSize screen{1024, 768}; // pixels; the mount width and sheet heights follow it
    Paper paper = Paper::A4;
    bool landscape = false;
    int dpi = kDefaultDpi; // the PDF pages' resolution
    double marginMm = kDefaultMarginMm; // the PDF pages' margin on every side
    bool cache = true; // thumbnails read from and kept in the user's thumbnail cache
    QString saveSheet; // --save-sheet: the sheet file of the sheet made, written as well
    QStringList given; // the options given, by name, in order
};

// The options that still mean something for a sheet file given to --sheet: where and how its
// pictures are written. The others arrange a sheet, and a sheet file is arranged already.
bool appliesToSheetFile(const QString &option);

enum class OutputKind { Jpeg, Bmp, Pdf, Unknown };
OutputKind outputKind(const QString &path);

struct ParseResult {
    std::optional<SheetOptions> options; // set when the arguments are good
    bool help = false; // --help: print helpText and stop
    bool version = false; // --version: print versionText and stop
    QString error; // Japanese, naming the option, when they are not
};

// args: the program's arguments after its own name.
ParseResult parseSheetArguments(const QStringList &args);

// Whether the arguments are for the command line (any option) rather than a folder to show.
bool wantsSheetCommand(const QStringList &args);

// What --help prints, and the manual page talmo.1 (roff) made from the same table of options and
// the same synopsis.
QString helpText();
QString manualPage();
QString versionText();

} // namespace talmo::cli
