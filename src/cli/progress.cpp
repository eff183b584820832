#include "cli/progress.h"

#include <string>
#include <unistd.h>

namespace talmo::cli {

Progress::Progress(std::FILE *out) : out_(out), terminal_(isatty(fileno(out)) != 0) {}

void Progress::update(int done, int total)
{
    if (total <= 0)
        return;
    if (terminal_) {
        constexpr int kWidth = 30;
        const int filled = done * kWidth / total;
        std::fprintf(out_, "\r[%s%s] %d/%d", std::string(std::size_t(filled), '#').c_str(),
                     std::string(std::size_t(kWidth - filled), '.').c_str(), done, total);
        std::fflush(out_);
        drawn_ = true;
        return;
    }
    const int tenth = done * 10 / total;
    if (tenth > lastTenth_) {
        lastTenth_ = tenth;
        std::fprintf(out_, "写真 %d / %d（%d%%）\n", done, total, tenth * 10);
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
