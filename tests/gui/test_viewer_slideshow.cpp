// The slideshow on real widgets: its start from the selected picture, its ticks (called directly
// rather than waited for), its end, passing over removed pictures, and its stops.
#include "test_viewer_fixture.h"

using namespace talmo;
using namespace talmo::test;

namespace {
const QString kSelectFirst = QStringLiteral(
    "スライドショーを開始したい画像をダブルクリックして\n選択してから「スライドショー」を実行してください。");
const QString kEnd = QStringLiteral("スライドショーの終了です。");
} // namespace

class TestViewerSlideshow : public QObject {
    Q_OBJECT
private slots:
    void risingFromTheLastEndsAfterOneTick()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {300, 400}}, {"a3.jpg", {640, 480}}});
        v.select(3);
        v.f1().Combo1->setEditText(QStringLiteral("2.5"));
        v.startSlides(0);
        QVERIFY(v.dialogs.messages.empty());
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 3"));
        QVERIFY(v.f3().isVisible() && v.f3().Image1->isVisible());
        QCOMPARE(v.f3().caption(), QStringLiteral("スライドショー表示"));
        QVERIFY(v.f1().windowState() & Qt::WindowMinimized);
        QVERIFY(v.f2().windowState() & Qt::WindowMinimized);
        QVERIFY(v.f1().Timer1->isActive());
        QCOMPARE(v.f1().Timer1->interval(), 2500);
        QCOMPARE(int(v.f1().viewerState.scount), 4);
        QCOMPARE(int(v.f1().viewerState.stp), 1);
        QCOMPARE(v.f1().m31.checkedIndex(), 0);

        v.tick();
        QVERIFY(!v.f1().Timer1->isActive());
        QCOMPARE(v.dialogs.lastText(), kEnd);
        QCOMPARE(v.dialogs.messages.back().title, QStringLiteral("メッセージ"));
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 3"));
    }

    void fallingPassesOverARemovedPicture()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}, {"a3.jpg", {300, 400}}, {"a4.jpg", {640, 480}}});
        v.f1().shows11[1]->trigger();
        v.select(4);
        v.startSlides(1);
        QCOMPARE(int(v.f1().viewerState.scount), 3);
        QCOMPARE(int(v.f1().viewerState.stp), -1);
        v.f2().Imagex.unload(2);

        v.tick(); // picture 3: tall, fitted into the box as it stands
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 3"));
        QCOMPARE(v.image(), (Twips{0, 0, 8640, 11520}));
        QVERIFY(v.f1().Timer1->isActive());
        QVERIFY(v.dialogs.messages.empty());

        // Picture 2 is gone from the sheet: the tick shows 1, the last in this direction, and
        // ends at once.
        v.tick();
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 1"));
        QVERIFY(!v.f1().Timer1->isActive());
        QCOMPARE(v.dialogs.lastText(), kEnd);
        QCOMPARE(v.dialogs.messages.size(), std::size_t(1));
        // Stepping goes on from the last picture the show left.
        v.f3().stepview(+1);
        v.settle();
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.3"));
    }

    void stopsWithAndWithoutASelection()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}, {"a3.jpg", {640, 480}}});
        v.select(1);
        v.startSlides(0);
        QVERIFY(v.f1().Timer1->isActive());

        // "終了" with nothing selected: the select-first message, and the show goes on ...
        v.select(0);
        v.f1().m31[2]->trigger();
        QCOMPARE(v.dialogs.lastText(), kSelectFirst);
        QVERIFY(v.f1().Timer1->isActive());
        QCOMPARE(v.f1().m31.checkedIndex(), 0);
        // ... until its next tick, which ends it with the same message.
        v.tick();
        QVERIFY(!v.f1().Timer1->isActive());
        QCOMPARE(v.dialogs.messages.size(), std::size_t(2));
        QCOMPARE(v.dialogs.lastText(), kSelectFirst);
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 1"));

        // Starting with nothing selected shows the message and starts nothing.
        v.startSlides(1);
        QCOMPARE(v.dialogs.messages.size(), std::size_t(3));
        QVERIFY(!v.f1().Timer1->isActive());

        // "スライド終了" stops a running show and leaves the windows as they are.
        v.select(2);
        v.startSlides(0);
        QVERIFY(v.f1().Timer1->isActive());
        QTest::mouseClick(v.f1().Command11, Qt::LeftButton);
        QVERIFY(!v.f1().Timer1->isActive());
        QCOMPARE(v.f1().m31.checkedIndex(), 2);
        QVERIFY(v.f3().isVisible());
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 2"));
    }

    void tickDuringADragKeepsTheDrop()
    {
        // The mouse as the window system gives it: a left-drag of the picture, a tick that shows
        // the next picture while the button is held, and the release: the drop moves the picture
        // by the drag's distance, and the number label comes back above it.
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}, {"a3.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger();
        v.select(1);
        v.startSlides(0);
        QVERIFY(QTest::qWaitForWindowExposed(&v.f3()));
        const Twips at = v.image();
        QWindow *window = v.f3().windowHandle();
        const QPoint from = v.pixelOf(v.f3().Image1, {100, 100});
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(10, 5));
        QTest::mouseMove(window, from + QPoint(100, 60));
        QVERIFY(v.f3().outlines().following());
        QVERIFY(!v.f3().Label3->isVisible());

        v.tick();
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 2"));

        QTest::mouseMove(window, from + QPoint(150, 80));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(150, 80));
        QCOMPARE(v.image(), (Twips{at.left + 2250, at.top + 1200, at.width, at.height}));
        QVERIFY(!v.f3().outlines().following());
        QVERIFY(v.f3().Label3->isVisible());
        QCOMPARE(twipsOf(v.f3().Label3).top, at.top + 1000);
        QCOMPARE(twipsOf(v.f3().Label3).left, at.left + 2250);
        QCOMPARE(v.f3().Label9->caption(), QStringLiteral("【表示中】"));
        // The picture answers the mouse again: a click steps.
        QTest::mouseClick(window, Qt::LeftButton, {}, v.pixelOf(v.f3().Image1, {20, 20}));
        QTRY_COMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.3"));
    }

    void aBadIntervalStartsNothing_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::newRow("not a number") << QStringLiteral("abc");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("beyond 65535 ms") << QStringLiteral("70");
    }
    void aBadIntervalStartsNothing()
    {
        QFETCH(QString, seconds);
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}});
        v.select(1);
        v.f1().Combo1->setEditText(seconds);
        v.startSlides(0);
        QCOMPARE(v.dialogs.messages.size(), std::size_t(1));
        QVERIFY(v.dialogs.lastText().contains(QStringLiteral("「%1」").arg(seconds)));
        QCOMPARE(v.dialogs.messages.back().title, QStringLiteral("メッセージ"));
        QVERIFY(!v.f1().Timer1->isActive());
        QVERIFY(!v.f3().isVisible());
        QCOMPARE(v.f1().m31.checkedIndex(), -1);
        QVERIFY(!(v.f1().windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestViewerSlideshow)
#include "test_viewer_slideshow.moc"
