// Editing a sheet of 1000 thumbnails with headings, on the real windows (offscreen): the time of
// each command until its repaint is done, median of several runs, and the drag of the whole sheet
// per pointer move.
//
//   bench_editing [RUNS]
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include "bench_app.h"
#include <QAction>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Both the number of JPEGs made and the count the build must reach: main returns 1 if maxid
// differs after the build.
constexpr int kPhotos = 1000;

// Prints the median and the worst of the figures; ms must hold at least one figure, since
// max_element's result is dereferenced.
void report(const char *name, const std::vector<double> &ms)
{
    std::printf("%-34s median %8.2f ms   max %8.2f ms   (%zu runs)\n", name, talmo::bench::median(ms),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

// Writes kPhotos 48 x 36 JPEGs at quality 80, each filled with a hue stepped 7 degrees per photo.
// For example, i = 52 gives hue 364 % 360 = 4 and the name p0052.jpg, the number zero-padded to
// four digits.
void makePhotos(const QString &dir)
{
    for (int i = 0; i < kPhotos; ++i) {
        QImage img(48, 36, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((i * 7) % 360, 180, 230));
        img.save(QDir(dir).filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar(u'0'))), "JPG", 80);
    }
}

// Builds the sheet from every photo of the folder, with number headings; the build's time.
double buildSheet(talmo::Form1 &f1, const QString &dir)
{
    // Selecting the folder happens before the clock starts, so only the build and its repaints are
    // timed.
    talmo::bench::selectFolder(f1, dir);
    return talmo::bench::timedWithRepaints([&] { talmo::bench::buildAndWait(f1); });
}
} // namespace

int main(int argc, char *argv[])
{
    // Offscreen unless the caller already chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // Seven runs by default; a count that atoi reads as 0 or less becomes 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir photos;
    makePhotos(photos.path());
    talmo::bench::SilentDialogs dialogs;
    const auto started = talmo::bench::startApp(dialogs);
    if (!started)
        return 1;
    talmo::App &app = *started;
    talmo::Form1 &f1 = app.window<talmo::Form1>();
    talmo::Form2 &f2 = app.window<talmo::Form2>();
    f1.m11[5]->trigger(); // 表示NO headings
    f1.m21[0]->trigger(); // 2000x1500
    f1.al11[1]->trigger();
    // The build is timed once; the vector holds that single figure.
    std::vector<double> build{buildSheet(f1, photos.path())};
    if (f1.maxid != kPhotos)
        return 1;
    std::printf("sheet of %d thumbnails with headings, built in %.0f ms\n", int(f1.maxid), build[0]);

    std::vector<double> photoMove, sheetMove, titleMove, hideAll, showAll, fontSize, selectPhoto, clearAll, repaint;
    for (int r = 0; r < runs; ++r) {
        // Double-clicks photo 500, so the move buttons that follow have a selected photo to act
        // on.
        selectPhoto.push_back(talmo::bench::timedWithRepaints([&] { f2.Imagex_DblClick(500); }));
        // With Check3 cleared, the move button is reported as moving the photo; with it set, as
        // moving the whole sheet.
        f1.Check3->setChecked(false);
        photoMove.push_back(talmo::bench::timedWithRepaints([&] { f1.Command1->click(); }));
        f1.Check3->setChecked(true);
        // Alternates buttons by run: even runs click Command1, odd runs Command2.
        sheetMove.push_back(talmo::bench::timedWithRepaints([&] { (r % 2 ? f1.Command2 : f1.Command1)->click(); }));
        // titlesel is 1 only around the title move and is put back to 0, so the later commands run
        // with it as before.
        app.module1().titlesel = 1;
        titleMove.push_back(talmo::bench::timedWithRepaints([&] { f1.Command4->click(); }));
        app.module1().titlesel = 0;
        hideAll.push_back(talmo::bench::timedWithRepaints([&] { f1.m11[6]->trigger(); }));
        showAll.push_back(talmo::bench::timedWithRepaints([&] { f1.m11x->trigger(); }));
        // Even runs trigger m141[2], odd runs m141[0], switching between the two sizes named in
        // the report.
        fontSize.push_back(talmo::bench::timedWithRepaints([&] { f1.m141[r % 2 ? 0 : 2]->trigger(); }));
        // Grabbing the window draws all of it once, giving the cost of a full repaint.
        repaint.push_back(talmo::bench::timedWithRepaints([&] { f2.grab(); }));
    }
    report("double-click selection", selectPhoto);
    report("move button: photo", photoMove);
    report("move button: whole sheet", sheetMove);
    report("move button: title", titleMove);
    report("全見出し非表示", hideAll);
    report("全見出し呼出", showAll);
    report("font size (標準 <-> 大)", fontSize);
    report("(the whole sheet window drawn)", repaint);

    // The drag: pressed on a thumbnail, the outline follows 200 pointer moves, dropped.
    f1.Command5->click();
    QCoreApplication::processEvents();
    QWindow *window = f2.windowHandle();
    // A point 10, 10 inside thumbnail 3, mapped into f2's coordinates because the events go to
    // f2's window.
    const QPoint start = f2.Imagex[3]->mapTo(&f2, QPoint(10, 10));
    std::vector<double> perMove;
    QElapsedTimer whole;
    whole.start();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 200; ++i) {
        // Each move stays within 300 x 400 of the start: i = 150 gives (150, 300), i = 200 gives
        // (200, 0).
        const QPoint at = start + QPoint(i % 300, (i * 2) % 400);
        QElapsedTimer t;
        t.start();
        QTest::mouseMove(window, at, 0);
        // Handles the move's events inside the timed span, so each figure includes the outline
        // following the pointer.
        QCoreApplication::processEvents();
        perMove.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double dropMs = talmo::bench::timedWithRepaints(
        [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(40, 30)); });
    // A drag still in progress after the release means the drop was not handled: fail.
    if (f2.isDraggingSheet())
        return 1;
    report("drag: one pointer move", perMove);
    std::printf("%-34s %8.2f ms\n", "drag: the drop", dropMs);

    // 全消去, each run on a sheet built afresh.
    const int clears = std::max(1, std::min(runs, 3));
    // The first run clears the sheet already built; each later run rebuilds it first, and that
    // build is not timed.
    for (int r = 0; r < clears; ++r) {
        if (r > 0)
            buildSheet(f1, photos.path());
        clearAll.push_back(talmo::bench::timedWithRepaints([&] { f1.Command9->click(); }));
        // Anything left on the sheet after 全消去 is a failure.
        if (f1.maxid != 0)
            return 1;
    }
    report("全消去", clearAll);
    return 0;
}
