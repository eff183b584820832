// One build in the window (offscreen): every photo of a folder selected and 一覧表示決定
// pressed. Prints the build's own time, the photos placed, the process's peak memory and the
// processor time the window thread spent on the build (per photo); the
// thumbnail cache is whatever XDG_CACHE_HOME names (cache.sh runs it cold and warm).
//
//   bench_window_build DIR [small]     small: the 2000 x 1500 size item (133 x 100 thumbnails)
#include "bench_app.h"
#include "shell/form1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
// Processor time the calling thread has used so far.
double threadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc < 2)
        return 2;
    const QString folder = QFile::decodeName(argv[1]);
    talmo::bench::SilentDialogs dialogs;
    const auto app = talmo::bench::startApp(dialogs);
    if (!app)
        return 1;
    talmo::Form1 &f1 = app->window<talmo::Form1>();
    if (argc > 2 && std::strcmp(argv[2], "small") == 0)
        f1.m21[0]->trigger(); // 2000x1500
    talmo::bench::selectFolder(f1, folder);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuMilliseconds();
    talmo::bench::buildAndWait(f1);
    QCoreApplication::processEvents();
    const double windowCpu = threadCpuMilliseconds() - cpuBefore;
    std::printf("%d photos built in %.0f ms, peak %.0f MB\n", int(f1.maxid), double(clock.nsecsElapsed()) / 1e6,
                talmo::bench::peakMegabytes());
    // The window thread's own share: placing, showing and painting, the decodes being on workers.
    std::printf("window thread: %.0f ms of processor time, %.2f ms a photo\n", windowCpu,
                f1.maxid > 0 ? windowCpu / f1.maxid : 0.0);
    return f1.maxid > 0 ? 0 : 1;
}
