// Builds a sheet from every picture of a folder with the real windows (offscreen) and prints the
// build's wall time, photos per second and the process's peak memory.
//
//   bench_sheet FOLDER
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "sheet/form2.h"
#include "shell/app.h"
#include "shell/form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Answers every message with Ok after printing it to stderr, returns an empty folder from
// browsing, and shows no modal window.
class SilentDialogs : public talmo::Dialogs {
public:
    int message(const QString &text, Buttons, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Ok;
    }
    QString browseFolder(const QString &) override { return QString(); }
    void showModal(QWidget *) override {}
};

// ru_maxrss is the process's peak resident size in kilobytes on Linux, so dividing by 1024 gives
// megabytes; being a peak, it never goes down.
double peakMegabytes()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sheet FOLDER\n");
        return 2;
    }
    talmo::registerFontSubstitutes();
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString programDir = QCoreApplication::applicationDirPath();
    // Relative paths are resolved from the program's folder from here on.
    QDir::setCurrent(programDir);

    SilentDialogs dialogs;
    talmo::App app(dialogs, programDir);
    app.setOnEnd([] {});
    if (!app.start())
        return 1;
    talmo::Form1 &f1 = app.form1();
    f1.show();
    f1.Combo2->setEditText(QStringLiteral("模様3"));
    f1.Dir1->setPath(folder);
    const int count = f1.File1->listCount();
    // Selects every file the list shows, so the build takes the whole folder.
    for (int i = 0; i < count; ++i)
        f1.File1->setSelected(i, true);
    QCoreApplication::processEvents();

    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    // Only what runs inside the click is timed.
    f1.Command7->click();
    const double ms = double(timer.nsecsElapsed()) / 1e6;

    qint64 thumbBytes = 0;
    // Sums the bytes of the thumbnail images held for slots 1 to maxid, skipping empty slots.
    for (int n = 1; n <= f1.maxid; ++n)
        if (auto *t = app.form2().Imagex[n])
            thumbBytes += t->picture().image().sizeInBytes();
    std::printf("photos %d  build %.0f ms  %.1f photos/s  peak %.1f MB (before the build %.1f MB)  thumbnails %.1f MB\n",
                int(f1.maxid), ms, f1.maxid / (ms / 1000.0), peakMegabytes(), before, thumbBytes / 1048576.0);
    // Success only if every listed file ended up on the sheet.
    return f1.maxid == count ? 0 : 1;
}
