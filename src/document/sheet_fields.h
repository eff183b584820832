// The fields of a sheet, listed once: the comparison, the file writer and the file reader all walk
// these lists, so a field added to SheetState is one line here (its name in the file, its member
// and, for numbers, the range a file may hold). Each visitor is handed member pointers and applies
// them to its own objects.
//
// A visitor has: integer(key, member, lo, hi), twips(key, member), real(key, member, lo, hi),
// boolean(key, member), text(key, member), path(key, member), colour(key, member),
// size(key, member), numbers(key, member, lo, hi) (a list of integers), object(key, member,
// fields), optionalObject(key, member, fields) and photos(key, member).
#pragma once

#include "document/sheet_state.h"

namespace talmo::fields {

// Places and sizes on the sheet: a sheet is at most 1000 photos of at most a screen each, far
// inside this; anything past it is a damaged file.
inline constexpr double kTwipsLimit = 10000000;
// Font sizes in points: Qt takes sizes above 0; no one types more than this.
inline constexpr double kPointsLimit = 10000;
// The settings file's values and the sheet's counters are 16-bit integers.
inline constexpr int kInt16Min = -32768, kInt16Max = 32767;
// The heading kinds: 0 none, 1 file name .. 5 display number, 6 date taken.
inline constexpr int kHeadingKindMax = 6;
// Texts and paths: a path is at most 4096 bytes on Linux; titles and headings are a line.
inline constexpr int kTextLimit = 4096;
inline constexpr int kMaxImageNumber = 1000;

struct HeadingFields {
    template <class V>
    void operator()(V &v) const
    {
        using H = HeadingState;
        v.integer("kind", &H::kind, 0, kHeadingKindMax);
        v.text("text", &H::text);
        v.boolean("shown", &H::shown);
        v.twips("left", &H::left);
        v.twips("top", &H::top);
        v.boolean("framed", &H::framed);
        v.boolean("opaque", &H::opaque);
        v.colour("backColor", &H::backColor);
        v.colour("foreColor", &H::foreColor);
        v.text("fontFamily", &H::fontFamily);
        v.real("fontPoints", &H::fontPoints, 0, kPointsLimit);
    }
};

struct PhotoFields {
    template <class V>
    void operator()(V &v) const
    {
        using P = PhotoState;
        v.integer("number", &P::number, 1, kMaxImageNumber);
        v.path("path", &P::path);
        v.size("naturalTwips", &P::naturalTwips);
        v.twips("left", &P::left);
        v.twips("top", &P::top);
        v.twips("width", &P::width);
        v.twips("height", &P::height);
        v.boolean("framed", &P::framed);
        v.optionalObject("heading", &P::heading, HeadingFields());
        // The thumbnail is not listed: it is decoded again from the file.
    }
};

struct TitleFields {
    template <class V>
    void operator()(V &v) const
    {
        using T = TitleState;
        v.text("text", &T::text);
        v.boolean("shown", &T::shown);
        v.twips("left", &T::left);
        v.twips("top", &T::top);
        v.text("fontFamily", &T::fontFamily);
        v.real("fontPoints", &T::fontPoints, 0, kPointsLimit);
        v.boolean("bold", &T::bold);
        v.boolean("italic", &T::italic);
        v.boolean("opaque", &T::opaque);
        v.colour("backColor", &T::backColor);
        v.colour("foreColor", &T::foreColor);
    }
};

struct SheetFields {
    template <class V>
    void operator()(V &v) const
    {
        using S = SheetState;
        v.photos("photos", &S::photos);
        v.object("title", &S::title, TitleFields());
        v.object("headingTemplate", &S::headingTemplate, HeadingFields());
        v.boolean("thumbnailFramed", &S::thumbnailFramed);
        v.twips("templateLeft", &S::templateLeft);
        v.twips("templateTop", &S::templateTop);
        v.twips("templateWidth", &S::templateWidth);
        v.twips("templateHeight", &S::templateHeight);
        v.twips("sheetLeft", &S::sheetLeft);
        v.twips("sheetTop", &S::sheetTop);
        v.twips("sheetWidth", &S::sheetWidth);
        v.twips("sheetHeight", &S::sheetHeight);
        v.colour("sheetColor", &S::sheetColor);
        v.text("pattern", &S::pattern);
        v.text("patternFile", &S::patternFile);
        v.boolean("patternPainted", &S::patternPainted);
        v.text("thumbnailWidthText", &S::thumbnailWidthText);
        v.text("thumbnailHeightText", &S::thumbnailHeightText);
        // The checked item of each menu group, by its place in the group.
        v.integer("mountIndex", &S::mountIndex, 0, 4);
        v.integer("headingFrameIndex", &S::headingFrameIndex, 0, 1);
        v.integer("headingSizeIndex", &S::headingSizeIndex, 0, 2);
        v.integer("headingBackIndex", &S::headingBackIndex, 0, 1);
        v.integer("photoFrameIndex", &S::photoFrameIndex, 0, 1);
        v.integer("titleMenuIndex", &S::titleMenuIndex, 0, 1);
        v.integer("headingMenuIndex", &S::headingMenuIndex, 0, 7);
        v.integer("sizeMenuIndex", &S::sizeMenuIndex, -1, 8);
        v.integer("maxid", &S::maxid, 0, kMaxImageNumber);
        v.integer("labelno", &S::labelno, 0, kHeadingKindMax);
        v.twips("maxtop", &S::maxtop);
        v.twips("sw", &S::sw);
        v.integer("kankaku", &S::kankaku, 0, 1);
        v.integer("midasicol", &S::midasicol, kInt16Min, kInt16Max);
        v.integer("topmargin", &S::topmargin, kInt16Min, kInt16Max);
        v.integer("hgap", &S::hgap, kInt16Min, kInt16Max);
        v.integer("vgap", &S::vgap, kInt16Min, kInt16Max);
        v.integer("midasix", &S::midasix, kInt16Min, kInt16Max);
        v.integer("midasiy", &S::midasiy, kInt16Min, kInt16Max);
        // Thumbnails n and headings -n, back to front.
        v.numbers("stacking", &S::stacking, -kMaxImageNumber, kMaxImageNumber);
    }
};

} // namespace talmo::fields
