// Choosing where a save goes, shared by the sheet save and the cut save: the folder browser in
// save mode, the save-name window, and the questions about names already in the folder.
#pragma once

#include <QString>
#include <optional>

namespace talmo {

class App;

enum class SaveFormat { Bmp, Jpg };

struct SaveTarget {
    QString folder; // savefolder as held: a drive root without its separator
    QString name; // as typed
    QString bmpPath; // folder, separator, name + ".bmp"
    QString jpgPath; // the BMP path with "jpg" for its last three characters
    int quality = 0; // jpgquality
};

// Asks for folder and name. Nothing when the command ends here: the browser was cancelled or the
// name left empty ("保存を取止めます。" shown), the save-name window was closed (silently), the
// folder does not exist ("保存フィルの指定が不正です。保存を中止します。" shown), or the program
// ended meanwhile. On success the save-name window is still loaded; the caller discards it before
// it writes. Sets Form1's fname to the BMP file name.
std::optional<SaveTarget> askSaveTarget(App &app, SaveFormat format);

// "保存フィルの指定が不正です。保存を中止します。" for a file that could not be written, naming it and
// the reason.
void tellWriteFailure(App &app, const QString &path, const QString &reason);

// After the JPG conversion: the BMP file deleted, then "JPG画像完成！..." in a step of its own;
// a BMP file that can't be deleted is told. Ends the run.
class CommandRun;
void deleteBmpAndTellJpgDone(App &app, CommandRun *run, const QString &bmpPath);

// Whether the list entry `entry` of `folder` names the file `target`: the same text, or the
// same text but for letter case where the file system ignores case there (the two names then
// reach the same file).
bool sameListedName(const QString &folder, const QString &entry, const QString &target);

} // namespace talmo
