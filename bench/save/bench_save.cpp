// Builds a sheet from every picture of a folder with the real windows (offscreen, default size,
// mount one screen wide, the sheet window as wide as the screen), then saves it once as BMP or
// JPG through the real commands, and prints the save's wall time and memory. With "held", saves it
// ROUNDS times in turns with its thumbnails as they are held and in 32 bits a pixel, and prints
// the medians of both and whether they wrote the same file.
//
//   bench_save FOLDER bmp|jpg OUT_FOLDER [held [ROUNDS]]
#include "output/command_run.h"
#include "output/form8.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/picture/picture.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "workspace/app.h"

#include "bench_app.h"
#include <QAction>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {
// Answers every dialog of a save: OK, the output folder, the name "sheet".
class AnsweringDialogs : public talmo::Dialogs {
public:
    explicit AnsweringDialogs(QString folder) : folder_(std::move(folder)) {}
    int message(const QString &text, Buttons, const QString &) override
    {
        last = text;
        return Ok;
    }
    QString browseFolder(const QString &) override { return folder_; }
    void showModal(QWidget *window) override
    {
        if (auto *f8 = qobject_cast<talmo::Form8 *>(window)) {
            f8->Text1->setText(QStringLiteral("sheet"));
            f8->Command1->click();
        }
    }
    QString last;

private:
    QString folder_;
};

// Resident memory now and its peak since the last reset, in megabytes (Linux).
double statusMegabytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Processor time the process has used so far, every thread's, in milliseconds.
double processorMs()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3
           + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc < 4 || (qstrcmp(argv[2], "bmp") != 0 && qstrcmp(argv[2], "jpg") != 0)) {
        std::fprintf(stderr, "usage: bench_save FOLDER bmp|jpg OUT_FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const bool jpg = qstrcmp(argv[2], "jpg") == 0;
    const QString out = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    QDir().mkpath(out);

    AnsweringDialogs dialogs(out);
    const auto started = talmo::bench::startApp(dialogs);
    if (!started)
        return 1;
    talmo::App &app = *started;
    talmo::Form1 &f1 = app.window<talmo::Form1>();
    f1.Combo2->setEditText(QStringLiteral("模様3"));
    talmo::bench::selectFolder(f1, folder);
    talmo::bench::buildAndWait(f1);
    talmo::Form2 &f2 = app.window<talmo::Form2>();
    talmo::setTwips(&f2, 0, 0, talmo::screenWidthTwips(), talmo::screenHeightTwips());
    QCoreApplication::processEvents();
    dialogs.last.clear();

    const QSize size = f2.Picture1->size();
    const QString file = QDir(out).filePath(jpg ? "sheet.jpg" : "sheet.bmp");
    // One save through the real command, until its last step is done: wall and processor ms.
    const auto save = [&] {
        const double processorBefore = processorMs();
        QElapsedTimer timer;
        timer.start();
        (jpg ? f1.savejpg11 : f1.albumsave1)->trigger();
        // The files are written in the event loop, after the command's handler has returned.
        if (auto *run = f1.findChild<talmo::CommandRun *>()) {
            QEventLoop loop;
            QObject::connect(run, &talmo::CommandRun::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return std::pair{double(timer.nsecsElapsed()) / 1e6, processorMs() - processorBefore};
    };

    if (argc > 4 && qstrcmp(argv[4], "held") == 0) {
        // The same sheet saved in turns with its thumbnails as they are held and in 32 bits a
        // pixel, as they were held before.
        const int rounds = argc > 5 ? std::max(1, atoi(argv[5])) : 5;
        std::vector<talmo::Picture> held, wide;
        for (int n = 1; n <= f1.maxid; ++n) {
            const talmo::Picture p = f2.Imagex[n] ? f2.Imagex[n]->picture() : talmo::Picture();
            held.push_back(p);
            wide.push_back(talmo::isCompact(p.image())
                               ? talmo::Picture::fromImage(p.image().convertToFormat(QImage::Format_RGB32))
                               : p);
        }
        std::vector<double> wall[2], processor[2];
        QByteArray written[2];
        for (int r = 0; r < rounds; ++r)
            for (int k = 0; k < 2; ++k) {
                for (int n = 1; n <= f1.maxid; ++n)
                    if (f2.Imagex[n])
                        f2.Imagex[n]->setPicture((k == 0 ? held : wide)[std::size_t(n - 1)]);
                QCoreApplication::processEvents();
                const auto [ms, cpu] = save();
                wall[k].push_back(ms);
                processor[k].push_back(cpu);
                QFile f(file);
                written[k] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }
        const char *names[] = {"thumbnails as held", "thumbnails in 32 bits"};
        for (int k = 0; k < 2; ++k)
            std::printf("photos %d  %s %dx%d  %-22s save median %.0f ms (processor %.0f ms), %d rounds\n",
                        int(f1.maxid), jpg ? "jpg" : "bmp", size.width(), size.height(), names[k],
                        talmo::bench::median(wall[k]), talmo::bench::median(processor[k]), rounds);
        std::printf("the files %s\n", written[0] == written[1] ? "are the same" : "DIFFER");
        return written[0] == written[1] && !written[0].isEmpty() ? 0 : 3;
    }

    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    const auto [ms, processor] = save();
    const double peak = statusMegabytes("VmHWM:");
    const double imageMb = double(size.width()) * size.height() * 3 / 1048576.0;
    std::printf("photos %d  %s %dx%d (%.1f MB of pixels)  save %.0f ms (processor %.0f ms)  RSS before %.1f MB  "
                "peak during %.1f MB (+%.1f MB)  file %.1f MB\n",
                int(f1.maxid), jpg ? "jpg" : "bmp", size.width(), size.height(), imageMb, ms, processor, before, peak,
                peak - before, QFile(file).size() / 1048576.0);
    std::printf("last message: %s\n", qPrintable(dialogs.last.left(120)));
    return QFile::exists(file) ? 0 : 3;
}
