// The windows on screens of other sizes and scales. ctest runs this program on several screens
// (tests/gui/CMakeLists.txt): 1920 x 1080 and 1024 x 768 at scale 2, 3840 x 2160 at scale 1; what
// it checks holds on each: every control of the operation window can be reached on the screen,
// the twips stay as designed, and what is drawn from pictures has the screen's device pixels.
#include "harness.h"

#include "platform/picture/picture.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "viewer/form3.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace talmo;
using namespace talmo::test;

namespace {
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A photo of fine detail: every pixel its own grey, so a thumbnail made at too few pixels and
// enlarged differs from one decoded at the device's pixels everywhere.
QString makeNoisePhoto(const QString &dir, const QSize &size)
{
    QDir().mkpath(dir);
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator random(19);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
    const QString path = QDir(dir).filePath(QStringLiteral("noise.bmp"));
    img.save(path);
    return path;
}

void buildSheetOf(Form1 &f1, const QString &dir)
{
    QVERIFY(f1.Dir1->setPath(dir));
    for (int i = 0; i < f1.File1->listCount(); ++i)
        f1.File1->setSelected(i, true);
    buildAndWait(f1);
}

// TALMO started, and a sheet built of one noise photo of the given size (on the pattern named).
struct NoiseSheet : Running {
    QString path;
    explicit NoiseSheet(const QSize &photo, const QString &pattern = QString())
    {
        path = makeNoisePhoto(box.path(QStringLiteral("photos")), photo);
        if (!pattern.isEmpty())
            f1().Combo2->setEditText(pattern);
        buildSheetOf(f1(), QFileInfo(path).path());
    }
    Form1 &f1() { return app->window<Form1>(); }
};

// Pixels alike: the same size, and no channel further apart than tolerance anywhere.
bool alike(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance
                || std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                return false;
    }
    return true;
}
} // namespace

class TestHidpi : public QObject {
    Q_OBJECT
private slots:
    // The scale the test was started with is the one the program sees.
    void screenAsGiven()
    {
        const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1;
        QCOMPARE(screenPixelRatio(), scale);
        QCOMPARE(twipsPerPixelX(), 15.0);
    }

