// Where a window goes on screens of every size and scale: the operation window (403 x 518 pixels
// at 10, 41) and the sheet window (660 x 534 at 11, 30), as their twips give them.
#include "platform/screen_place.h"

#include <QTest>

using namespace talmo;

namespace {
const QRect kForm1(10, 41, 403, 518);
const QRect kForm2(11, 30, 660, 534);

// The available area a screen of that many device pixels leaves at a scale, in logical pixels
// (as Qt gives it: the device size divided by the scale, rounded down).
QRect available(int width, int height, double scale)
{
    return QRect(0, 0, int(width / scale), int(height / scale));
}
} // namespace

class TestScreenPlace : public QObject {
    Q_OBJECT
private slots:
    void placed_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("1024 x 768 at 1: as designed") << kForm1 << available(1024, 768, 1) << kForm1;
        QTest::newRow("800 x 600 at 1: as designed") << kForm2 << available(800, 600, 1) << kForm2;
        QTest::newRow("3840 x 2160 at 1: as designed, not enlarged") << kForm1 << available(3840, 2160, 1) << kForm1;
        QTest::newRow("1920 x 1080 at 2: moved up to the bottom edge")
            << kForm1 << available(1920, 1080, 2) << QRect(10, 22, 403, 518);
        QTest::newRow("1920 x 1080 at 2: the sheet window moved up")
            << kForm2 << available(1920, 1080, 2) << QRect(11, 6, 660, 534);
        QTest::newRow("1024 x 768 at 2: as tall as the screen, at its top")
            << kForm1 << available(1024, 768, 2) << QRect(10, 0, 403, 384);
        QTest::newRow("1366 x 768 at 1.5: the sheet window as tall as the screen")
            << kForm2 << available(1366, 768, 1.5) << QRect(11, 0, 660, 512);
        QTest::newRow("1280 x 720 at 2: wider than the screen too")
            << kForm2 << available(1280, 720, 2) << QRect(0, 0, 640, 360);
        QTest::newRow("800 x 600 at 2: cut to the screen both ways")
            << kForm2 << available(800, 600, 2) << QRect(0, 0, 400, 300);
        // A panel along the top: the area starts below it.
        QTest::newRow("below a panel") << kForm1 << QRect(0, 30, 960, 510) << QRect(10, 30, 403, 510);
        QTest::newRow("left of the screen: moved in")
            << QRect(-50, 10, 100, 100) << QRect(0, 0, 800, 600) << QRect(0, 10, 100, 100);
    }
    void placed()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(reachablePlace(frame, available), placed);
    }

    // Every screen from 800 x 600 to 3840 x 2160 at every scale: the window lies inside, keeps its
    // size where there is room for it, and stays where it was put when it fits there.
    void everyScreenAndScale()
    {
        const QSize screens[] = {{800, 600},   {1024, 768},  {1280, 720}, {1366, 768},
                                 {1920, 1080}, {2560, 1440}, {3840, 2160}};
        const double scales[] = {1, 1.25, 1.5, 2};
        for (const QRect &frame : {kForm1, kForm2}) {
            for (const QSize &screen : screens) {
                for (const double scale : scales) {
                    const QRect area = available(screen.width(), screen.height(), scale);
                    const QRect p = reachablePlace(frame, area);
                    const QByteArray where = QByteArray::number(screen.width()) + "x"
                                             + QByteArray::number(screen.height()) + " at " + QByteArray::number(scale);
                    QVERIFY2(area.contains(p), where);
                    QVERIFY2(p.width() == std::min(frame.width(), area.width()), where);
                    QVERIFY2(p.height() == std::min(frame.height(), area.height()), where);
                    if (area.contains(frame))
                        QVERIFY2(p == frame, where);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestScreenPlace)
#include "test_screen_place.moc"
