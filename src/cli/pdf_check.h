// Reading a written PDF back before it replaces anything: a file cut off anywhere loses its end
// (the cross-reference table, the trailer), and one whose objects moved no longer matches its table.
#pragma once

#include <QString>

namespace talmo::cli {

// The page count of the PDF at path, found the way a reader finds it: "startxref" at the end
// gives the cross-reference table, the trailer after it the catalogue (/Root), the catalogue
// the page tree (/Pages), and the page tree its /Count; each object must stand where the table
// says. -1 when any of that is missing or does not match (a file cut off, not a PDF).
int pdfPageCount(const QString &path);

} // namespace talmo::cli
