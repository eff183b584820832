// The sheet's layout rules: preview fit, thumbnail size, placement, sheet height, heading texts
// and the background pattern's choice and tiling. No widgets here; Form2 and Form1 call these.
//
// Positions and sizes are twips held as float, exactly as the controls hold them; sums are formed
// in double and stored back as float.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace talmo {

struct Rect {
    float left, top, width, height;
};

struct SizeF {
    float width, height;
};

// The preview box of the operation window is 2664 x 1993 twips; ratio = natural height / width.
SizeF previewFit(double ratio);

// kankaku 0: textHeight high, as wide as the photo's proportions give; kankaku 1: textWidth x textHeight.
SizeF thumbnailSize(int kankaku, double textWidth, double textHeight, double naturalWidth, double naturalHeight);

// The size menu's items (m21), in twips: Text1 x Text2 as each item sets them.
struct ThumbnailSizeItem {
    int width, height;
};
inline constexpr ThumbnailSizeItem kThumbnailSizes[9] = {{2000, 1500},  {2800, 2100},  {3600, 2700},
                                                         {4800, 3600},  {7200, 5400},  {9600, 7200},
                                                         {10800, 8100}, {12000, 9000}, {720, 540}};
// The item of that size, or -1 when the size is none of them.
int thumbnailSizeItem(int width, int height);

// The mount width the mount-width menu's item (scwid11) gives on a screen that wide: 1, 1.2, 1.5,
// 2 or 3 screens, in whole twips rounded half to even.
double mountWidth(double screenWidthTwips, int item);

struct Placement {
    float x, y;
    bool newRow;
};

// Places a thumbnail newWidth wide after `previous` (the template for image 1), wrapping at the
// mount width sw back to the template's right edge + hgap. Updates maxtop, the lowest bottom edge
// seen so far, with the previous thumbnail's bottom, whether or not a new row starts.
Placement placeThumbnail(const Rect &previous, const Rect &templ, float newWidth, double hgap, double vgap, double sw,
                         double &maxtop);

// Height of the sheet surface after a photo with top edge newTop was added.
float sheetHeight(float newTop, double screenHeightTwips, double textHeight);

// The heading kinds a build gives its photos (labelno). The date taken came last and takes the
// next number, so that a number kept from before keeps its meaning.
enum HeadingKind : int {
    kHeadingNone = 0,
    kHeadingFileName = 1,
    kHeadingPath = 2,
    kHeadingFileDate = 3,
    kHeadingFileSize = 4,
    kHeadingNumber = 5,
    kHeadingTaken = 6,
};

// Heading of image n for heading kind labelno (0 none: empty text, 1 file name, 2 full path,
// 3 date and time of last change, 4 size in Kb, 5 display number, 6 date taken). The date taken
// shows as the file's date does; a photo without one shows its file's date marked with "*".
QString headingText(int labelno, int n, const QString &fileName, const QString &fullPath, const QDateTime &modified,
                    qint64 fileLength, const QDateTime &taken = QDateTime());

// The date and time as Windows' Japanese general date shows it: "2004/05/06 12:34:56", the
// time left off at exactly midnight.
QString generalDateText(const QDateTime &when);

// Pattern picture for Combo2's text: "模様1".."模様21" exactly give m1.jpg..m21.jpg, anything
// else m1.jpg.
QString patternFileFor(const QString &comboText);

} // namespace talmo