    void everyControlOfTheOperationWindowCanBeReached()
    {
        Running r;
        Form1 &f1 = r.app->window<Form1>();
        f1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f1));
        // The twips stay as designed, in logical pixels: 150, 615 is 10, 41.
        QCOMPARE(twipsOf(&f1).left, 150.f);
        QCOMPARE(twipsOf(&f1).top, 615.f);
        QCOMPARE(twipsOf(&f1).width, 6030.f);
        QCOMPARE(f1.Command7->geometry(), QRect(104, 192, 97, 25));
        const QRect area = available();
        QVERIFY(area.contains(f1.frameGeometry()));
        const QRect designed(QPoint(10, 41), f1.frameGeometry().size());
        if (area.contains(designed))
            QCOMPARE(f1.frameGeometry(), designed); // room enough: where designed
        auto *scroll = f1.findChild<QScrollArea *>(QStringLiteral("clientScroll"));
        QCOMPARE(scroll != nullptr, f1.isScrolled());
        // Too tall only: it scrolls up and down, with room beside the controls for the bar.
        if (scroll && f1.frameGeometry().width() < area.width())
            QVERIFY(!scroll->horizontalScrollBar()->isVisible());

        // Every control the user works with, scrolled into view where the window scrolls.
        const QList<QWidget *> controls = f1.client()->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *w : controls) {
            // The scratch boxes lie beyond the client area as designed, out of everyone's reach.
            if (w->parentWidget() != f1.client() || !w->isVisibleTo(&f1) || w->objectName() == QLatin1String("Line")
                || !f1.client()->rect().contains(w->geometry()))
                continue;
            if (scroll) // the whole control (ensureWidgetVisible shows a text box's cursor only)
                scroll->ensureVisible(w->geometry().center().x(), w->geometry().center().y(), w->width() / 2 + 1,
                                      w->height() / 2 + 1);
            const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
            const QRect inWindow(f1.mapToGlobal(QPoint(0, 0)), f1.size());
            QVERIFY2(area.contains(onScreen) && inWindow.contains(onScreen), qPrintable(w->objectName()));
            ++checked;
        }
        QVERIFY(checked > 30);
        for (int row = 0; row < 2; ++row) {
            QMenuBar *bar = f1.menuBar(row);
            QVERIFY(area.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
        }
    }

    void thumbnailsHaveTheDevicePixels()
    {
        NoiseSheet r(QSize(1200, 900));
        const QString &path = r.path;
        QCOMPARE(int(r.f1().maxid), 1);
        const double ratio = screenPixelRatio();
        const QImage thumb = r.app->window<Form2>().Imagex[1]->picture().image();
        // 4800 x 3600 twips: 320 x 240 pixels, that many times the ratio on the device.
        const QSize device(int(320 * ratio), int(240 * ratio));
        QCOMPARE(thumb.size(), device);
        QCOMPARE(thumb.devicePixelRatio(), ratio);
        QCOMPARE(thumb.deviceIndependentSize(), QSizeF(320, 240));
        QVERIFY(alike(thumb, loadThumbnail(path, device), 0));
        if (ratio > 1) // not a logical-size decode enlarged
            QVERIFY(!alike(thumb, loadThumbnail(path, QSize(320, 240)).scaled(device), 40));
        // The control shows those pixels one for one.
        const QImage shown = r.app->window<Form2>().Imagex[1]->grab().toImage();
        QCOMPARE(shown.size(), device);
        const QRect inside = QRect(QPoint(0, 0), device).adjusted(4, 4, -4, -4);
        QVERIFY(alike(shown.copy(inside), thumb.copy(inside), 0));
    }

    // The background pattern is drawn at the device's pixels, not drawn at the logical ones and
    // enlarged: on a screen at scale 2 a pixel-doubled pattern has every 2 x 2 block one colour.
    void patternIsDrawnAtTheDevicePixels()
    {
        if (screenPixelRatio() != 2)
            QSKIP("a screen at scale 2 shows it");
        NoiseSheet r(QSize(64, 48), QStringLiteral("模様12"));
        // The first tile's top 40 rows: above the first photo.
        const QImage shown = r.app->window<Form2>().Picture1->grab(QRect(0, 0, 104, 40)).toImage();
        QCOMPARE(shown.size(), QSize(208, 80));
        int blocks = 0, uniform = 0;
        for (int y = 0; y + 1 < shown.height(); y += 2) {
            for (int x = 0; x + 1 < shown.width(); x += 2) {
                const QRgb c = shown.pixel(x, y);
                uniform += shown.pixel(x + 1, y) == c && shown.pixel(x, y + 1) == c && shown.pixel(x + 1, y + 1) == c;
                ++blocks;
            }
        }
        QVERIFY2(uniform < blocks / 2,
                 qPrintable(QStringLiteral("%1 of %2 blocks one colour").arg(uniform).arg(blocks)));
    }

    void singleViewHasTheDevicePixelsAndCoversTheScreen()
    {
        NoiseSheet r(QSize(1600, 1200));
        Form1 &f1 = r.f1();
        f1.shows11[1]->trigger(); // 最大表示
        f1.Label2->setCaption(QStringLiteral("1")); // as a double-click on the thumbnail selects it
        QTest::mouseClick(f1.Command8, Qt::LeftButton);
        Form3 &f3 = r.app->window<Form3>();
        QTRY_VERIFY(!f3.isLoading()); // decoded as a job, shown when it reports
        QVERIFY(f3.isVisible());
        QCOMPARE(f3.geometry(), QGuiApplication::primaryScreen()->geometry());
        const double ratio = screenPixelRatio();
        const QSize logical = f3.Image1->size();
        // Every device pixel the control touches (1366.5 of them across at 1.5 make 1367).
        const QSize device(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
        const QImage shown = f3.Image1->grab().toImage();
        QCOMPARE(shown.size(), device);
        const QImage expected = QImage(r.path)
                                    .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(shown.format());
        const QRect inside = QRect(QPoint(0, 0), device).adjusted(4, 4, -4, -4);
        QVERIFY(alike(shown.copy(inside), expected.copy(inside), 0));
    }

    // Saved sheets keep the logical pixels they always had, whatever the screen's density.
    void savedSheetKeepsItsPixelSize()
    {
        NoiseSheet r(QSize(640, 480));
        QTemporaryDir out;
        r.dialogs.folders = {out.path()};
        r.dialogs.modal = {[](QWidget *w) {
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
            QVERIFY(edit);
            edit->setText(QStringLiteral("sheet"));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        }};
        r.f1().albumsave1->trigger();
        waitForCommand(*r.app);
        const QImage saved(QDir(out.path()).filePath(QStringLiteral("sheet.bmp")));
        // A sheet window narrower than the screen is saved as it shows, else the whole sheet.
        Form2 &f2 = r.app->window<Form2>();
        const bool narrow = screenWidthTwips() > twipsOf(&f2).width;
        QCOMPARE(saved.size(), narrow ? f2.client()->size() : f2.Picture1->size());
        QCOMPARE(saved.devicePixelRatio(), 1.0);
    }
};

QTEST_MAIN(TestHidpi)
#include "test_hidpi.moc"
