// The sheet on printed pages at the paper's resolution: scaled to the page width, cut only
// between photos with their headings, numbered. Photos are decoded at the size they print;
// headings, the title and the page numbers are text.
#pragma once

#include "cli/options.h"

#include <QImage>
#include <QRect>
#include <functional>

class QWidget;

namespace talmo {
class Form2;
}

namespace talmo::cli {

// The rows [rows.top, rows.bottom) of the surface, shrunk by a whole factor (1: as they are).
// They are rendered at the surface's own size a strip at a time, each strip an exact number of
// factor-row bands shrunk on its own (averaging every source pixel, with no seam between strips),
// so that no more than a strip and the shrunk picture are in memory, however wide the sheet.
// children false: the surface's own painting (background, pattern) without the controls on it.
// Null when the memory for it can't be had.
QImage shrunkRows(QWidget *surface, const QRect &rows, int factor, bool children = true);

// Photo n as it prints at onPage pixels.
using PhotoSource = std::function<QImage(int n, const QSize &onPage)>;

// Page pixels per sheet pixel: the sheet scaled to the width inside the page's margins.
double pageScale(const SheetOptions &o, int sheetWidth);

// Writes the PDF of the sheet to path, through a temporary file that is read back (its page
// count through the trailer) before it replaces anything. One page is built at a time, so the
// memory it takes is a page's, whatever the sheet's size. False with *error set (Japanese) on
// failure, the old file left as it was.
bool writePdf(const SheetOptions &o, Form2 &f2, const PhotoSource &photoAt, const QString &path, int *pageCount,
              QString *error);

} // namespace talmo::cli
