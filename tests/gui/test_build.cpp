// Building the sheet from files selected in the file list, its size, mount-width and spacing
// menus, and the background pattern.
#include "exif_fixtures.h"
#include "harness.h"

#include "platform/picture/picture.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "sheet/form9.h"
#include "sheet/sheet_build.h"
#include "sheet/thumbnail_prefetch.h"
#include "shell/form1.h"
#include "workspace/module1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWaitCondition>
#include <atomic>
#include <memory>

using namespace talmo;
using namespace talmo::test;

namespace {
struct Started : Running {
    Form1 &f1() { return app->window<Form1>(); }
    Form2 &f2() { return app->window<Form2>(); }
};

// A folder of photos made here: name -> pixel size.
QString makePhotos(const QString &dir, const std::vector<std::pair<QString, QSize>> &photos)
{
    QDir().mkpath(dir);
    int shade = 40;
    for (const auto &[name, size] : photos) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(shade, 120, 200 - shade));
        shade += 30;
        img.save(QDir(dir).filePath(name));
    }
    return dir;
}

void selectAll(Form1 &f1, const QString &folder)
{
    QVERIFY(f1.Dir1->setPath(folder));
    for (int i = 0; i < f1.File1->listCount(); ++i)
        f1.File1->setSelected(i, true);
}

void selectOnly(Form1 &f1, const QStringList &names)
{
    for (int i = 0; i < f1.File1->listCount(); ++i)
        f1.File1->setSelected(i, names.contains(f1.File1->fileName(i)));
}

Twips at(Form2 &f2, int n)
{
    return twipsOf(f2.Imagex[n]);
}

// A thumbnail decoder that holds each photo until the test lets it through, so that a test
// decides in which order decodes finish. Its state lives as long as a worker still uses it.
class DecodeGate {
public:
    ~DecodeGate() { letAll(); }
    ThumbnailDecoder decoder()
    {
        return [state = state_](const QString &path, const QSize &size, QString *error) {
            QMutexLocker lock(&state->mutex);
            const QString name = QFileInfo(path).fileName();
            while (!state->open.contains(name) && !state->all)
                state->opened.wait(&state->mutex);
            lock.unlock();
            QImage image = loadThumbnail(path, size, error);
            lock.relock();
            ++state->decoded;
            return image;
        };
    }
    void let(const QString &name)
    {
        QMutexLocker lock(&state_->mutex);
        state_->open << name;
        state_->opened.wakeAll();
    }
    void letAll()
    {
        QMutexLocker lock(&state_->mutex);
        state_->all = true;
        state_->opened.wakeAll();
    }
    int decoded()
    {
        QMutexLocker lock(&state_->mutex);
        return state_->decoded;
    }

private:
    struct State {
        QMutex mutex;
        QWaitCondition opened;
        QSet<QString> open;
        bool all = false;
        int decoded = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A started TALMO with three photos a, b (portrait) and c in a folder, all selected, whose decodes
// the test lets through.
struct Gated : Started {
    DecodeGate gate;
    QString dir;
    Gated()
    {
        dir = makePhotos(box.path("p"), {{"a.jpg", {64, 48}}, {"b.jpg", {48, 64}}, {"c.jpg", {64, 48}}});
        f1().thumbnailDecoder = gate.decoder();
        selectAll(f1(), dir);
    }
};
} // namespace

class TestBuild : public QObject {
    Q_OBJECT
private slots:
    void layoutOfTheWorkedExample()
    {
        Started s;
        const QString dir =
            makePhotos(s.box.path("photos"),
                       {{"a.jpg", {640, 480}}, {"b.jpg", {640, 480}}, {"c.jpg", {640, 480}}, {"d.jpg", {640, 480}}});
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        selectAll(f1, dir);
        selectOnly(f1, {"a.jpg", "b.jpg", "c.jpg"});
        buildAndWait(f1);
        QVERIFY(s.dialogs.messages.empty());
        QCOMPARE(int(f1.maxid), 3);
        QVERIFY(f2.isVisible());
        const float expected[3][2] = {{210, 720}, {5130, 720}, {10050, 720}};
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(at(f2, n).left, expected[n - 1][0]);
            QCOMPARE(at(f2, n).top, expected[n - 1][1]);
            QCOMPARE(at(f2, n).width, 4800.f);
            QCOMPARE(at(f2, n).height, 3600.f);
            QVERIFY(f2.Imagex[n]->isVisible());
            QVERIFY(f2.Imagex[n]->hasBorder());
            // The thumbnail holds a bitmap of its own display size, 320 x 240 pixels.
            QCOMPARE(f2.Imagex[n]->picture().image().size(), QSize(320, 240));
        }
        QCOMPARE(twipsOf(f2.Picture1).height, 10520.f);
        QCOMPARE(f1.fname, dir);
        QCOMPARE(s.app->module1().filelist[2], dir + "/b.jpg");
        QCOMPARE(f1.Label5->caption(), QStringLiteral("/c.jpg"));
        QCOMPARE(twipsOf(f1.Label5).left, twipsOf(f1.Label4).left + twipsOf(f1.Label4).width);

