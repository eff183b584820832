// Where the memory of a sheet's thumbnails goes, and how fast each pixel format draws: COUNT
// thumbnails of W x H with photo-like detail, held as the sheet holds them (a picture in an image
// control, a heading label beside it), and drawn as the sheet window paints them (at their own
// size, smooth scaling on) onto a surface of the window's backing store format.
//
// Then the sheet as TALMO holds it now against 32 bits a pixel: COUNT image controls on a sheet
// surface in a window the size of the screen, their bitmaps held in 32 bits (as before) or compact
// (RGB888, painted on screen from the kept 32-bit copies): the memory they take, a full screen
// repainted (the first paint after the copies were dropped, and again), a drag step (the sheet
// moved by a few pixels), scrolling through the whole sheet, and the whole sheet rendered in
// strips as a save renders it.
//
//   talmo_bench_thumb_memory [sheet] [COUNT] [W H]
// ("sheet": the sheet's figures alone, the allocator left as the program has it.) Run it on the platform to judge:
// QT_QPA_PLATFORM=offscreen, or xcb under Xvfb.
#include "output/sheet_capture.h"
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
#include <utility>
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

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A sheet as the sheet window holds one: a window the size of the screen, the sheet surface in it
// as tall as the rows need, and an image control for each thumbnail, three to a row.
struct Sheet {
    std::unique_ptr<QWidget> window;
    talmo::PictureBox *surface = nullptr;
    std::vector<talmo::ImageBox *> boxes;
    qint64 pixelBytes = 0;
    double residentMb = 0;

    Sheet(int count, const QSize &size, bool compact)
    {
        const double before = residentMegabytes();
        window = std::make_unique<QWidget>();
        window->setGeometry(QApplication::primaryScreen()->geometry());
        surface = new talmo::PictureBox(window.get());
        const int gap = 15;
        const int across = std::max(1, (window->width() - gap) / (size.width() + gap));
        surface->setGeometry(0, 0, window->width(), (count / across + 1) * (size.height() + gap) + gap);
        for (int i = 0; i < count; ++i) {
            QImage image = detailed(size, i);
            if (compact)
                image = talmo::compactThumbnail(std::move(image));
            pixelBytes += image.sizeInBytes();
            auto *box = new talmo::ImageBox(surface);
            box->setGeometry(gap + (i % across) * (size.width() + gap), gap + (i / across) * (size.height() + gap),
                             size.width(), size.height());
            box->setPicture(talmo::Picture::fromImage(image));
        }
        window->show();
        QApplication::processEvents();
        residentMb = residentMegabytes() - before;
    }
    // Repaints what the window shows of the sheet, now; its milliseconds.
    double repaint()
    {
        QElapsedTimer t;
        t.start();
        surface->repaint();
        return msSince(t);
    }
    // Moves the sheet surface and lets the window repaint what that uncovers; its milliseconds.
    double moveBy(const QPoint &step)
    {
        QElapsedTimer t;
        t.start();
        surface->move(surface->pos() + step);
        QApplication::processEvents();
        return msSince(t);
    }
};

// Drops every kept 32-bit copy, keeping the budget.
void dropCopies()
{
    const qsizetype budget = talmo::ScreenCopies::budget();
    talmo::ScreenCopies::setBudget(0);
    talmo::ScreenCopies::setBudget(budget);
}

// The whole sheet surface rendered strip by strip as the JPG save renders it; its milliseconds.
double renderWhole(Sheet &sheet)
{
    QElapsedTimer t;
    t.start();
    talmo::renderStrips(
        sheet.surface, sheet.surface->rect(), [](const QImage &, int) { return true; }, talmo::StripOptions());
    return msSince(t);
}

