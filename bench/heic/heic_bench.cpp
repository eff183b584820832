// A sheet thumbnail of a 12-megapixel HEIC photo, TALMO's (loadThumbnail, the call the sheet
// build makes) beside heif-thumbnailer's (Debian's heif-thumbnailer, the same libheif, run as its
// own process and writing a PNG) at the same size, one after the other in every run, so that
// both meet the same load on a shared machine. Two photos: one without a thumbnail of its own
// (both decode the whole picture and scale it down) and one with a 320-pixel thumbnail in the
// container, as phones write them (both take it).
//
// Usage: talmo_bench_heic [--runs N] [--size S] [FILE.heic]
//   Without FILE, the photos are made once from a corpus photo scaled to 4000 x 3000 (heif-enc,
//   about a quarter of a minute each) in a temporary folder.
#include "platform/picture/picture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A 4000 x 3000 HEIC from the corpus photo, with a container thumbnail of thumbSide (0: none).
QString makePhoto(const QTemporaryDir &dir, int thumbSide)
{
    const QString jpeg = dir.filePath(QStringLiteral("12mp.jpg"));
    if (!QFile::exists(jpeg)) {
        const QImage source(QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good/mate-LadyBird.jpg"));
        if (source.isNull()
            || !source.scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(jpeg, "jpeg", 92))
            return QString();
    }
    const QString heic = dir.filePath(QStringLiteral("12mp-thumb%1.heic").arg(thumbSide));
    QStringList args{QStringLiteral("-q"), QStringLiteral("80")};
    if (thumbSide > 0)
        args << QStringLiteral("-t") << QString::number(thumbSide);
    args << jpeg << QStringLiteral("-o") << heic;
    return run(QStringLiteral("heif-enc"), args) ? heic : QString();
}

void compare(const QString &photo, const char *what, int side, int runs, const QString &pngOut)
{
    QSize natural;
    if (!talmo::readPictureSize(photo, 15, &natural, nullptr)) {
        std::printf("%s: not read\n", what);
        return;
    }
    // heif-thumbnailer's size: the longer side is S, the other in proportion.
    const QSize thumb = natural.scaled(side, side, Qt::KeepAspectRatio);
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QString error;
        const QImage image = talmo::loadThumbnail(photo, thumb, &error);
        ours.push_back(t.nsecsElapsed() / 1e6);
        if (image.size() != thumb) {
            std::printf("%s: thumbnail not made: %s\n", what, qPrintable(error));
            return;
        }
        t.restart();
        if (!run(QStringLiteral("heif-thumbnailer"), {QStringLiteral("-s"), QString::number(side), photo, pngOut})) {
            std::printf("%s: heif-thumbnailer failed\n", what);
            return;
        }
        theirs.push_back(t.nsecsElapsed() / 1e6);
    }
    const double a = median(ours), b = median(theirs);
    std::printf("%-36s %dx%d -> %dx%d  TALMO %8.1f ms   heif-thumbnailer %8.1f ms   ratio %.2f\n", what,
                natural.width(), natural.height(), thumb.width(), thumb.height(), a, b, b > 0 ? a / b : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 9, side = 256;
    QString file;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--runs") && !args.isEmpty())
            runs = std::max(1, args.takeFirst().toInt());
        else if (a == QLatin1String("--size") && !args.isEmpty())
            side = std::max(8, args.takeFirst().toInt());
        else
            file = a;
    }
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("thumb.png"));
    std::printf("median of %d interleaved runs, thumbnail of longer side %d\n", runs, side);
    if (!file.isEmpty()) {
        compare(file, qPrintable(QFileInfo(file).fileName()), side, runs, png);
        return 0;
    }
    const QString plain = makePhoto(dir, 0), thumbed = makePhoto(dir, 320);
    if (plain.isEmpty() || thumbed.isEmpty()) {
        std::fprintf(stderr, "heif-enc could not make the photos\n");
        return 1;
    }
    compare(plain, "12 MP, no thumbnail in the file", side, runs, png);
    compare(thumbed, "12 MP, 320-pixel thumbnail in the file", side, runs, png);
    return 0;
}
