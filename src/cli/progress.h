// How far the command-line sheet is, on standard error: a bar on a terminal, a line per tenth
// otherwise (a log file or a pipe).
#pragma once

#include <cstdio>

namespace talmo::cli {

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
