// Where the memory of a sheet's thumbnails goes, and how fast each pixel format draws: COUNT
// thumbnails of W x H with photo-like detail, held as the sheet holds them (a picture in an image
// control, a heading label beside it), and drawn as the sheet window paints them (at their own
// size, smooth scaling on) onto a surface of the window's backing store format.
//
//   talmo_bench_thumb_memory [COUNT] [W H]
// Run it on the platform to judge: QT_QPA_PLATFORM=offscreen, or xcb under Xvfb.
#include "platform/controls.h"
#include "platform/picture/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {
double residentMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

QImage detailed(const QSize &size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1103515245 + 12345;
            const int n = int(noise >> 28);
            row[x] = qRgb((x + n + seed) & 0xFF, (y * 2 + n) & 0xFF, ((x ^ y) + seed * 7) & 0xFF);
        }
    }
    return image;
}

// Milliseconds of drawing every picture once onto surface, at its own size, as Picture::draw
// does (smooth scaling on; at 1:1 Qt copies or converts the rows).
template <class Draw>
double drawAllMs(QImage &surface, int count, const QSize &size, const Draw &draw)
{
    QPainter p(&surface);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QElapsedTimer t;
    t.start();
    const int across = std::max(1, surface.width() / size.width());
    const int perScreen = across * std::max(1, surface.height() / size.height());
    for (int i = 0; i < count; ++i) {
        const int k = i % perScreen;
        draw(p, QRectF((k % across) * size.width(), (k / across) * size.height(), size.width(), size.height()), i);
    }
    p.end();
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every picture's buffer its own mapping, given back when it goes: without a fixed threshold
    // glibc raises it after the first free and later pictures reuse freed heap, hiding their size.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    QApplication qapp(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const QSize size = argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(320, 240);
    const double pixelMb = double(count) * size.width() * size.height() * 4 / 1048576.0;

    // The window's backing store: the format Qt paints the sheet window into on this platform.
    QWidget probe;
    probe.resize(8, 8);
    probe.show();
    QApplication::processEvents();
    const QImage::Format storeFormat = probe.grab().toImage().format();
    QImage surface(QApplication::primaryScreen()->size(),
                   storeFormat == QImage::Format_Invalid ? QImage::Format_ARGB32_Premultiplied : storeFormat);
    std::printf("platform %s, %d thumbnails of %dx%d (%.0f MB at 4 bytes a pixel), surface format %d\n",
                qPrintable(QGuiApplication::platformName()), count, size.width(), size.height(), pixelMb,
                int(surface.format()));

    // Each format: the memory the pictures take and the time they take to draw.
    struct Kind {
        const char *name;
        QImage::Format format;
        bool pixmap;
    };
    const Kind kinds[] = {{"RGB32", QImage::Format_RGB32, false},
                          {"RGB888", QImage::Format_RGB888, false},
                          {"BGR888", QImage::Format_BGR888, false},
                          {"RGB16", QImage::Format_RGB16, false},
                          {"RGB888 kept as QPixmap", QImage::Format_RGB888, true}};
    // Every format held at once (its memory measured as it is made), then drawn in interleaved
    // rounds, so that a machine shared with other work slows each format alike.
    struct Held {
        std::vector<QImage> images;
        std::vector<QPixmap> pixmaps;
        double mb = 0;
        std::vector<double> ms;
    };
    std::vector<Held> held(std::size(kinds));
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const double before = residentMegabytes();
        for (int i = 0; i < count; ++i) {
            QImage image = detailed(size, i).convertToFormat(kinds[k].format);
            if (kinds[k].pixmap)
                held[k].pixmaps.push_back(QPixmap::fromImage(std::move(image)));
            else
                held[k].images.push_back(std::move(image));
        }
        held[k].mb = residentMegabytes() - before;
    }
    for (int round = 0; round < 9; ++round)
        for (std::size_t k = 0; k < std::size(kinds); ++k)
            held[k].ms.push_back(drawAllMs(surface, count, size, [&](QPainter &p, const QRectF &r, int i) {
                if (kinds[k].pixmap)
                    p.drawPixmap(r, held[k].pixmaps[std::size_t(i)], QRectF(QPointF(0, 0), size));
                else
                    p.drawImage(r, held[k].images[std::size_t(i)]);
            }));
    std::printf("%-24s %10s %12s %20s\n", "held as", "MB", "bytes/pixel", "draw all, median ms");
    double baseMs = 0;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        std::vector<double> &ms = held[k].ms;
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        if (k == 0)
            baseMs = median;
        std::printf("%-24s %10.1f %12.2f %12.1f (%.2fx)\n", kinds[k].name, held[k].mb,
                    held[k].mb * 1048576.0 / (double(count) * size.width() * size.height()), median, median / baseMs);
    }
    held.clear();

    // Beyond the pixels: the image controls and heading labels that hold them on the sheet.
    {
        QWidget sheet;
        sheet.resize(1024, 768);
        std::vector<QImage> images;
        for (int i = 0; i < count; ++i)
            images.push_back(detailed(size, i));
        const double withPixels = residentMegabytes();
        for (int i = 0; i < count; ++i) {
            auto *box = new talmo::ImageBox(&sheet);
            box->setGeometry(0, 0, size.width(), size.height());
            box->setPicture(talmo::Picture::fromImage(images[std::size_t(i)]));
        }
        const double withBoxes = residentMegabytes();
        for (int i = 0; i < count; ++i) {
            auto *label = new talmo::Label(&sheet, true);
            label->setCaption(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QChar(u'0')));
        }
        sheet.show();
        QApplication::processEvents();
        const double withLabels = residentMegabytes();
        std::printf("image controls: %.1f KB each; heading labels (shown): %.1f KB each\n",
                    (withBoxes - withPixels) * 1024 / count, (withLabels - withBoxes) * 1024 / count);
    }
    return 0;
}
