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
#include "shell/sheet_history.h"
#include "shell/sheet_recovery.h"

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
#include <vector>

namespace {
constexpr int kPhotos = 1000;

// Milliseconds of work, the repaints it asked for included.
double timedMs(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

void report(const char *name, const std::vector<double> &ms)
{
    std::printf("%-44s median %8.2f ms   max %8.2f ms\n", name, talmo::bench::median(ms),
                *std::max_element(ms.begin(), ms.end()));
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir made, state;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : made.path();
    if (argc <= 2)
        for (int i = 0; i < kPhotos; ++i) {
            QImage img(160, 120, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 7 % 360, 150, 220));
            img.save(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar(u'0'))), "jpeg", 90);
        }
    talmo::bench::SilentDialogs dialogs;
    const auto app = talmo::bench::startApp(dialogs, state.path());
    if (!app)
        return 1;
    talmo::Form1 &f1 = app->form1();
    talmo::Form2 &f2 = app->form2();
    talmo::SheetHistory &history = app->history();
    talmo::SheetRecovery &recovery = *app->recovery();
    QCoreApplication::processEvents();
    f1.m11[1]->trigger(); // file-name headings
    f1.m21[0]->trigger(); // 2000x1500: a thousand photos on a sheet that stays within its limits
    talmo::bench::selectFolder(f1, folder);
    f1.Command7->click();
    QCoreApplication::processEvents();
    if (f1.maxid != kPhotos)
        return 1;
    const talmo::SheetState built = talmo::captureSheet(*app);
    std::printf("%zu photos with headings on the sheet, %d steps kept at most\n", built.photos.size(),
                talmo::SheetHistory::kStepLimit);

    std::vector<double> capture, commit, undoMove, redoMove, undoClear, redoClear, handOff, write;
    for (int r = 0; r < runs; ++r) {
        capture.push_back(timedMs([&] { (void)talmo::captureSheet(*app); }));
        f2.Imagex_DblClick(kPhotos / 2);
        QCoreApplication::processEvents();
        f1.Command1->click(); // 右移動
        commit.push_back(timedMs([&] { history.commit(); }));
        undoMove.push_back(timedMs([&] { f1.undo1->trigger(); }));
        redoMove.push_back(timedMs([&] { f1.redo1->trigger(); }));

        // The recovery file of the sheet as it is now.
        QEventLoop loop;
        const auto done = QObject::connect(&recovery, &talmo::SheetRecovery::written, &loop, &QEventLoop::quit);
        QElapsedTimer whole;
        whole.start();
        recovery.writeNow();
        handOff.push_back(double(recovery.lastHandOffNs()) / 1e6);
        loop.exec();
        write.push_back(double(whole.nsecsElapsed()) / 1e6);
        QObject::disconnect(done);

        f1.Command9->click(); // 全消去
        QCoreApplication::processEvents();
        history.commit();
        undoClear.push_back(timedMs([&] { f1.undo1->trigger(); }));
        if (f1.maxid != kPhotos || talmo::captureSheet(*app).photos.size() != std::size_t(kPhotos))
            return 1;
        redoClear.push_back(timedMs([&] { f1.redo1->trigger(); }));
        f1.undo1->trigger();
        QCoreApplication::processEvents();
    }
    report("capture (captureSheet)", capture);
    report("commit after a move (capture, compare, step)", commit);
    report("undo of a move", undoMove);
    report("redo of a move", redoMove);
    report("undo of 全消去 (1000 photos back)", undoClear);
    report("redo of 全消去", redoClear);
    report("recovery write: window thread held", handOff);
    report("recovery write: handed off until written", write);
    return 0;
}
