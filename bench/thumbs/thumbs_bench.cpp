// Milliseconds per picture for the three ways a sheet build can read a large JPEG: the size from
// the header only, a decode straight to thumbnail size (scaled in the DCT, then smoothed), and a
// full decode.  Usage: talmo_bench_thumbs FOLDER [WIDTH HEIGHT]   (thumbnail 160 x 120 by default)
#include "platform/picture/picture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const QSize thumb = args.size() >= 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize(160, 120);
    const QDir dir(args[1]);
    const QStringList files = dir.entryList({"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no JPEG files in %s\n", qPrintable(args[1]));
        return 1;
    }
    int failures = 0;
    auto measure = [&](const char *what, const std::function<bool(const QString &)> &step) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &f : files)
            if (!step(dir.filePath(f)))
                ++failures;
        const double ms = timer.nsecsElapsed() / 1e6 / files.size();
        std::printf("%-34s %8.2f ms/picture\n", what, ms);
    };
    std::printf("%lld pictures in %s, thumbnail %dx%d\n", qlonglong(files.size()), qPrintable(args[1]), thumb.width(),
                thumb.height());
    measure("header-only natural size", [](const QString &p) {
        QSize s;
        return talmo::readPictureSize(p, 15, &s, nullptr);
    });
    measure("scaled decode to thumbnail size",
            [&](const QString &p) { return !talmo::loadThumbnail(p, thumb).isNull(); });
    measure("full decode", [](const QString &p) { return !talmo::loadPicture(p).isNull(); });
    if (failures)
        std::printf("%d reads failed\n", failures);
    return failures ? 1 : 0;
}
