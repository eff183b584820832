// Steps through every picture of a folder in the single view (mode 1, a 1024 x 768 screen) with
// the real windows (offscreen) and prints the time from a step to the picture painted: median and
// worst, with the look-ahead or without it, and the process's memory while stepping.
//
//   bench_viewer FOLDER [--no-lookahead] [--whole | --one-thread]
// With the look-ahead each step comes after the picture on show has been looked at long enough
// for the next one to be decoded (the time that took is printed as well). --whole decodes every
// picture whole and scales it down after, as before pictures were decoded at the size shown;
// --one-thread decodes at the size shown on one thread, as before a picture wanted now could
// be decoded in two bands at once.
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "viewer/form3.h"
#include "viewer/picture_lookahead.h"
#include "workspace/app.h"

#include "bench_app.h"
#include <QAction>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {
// Handles the window thread's events as they come until ready() holds: the decode reports back
// through a queued signal.
template <class Ready>
void waitFor(Ready ready)
{
    while (!ready())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double residentMegabytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The processor time of every thread of the process: what a step costs, however busy the machine.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    // A 1024 x 768 screen at 96 dpi, as the tests have it.
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = configDir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(
                R"({"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_viewer FOLDER [--no-lookahead] [--whole | --one-thread]\n");
        return 2;
    }
    bool lookahead = true, whole = false, oneThread = false;
    for (int i = 2; i < argc; ++i) {
        lookahead = lookahead && QByteArray(argv[i]) != "--no-lookahead";
        whole = whole || QByteArray(argv[i]) == "--whole";
        oneThread = oneThread || QByteArray(argv[i]) == "--one-thread";
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    talmo::bench::SilentDialogs dialogs;
    const auto started = talmo::bench::startApp(dialogs);
    if (!started)
        return 1;
    talmo::App &app = *started;
    talmo::Form1 &f1 = app.window<talmo::Form1>();
    talmo::bench::selectFolder(f1, folder);
    talmo::bench::buildAndWait(f1);
    const int count = f1.maxid;
    if (count < 2)
        return 1;

    talmo::Form3 &f3 = app.window<talmo::Form3>();
    f3.lookahead().setLookaheadEnabled(lookahead);
    f3.lookahead().setScaledDecodeEnabled(!whole);
    f3.lookahead().setUrgentThreads(oneThread ? 1 : 2);
    f1.shows11[1]->trigger();
    f1.Label2->setCaption(QStringLiteral("1"));
    const double beforeViewing = residentMegabytes();
    f1.Command8->click();
    waitFor([&] { return !f3.isLoading(); });
    f3.repaint();

    std::vector<double> steps, stepCpu, dwells;
    std::vector<std::pair<int, double>> resident;
    for (int k = 2; k <= count; ++k) {
        QElapsedTimer dwell;
        dwell.start();
        if (lookahead)
            waitFor([&] { return f3.lookahead().isIdle(); });
        dwells.push_back(ms(dwell));
        QElapsedTimer step;
        step.start();
        const double cpuBefore = cpuMs();
        f3.Form_MouseDown(1, 0, 0, 0); // a left press on the window
        // The step goes on when the decoder reports its picture (at once when decoded ahead).
        waitFor([&] { return !f3.isLoading(); });
        f3.repaint();
        steps.push_back(ms(step));
        stepCpu.push_back(cpuMs() - cpuBefore);
        if (f3.Label3->caption() != QStringLiteral("  NO.%1").arg(k)) {
            std::fprintf(stderr, "step to %d shows %s\n", k, qPrintable(f3.Label3->caption()));
            return 1;
        }
        if (k % 20 == 0 || k == count)
            resident.emplace_back(k, residentMegabytes());
    }
    std::printf("%s, %s: %zu steps  median %.1f ms (processor %.1f ms)  worst %.1f ms",
                whole       ? "whole decode                     "
                : oneThread ? "scaled decode, 1 thread          "
                            : "scaled decode, 2 threads when idle",
                lookahead ? "look-ahead   " : "no look-ahead", steps.size(), median(steps), median(stepCpu),
                *std::max_element(steps.begin(), steps.end()));
    if (lookahead)
        std::printf("  (next picture ready after a median %.0f ms on show)", median(dwells));
    std::printf("\n  memory: before viewing %.0f MB", beforeViewing);
    for (const auto &[k, mb] : resident)
        std::printf(", at picture %d %.0f MB", k, mb);
    std::printf("; peak %.0f MB\n", talmo::bench::peakMegabytes());
    return dialogs.count == 0 ? 0 : 1;
}
