// Seconds each hostile file costs the sheet build: its size read, then a 320 x 240 thumbnail,
// then a 1024 x 768 one (the full screen), and what the loader says of it.
// Usage: talmo_bench_hostile [NAME...]   (all files when no name is given)
//        talmo_bench_hostile --edge      for each kind of drawing, the most of it the work budget
//                                        accepts, and what drawing that costs
#include "platform/wmf/metafile.h"
#include "hostile_files.h"
#include "platform/picture/picture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <tuple>

using namespace talmo::test;

namespace {

double secondsFor(const QByteArray &bytes, const QSize &size)
{
    auto mf = talmo::wmf::Metafile::load(bytes, nullptr);
    if (!mf) return -1;
    QElapsedTimer t;
    t.start();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    mf->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return t.nsecsElapsed() / 1e9;
}

// The largest count the budget accepts, by halving the interval between accepted and refused.
int edge(QByteArray (*make)(int), int low, int high)
{
    while (high - low > std::max(1, low / 50)) {
        const int mid = low + (high - low) / 2;
        if (talmo::wmf::Metafile::load(make(mid), nullptr)) low = mid;
        else high = mid;
    }
    return low;
}

int edges()
{
    const std::vector<std::tuple<const char *, QByteArray (*)(int), int>> kinds = {
        {"full-range ellipses", [](int n) { return fullRangeEllipses(n); }, 20000},
        {"picture-sized ellipses", [](int n) { return pictureSizedEllipses(n); }, 100000},
        {"self-crossing polygon points", [](int n) { return selfCrossingPolygon(n); }, 65535},
        {"wide-pen polylines (1000 points)", [](int n) { return widePenPolylines(n); }, 200},
        {"small polygons", [](int n) { return manySmallPolygons(n); }, 1000000},
        {"huge texts (4000 characters)", [](int n) { return hugeTexts(n); }, 1000},
        {"lines of text", [](int n) { return pageOfText(n); }, 1000000},
        {"SetPixel records", [](int n) { return millionsOfPixels(n); }, 2000000},
    };
    std::printf("%-34s %9s %9s %9s %9s\n", "kind", "largest", "load s", "320x240 s", "1024x768 s");
    for (const auto &[name, make, high] : kinds) {
        const int n = edge(make, 0, high);
        const QByteArray bytes = make(n);
        QElapsedTimer t;
        t.start();
        talmo::wmf::Metafile::load(bytes, nullptr);
        const double loadS = t.nsecsElapsed() / 1e9;
        std::printf("%-34s %9d %9.2f %9.2f %9.2f\n", name, n, loadS, secondsFor(bytes, QSize(320, 240)),
                    secondsFor(bytes, QSize(1024, 768)));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList wanted = app.arguments().mid(1);
    if (wanted == QStringList{"--edge"}) return edges();
    const std::vector<std::pair<const char *, QByteArray (*)()>> files = {
        {"excluded-clips", [] { return manyExcludedClips(); }},
        {"savedc-complex-clip", [] { return saveDcOverComplexClip(); }},
        {"scaled-past-integers", [] { return scaledPastIntegers(); }},
        {"full-object-table", [] { return fullObjectTable(); }},
        {"self-crossing-polygon", [] { return selfCrossingPolygon(); }},
        {"full-range-ellipses", [] { return fullRangeEllipses(); }},
        {"wide-pen-polylines", [] { return widePenPolylines(); }},
        {"full-range-polypolygons", [] { return fullRangePolyPolygons(); }},
        {"huge-texts", [] { return hugeTexts(); }},
        {"millions-of-pixels", [] { return millionsOfPixels(); }},
        {"icon-64-entries-one-big-png", [] { return iconOfOnePng(64, plainPng(8192, 8192)); }},
        {"icon-64-entries-one-png", [] { return iconOfOnePng(64, plainPng(256, 256)); }},
    };
    QTemporaryDir dir;
    std::printf("%-30s %9s %9s %9s %9s  %s\n", "file", "KB", "size s", "320x240 s", "1024x768 s",
                "outcome");
    for (const auto &[name, make] : files) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(name))) continue;
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(make());
        f.close();
        QElapsedTimer t;
        t.start();
        QSize pixels;
        QString error;
        const bool sized = talmo::readPictureSize(path, 15, &pixels, nullptr, &error);
        const double sizeS = t.nsecsElapsed() / 1e9;
        t.restart();
        const QImage small = talmo::loadThumbnail(path, QSize(320, 240), &error);
        const double smallS = t.nsecsElapsed() / 1e9;
        t.restart();
        const QImage large = talmo::loadThumbnail(path, QSize(1024, 768), &error);
        const double largeS = t.nsecsElapsed() / 1e9;
        const QString outcome = sized && !small.isNull() && !large.isNull()
                                    ? QStringLiteral("drawn, %1x%2").arg(pixels.width()).arg(pixels.height())
                                    : QStringLiteral("refused: ") + error;
        std::printf("%-30s %9.0f %9.2f %9.2f %9.2f  %s\n", name, f.size() / 1024.0, sizeS, smallS,
                    largeS, qPrintable(outcome));
        std::fflush(stdout);
    }
    return 0;
}
