// Between the windows and the sheet document: what the windows show, read as a SheetState, and a
// SheetState shown by the windows, to the twip.
#pragma once

#include "document/sheet_state.h"

#include <QStringList>
#include <functional>

namespace talmo {

class App;

// The sheet as the windows hold it now (the sheet window, its thumbnails, headings and title, and
// the operation window's counters and menus). Thumbnails are shared, not copied.
SheetState captureSheet(App &app);

// Makes the windows show state exactly: thumbnails, headings and the title at their saved twips,
// without laying out again; only what differs from the windows is touched. Photos whose thumbnail
// is empty are decoded (through the thumbnail cache, on worker threads); a picture that is gone
// keeps its place, heading and number as an empty frame and is listed in the result.
QStringList applySheet(App &app, const SheetState &state);
// The same, where was is what the windows show now (as captureSheet reads it).
QStringList applySheet(App &app, const SheetState &state, const SheetState &was);

// One command's change to the sheet: the sheet as the windows show it, changed by edit, shown
// again; only what edit changed is touched.
void changeSheet(App &app, const std::function<void(SheetState &)> &edit);

// Lays the pattern window's picture over the sheet surface and over the sheet window behind it,
// in steps of the pattern window's size. False (nothing drawn) when no pattern picture is loaded.
bool paintSheetPattern(App &app);

} // namespace talmo
