// Saving the cut of the single image: the copy into the single-save window before any question,
// its size less the border, its pixels, and the JPG pipeline with its messages and failures.
#include "small_disk.h"
#include "test_output_support.h"

#include "output/form10.h"
#include "output/save_messages.h"
#include "output/save_rules.h"
#include "platform/twips.h"
#include "viewer/form3.h"
#include "viewer/outline_overlay.h"
#include "workspace/module1.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace talmo;
using namespace talmo::test;

namespace {
const QColor kTopLeft(200, 30, 30), kTopRight(30, 170, 40), kBottomLeft(40, 60, 210), kBottomRight(230, 210, 20);

// The single view showing a 200 x 100 picture of four coloured quarters at its natural size,
// the picture control at 960, 840 twips (64, 56 pixels).
struct Cutting : Running {
    QTemporaryDir out;
    Form3 &f3() { return app->window<Form3>(); }
    QString outPath(const QString &name) const { return QDir(out.path()).filePath(name); }
    void showPicture()
    {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(kTopLeft);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                img.setPixelColor(x, y,
                                  y < 50 ? (x < 100 ? kTopLeft : kTopRight) : (x < 100 ? kBottomLeft : kBottomRight));
        Form3 &f = f3();
        setTwips(f.Image1, 960, 840, 3000, 1500);
        f.Image1->setPicture(Picture::fromImage(img));
        f.show();
    }
    void setCut(double x0, double y0, double x1, double y1)
    {
        Module1 &g = app->module1();
        g.cutx0 = x0;
        g.cuty0 = y0;
        g.cutx1 = x1;
        g.cuty1 = y1;
    }
    // A cut marked with the mouse as the user marks it: Ctrl and the right button held from one
    // pixel of the picture to another.
    void cutWithMouse(QPoint from, QPoint to)
    {
        QWidget *w = f3().Image1;
        auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::ControlModifier);
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    QStringList texts() const
    {
        QStringList l;
        for (const auto &m : dialogs.messages)
            l << m.text;
        return l;
    }
};
} // namespace

class TestOutputCut : public QObject {
    Q_OBJECT
private slots:
    void cutIsCopiedAndSaved_data()
    {
        QTest::addColumn<QVariantList>("corners");
        QTest::addColumn<QSize>("box"); // the single-save window's picture box
        QTest::addColumn<QPoint>("probe"); // a pixel of the saved picture
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1500 x 750 from the corner")
            << QVariantList{0, 0, 1500, 750} << QSize(100, 50) << QPoint(48, 23) << kTopLeft;
        QTest::newRow("dragged up and left")
            << QVariantList{3000, 1500, 1500, 750} << QSize(100, 50) << QPoint(48, 23) << kBottomRight;
        QTest::newRow("lower half, dragged up")
            << QVariantList{0, 1500, 3000, 750} << QSize(200, 50) << QPoint(150, 23) << kBottomRight;
        // Left of the window's edge the window's background shows, as it shows beyond the picture.
        QTest::newRow("past the window's edge")
            << QVariantList{-1500, 0, 1500, 750} << QSize(200, 50) << QPoint(10, 23) << QColor();
        QTest::newRow("past the window's edge, before the picture")
            << QVariantList{-1500, 0, 1500, 750} << QSize(200, 50) << QPoint(80, 23) << QColor();
        QTest::newRow("past the window's edge, picture part")
            << QVariantList{-1500, 0, 1500, 750} << QSize(200, 50) << QPoint(120, 23) << kTopLeft;
    }

    void cutIsCopiedAndSaved()
    {
        QFETCH(QVariantList, corners);
        QFETCH(QSize, box);
        QFETCH(QPoint, probe);
        QFETCH(QColor, colour);
        Cutting s;
        s.showPicture();
        s.setCut(corners[0].toDouble(), corners[1].toDouble(), corners[2].toDouble(), corners[3].toDouble());
        s.dialogs.folders = {s.out.path()};
        QSize boxSeen;
        bool shownBeforeQuestions = false;
        s.dialogs.modal = {[&](QWidget *w) {
            // Already copied and shown while the user names the file.
            Form10 &f10 = s.app->window<Form10>();
            shownBeforeQuestions = f10.isVisible();
            boxSeen = f10.Picture1->size();
            typeName("cut")(w);
        }};
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);

