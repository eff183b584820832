// Where the single view's step without look-ahead spends its time, picture by picture: the
// header read for the natural size, the decode at the size shown (libjpeg-turbo scaling in the
// DCT) on one thread and in two bands, the smooth scaling to the screen after it, and the whole
// decode with its scaling, as pictures were shown before. Medians over the folder's JPEGs, the
// least of RUNS runs of each.
//
//   bench_step_parts FOLDER [W H] [RUNS]      (1024 x 768 and 5 runs by default)
#include "platform/picture/jpeg_reader.h"
#include "platform/picture/picture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
double leastOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The decode at `eighths` through the reader, on `threads` threads.
QImage decodeAt(const QString &path, int eighths, int threads)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    talmo::DecodeLimits limits;
    limits.threads = threads;
    talmo::DecodeBudget budget(limits);
    talmo::JpegReader reader(file, budget);
    if (!reader.readHeader(nullptr))
        return QImage();
    return reader.read(eighths, false, nullptr, threads);
}

int eighthsFor(const QString &path, const QSize &shown)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 8;
    talmo::DecodeBudget budget;
    talmo::JpegReader reader(file, budget);
    return reader.readHeader(nullptr) ? reader.scaleFor(shown) : 8;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [W H] [RUNS]\n", argv[0]);
        return 2;
    }
    const QSize screen = args.size() >= 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize(1024, 768);
    const int runs = args.size() >= 5 ? std::max(1, args[4].toInt()) : 5;
    const QDir dir(args[1]);
    QStringList files = dir.entryList({"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files, QDir::Name);
    if (files.size() > 12)
        files = files.mid(0, 12);
    if (files.isEmpty())
        return 1;

    std::map<std::string, std::vector<double>> parts;
    const char *order[] = {"natural size from the header",
                           "decode at the size shown, 1 thread",
                           "decode at the size shown, 2 bands",
                           "smooth scaling to the screen after it",
                           "loadThumbnail, 1 thread (decode + scaling)",
                           "loadThumbnail, 2 bands (decode + scaling)",
                           "whole decode",
                           "smooth scaling of the whole to the screen"};
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        QSize natural;
        parts[order[0]].push_back(leastOf(runs, [&] { talmo::readPictureSize(path, 15, &natural, nullptr); }));
        const QSize shown = natural.scaled(screen, Qt::KeepAspectRatio);
        const int eighths = eighthsFor(path, shown);
        QImage reduced;
        parts[order[1]].push_back(leastOf(runs, [&] { reduced = decodeAt(path, eighths, 1); }));
        parts[order[2]].push_back(leastOf(runs, [&] { reduced = decodeAt(path, eighths, 2); }));
        parts[order[3]].push_back(
            leastOf(runs, [&] { (void)reduced.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }));
        talmo::DecodeLimits one, two;
        two.threads = 2;
        parts[order[4]].push_back(leastOf(runs, [&] { (void)talmo::loadThumbnail(path, shown, nullptr, one); }));
        parts[order[5]].push_back(leastOf(runs, [&] { (void)talmo::loadThumbnail(path, shown, nullptr, two); }));
        talmo::Picture whole;
        parts[order[6]].push_back(leastOf(runs, [&] { whole = talmo::loadPicture(path); }));
        parts[order[7]].push_back(
            leastOf(runs, [&] { (void)whole.image().scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }));
    }
    std::printf("%lld pictures, shown at most %d x %d; medians of the least of %d runs\n", qlonglong(files.size()),
                screen.width(), screen.height(), runs);
    for (const char *what : order)
        std::printf("  %-44s %7.2f ms\n", what, median(parts[what]));
    return 0;
}