// Every thumbnail drawn once into strips of the JPG save's format, as the save's render draws them:
// each bitmap as it is held, or a compact one from a 32-bit copy made for the draw. Milliseconds
// of drawing, and the strips' checksum (the same pixels give the same sum).
std::pair<double, quint64> drawIntoStrips(const Sheet &sheet, bool viaCopy)
{
    QImage strip(sheet.surface->width(), 1024, QImage::Format_RGB32);
    quint64 sum = 0;
    qint64 drawingNs = 0;
    for (int top = 0; top < sheet.surface->height(); top += strip.height()) {
        strip.fill(Qt::white);
        QElapsedTimer t;
        t.start();
        QPainter p(&strip);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.translate(0, -top);
        for (const talmo::ImageBox *box : sheet.boxes) {
            if (box->geometry().bottom() < top || box->geometry().top() >= top + strip.height())
                continue;
            const QImage &image = box->picture().image();
            p.drawImage(QRectF(box->geometry()),
                        viaCopy && talmo::isCompact(image) ? image.convertToFormat(QImage::Format_RGB32) : image);
        }
        p.end();
        drawingNs += t.nsecsElapsed();
        for (int y = 0; y < strip.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(strip.constScanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                sum = sum * 1099511628211ULL + line[x];
        }
    }
    return {double(drawingNs) / 1e6, sum};
}

void sheetFigures(int count, const QSize &size)
{
    std::printf("\nthe sheet: %d thumbnails of %dx%d in image controls, a %dx%d window, copies budget %.1f MB\n", count,
                size.width(), size.height(), QApplication::primaryScreen()->size().width(),
                QApplication::primaryScreen()->size().height(), double(talmo::ScreenCopies::budget()) / 1048576.0);
    // Each held alike, one after the other, their memory measured as they are made.
    std::vector<std::unique_ptr<Sheet>> sheets;
    sheets.push_back(std::make_unique<Sheet>(count, size, false));
    sheets.push_back(std::make_unique<Sheet>(count, size, true));
    for (auto &sheet : sheets)
        for (QObject *child : sheet->surface->children())
            if (auto *box = qobject_cast<talmo::ImageBox *>(child))
                sheet->boxes.push_back(box);
    const char *names[] = {"32 bits (before)", "compact (now)"};
    std::vector<double> first[2], again[2], drag[2], scroll[2], render[2];
    const int rounds = 9;
    // Each measurement taken of both in turn, so that a machine shared with other work slows
    // each alike.
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            Sheet &sheet = *sheets[std::size_t(k)];
            sheet.surface->move(0, 0);
            QApplication::processEvents();
            dropCopies();
            first[k].push_back(sheet.repaint());
        }
        // Which goes first changes every time: on xcb each paint leaves the X server work to do.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 2; ++j) {
                const int k = i % 2 ? 1 - j : j;
                again[k].push_back(sheets[std::size_t(k)]->repaint());
            }
        // A drag step: the sheet follows the pointer a few pixels up and to the left.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 2; ++j) {
                const int k = i % 2 ? 1 - j : j;
                drag[k].push_back(sheets[std::size_t(k)]->moveBy(QPoint(i % 2 ? 3 : -3, -4)));
            }
        // Down the whole sheet a screen at a time: each screen painted anew.
        for (int k = 0; k < 2; ++k) {
            Sheet &sheet = *sheets[std::size_t(k)];
            QElapsedTimer t;
            t.start();
            int screens = 0;
            while (sheet.surface->y() + sheet.surface->height() > sheet.window->height()) {
                sheet.moveBy(QPoint(0, -sheet.window->height()));
                ++screens;
            }
            scroll[k].push_back(msSince(t) / std::max(1, screens));
        }
        for (int k = 0; k < 2; ++k)
            render[k].push_back(renderWhole(*sheets[std::size_t(k)]));
    }
    std::printf("%-18s %9s %9s %9s %12s %10s %10s %12s %12s\n", "held as", "RSS MB", "pixel MB", "copies MB",
                "first paint", "repaint", "drag step", "per screen", "save render");
    for (int k = 0; k < 2; ++k) {
        const Sheet &sheet = *sheets[std::size_t(k)];
        const qsizetype copies = k == 1 ? talmo::ScreenCopies::bytesHeld() : 0;
        std::printf("%-18s %9.1f %9.1f %9.1f %9.2f ms %7.2f ms %7.2f ms %9.2f ms %9.1f ms\n", names[k],
                    sheet.residentMb, double(sheet.pixelBytes) / 1048576.0, double(copies) / 1048576.0,
                    median(first[k]), median(again[k]), median(drag[k]), median(scroll[k]), median(render[k]));
    }
    std::printf("RSS after scrolling the whole sheet: %.1f MB (the copies %.1f MB)\n", residentMegabytes(),
                double(talmo::ScreenCopies::bytesHeld()) / 1048576.0);
    // Left alone, the copies go (after 5 s; here after half a second).
    talmo::ScreenCopies::setIdleTime(500);
    sheets[1]->repaint();
    QElapsedTimer alone;
    alone.start();
    while (alone.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    std::printf("RSS with the sheet left alone: %.1f MB (the copies %.1f MB)\n", residentMegabytes(),
                double(talmo::ScreenCopies::bytesHeld()) / 1048576.0);
    talmo::ScreenCopies::setIdleTime(5000);

    // Drawing into a save's strips: as held, compact drawn straight by Qt, compact from a copy.
    std::vector<double> drawn[3];
    quint64 sums[3] = {};
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 3; ++k) {
            const auto [ms, sum] = drawIntoStrips(*sheets[k == 0 ? 0 : 1], k == 2);
            drawn[k].push_back(ms);
            sums[k] = sum;
        }
    const char *ways[] = {"32 bits", "compact, drawn straight", "compact, from a 32-bit copy"};
    std::printf("every thumbnail drawn into JPG strips:\n");
    for (int k = 0; k < 3; ++k)
        std::printf("  %-30s %8.1f ms  %s\n", ways[k], median(drawn[k]),
                    sums[k] == sums[0] ? "same pixels" : "OTHER PIXELS");
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // "sheet" first: the sheet's figures alone, with the allocator as the program has it.
    const bool sheetOnly = argc > 1 && qstrcmp(argv[1], "sheet") == 0;
    if (sheetOnly) {
        --argc;
        ++argv;
    } else {
        // Every picture's buffer its own mapping, given back when it goes: without a fixed
        // threshold glibc raises it after the first free and later pictures reuse freed heap,
        // hiding their size.
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    }
    QApplication qapp(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const QSize size = argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(320, 240);
    if (sheetOnly) {
        sheetFigures(count, size);
        return 0;
    }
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
    sheetFigures(count, size);
    return 0;
}
