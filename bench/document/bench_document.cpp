// The sheet file of 1000 photos with headings: writing it (through the replacing writer, synced
// and read back), reading it, and making its bytes alone (what the recovery writer does off the
// window thread); and copying and comparing a SheetState of that size. Medians of RUNS runs.
//
//   bench_document [RUNS]
#include "document/sheet_file.h"
#include "sheet_samples.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {
constexpr int kPhotos = 1000;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall and processor milliseconds of each of runs calls: on a shared machine the processor time
// is the steadier figure; the wall time holds the waits for the disk.
struct Times {
    std::vector<double> wall, cpu;
};
Times timed(int runs, const std::function<void()> &work)
{
    Times times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        const double cpu = threadCpuMs();
        t.start();
        work();
        times.wall.push_back(double(t.nsecsElapsed()) / 1e6);
        times.cpu.push_back(threadCpuMs() - cpu);
    }
    return times;
}

void report(const char *name, const Times &times)
{
    std::printf("%-44s median wall %8.3f ms   cpu %8.3f ms   (worst wall %8.3f ms, %zu runs)\n", name,
                median(times.wall), median(times.cpu), *std::max_element(times.wall.begin(), times.wall.end()),
                times.wall.size());
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("秋.talmo"));
    const talmo::SheetState sheet = talmo::test::sheetOfPhotos(kPhotos, dir.filePath(QStringLiteral("写真")));

    QString error;
    if (!talmo::writeSheetFile(path, sheet, &error)) {
        std::fprintf(stderr, "bench_document: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("a sheet of %d photos with headings: %lld bytes\n", kPhotos, QFileInfo(path).size());

    bool ok = true;
    report("sheetFileBytes", timed(runs, [&] { ok = ok && !talmo::sheetFileBytes(sheet, path).isEmpty(); }));
    report("writeSheetFile (synced, read back, renamed)",
           timed(runs, [&] { ok = talmo::writeSheetFile(path, sheet, &error) && ok; }));
    report("readSheetFile", timed(runs, [&] {
               talmo::SheetState back;
               ok = talmo::readSheetFile(path, &back, &error) && back.photos.size() == kPhotos && ok;
           }));
    talmo::SheetState copy;
    report("copying the SheetState", timed(runs, [&] {
               copy = sheet;
               ok = ok && copy.photos.size() == kPhotos;
           }));
    report("comparing two equal SheetStates", timed(runs, [&] { ok = ok && copy == sheet; }));
    if (!ok) {
        std::fprintf(stderr, "bench_document: a run failed: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
