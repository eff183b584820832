// How far the command-line sheet is, on standard error: a bar on a terminal, a line per tenth
// otherwise (a log file or a pipe).
#pragma once

#include <cstdio>

namespace talmo::cli {

// The share done in whole per cent, rounded half up, but 100 only when all is done: 1 of 4 is 25,
// 2 of 3 is 67, 199 of 200 is 99.
int progressPercent(int done, int total);

class Progress {
public:
    explicit Progress(std::FILE *out);
    void update(int done, int total);
    // Ends the bar's line, if one is drawn.
    void finish();

private:
    std::FILE *out_;
    bool terminal_;
    int lastTenth_ = 0;
    bool drawn_ = false;
};

} // namespace talmo::cli
