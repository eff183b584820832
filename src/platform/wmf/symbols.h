// Pictures drawn with the Symbol font (Greek letters, arrows, mathematical signs) store the
// font's own byte codes: "a" is alpha, "\xAE" an arrow. Shown in any other font they would read as
// Latin letters, so their bytes become the Unicode characters the font draws.
#pragma once

#include <QByteArray>
#include <QString>

namespace talmo::wmf {

// The Symbol font under its names ("Symbol", "Symbol MT" ...), and MathType's "MT Extra".
bool isSymbolFace(const QString &face);
QString symbolText(const QByteArray &bytes, const QString &face);

// The face to draw mapped symbol text with: one that has Greek letters and the signs.
QString symbolDrawingFace();

} // namespace talmo::wmf
