// The files of a folder that the sheet leaves out because TALMO does not read their kind, told
// in the command's summary so that none is left out without a word.
#pragma once

#include <QString>
#include <QStringList>

namespace talmo::cli {

// One line naming how many files were left out and of which kinds, most frequent first, by
// their extension in lower case ("読めない種類のファイル 3 個 (.raw 2, .mov 1) は除きました。");
// a name without one counts as 拡張子なし. Empty text for no names.
QString skippedKindsLine(const QStringList &names);

} // namespace talmo::cli
