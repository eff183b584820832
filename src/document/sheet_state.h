// What the user made on the sheet, as plain values: the photos in sheet order with their places,
// their headings, the album title, the colours, the pattern and the counters the sheet keeps.
// Windows show it; the sheet file, the recovery file and undo keep copies of it. No widgets here.
#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace talmo {

// A heading under (or beside) its photo: a self-sizing label on the sheet.
struct HeadingState {
    int kind = 0; // the heading kind it was made with (labelno then)
    QString text;
    bool shown = true;
    double left = 0, top = 0; // twips, on the sheet
    bool framed = false; // a single-line frame
    bool opaque = false; // its background colour shows
    QColor backColor; // kept even while transparent
    QColor foreColor;
    QString fontFamily;
    double fontPoints = 0;

    bool operator==(const HeadingState &o) const;
    bool operator!=(const HeadingState &o) const { return !(*this == o); }
};

// One photo on the sheet. Its image number stays when photos before it are removed.
struct PhotoState {
    int number = 0; // 1 .. maxid
    QString path; // absolute
    QSizeF naturalTwips; // the picture's own size
    double left = 0, top = 0, width = 0, height = 0; // twips, on the sheet
    bool framed = false;
    std::optional<HeadingState> heading; // none: built without a heading (or taken off)
    // The bitmap shown, as the build decoded it (device pixels). Not part of what is saved or
    // compared: opening a sheet file decodes it again. Empty for a picture that is gone.
    QImage thumbnail;

    bool operator==(const PhotoState &o) const; // everything but the thumbnail
    bool operator!=(const PhotoState &o) const { return !(*this == o); }
};

struct TitleState {
    QString text;
    bool shown = false;
    double left = 0, top = 0; // twips, on the sheet
    QString fontFamily;
    double fontPoints = 0;
    bool bold = false, italic = false;
    bool opaque = false;
    QColor backColor;
    QColor foreColor;

    bool operator==(const TitleState &o) const;
    bool operator!=(const TitleState &o) const { return !(*this == o); }
};

// Everything the sheet window and the operation window keep of one sheet.
struct SheetState {
    std::vector<PhotoState> photos; // in image-number order; numbers removed leave no entry

    TitleState title;
    // The template every new heading copies (frame, colours, font).
    HeadingState headingTemplate;
    bool thumbnailFramed = false; // the template of new thumbnails (写真枠)
    // The thumbnail template's place: the first photo of the next build goes beside it.
    double templateLeft = 0, templateTop = 0, templateWidth = 0, templateHeight = 0;

    // The sheet surface: its place in the sheet window and its size, in twips.
    double sheetLeft = 0, sheetTop = 0, sheetWidth = 0, sheetHeight = 0;
    QColor sheetColor; // background of the sheet and its window
    QString pattern; // the pattern list's text, "模様無" for none
    QString patternFile; // moyofile: "m1.jpg" .. "m21.jpg" of the last build, empty before one
    bool patternPainted = false; // its tiles lie on the sheet (a new colour or 全消去 wipes them)

    // The operation window's settings for the next build.
    QString thumbnailWidthText, thumbnailHeightText; // the size texts as typed
    int mountIndex = 0; // which item of the mount-width menu is checked
    int headingFrameIndex = 0, headingSizeIndex = 0, headingBackIndex = 0, photoFrameIndex = 0;
    int titleMenuIndex = 0; // 無し / 有り
    int headingMenuIndex = 0; // the checked item of the heading menu (全見出し非表示 included)
    int sizeMenuIndex = 0; // the checked item of the size menu, -1 for none

    // The counters the sheet keeps, with their program names.
    int maxid = 0;
    int labelno = 0;
    double maxtop = 0;
    double sw = 0;
    int kankaku = 0;
    int midasicol = 0;
    int topmargin = 0, hgap = 0, vgap = 0, midasix = 0, midasiy = 0;

    // The thumbnails (n) and headings (-n) from the back to the front: editing raises them.
    std::vector<int> stacking;

    const PhotoState *photo(int number) const;
    PhotoState *photo(int number);
    // Brings the thumbnail (key n) or the heading (key -n) of photo n to the front of the stacking.
    void raise(int key);
    // Takes photo number off the sheet, with its heading.
    void remove(int number);

    // Equal in everything that is saved (thumbnails aside).
    bool operator==(const SheetState &o) const;
    bool operator!=(const SheetState &o) const { return !(*this == o); }
};

} // namespace talmo
