// What the benchmarks share: TALMO started offscreen from its own folder (its data files beside
// it), with dialogs that answer by themselves, and every picture of a folder selected.
#pragma once

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "shell/form1.h"
#include "shell/program.h"
#include "workspace/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace talmo::bench {

// Messages go to standard error and are answered OK; no folder is chosen, no window filled.
class SilentDialogs : public Dialogs {
public:
    int count = 0;
    int message(const QString &text, Buttons, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++count;
        return Ok;
    }
    QString browseFolder(const QString &) override { return QString(); }
    void showModal(QWidget *) override {}
};

// TALMO started from the program's folder with the program's fonts, its operation window shown;
// null when start-up failed. With a recovery folder, it keeps its recovery file there.
inline std::unique_ptr<App> startApp(Dialogs &dialogs, const QString &recoveryFolder = QString())
{
    registerFontSubstitutes();
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(programDir);
    auto app = std::make_unique<Program>(dialogs, programDir);
    app->setOnEnd([] {});
    if (!recoveryFolder.isEmpty())
        app->setRecoveryFolder(recoveryFolder);
    if (!app->start())
        return nullptr;
    app->window<talmo::Form1>().show();
    return app;
}

// Every picture of the folder selected in the file list.
inline void selectFolder(Form1 &f1, const QString &folder)
{
    f1.Dir1->setPath(folder);
    for (int i = 0; i < f1.File1->listCount(); ++i)
        f1.File1->setSelected(i, true);
}

// count small JPEGs of plain colours, p0000.jpg on, made in folder.
inline void makePhotos(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 7 % 360, 150, 220));
        img.save(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar(u'0'))), "jpeg", 90);
    }
}

// Milliseconds of one command, the repaints it asked for included.
inline double timedWithRepaints(const std::function<void()> &command)
{
    QElapsedTimer t;
    t.start();
    command();
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

// The middle figure of a run of measurements (the upper middle of an even count).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Presses 一覧表示決定 and runs the event loop until the build it started has ended.
inline void buildAndWait(Form1 &f1)
{
    QEventLoop untilBuilt;
    QObject::connect(&f1, &Form1::buildEnded, &untilBuilt, &QEventLoop::quit);
    f1.Command7->click();
    if (f1.isBuilding())
        untilBuilt.exec();
}

// The folder the photos come from: the one named as argument `index`, or `made` filled with
// count small photos.
inline QString photoFolder(int argc, char *argv[], int index, const QTemporaryDir &made, int count)
{
    if (argc > index)
        return QString::fromLocal8Bit(argv[index]);
    makePhotos(made.path(), count);
    return made.path();
}

// A sheet of a folder's photos with file-name headings, on the 2000 x 1500 layout (a thousand
// photos on a sheet that stays within its limits), built and waited for.
inline void buildWithHeadings(Form1 &f1, const QString &folder)
{
    f1.m11[1]->trigger();
    f1.m21[0]->trigger();
    selectFolder(f1, folder);
    buildAndWait(f1);
}

// The process's peak resident memory so far, in megabytes.
inline double peakMegabytes()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

} // namespace talmo::bench
