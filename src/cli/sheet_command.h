// `talmo --sheet FOLDER ...`: the sheet the window would build, made without any window on
// screen and written as JPG, BMP or PDF pages.
#pragma once

namespace talmo::cli {

// Runs the whole command (it makes its own QApplication on the offscreen platform). Exit code:
// 0 done, 1 done but some files were skipped, 2 bad arguments or an output that can't be written.
int runSheetCommand(int argc, char **argv);

} // namespace talmo::cli
