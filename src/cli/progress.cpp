/*
 * Turns a count of photos done into a bar redrawn in place on a terminal, or into a line for each
 * tenth passed when standard error is a file or pipe.
 */
#include "cli/progress.h"

#include <string>
#include <unistd.h>

namespace talmo::cli {

int progressPercent(int done, int total)
{
    if (total <= 0 || done >= total)
        return 100;
    if (done <= 0)
        return 0;
    // Adding total before dividing by twice total rounds half up: 2 of 3 gives 403/6 = 67; 199 of
    // 200 rounds to 100, held at 99.
    const long long rounded = (200LL * done + total) / (2LL * total);
    return int(rounded > 99 ? 99 : rounded);
}

Progress::Progress(std::FILE *out) : out_(out), terminal_(isatty(fileno(out)) != 0) {}

void Progress::update(int done, int total)
{
    if (total <= 0)
        return;
    if (terminal_) {
        constexpr int kWidth = 30;
        // Multiplied in long long, so a large done times 30 cannot overflow int.
        const int filled = int(static_cast<long long>(done) * kWidth / total);
        std::fprintf(out_, "\r[%s%s] %d/%d", std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(kWidth - filled), '.').c_str(), done, total);
        std::fflush(out_);
        drawn_ = true;
        return;
    }
    // A line each time another tenth is passed, with the share as it truly stands.
    const int tenth = int(10LL * done / total);
    if (tenth > lastTenth_) {
        lastTenth_ = tenth;
        std::fprintf(out_, "写真 %d / %d（%d%%）\n", done, total, progressPercent(done, total));
        std::fflush(out_);
    }
}

void Progress::finish()
{
    if (drawn_)
        std::fputc('\n', out_);
    drawn_ = false;
}

} // namespace talmo::cli
