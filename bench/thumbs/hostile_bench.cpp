// What each hostile file costs, against the bound every picture is held to: refused or drawn
// within 2 s, with no more than 512 MB beyond the bitmap asked for.
//
// Two ways in are measured, each in a fresh process of its own so that the peak memory is that
// file's alone: the sheet build and the command line (the natural size read from the header,
// then a 320 x 240 thumbnail), and the single view (the whole picture, a metafile played at
// 1024 x 768). Each prints the answer, the median wall time of the runs (and the CPU time, which
// other work on a shared machine does not stretch) and the peak memory added beyond the bitmap;
// a figure past the bound is marked with "!".
//
// Usage: talmo_bench_hostile [--runs N] [NAME...]   (every file when no name is given)
//        talmo_bench_hostile --edge      for each kind of metafile drawing, the most of it the
//                                        work budget accepts, and what drawing that costs
#include "hostile_files.h"
#include "platform/picture/picture.h"
#include "platform/wmf/metafile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <tuple>

using namespace talmo::test;

namespace {

constexpr double kBoundSeconds = 2.0;
constexpr double kBoundMegabytes = 512.0;

struct Family {
    const char *name;
    std::function<QByteArray()> make;
};

const std::vector<Family> &families()
{
    static const std::vector<Family> all = {
        // JPEG
        {"jpeg-progressive-20000x20000", [] { return progressiveJpegClaiming(20000, 20000); }},
        {"jpeg-progressive-grey-20000x20000", [] { return progressiveJpegClaiming(20000, 20000, 1); }},
        {"jpeg-progressive-8000x8000-many-scans", [] { return progressiveJpegClaiming(8000, 8000, 3, 8192); }},
        {"jpeg-50000-comments", [] { return jpegWithSegments(50000); }},
        {"jpeg-50000-app1", [] { return jpegWithSegments(50000, 0xE1); }},
        {"jpeg-16000000-comments-64MB", [] { return jpegWithSegments(16 * 1000 * 1000); }},
        // GIF
        {"gif-16m-comment-blocks", [] { return gifWithLongComment(16 * 1000 * 1000); }},
        {"gif-23-bytes-65535x65535", [] { return gifClaiming(65535, 65535); }},
        {"gif-23-bytes-12800x12800", [] { return gifClaiming(12800, 12800); }},
        // BMP
        {"bmp-rle8-16384x16384", [] { return rle8BmpClaiming(16384, 16384); }},
        {"bmp-rle8-8000x8000", [] { return rle8BmpClaiming(8000, 8000); }},
        // Icons
        {"icon-64-entries-one-big-png", [] { return iconOfOnePng(64, plainPng(8192, 8192)); }},
        {"icon-64-entries-one-png", [] { return iconOfOnePng(64, plainPng(256, 256)); }},
        // WMF
        {"wmf-2000-font-faces", [] { return manyFonts(2000, true); }},
        {"wmf-240000-font-heights", [] { return manyFonts(240000, false); }},
        {"wmf-zero-advance-texts", [] { return zeroAdvanceTexts(10); }},
        {"wmf-wide-pen-tiny-segments", [] { return widePenTinySegments(4); }},
        {"wmf-frame-region-repeated", [] { return repeatedFrameRegion(200); }},
        {"wmf-399000-one-letter-texts", [] { return oneLetterTexts(399000); }},
        {"wmf-empty-bitfield-dibs", [] { return bitfieldDibsWithoutPixels(9); }},
        {"wmf-excluded-clips", [] { return manyExcludedClips(); }},
        {"wmf-savedc-complex-clip", [] { return saveDcOverComplexClip(); }},
        {"wmf-scaled-past-integers", [] { return scaledPastIntegers(); }},
        {"wmf-full-object-table", [] { return fullObjectTable(); }},
        {"wmf-self-crossing-polygon", [] { return selfCrossingPolygon(); }},
        {"wmf-full-range-ellipses", [] { return fullRangeEllipses(); }},
        {"wmf-wide-pen-polylines", [] { return widePenPolylines(); }},
        {"wmf-full-range-polypolygons", [] { return fullRangePolyPolygons(); }},
        {"wmf-huge-texts", [] { return hugeTexts(); }},
        {"wmf-millions-of-pixels", [] { return millionsOfPixels(); }},
    };
    return all;
}

// A field of /proc/self/status, in kB.
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// In the child: one way in on one file. Prints "answer seconds cpu-seconds
// megabytes-beyond-the-bitmap".
int runOne(const QString &way, const QString &path)
{
    // The peak so far is forgotten: what follows is this file's alone.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    const double cpuBefore = cpuSeconds();
    QElapsedTimer t;
    t.start();
    QString error;
    bool drawn = false;
    qint64 bitmapBytes = 0;
    if (way == "build") {
        QSize pixels;
        if (talmo::readPictureSize(path, 15, &pixels, nullptr, &error)) {
            const QImage thumb = talmo::loadThumbnail(path, QSize(320, 240), &error);
            drawn = !thumb.isNull();
            bitmapBytes = thumb.sizeInBytes();
        }
    } else {
        const talmo::Picture picture = talmo::loadPicture(path, &error);
        if (picture.kind() == talmo::Picture::Kind::Vector) {
            const QImage shown = picture.render(QSize(1024, 768));
            drawn = !shown.isNull();
            bitmapBytes = shown.sizeInBytes();
        } else {
            drawn = !picture.isNull();
            bitmapBytes = picture.image().sizeInBytes();
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    const double added = double(statusKb("VmHWM:") - before) / 1024 - double(bitmapBytes) / (1024 * 1024);
    std::printf("%s %.3f %.3f %.1f\n", drawn ? "drawn" : qPrintable("refused:" + error), seconds, cpu,
                std::max(0.0, added));
    return 0;
}

struct Outcome {
    QString answer;
    double seconds = 0;
    double cpu = 0;
    double megabytes = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs one way in on one file `runs` times in fresh processes: the answer, median times and
// median memory.
Outcome measure(const QString &self, const QString &way, const QString &path, int runs)
{
    std::vector<double> seconds, cpu, megabytes;
    Outcome out;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(self, {"--one", way, path});
        if (!p.waitForFinished(600000)) {
            p.kill();
            p.waitForFinished();
            return {QStringLiteral("did not finish"), 600, 0, 0};
        }
        const QList<QByteArray> fields = p.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() < 4)
            return {QStringLiteral("crashed"), 0, 0, 0};
        out.answer = QString::fromUtf8(fields[0]);
        seconds.push_back(fields[1].toDouble());
        cpu.push_back(fields[2].toDouble());
        megabytes.push_back(fields[3].toDouble());
    }
    out.seconds = median(seconds);
    out.cpu = median(cpu);
    out.megabytes = median(megabytes);
    return out;
}

QString cell(const Outcome &o)
{
    const QString answer = o.answer.startsWith("refused:") ? QStringLiteral("refused") : o.answer;
    return QStringLiteral("%1 %2 s%3 (%4) %5 MB%6")
        .arg(answer, -8)
        .arg(o.seconds, 5, 'f', 2)
        .arg(o.seconds > kBoundSeconds ? "!" : " ")
        .arg(o.cpu, 4, 'f', 2)
        .arg(o.megabytes, 4, 'f', 0)
        .arg(o.megabytes > kBoundMegabytes ? "!" : " ");
}

int table(const QString &self, const QStringList &wanted, int runs)
{
    QTemporaryDir dir;
    std::printf("%-40s %6s  %-34s %-34s\n", "file", "KB", "build: size, 320x240 thumbnail",
                "single view: whole picture");
    std::printf("%-40s %6s  %-34s %-34s\n", "", "", "answer    wall s (CPU s) MB added",
                "answer    wall s (CPU s) MB added");
    int over = 0;
    for (const Family &family : families()) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(family.name)))
            continue;
        const QString path = dir.filePath(QLatin1String(family.name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(family.make());
        f.close();
        const Outcome build = measure(self, "build", path, runs);
        const Outcome view = measure(self, "view", path, runs);
        for (const Outcome &o : {build, view})
            if (o.seconds > kBoundSeconds || o.megabytes > kBoundMegabytes)
                ++over;
        std::printf("%-40s %6.0f  %-34s %-34s\n", family.name, f.size() / 1024.0, qPrintable(cell(build)),
                    qPrintable(cell(view)));
        std::fflush(stdout);
        f.remove();
    }
    std::printf("medians of %d runs; %d figure%s past the bound\n", runs, over, over == 1 ? "" : "s");
    return over ? 1 : 0;
}

// ---- The work budget's edge -----------------------------------------------------------------

double secondsFor(const QByteArray &bytes, const QSize &size)
{
    auto mf = talmo::wmf::Metafile::load(bytes, nullptr);
    if (!mf)
        return -1;
    QElapsedTimer t;
    t.start();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    mf->play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return t.nsecsElapsed() / 1e9;
}

// The largest count the budget accepts, by halving the interval between accepted and refused.
int edge(const std::function<QByteArray(int)> &make, int low, int high)
{
    while (high - low > std::max(1, low / 50)) {
        const int mid = low + (high - low) / 2;
        if (talmo::wmf::Metafile::load(make(mid), nullptr))
            low = mid;
        else
            high = mid;
    }
    return low;
}

int edges()
{
    const std::vector<std::tuple<const char *, std::function<QByteArray(int)>, int>> kinds = {
        {"full-range ellipses", [](int n) { return fullRangeEllipses(n); }, 20000},
        {"picture-sized ellipses", [](int n) { return pictureSizedEllipses(n); }, 100000},
        {"self-crossing polygon points", [](int n) { return selfCrossingPolygon(n); }, 65535},
        {"wide-pen polylines (1000 points)", [](int n) { return widePenPolylines(n); }, 200},
        {"small polygons", [](int n) { return manySmallPolygons(n); }, 1000000},
        {"huge texts (4000 characters)", [](int n) { return hugeTexts(n); }, 1000},
        {"lines of text", [](int n) { return pageOfText(n); }, 1000000},
        {"SetPixel records", [](int n) { return millionsOfPixels(n); }, 2000000},
        {"font faces", [](int n) { return manyFonts(n, true); }, 240000},
        {"font heights", [](int n) { return manyFonts(n, false); }, 240000},
        {"zero-advance texts (4000 characters)", [](int n) { return zeroAdvanceTexts(n); }, 1000},
        {"wide pen over 65535 tiny segments", [](int n) { return widePenTinySegments(n); }, 100},
        {"FrameRegion of 8190 pieces", [](int n) { return repeatedFrameRegion(n); }, 100000},
        {"one-letter texts", [](int n) { return oneLetterTexts(n); }, 2000000},
        {"empty 4096x4096 bitfield DIBs", [](int n) { return bitfieldDibsWithoutPixels(n); }, 10000},
    };
    std::printf("%-38s %9s %9s %9s %9s\n", "kind", "largest", "load s", "320x240 s", "1024x768 s");
    for (const auto &[name, make, high] : kinds) {
        const int n = edge(make, 0, high);
        const QByteArray bytes = make(n);
        QElapsedTimer t;
        t.start();
        talmo::wmf::Metafile::load(bytes, nullptr);
        const double loadS = t.nsecsElapsed() / 1e9;
        std::printf("%-38s %9d %9.2f %9.2f %9.2f\n", name, n, loadS, secondsFor(bytes, QSize(320, 240)),
                    secondsFor(bytes, QSize(1024, 768)));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "--one")
        return runOne(args[1], args[2]);
    if (args == QStringList{"--edge"})
        return edges();
    int runs = 3;
    if (args.size() >= 2 && args[0] == "--runs") {
        runs = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    return table(app.applicationFilePath(), args, runs);
}
