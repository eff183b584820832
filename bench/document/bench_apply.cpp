// Showing a sheet state in the windows (applySheet) on a sheet of 1000 photos, offscreen: a state
// that differs in one photo, the same state again, and every photo after 全消去 with the
// thumbnails in the state. Prints the median of each over RUNS.
//
//   bench_apply [RUNS=9] [DIR]    DIR: a folder of photos to build (default: 1000 small JPEGs made here)
#include "bench_app.h"
#include "sheet/form2.h"
#include "sheet/sheet_view.h"
#include "shell/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double timedMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir made;
    const QString folder = talmo::bench::photoFolder(argc, argv, 2, made, 1000);
    talmo::bench::SilentDialogs dialogs;
    const auto app = talmo::bench::startApp(dialogs);
    if (!app)
        return 1;
    talmo::Form1 &f1 = app->window<talmo::Form1>();
    talmo::bench::buildWithHeadings(f1, folder);
    const talmo::SheetState built = talmo::captureSheet(*app);
    std::printf("%zu photos on the sheet\n", built.photos.size());

    std::vector<double> one, same, all;
    for (int r = 0; r < runs; ++r) {
        talmo::SheetState moved = built;
        talmo::PhotoState &p = moved.photos[moved.photos.size() / 2];
        p.left += 150;
        p.heading->text = QStringLiteral("動かした写真 %1").arg(r);
        one.push_back(timedMs([&] { talmo::applySheet(*app, moved); }));
        same.push_back(timedMs([&] { talmo::applySheet(*app, moved); }));
        f1.Command9->click();
        QCoreApplication::processEvents();
        all.push_back(timedMs([&] { talmo::applySheet(*app, built); }));
        QCoreApplication::processEvents();
    }
    std::printf("apply, one photo differs:        median %8.1f ms\n", talmo::bench::median(one));
    std::printf("apply, nothing differs:          median %8.1f ms\n", talmo::bench::median(same));
    std::printf("apply, every photo after 全消去: median %8.1f ms\n", talmo::bench::median(all));
    return talmo::captureSheet(*app) == built ? 0 : 1;
}
