// One build in the window (offscreen): every photo of a folder selected and 一覧表示決定
// pressed. Prints the build's own time, the photos placed and the process's peak memory; the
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
    talmo::Form1 &f1 = app->form1();
    if (argc > 2 && std::strcmp(argv[2], "small") == 0)
        f1.m21[0]->trigger(); // 2000x1500
    talmo::bench::selectFolder(f1, folder);
    QElapsedTimer clock;
    clock.start();
    talmo::bench::buildAndWait(f1);
    QCoreApplication::processEvents();
    std::printf("%d photos built in %.0f ms, peak %.0f MB\n", int(f1.maxid), double(clock.nsecsElapsed()) / 1e6,
                talmo::bench::peakMegabytes());
    return f1.maxid > 0 ? 0 : 1;
}
