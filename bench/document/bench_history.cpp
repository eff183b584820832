// Undo and redo on a sheet of 1000 photos with headings, offscreen, each until its repaint is
// done: a photo moved by its button, and 全消去; the reading of the sheet after every command
// (captureSheet and the comparison with the document), and the recovery file: how long the window
// thread is held handing a write to the worker, and the worker's whole write. Medians over RUNS.
//
//   bench_history [RUNS=9] [DIR]    DIR: a folder of photos to build (default: 1000 small JPEGs made here)
#include "bench_app.h"
#include "sheet/form2.h"
#include "sheet/sheet_view.h"
#include "shell/form1.h"
#include "workspace/sheet_history.h"
#include "workspace/sheet_recovery.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>
#include <vector>

namespace {
constexpr int kPhotos = 1000;

// The shared machine's load stretches wall times: the processor time the window thread spent is
// measured beside them.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Figures {
    std::vector<double> wall, cpu;
    // Runs work (its repaints included) and keeps its wall and window-thread times.
    void time(const std::function<void()> &work)
    {
        const double cpu0 = threadCpuMs();
        wall.push_back(talmo::bench::timedWithRepaints(work));
        cpu.push_back(threadCpuMs() - cpu0);
    }
};

void report(const char *name, const Figures &f)
{
    std::printf("%-44s median %8.2f ms wall (max %8.2f), %8.2f ms window-thread CPU\n", name,
                talmo::bench::median(f.wall), *std::max_element(f.wall.begin(), f.wall.end()),
                talmo::bench::median(f.cpu));
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir made, state;
    const QString folder = talmo::bench::photoFolder(argc, argv, 2, made, kPhotos);
    talmo::bench::SilentDialogs dialogs;
    const auto app = talmo::bench::startApp(dialogs, state.path());
    if (!app)
        return 1;
    talmo::Form1 &f1 = app->window<talmo::Form1>();
    talmo::Form2 &f2 = app->window<talmo::Form2>();
    talmo::SheetHistory &history = app->history();
    talmo::SheetRecovery &recovery = *app->recovery();
    QCoreApplication::processEvents();
    talmo::bench::buildWithHeadings(f1, folder);
    QCoreApplication::processEvents();
    if (f1.maxid != kPhotos)
        return 1;
    const talmo::SheetState built = talmo::captureSheet(*app);
    std::printf("%zu photos with headings on the sheet, %d steps kept at most\n", built.photos.size(),
                talmo::SheetHistory::kStepLimit);

    Figures capture, copy, commit, undoMove, redoMove, undoClear, redoClear, handOff, write;
    for (int r = 0; r < runs; ++r) {
        QCoreApplication::processEvents();
        talmo::SheetState now;
        capture.time([&] { now = talmo::captureSheet(*app); });
        copy.time([&] { const talmo::SheetState kept = now; });
        f2.Imagex_DblClick(kPhotos / 2);
        QCoreApplication::processEvents();
        f1.Command1->click(); // 右移動
        commit.time([&] { history.commit(); });
        undoMove.time([&] { f1.undo1->trigger(); });
        redoMove.time([&] { f1.redo1->trigger(); });

        // The recovery file of the sheet as it is now.
        QEventLoop loop;
        const auto done = QObject::connect(&recovery, &talmo::SheetRecovery::written, &loop, &QEventLoop::quit);
        QElapsedTimer whole;
        whole.start();
        const double cpu0 = threadCpuMs();
        recovery.writeNow();
        handOff.cpu.push_back(threadCpuMs() - cpu0);
        handOff.wall.push_back(double(recovery.lastHandOffNs()) / 1e6);
        loop.exec();
        write.wall.push_back(double(whole.nsecsElapsed()) / 1e6);
        write.cpu.push_back(threadCpuMs() - cpu0);
        QObject::disconnect(done);

        f1.Command9->click(); // 全消去
        QCoreApplication::processEvents();
        history.commit();
        undoClear.time([&] { f1.undo1->trigger(); });
        if (f1.maxid != kPhotos || talmo::captureSheet(*app).photos.size() != std::size_t(kPhotos))
            return 1;
        redoClear.time([&] { f1.redo1->trigger(); });
        f1.undo1->trigger();
        QCoreApplication::processEvents();
    }
    report("capture (captureSheet)", capture);
    report("a copy of the captured state", copy);
    report("commit after a move (capture, compare, step)", commit);
    report("undo of a move", undoMove);
    report("redo of a move", redoMove);
    report("undo of 全消去 (1000 photos back)", undoClear);
    report("redo of 全消去", redoClear);
    report("recovery write: window thread held", handOff);
    report("recovery write: handed off until written", write);
    std::printf("(the last line's CPU: the window thread's while it waited in its event loop)\n");
    return 0;
}
