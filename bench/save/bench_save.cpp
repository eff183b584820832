// Builds a sheet from every picture of a folder with the real windows (offscreen, default size,
// mount one screen wide, the sheet window as wide as the screen), then saves it once as BMP or
// JPG through the real commands, and prints the save's wall time and memory.
//
//   bench_save FOLDER bmp|jpg OUT_FOLDER
#include "output/command_run.h"
#include "output/form8.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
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
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    (jpg ? f1.savejpg11 : f1.albumsave1)->trigger();
    // The files are written in the event loop, after the command's handler has returned.
    if (auto *run = f1.findChild<talmo::CommandRun *>()) {
        QEventLoop loop;
        QObject::connect(run, &talmo::CommandRun::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double peak = statusMegabytes("VmHWM:");
    const double imageMb = double(size.width()) * size.height() * 3 / 1048576.0;
    const QString file = QDir(out).filePath(jpg ? "sheet.jpg" : "sheet.bmp");
    std::printf("photos %d  %s %dx%d (%.1f MB of pixels)  save %.0f ms  RSS before %.1f MB  peak during %.1f MB "
                "(+%.1f MB)  file %.1f MB\n",
                int(f1.maxid), jpg ? "jpg" : "bmp", size.width(), size.height(), imageMb, ms, before, peak,
                peak - before, QFile(file).size() / 1048576.0);
    std::printf("last message: %s\n", qPrintable(dialogs.last.left(120)));
    return QFile::exists(file) ? 0 : 3;
}
