// Selecting a photo on the sheet and moving photos, the whole sheet and the album title: the move
// buttons, 原点, dragging the sheet with the mouse, F1 and F2, and the sheet window's timer.
#include "test_editing.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <map>

using namespace talmo;
using namespace talmo::test;

namespace {
const QString kNoSelection = QStringLiteral("移動したい画像をダブルクリックして\n選択してから移動を実行してください。");

// Stacking order among the sheet's controls: higher is nearer the front.
int stackIndex(QWidget *w)
{
    return int(w->parentWidget()->children().indexOf(w));
}
} // namespace

class TestEditingMoves : public QObject {
    Q_OBJECT
private slots:
    void nothingSelected_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("右移動") << "Command1";
        QTest::newRow("左移動") << "Command2";
        QTest::newRow("上移動") << "Command3";
        QTest::newRow("下移動") << "Command4";
    }
    void nothingSelected()
    {
        QFETCH(QString, button);
        EditedSheet s;
        s.build(2);
        const Twips sheet = s.at(s.f2.Picture1), photo = s.at(s.f2.Imagex[1]);
        QTest::mouseClick(s.f1.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(s.dialogs.messages[0].text, kNoSelection);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QCOMPARE(s.dialogs.messages[0].buttons, Dialogs::OkOnly);
        QCOMPARE(s.at(s.f2.Picture1).left, sheet.left);
        QCOMPARE(s.at(s.f2.Picture1).top, sheet.top);
        QCOMPARE(s.at(s.f2.Imagex[1]).left, photo.left);
        QCOMPARE(s.at(s.f2.Imagex[1]).top, photo.top);
        // With 全画像移動 the sheet moves although nothing is selected.
        s.f1.Check3->setChecked(true);
        QTest::mouseClick(s.f1.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        const Twips moved = s.at(s.f2.Picture1);
        QCOMPARE(std::abs(moved.left - sheet.left) + std::abs(moved.top - sheet.top), 50.f);
    }

    // Each row presses the four buttons in turn: right, left, up, down, then right again.
    void buttons_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<float>("sideways");
        QTest::addColumn<float>("upDown");
        QTest::newRow("photo") << "photo" << false << 50.f << 50.f;
        QTest::newRow("photo fast") << "photo" << true << 500.f << 300.f;
        QTest::newRow("sheet") << "sheet" << false << 50.f << 50.f;
        QTest::newRow("sheet fast") << "sheet" << true << 500.f << 300.f;
        QTest::newRow("title although 全画像移動 is checked") << "title" << false << 80.f << 80.f;
        QTest::newRow("title fast") << "title" << true << 300.f << 300.f;
    }
    void buttons()
    {
        QFETCH(QString, target);
        QFETCH(bool, fast);
        QFETCH(float, sideways);
        QFETCH(float, upDown);
        EditedSheet s;
        s.build(3);
        s.select(2);
        Form2 &f2 = s.f2;
        QWidget *moving = f2.Imagex[2];
        if (target == "sheet") {
            s.f1.Check3->setChecked(true);
            moving = f2.Picture1;
        } else if (target == "title") {
            s.f1.al11[1]->trigger();
            s.f1.Check3->setChecked(true);
            QTest::mouseDClick(f2.Label1, Qt::LeftButton);
            QCOMPARE(int(s.app->module1().titlesel), 1);
            QTest::keyClick(f2.Text2, Qt::Key_Return);
            moving = f2.Label1;
        }
        s.f1.Check1->setChecked(fast);
        const Twips start = s.at(moving), heading = s.at(f2.Labelx[2]), other = s.at(f2.Imagex[1]);
        const Twips sheet = s.at(f2.Picture1);
        const struct {
            const char *button;
            float dx, dy;
        } steps[] = {{"Command1", sideways, 0}, {"Command2", -sideways, 0}, {"Command3", 0, -upDown},
                     {"Command4", 0, upDown},   {"Command3", 0, -upDown},   {"Command1", sideways, 0}};
        float dx = 0, dy = 0;
        for (const auto &step : steps) {
            QTest::mouseClick(s.f1.findChild<QPushButton *>(step.button), Qt::LeftButton);
            dx += step.dx;
            dy += step.dy;
            QCOMPARE(s.at(moving).left, start.left + dx);
            QCOMPARE(s.at(moving).top, start.top + dy);
        }
        QVERIFY(s.dialogs.messages.empty());
        if (target == "photo") {
            // The heading goes with its photo and stays in front of it; nothing else moves.
            QCOMPARE(s.at(f2.Labelx[2]).left, heading.left + dx);
            QCOMPARE(s.at(f2.Labelx[2]).top, heading.top + dy);
            QVERIFY(stackIndex(f2.Labelx[2]) > stackIndex(f2.Imagex[2]));
            QCOMPARE(s.at(f2.Imagex[1]).left, other.left);
            QCOMPARE(s.at(f2.Picture1).top, sheet.top);
        } else {
            // Photos keep their places on the sheet.
            QCOMPARE(s.at(f2.Imagex[1]).left, other.left);
            QCOMPARE(s.at(f2.Imagex[1]).top, other.top);
        }
        // A double-click on a photo gives the buttons back to the photo.
        s.select(1);
        QCOMPARE(int(s.app->module1().titlesel), 0);
    }

    void photoBuiltWithoutHeadingMovesAlone()
    {
        EditedSheet s;
        s.build(2, 0);
        s.select(2);
        const Twips before = s.at(s.f2.Imagex[2]);
        QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
        QCOMPARE(s.at(s.f2.Imagex[2]).top, before.top + 50);
        QVERIFY(s.dialogs.messages.empty());
    }

    // The preview fits the thumbnail as it stands on the sheet, keeping its corner.
    void selection_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<float>("previewWidth");
        QTest::addColumn<float>("previewHeight");
        QTest::newRow("2000 x 1500: r = 0.75") << "2000"
                                               << "1500" << float(1993 / 0.75) << 1993.f;
        QTest::newRow("3000 x 1500: r = 0.5") << "3000"
                                              << "1500" << 2664.f << 1332.f;
    }
    void selection()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(float, previewWidth);
        QFETCH(float, previewHeight);
        EditedSheet s;
        s.f1.m221[1]->trigger(); // 等間隔: every thumbnail Text1 x Text2
        s.build(3, 5, width, height);
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        s.app->module1().titlesel = 1;
        f1.setMinimizedState();
        s.select(1); // photo 1 goes behind its neighbours' headings ...
        s.select(2);
        QCOMPARE(f1.Label2->caption(), QStringLiteral("2"));
        QCOMPARE(f1.indexn2.toText(), QStringLiteral("2"));
        QCOMPARE(int(s.app->module1().titlesel), 0);
        QVERIFY(!f1.isMinimized() && f1.isVisible());
        const Twips preview = twipsOf(f1.Imagex[0]);
        QCOMPARE(preview.left, 3240.f);
        QCOMPARE(preview.top, 1920.f);
        QCOMPARE(preview.width, previewWidth);
        QCOMPARE(preview.height, previewHeight);
        QVERIFY(f1.Imagex[0]->stretch());
        QCOMPARE(f1.Imagex[0]->picture().image(), f2.Imagex[2]->picture().image());
        // Persistent drawing comes back once the preview has been painted.
        QTRY_VERIFY(f1.autoRedraw());
        // ... and photo 2 comes to the front with its heading above it.
        QVERIFY(stackIndex(f2.Imagex[2]) > stackIndex(f2.Imagex[1]));
        QVERIFY(stackIndex(f2.Imagex[2]) > stackIndex(f2.Labelx[1]));
        QVERIFY(stackIndex(f2.Labelx[2]) > stackIndex(f2.Imagex[2]));
    }

    // A 表示消去 waiting in the queue runs after the selection and takes the double-clicked photo
    // off the sheet; the selection's queued end finds the windows as they are.
    void removedWhileBeingSelected()
    {
        EditedSheet s;
        s.build(3);
        QMetaObject::invokeMethod(s.f1.Command6, &QPushButton::click, Qt::QueuedConnection);
        s.select(2);
        QTRY_VERIFY(!s.f2.Imagex[2]);
        QTRY_VERIFY(s.f1.autoRedraw());
        QVERIFY(!s.f2.Labelx[2]);
        QCOMPARE(s.f1.Label2->caption(), QString());
        QVERIFY(s.dialogs.messages.empty());
    }

    // The worked example: pressed on a thumbnail standing at (1000, 2000), 100 right and 50 down
    // of its corner, with the sheet at (0, 120); dropped on the sheet at (1600, 2550).
    void dragExample()
    {
        EditedSheet s;
        s.build(2, 5, "720", "540");
        Form2 &f2 = s.f2;
        moveTwips(f2.Imagex[1], 1000, 2000);
        f2.Imagex_MouseDown(1, Qt::LeftButton, {}, 100, 50);
        QCOMPARE(f2.x0, 0.0);
        QCOMPARE(f2.y0, 120.0);
        QCOMPARE(f2.x1, 1100.0);
        QCOMPARE(f2.y1, 2050.0);
        f2.Picture1_DragDrop(1600, 2550);
        QCOMPARE(s.at(f2.Picture1).left, 500.f);
        QCOMPARE(s.at(f2.Picture1).top, 620.f);
        // The same travel dropped on thumbnail 2 (at 1050, 720) or on the window itself.
        moveTwips(f2.Picture1, 0, 120);
        f2.Imagex_DragDrop(2, 550, 1830);
        QCOMPARE(s.at(f2.Picture1).left, 500.f);
        QCOMPARE(s.at(f2.Picture1).top, 620.f);
        moveTwips(f2.Picture1, 0, 120);
        f2.Form_DragDrop(1600, 2670);
        QCOMPARE(s.at(f2.Picture1).left, 500.f);
        QCOMPARE(s.at(f2.Picture1).top, 620.f);
        // 原点 then puts the sheet at the window's corner, 120 above its designed place; the photos
        // keep their places on it.
        QTest::mouseClick(s.f1.Command5, Qt::LeftButton);
        QCOMPARE(s.at(f2.Picture1).left, 0.f);
        QCOMPARE(s.at(f2.Picture1).top, 0.f);
        QCOMPARE(s.at(f2.Imagex[1]).left, 1000.f);
    }

    // The mouse itself: pressed on a 720 x 540 thumbnail standing at (990, 1995), 105 right and 45
    // down of its corner, with the sheet at (0, 120) (whole pixels all). The sheet moves by the
    // pointer's travel wherever the drop lands, except on a heading, the title, an editor or
    // outside the window.
    void dragTheSheet_data()
    {
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<double>("x"); // in the drop target's own coordinates
        QTest::addColumn<double>("y");
        QTest::addColumn<float>("left");
        QTest::addColumn<float>("top");
        QTest::newRow("sheet background") << "sheet" << 1605.0 << 2565.0 << 510.f << 645.f;
        QTest::newRow("the grabbed thumbnail") << "thumbnail 1" << 600.0 << 525.0 << 495.f << 600.f;
        QTest::newRow("another thumbnail, at 1050, 720") << "thumbnail 2" << 30.0 << 45.0 << -15.f << -1155.f;
        QTest::newRow("the window above the sheet") << "window" << 3000.0 << 60.0 << 1905.f << -1980.f;
        QTest::newRow("a heading") << "heading" << 30.0 << 30.0 << 0.f << 120.f;
        QTest::newRow("the title") << "title" << 30.0 << 30.0 << 0.f << 120.f;
        QTest::newRow("the heading editor") << "editor" << 30.0 << 30.0 << 0.f << 120.f;
        QTest::newRow("outside the window") << "outside" << 30000.0 << 210.0 << 0.f << 120.f;
    }
    void dragTheSheet()
    {
        QFETCH(QString, dropOn);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(float, left);
        QFETCH(float, top);
        EditedSheet s;
        s.build(2, 5, "720", "540");
        Form2 &f2 = s.f2;
        moveTwips(f2.Imagex[1], 990, 1995);
        moveTwips(f2.Labelx[1], 4005, 3000);
        s.f1.al11[1]->trigger();
        QTest::mouseDClick(f2.Labelx[2], Qt::LeftButton); // opens the heading editor
        QVERIFY(f2.Text1->isVisible());
        QCOMPARE(s.at(f2.Picture1).top, 120.f);
        const std::map<QString, QWidget *> targets{{"sheet", f2.Picture1},        {"thumbnail 1", f2.Imagex[1]},
                                                   {"thumbnail 2", f2.Imagex[2]}, {"window", f2.client()},
                                                   {"heading", f2.Labelx[1]},     {"title", f2.Label1},
                                                   {"editor", f2.Text1},          {"outside", f2.client()}};
        QWidget *on = targets.at(dropOn);

        Pointer pointer(&f2);
        pointer.press(f2.Imagex[1], 105, 45);
        QCOMPARE(f2.x0, 0.0);
        QCOMPARE(f2.y0, 120.0);
        QCOMPARE(f2.x1, 1095.0);
        QCOMPARE(f2.y1, 2040.0);
        QVERIFY(!f2.isDraggingSheet());
        pointer.move(f2.Imagex[1], 405, 345);
        QVERIFY(f2.isDraggingSheet());
        // While dragging nothing moves; only an outline of the sheet follows the pointer.
        auto *outline = f2.findChild<QWidget *>(QStringLiteral("dragOutline"));
        QVERIFY(outline && outline->isVisible());
        QCOMPARE(s.at(f2.Picture1).left, 0.f);
        QCOMPARE(s.at(f2.Picture1).top, 120.f);
        QCOMPARE(f2.sheetOutline(), f2.Picture1->geometry().translated(20, 20));
        if (dropOn == "outside") // the pointer leaves the window
            for (int i = 0; i < 2; ++i)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside target window"));
        pointer.move(on, x, y);
        pointer.release(on, x, y);
        QVERIFY(!f2.isDraggingSheet());
        QVERIFY(!outline->isVisible());
        QCOMPARE(s.at(f2.Picture1).left, left);
        QCOMPARE(s.at(f2.Picture1).top, top);
    }

    void onlyTheLeftButtonAloneDrags()
    {
        EditedSheet s;
        s.build(1, 0);
        Form2 &f2 = s.f2;
        Pointer pointer(&f2);
        // The right button records the grab but drags nothing.
        pointer.press(f2.Picture1, 300, 6990, Qt::RightButton);
        QCOMPARE(f2.x1, 300.0);
        QCOMPARE(f2.y1, 6990.0);
        pointer.move(f2.Picture1, 900, 7500);
        QVERIFY(!f2.isDraggingSheet());
        pointer.release(f2.Picture1, 900, 7500, Qt::RightButton);
        QCOMPARE(s.at(f2.Picture1).top, 120.f);
        // Pressing the title starts no drag either.
        s.f1.al11[1]->trigger();
        pointer.press(f2.Label1, 10, 10);
        pointer.move(f2.Picture1, 900, 7500);
        pointer.release(f2.Picture1, 900, 7500);
        QVERIFY(!f2.isDraggingSheet());
        QCOMPARE(s.at(f2.Picture1).top, 120.f);
        // The left button on the background drags, dropped on the background.
        pointer.press(f2.Picture1, 300, 6990);
        pointer.move(f2.Picture1, 600, 7290);
        QVERIFY(f2.isDraggingSheet());
        pointer.release(f2.Picture1, 900, 7590);
        QCOMPARE(s.at(f2.Picture1).left, 600.f);
        QCOMPARE(s.at(f2.Picture1).top, 720.f);
    }

    void functionKeys_data()
    {
        QTest::addColumn<int>("pressedIn");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("restored");
        QTest::newRow("F1 in the operation window") << 1 << int(Qt::Key_F1) << 1;
        QTest::newRow("F2 in the operation window") << 1 << int(Qt::Key_F2) << 2;
        QTest::newRow("F1 in the sheet window") << 2 << int(Qt::Key_F1) << 1;
        QTest::newRow("F2 in the sheet window") << 2 << int(Qt::Key_F2) << 2;
    }
    void functionKeys()
    {
        QFETCH(int, pressedIn);
        QFETCH(int, key);
        QFETCH(int, restored);
        EditedSheet s;
        s.build(1);
        Form *windows[] = {nullptr, &s.f1, &s.f2};
        // The key reaches the window before its focused control, even in the heading editor.
        QWidget *control = pressedIn == 1 ? static_cast<QWidget *>(s.f1.File1) : s.f2.Text1;
        windows[restored]->setMaximizedState();
        windows[restored]->setMinimizedState();
        QTest::keyClick(control, Qt::Key(key));
        QVERIFY(!windows[restored]->isMinimized());
        QVERIFY(!windows[restored]->isMaximized());
        QVERIFY(windows[restored]->isVisible());
    }

    void timerBringsTheWindowBackOnce()
    {
        EditedSheet s;
        Form2 &f2 = s.f2;
        f2.showSheet();
        QVERIFY(!f2.Timer1->isActive());
        QCOMPARE(f2.Timer1->interval(), 5000);
        // As the clipboard copy of the sheet screen leaves it: lifted 400 twips, the timer on.
        setTwipsTop(&f2, -400);
        QCoreApplication::processEvents();
        const float lifted = s.at(&f2).top;
        f2.Timer1->start();
        f2.Timer1_Timer();
        QCOMPARE(s.at(&f2).top, lifted + 400);
        QVERIFY(!f2.Timer1->isActive());
    }
};

QTEST_MAIN(TestEditingMoves)
#include "test_editing_moves.moc"