        QVERIFY(shownBeforeQuestions);
        QCOMPARE(boxSeen, box);
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kJpgWillBeDone, savemsg::kJpgDone}));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("JPG形式保存について"));
        const QString jpg = s.outPath("cut.jpg");
        // The drawing area: the box less its border on each side.
        QCOMPARE(magickSize(jpg), box - QSize(2 * CutBox::kBorder, 2 * CutBox::kBorder));
        const QColor expected = colour.isValid() ? colour : s.f3().backColor();
        QVERIFY2(near(magickPixel(jpg, probe.x(), probe.y()), expected, 8),
                 qPrintable(magickPixel(jpg, probe.x(), probe.y()).name() + " vs " + expected.name()));
        QVERIFY(!QFileInfo::exists(s.outPath("cut.bmp")));
        // The window stays open with the cut; the save-name window is gone.
        QVERIFY(s.app->window<Form10>().isVisible());
        QVERIFY(!s.app->isLoaded(8));
    }

    void outlinesAreNoPartOfTheSavedCut()
    {
        // A cut inside the red quarter: every pixel saved is that red, the first row and column
        // too, where the cut's outline lay on the screen.
        Cutting s;
        s.showPicture();
        s.cutWithMouse({10, 8}, {90, 40});
        const QRect outline = *s.f3().outlines().kept();
        QVERIFY(s.f3().grab().toImage().pixelColor(outline.topLeft()) != kTopLeft);
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("cut")};
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kJpgWillBeDone, savemsg::kJpgDone}));

        const QImage copied = s.app->window<Form10>().Picture1->image();
        QCOMPARE(copied.size(), QSize(80 - 2 * CutBox::kBorder, 32 - 2 * CutBox::kBorder));
        QImage flat(copied.size(), copied.format());
        flat.fill(kTopLeft);
        QCOMPARE(copied, flat);
        const QImage saved(s.outPath("cut.jpg"));
        QCOMPARE(saved.size(), copied.size());
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x)
                QVERIFY2(near(saved.pixelColor(x, y), kTopLeft, 3),
                         qPrintable(QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(saved.pixelColor(x, y).name())));
        // The outline has gone from the single view; the cut itself stays for the next save.
        QVERIFY(!s.f3().outlines().kept());
        QCOMPARE(s.f3().grab().toImage().pixelColor(outline.topLeft()), kTopLeft);
        QCOMPARE(s.app->module1().cutx1.toText(), QStringLiteral("1350"));
    }

    void savedCutIsTheCopyEvenIfTheViewChanges()
    {
        Cutting s;
        s.showPicture();
        s.setCut(0, 0, 1500, 750);
        QImage old(5, 5, QImage::Format_RGB32);
        old.fill(Qt::white);
        QVERIFY(old.save(s.outPath("a.jpg")));
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {[&](QWidget *w) {
            QImage other(200, 100, QImage::Format_RGB32);
            other.fill(Qt::black);
            s.f3().Image1->setPicture(Picture::fromImage(other));
            typeName("a")(w);
        }};
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kOverwriteBmpOrJpg, savemsg::kJpgWillBeDone,
                                         savemsg::kJpgDone}));
        QVERIFY(near(magickPixel(s.outPath("a.jpg"), 48, 23), kTopLeft, 8));
    }

    void nothingToCut_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("message");
        QTest::newRow("no picture shown") << false << true << savemsg::kNoPictureToCut;
        QTest::newRow("no cut made") << true << false << savemsg::kNoCut;
    }

    void nothingToCut()
    {
        QFETCH(bool, picture);
        QFETCH(bool, cut);
        QFETCH(QString, message);
        Cutting s;
        if (picture)
            s.showPicture();
        if (cut)
            s.setCut(0, 0, 1500, 750);
        s.dialogs.folders = {s.out.path()};
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList({message}));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QVERIFY(s.dialogs.browseTitles.empty());
        QVERIFY(!s.app->isLoaded(10) || !s.app->window<Form10>().isVisible());
    }

    void failingConversionLeavesTheBmp()
    {
        Cutting s;
        s.showPicture();
        s.setCut(0, 0, 1500, 750);
        QVERIFY(QDir(s.out.path()).mkdir("a.jpg"));
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a")};
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);
        // "されます" was already said before the conversion failed.
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kJpgWillBeDone, savemsg::kError}));
        QCOMPARE(magickSize(s.outPath("a.bmp")), QSize(96, 46));
        QVERIFY(near(magickPixel(s.outPath("a.bmp"), 48, 23), kTopLeft, 0));
    }

    // The cut saved onto a full disk: the old picture stays as it was and nothing half-written
    // is left; a BMP that fits while its JPG does not is the conversion's failure.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("bmpFits");
        QTest::addColumn<QStringList>("after"); // the messages after the introduction
        QTest::addColumn<QStringList>("left");
        QTest::newRow("disk full") << false << QStringList{savemsg::kBadFolder} << QStringList{"a.jpg"};
        QTest::newRow("room for the bmp only")
            << true << QStringList{savemsg::kJpgWillBeDone, savemsg::kError} << QStringList{"a.bmp", "a.jpg"};
    }

    void fullDisk()
    {
        QFETCH(bool, bmpFits);
        QFETCH(QStringList, after);
        QFETCH(QStringList, left);
        Cutting s;
        SmallDisk disk(s.out.path(), 256);
        SKIP_WITHOUT_SMALL_DISK(disk);
        s.showPicture();
        s.setCut(0, 0, 3000, 1500); // 200 x 100 pixels: a BMP of 60 KB less the border
        QImage old(10, 10, QImage::Format_RGB32);
        old.fill(Qt::green);
        QVERIFY(old.save(s.outPath("a.jpg")));
        const QByteArray oldBytes = readFile(s.outPath("a.jpg"));
        QVERIFY(disk.leaveFree(bmpFits ? SmallDisk::kbTaken(bmpFileBytes(QSize(196, 96))) : 0));
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a")};
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);
        QStringList texts = s.texts();
        QCOMPARE(texts.takeFirst(), savemsg::kJpgIntro);
        QCOMPARE(texts.takeFirst(), savemsg::kOverwriteBmpOrJpg);
        QCOMPARE(texts.size(), after.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts[i].startsWith(after[i]), qPrintable(texts[i]));
        QCOMPARE(readFile(s.outPath("a.jpg")), oldBytes);
        QDir out(s.out.path());
        out.remove(".filler");
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    }

    void cancelledBrowserKeepsTheCutOnShow()
    {
        Cutting s;
        s.showPicture();
        s.setCut(0, 0, 1500, 750);
        QTest::mouseClick(s.app->window<Form1>().Command12, Qt::LeftButton);
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kCancelled}));
        QVERIFY(s.app->window<Form10>().isVisible());
        QCOMPARE(s.app->window<Form10>().Picture1->image().pixelColor(48, 23), kTopLeft);
        QVERIFY(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_MAIN(TestOutputCut)
#include "test_output_cut.moc"
