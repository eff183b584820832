// The sheet on printed pages: scaled to the page width, cut only between rows of photos, numbered.
#pragma once

#include "cli/options.h"

#include <QImage>
#include <QRect>

class QWidget;

namespace talmo {
class Form2;
}

namespace talmo::cli {

// The rows [rows.top, rows.bottom) of the surface, shrunk by a whole factor (1: as they are).
// They are rendered at the surface's own size a strip at a time, each strip an exact number of
// factor-row bands shrunk on its own (averaging every source pixel, with no seam between strips),
// so that no more than a strip and the shrunk picture are in memory, however wide the sheet.
// Null when the memory for it can't be had.
QImage shrunkRows(QWidget *surface, const QRect &rows, int factor);

// Writes the PDF of the sheet to path, through a temporary file that is read back (its page
// count through the trailer) before it replaces anything. False with *error set (Japanese) on
// failure, the old file left as it was.
bool writePdf(const SheetOptions &o, Form2 &f2, const QString &path, int *pageCount, QString *error);

} // namespace talmo::cli