        // A second build appends: numbering continues and the fourth photo wraps.
        selectOnly(f1, {"d.jpg"});
        buildAndWait(f1);
        QCOMPARE(int(f1.maxid), 4);
        QCOMPARE(at(f2, 4).left, 210.f);
        QCOMPARE(at(f2, 4).top, 4670.f);
        QCOMPARE(f1.maxtop, 4320.0);
        QCOMPARE(twipsOf(f2.Picture1).height, 9270.f);
        QCOMPARE(s.app->module1().filelist[4], dir + "/d.jpg");
        QVERIFY(s.app->module1().filelist[5].isEmpty());
    }

    void thumbnailSizesAndSpacing()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"land.jpg", {640, 480}}, {"port.jpg", {1200, 1600}}});
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        selectAll(f1, dir);
        buildAndWait(f1);
        QCOMPARE(at(f2, 2).width, 2700.f);
        QCOMPARE(at(f2, 2).height, 3600.f);
        QCOMPARE(at(f2, 2).left, 5130.f);

        // "等間隔": every thumbnail Text1 x Text2; "極小" 720 x 540 with the template's floor.
        f1.m221[1]->trigger();
        QCOMPARE(int(f1.kankaku), 1);
        QCOMPARE(f1.m221.checkedIndex(), 1);
        f1.m21[8]->trigger();
        QCOMPARE(f1.Text1->text(), QStringLiteral("720"));
        QCOMPARE(f1.Text2->text(), QStringLiteral("540"));
        buildAndWait(f1);
        QCOMPARE(int(f1.maxid), 4);
        QCOMPARE(at(f2, 4).width, 720.f);
        QCOMPARE(at(f2, 4).height, 540.f);
        // Sizes already on the sheet stay.
        QCOMPARE(at(f2, 2).width, 2700.f);
        f1.m21[0]->trigger();
        QCOMPARE(f1.m21.checkedIndex(), 0);
        QCOMPARE(f1.Text1->text(), QStringLiteral("2000"));
        QCOMPARE(f1.Text2->text(), QStringLiteral("1500"));
    }

    void secondRowNeverAboveTheTemplate()
    {
        Started s;
        std::vector<std::pair<QString, QSize>> photos;
        for (int i = 0; i < 25; ++i)
            photos.push_back({QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar(u'0')), QSize(640, 480)});
        const QString dir = makePhotos(s.box.path("p"), photos);
        Form1 &f1 = s.f1();
        f1.m21[8]->trigger(); // 720 x 540
        selectAll(f1, dir);
        buildAndWait(f1);
        Form2 &f2 = s.f2();
        // 720 wide, 120 apart from 210: the 19th would end past 15360.
        QCOMPARE(at(f2, 18).left, 210.f + 17 * 840);
        QCOMPARE(at(f2, 18).top, 720.f);
        QCOMPARE(at(f2, 19).left, 210.f);
        QCOMPARE(at(f2, 19).top, 2165.f);
    }

    void mountWidthItems()
    {
        Started s;
        Form1 &f1 = s.f1();
        const float widths[] = {15360, 18432, 23040, 30720, 46080};
        for (int i = 4; i >= 0; --i) {
            f1.scwid11[i]->trigger();
            QCOMPARE(f1.scwid11.checkedIndex(), i);
            QCOMPARE(float(f1.sw), widths[i]);
            QCOMPARE(twipsOf(s.f2().Picture1).width, widths[i]);
        }
    }

    void headingsAndTheTitle()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"a.jpg", {640, 480}}, {"b.jpg", {640, 480}}});
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.m11[5]->trigger();
        QCOMPARE(int(f1.labelno), 5);
        selectAll(f1, dir);
        selectOnly(f1, {"a.jpg"});
        buildAndWait(f1);
        QVERIFY(f2.Labelx[1]);
        QCOMPARE(f2.Labelx[1]->caption(), QStringLiteral("  N0. 1"));
        QCOMPARE(twipsOf(f2.Labelx[1]).left, 210.f);
        QCOMPARE(twipsOf(f2.Labelx[1]).top, 440.f);
        QVERIFY(f2.Labelx[1]->isVisible());
        QVERIFY(f2.Labelx[1]->hasBorder());
        // With the album title menu at "無し" the build leaves the title hidden.
        QVERIFY(f2.Label1->isHidden());

        f1.m11[1]->trigger();
        f1.al11.checkOnly(1);
        selectOnly(f1, {"b.jpg"});
        buildAndWait(f1);
        QCOMPARE(f2.Labelx[2]->caption(), QStringLiteral("b.jpg"));
        QVERIFY(!f2.Label1->isHidden());

        // 全見出し非表示 hides them all and the title; the next build adds none.
        f1.m11[6]->trigger();
        QCOMPARE(f1.m11.checkedIndex(), 6);
        QCOMPARE(f1.al11.checkedIndex(), 0);
        QVERIFY(f2.Labelx[1]->isHidden() && f2.Labelx[2]->isHidden() && f2.Label1->isHidden());
        selectOnly(f1, {"a.jpg"});
        buildAndWait(f1);
        QCOMPARE(int(f1.maxid), 3);
        QVERIFY(!f2.Labelx[3]);
    }

    // 撮影日時, the last item of the heading menu: the camera's date where the photo has one,
    // else the file's date marked "*"; a broken EXIF block is no date, and the build goes on.
    void takenDateHeadings()
    {
        Started s;
        ExifFixtures fx;
        QVERIFY(makeExifFixtures(s.box.path("p"), corpus("jpeg/good/pillow-hopper.jpg"), &fx));
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        auto *menu = f1.findChild<QMenu *>(QStringLiteral("m1"));
        QVERIFY(menu);
        const QList<QAction *> items = menu->actions();
        // Last in the menu, after a separator: every other item keeps its place.
        QCOMPARE(items.indexOf(f1.m11[6]), 6);
        QVERIFY(items.at(7)->isSeparator());
        QCOMPARE(items.at(8), f1.m11x);
        QCOMPARE(items.size(), 19);
        QVERIFY(items.at(17)->isSeparator());
        QCOMPARE(items.at(18), f1.m11[Form1::kTakenItem]);
        QCOMPARE(f1.m11[Form1::kTakenItem]->text(), QStringLiteral("撮影日時"));
        f1.m11[Form1::kTakenItem]->trigger();
        QCOMPARE(f1.m11.checkedIndex(), Form1::kTakenItem);
        QCOMPARE(int(f1.labelno), 6);

        selectAll(f1, s.box.path("p"));
        const QStringList names{"taken.jpg", "no-exif.jpg", "broken-ifd.jpg", "blank-date.jpg"};
        selectOnly(f1, names);
        buildAndWait(f1);
        QCOMPARE(int(f1.maxid), 4);
        QStringList captions;
        for (int n = 1; n <= 4; ++n)
            captions << f2.Labelx[n]->caption();
        // The file list's order: blank-date, broken-ifd, no-exif, taken.
        const QString fileDate = QStringLiteral("2026/12/13 15:53:48*");
        QCOMPARE(captions, QStringList({fileDate, fileDate, fileDate, QStringLiteral("2015/04/01 9:05:03")}));

        // Another kind afterwards leaves these headings as they are.
        f1.m11[3]->trigger();
        QCOMPARE(int(f1.labelno), 3);
        QCOMPARE(f1.m11.checkedIndex(), 3);
        QCOMPARE(f2.Labelx[4]->caption(), QStringLiteral("2015/04/01 9:05:03"));
    }

    void previewQuestion()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"a.jpg", {640, 480}}, {"b.jpg", {300, 600}}});
        Form1 &f1 = s.f1();
        selectAll(f1, dir);
        f1.Check2->setChecked(true);
        s.dialogs.answers = {Dialogs::Cancel, Dialogs::Ok};
        buildAndWait(f1);
        QCOMPARE(int(s.dialogs.messages.size()), 2);
        QCOMPARE(s.dialogs.messages[0].text, QStringLiteral("この画像を一覧表示しますか。"));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("PREVIEW"));
        QCOMPARE(s.dialogs.messages[0].buttons, Dialogs::OkCancel);
        // Cancelled a.jpg took no number; b.jpg is image 1, shown in the preview fitted to 1993 high.
        QCOMPARE(int(f1.maxid), 1);
        QCOMPARE(s.app->module1().filelist[1], dir + "/b.jpg");
        QCOMPARE(twipsOf(f1.Imagex[0]).height, 1993.f);
        QCOMPARE(twipsOf(f1.Imagex[0]).width, 996.5f);
        QVERIFY(!f1.Imagex[0]->picture().isNull());
    }

    void clickDuringABuildIsIgnored()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"a.jpg", {64, 48}}, {"b.jpg", {64, 48}}});
        Form1 &f1 = s.f1();
        selectAll(f1, dir);
        f1.Check2->setChecked(true);
        // While the first PREVIEW question is up, the user clicks 一覧表示決定 again.
        s.dialogs.whileShown = [&] {
            QVERIFY(f1.isBuilding());
            // How far the build is shows in the operation window meanwhile.
            auto *progress = f1.findChild<QProgressBar *>(QStringLiteral("buildProgress"));
            QVERIFY(progress && !progress->isHidden());
            QCOMPARE(progress->maximum(), 2);
            QTest::mouseClick(f1.Command7, Qt::LeftButton);
        };
        buildAndWait(f1);
        QCOMPARE(int(s.dialogs.messages.size()), 2);
        QCOMPARE(int(f1.maxid), 2);
        QCOMPARE(s.app->module1().filelist[2], dir + "/b.jpg");
        QVERIFY(!f1.isBuilding());
        QVERIFY(f1.findChild<QProgressBar *>(QStringLiteral("buildProgress"))->isHidden());
    }

    // The click returns at once; each photo is placed when its decode is done and every photo
    // before it is placed, so the sheet keeps the list's order whatever order decodes finish in.
    void photosArePlacedInListOrderAsTheirDecodesFinish()
    {
        Gated s;
        Form1 &f1 = s.f1();
        QSignalSpy ended(&f1, &Form1::buildEnded);
        QTest::mouseClick(f1.Command7, Qt::LeftButton);
        QVERIFY(f1.isBuilding());
        QCOMPARE(int(f1.maxid), 0);
        s.gate.let("c.jpg");
        s.gate.let("b.jpg");
        QTRY_COMPARE(s.gate.decoded(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(int(f1.maxid), 0);
        s.gate.let("a.jpg");
        QVERIFY(ended.wait());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!f1.isBuilding());
        QCOMPARE(int(f1.maxid), 3);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(s.app->module1().filelist[n], s.dir + '/' + QChar(u'a' + n - 1) + ".jpg");
        QCOMPARE(at(s.f2(), 2).left, 5130.f);
        QCOMPARE(at(s.f2(), 2).width, 2700.f);
        QCOMPARE(at(s.f2(), 3).left, 7950.f);
        QVERIFY(s.dialogs.messages.empty());
    }

    // Decodes begun before the build (the command line begins them while it starts up) become the
    // build's own when they are of the very files it adds; a photo decoded at another size is
    // decoded again when placed, and decodes of other files are let go.
    void decodesStartedBeforeTheBuild()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"a.jpg", {64, 48}}, {"b.jpg", {48, 64}}});
        Form1 &f1 = s.f1();
        // What the build decodes itself.
        std::atomic<int> own{0};
        f1.thumbnailDecoder = [&own](const QString &path, const QSize &size, QString *error) {
            ++own;
            return loadThumbnail(path, size, error);
        };
        const auto startedFor = [&](const QStringList &names, double textHeight) {
            std::vector<QString> paths;
            for (const QString &name : names)
                paths.push_back(dir + '/' + name);
            return std::make_unique<ThumbnailPrefetch>(paths, twipsPerPixelX(),
                                                       SheetBuild::bitmapSizes(0, 4800, textHeight, f1.sw, 1));
        };
        const auto build = [&](const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started) {
            QSignalSpy ended(&f1, &Form1::buildEnded);
            f1.buildFiles(dir, names, std::move(started));
            QVERIFY(ended.count() == 1 || ended.wait());
        };
        build({"a.jpg", "b.jpg"}, startedFor({"a.jpg", "b.jpg"}, 3600));
        QCOMPARE(own.load(), 0);
        build({"b.jpg"}, startedFor({"a.jpg"}, 3600));
        QCOMPARE(own.load(), 1);
        build({"a.jpg"}, startedFor({"a.jpg"}, 1500));
        QCOMPARE(own.load(), 2);
        QVERIFY(s.dialogs.messages.empty());
        QCOMPARE(int(f1.maxid), 4);
        const QStringList files{"a.jpg", "b.jpg", "b.jpg", "a.jpg"};
        const QSize bitmaps[] = {{320, 240}, {180, 240}, {180, 240}, {320, 240}};
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(s.app->module1().filelist[n], dir + '/' + files[n - 1]);
            QCOMPARE(s.f2().Imagex[n]->picture().image().size(), bitmaps[n - 1]);
        }
    }

    // 全消去 between two photos of a build empties the sheet; the photos still to come start it
    // afresh from image number 1.
    void clearingTheSheetDuringABuild()
    {
        Gated s;
        Form1 &f1 = s.f1();
        f1.m11[5]->trigger(); // 表示NO
        QTest::mouseClick(f1.Command7, Qt::LeftButton);
        s.gate.let("a.jpg");
        QTRY_COMPARE(int(f1.maxid), 1);
        QTest::mouseClick(f1.Command9, Qt::LeftButton);
        QCOMPARE(int(f1.maxid), 0);
        s.gate.letAll();
        QTRY_VERIFY(!f1.isBuilding());
        QCOMPARE(int(f1.maxid), 2);
        QCOMPARE(s.app->module1().filelist[1], s.dir + "/b.jpg");
        QCOMPARE(at(s.f2(), 1).left, 210.f);
        QCOMPARE(at(s.f2(), 1).top, 720.f);
        QCOMPARE(s.f2().Labelx[2]->caption(), QStringLiteral("  N0. 2"));
        QVERIFY(!s.f2().Imagex[3]);
    }

    // The operation window closed while photos are still being decoded: the program ends, the
    // build places nothing more and touches no window (the sanitizers watch the rest).
    void closingTheOperationWindowDuringABuild()
    {
        Gated s;
        bool ended = false;
        s.app->setOnEnd([&] { ended = true; });
        Form1 &f1 = s.f1();
        QTest::mouseClick(f1.Command7, Qt::LeftButton);
        s.gate.let("a.jpg");
        QTRY_COMPARE(int(f1.maxid), 1);
        s.gate.letAll();
        f1.close();
        QVERIFY(ended);
        QTRY_VERIFY(!s.app->isLoaded(1) && !s.app->isLoaded(2));
        QVERIFY(s.app->module1().filelist[2].isEmpty());
        QVERIFY(s.dialogs.messages.empty());
    }

    void closingTheSheetWindowDuringABuildEndsIt()
    {
        Started s;
        bool ended = false;
        s.app->setOnEnd([&] { ended = true; });
        const QString dir =
            makePhotos(s.box.path("p"), {{"a.jpg", {64, 48}}, {"b.jpg", {64, 48}}, {"c.jpg", {64, 48}}});
        Form1 &f1 = s.f1();
        selectAll(f1, dir);
        f1.Check2->setChecked(true);
        s.dialogs.whileShown = [&] { s.f2().close(); };
        buildAndWait(f1);
        QVERIFY(ended);
        // One question only, and no window made again after the end.
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        for (int n = 1; n <= 10; ++n)
            QVERIFY2(!s.app->isLoaded(n), qPrintable(QString::number(n)));
    }

    void filesThatAreNotPicturesTakeNoNumber()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"a.jpg", {640, 480}}, {"c.jpg", {640, 480}}});
        QFile junk(QDir(dir).filePath("b.jpg"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not a picture at all");
        junk.close();
        Form1 &f1 = s.f1();
        selectAll(f1, dir);
        buildAndWait(f1);
        QCOMPARE(int(f1.maxid), 2);
        QCOMPARE(s.app->module1().filelist[2], dir + "/c.jpg");
        // c.jpg follows a.jpg directly: no gap where b.jpg would have been.
        QCOMPARE(twipsOf(s.f2().Imagex[2]).left, 5130.f);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QVERIFY(s.dialogs.lastText().contains(QStringLiteral("b.jpg")));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
    }

    void badSizeTextAddsNothing()
    {
        Started s;
        const QString dir = makePhotos(s.box.path("p"), {{"a.jpg", {640, 480}}});
        Form1 &f1 = s.f1();
        selectAll(f1, dir);
        for (const char *bad : {"abc", "0", "-3600", "99999"}) {
            f1.Text2->setText(QString::fromLatin1(bad));
            buildAndWait(f1);
            QVERIFY(s.dialogs.lastText().contains(QStringLiteral("縦の大きさ「%1」").arg(QString::fromLatin1(bad))));
        }
        QCOMPARE(int(f1.maxid), 0);
        QCOMPARE(int(s.dialogs.messages.size()), 4);
        QVERIFY(!s.f2().isVisible());
    }

    void stopsAtTheLastImageNumber()
    {
        Started s;
        const QString dir =
            makePhotos(s.box.path("p"), {{"a.jpg", {64, 48}}, {"b.jpg", {64, 48}}, {"c.jpg", {64, 48}}});
        Form1 &f1 = s.f1();
        selectAll(f1, dir);
        selectOnly(f1, {"a.jpg"});
        buildAndWait(f1);
        // As if the sheet held 998 more photos after it.
        Form2 &f2 = s.f2();
        ImageBox *last = f2.Imagex.load(999);
        setTwips(last, twipsOf(f2.Imagex[1]));
        f1.maxid = 999;
        selectAll(f1, dir);
        // With 表示確認 on, only the photo that fits is asked about; the next is refused unasked.
        f1.Check2->setChecked(true);
        buildAndWait(f1);
        QCOMPARE(int(f1.maxid), 1000);
        QCOMPARE(s.app->module1().filelist[1000], dir + "/a.jpg");
        QCOMPARE(int(s.dialogs.messages.size()), 2);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("PREVIEW"));
        QVERIFY(s.dialogs.lastText().contains(QStringLiteral("1000")));
        QVERIFY(s.dialogs.lastText().contains(QStringLiteral("b.jpg")));
    }

    void stripShapedPicturesCostNoMoreThanAScreen()
    {
        // A picture 6944 x 1 pixels makes a thumbnail 25 million twips wide: the control keeps that
        // width, but the bitmap it keeps is no wider than the mount width.
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        const QString dir = makePhotos(s.box.path("strip"), {{"strip.bmp", {6944, 1}}, {"tall.bmp", {1, 6944}}});
        selectAll(f1, dir);
        buildAndWait(f1);
        QVERIFY(s.dialogs.messages.empty());
        QCOMPARE(int(f1.maxid), 2);
        const int strip = s.app->module1().filelist[1].endsWith("strip.bmp") ? 1 : 2;
        QCOMPARE(twipsOf(f2.Imagex[strip]).width, float(3600.0 * 6944));
        const QImage bitmap = f2.Imagex[strip]->picture().image();
        QCOMPARE(bitmap.width(), 1024);
        QCOMPARE(bitmap.height(), 240);
        const QImage tall = f2.Imagex[3 - strip]->picture().image();
        QCOMPARE(tall.height(), 240);
        QVERIFY(tall.width() >= 1);
    }

    void albumTitleMenu()
    {
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        f1.al11[1]->trigger(); // 有り
        QCOMPARE(f1.al11.checkedIndex(), 1);
        QVERIFY(!f2.Label1->isHidden());
        f1.al11[0]->trigger(); // 無し
        QCOMPARE(f1.al11.checkedIndex(), 0);
        QVERIFY(f2.Label1->isHidden());
        // A build with headings shows the title only when 有り is chosen.
        const QString dir = makePhotos(s.box.path("t"), {{"a.jpg", {64, 48}}});
        selectAll(f1, dir);
        f1.m11[1]->trigger();
        buildAndWait(f1);
        QVERIFY(f2.Label1->isHidden());
        f1.al11[1]->trigger();
        buildAndWait(f1);
        QVERIFY(!f2.Label1->isHidden());
    }

    void everyFormatOfTheCorpus()
    {
        Started s;
        const QString dir = s.box.path("mixed");
        QDir().mkpath(dir);
        const QStringList files{"jpeg/good/pillow-hopper.jpg",  "bmp/good/bmpsuite-pal8.bmp",
                                "ico/good/pillow-hopper.ico",   "gif/good/pillow-hopper.gif",
                                "wmf/good/libwmf-2doorvan.wmf", "jpeg/good/pillow-hopper_orientation_6.jpg"};
        for (const QString &f : files)
            QVERIFY(QFile::copy(corpus(f), QDir(dir).filePath(QFileInfo(f).fileName())));
        Form1 &f1 = s.f1();
        f1.m11[1]->trigger();
        selectAll(f1, dir);
        QCOMPARE(f1.File1->listCount(), int(files.size()));
        buildAndWait(f1);
        QVERIFY2(s.dialogs.messages.empty(), qPrintable(s.dialogs.lastText()));
        QCOMPARE(int(f1.maxid), int(files.size()));
        for (int n = 1; n <= f1.maxid; ++n) {
            const QImage img = s.f2().Imagex[n]->picture().image();
            QVERIFY(!img.isNull());
            QCOMPARE(img.height(), 240);
        }
    }

    // A second build of the same photos reads the thumbnails the first one kept in the cache, and
    // shows the very same sheet.
    void aWarmBuildShowsTheColdBuildsSheet()
    {
        QTemporaryDir dir;
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        const QString photos = dir.filePath("photos");
        QDir().mkpath(photos);
        for (const QString &f : QStringList{"jpeg/good/pillow-hopper_orientation_6.jpg", "gif/good/pillow-hopper.gif",
                                            "ico/good/pillow-hopper.ico", "wmf/good/libwmf-2doorvan.wmf"}) {
            // A minute old: the cache keeps nothing of a file changed a moment ago.
            const QString copy = QDir(photos).filePath(QFileInfo(f).fileName());
            QVERIFY(QFile::copy(corpus(f), copy));
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        const QString thumbnails = dir.filePath("cache/talmo/thumbnails");
        QImage sheets[2];
        QStringList kept[2];
        for (int round = 0; round < 2; ++round) {
            Started s;
            selectAll(s.f1(), photos);
            s.f1().m11[1]->trigger();
            buildAndWait(s.f1());
            QVERIFY2(s.dialogs.messages.empty(), qPrintable(s.dialogs.lastText()));
            QCOMPARE(int(s.f1().maxid), 4);
            sheets[round] = s.f2().Picture1->grab().toImage();
            kept[round] = QDir(thumbnails).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        }
        qputenv("XDG_CACHE_HOME", oldCache);
        QCOMPARE(kept[0].size(), 4);
        QCOMPARE(kept[1], kept[0]);
        QVERIFY(sheets[0] == sheets[1]);
    }

    void backgroundPattern()
    {
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        // A build with nothing selected still chooses and paints the pattern.
        f1.Combo2->setEditText(QStringLiteral("模様7"));
        buildAndWait(f1);
        QCOMPARE(s.app->module1().moyofile.toText(), QStringLiteral("m7.jpg"));
        QVERIFY(!s.app->window<Form9>().picture().isNull());
        // The pattern window's size is the step: 1560 x 1185 twips, the pictures' own 104 x 79 pixels.
        const QImage tile = s.app->window<Form9>().picture().image();
        QCOMPARE(tile.size(), QSize(104, 79));
        QCOMPARE(f2.Picture1->drawing().size(), std::size_t(1));
        QVERIFY(!f2.drawing().isEmpty());
        const QImage sheet = f2.Picture1->image();
        for (const QPoint &p : {QPoint(3, 5), QPoint(104 + 50, 79 * 3 + 7), QPoint(1000, 700)})
            QCOMPARE(sheet.pixel(p), tile.pixel(p.x() % 104, p.y() % 79));

        // "模様無" draws nothing new but still loads m1.jpg; a missing file falls back to m1.jpg.
        const std::size_t before = f2.Picture1->drawing().size();
        f1.Combo2->setEditText(QStringLiteral("模様無"));
        buildAndWait(f1);
        QCOMPARE(s.app->module1().moyofile.toText(), QStringLiteral("m1.jpg"));
        QCOMPARE(f2.Picture1->drawing().size(), before);
        QFile::remove(QDir(s.box.programDir()).filePath("m7.jpg"));
        f1.Combo2->setEditText(QStringLiteral("模様7"));
        buildAndWait(f1);
        QCOMPARE(s.app->module1().moyofile.toText(), QStringLiteral("m1.jpg"));
        // Painted again over the whole surface, the new pattern replaces the old one.
        QCOMPARE(f2.Picture1->drawing().size(), before);
        f1.Combo2->setEditText(QStringLiteral("模様1 "));
        buildAndWait(f1);
        QCOMPARE(s.app->module1().moyofile.toText(), QStringLiteral("m1.jpg"));
        QVERIFY(s.dialogs.messages.empty());
    }

    void patternCoversALongSheet()
    {
        // A sheet far longer than a hundred rows of tiles is patterned down to its bottom edge.
        Started s;
        Form1 &f1 = s.f1();
        Form2 &f2 = s.f2();
        // Five photos 30000 twips high, one a row: the sheet runs over 10,000 pixels down.
        const QString dir =
            makePhotos(s.box.path("long"),
                       {{"a.jpg", {8, 6}}, {"b.jpg", {8, 6}}, {"c.jpg", {8, 6}}, {"d.jpg", {8, 6}}, {"e.jpg", {8, 6}}});
        selectAll(f1, dir);
        f1.Combo2->setEditText(QStringLiteral("模様3"));
        f1.Text2->setText(QStringLiteral("30000"));
        buildAndWait(f1);
        QVERIFY(s.dialogs.messages.empty());
        const QImage tile = s.app->window<Form9>().picture().image();
        const int bottom = f2.Picture1->height() - 1;
        QVERIFY(bottom > 100 * 79); // past where a hundred rows of tiles end
        QImage strip(f2.Picture1->width(), 1, QImage::Format_RGB32);
        QPainter p(&strip);
        f2.Picture1->render(&p, QPoint(), QRegion(0, bottom, strip.width(), 1), QWidget::DrawWindowBackground);
        p.end();
        const int x = f2.Picture1->width() - 2;
        QCOMPARE(strip.pixel(x, 0), tile.pixel(x % 104, bottom % 79));
    }
};

QTEST_MAIN(TestBuild)
#include "test_build.moc"
