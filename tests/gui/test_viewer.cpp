// The single-image window on real widgets: opening a picture in the display modes, stepping,
// passing over removed or unreadable pictures, moving, resizing and cutting with the mouse.
#include "test_viewer_fixture.h"

#include <QPointer>

using namespace talmo;
using namespace talmo::test;

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void openTwiceInModeOneTakesTheBoxFromTheControl()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {300, 400}}, {"a3.jpg", {1600, 900}}});
        v.f1().shows11[1]->trigger();
        QCOMPARE(int(v.f1().viewerState.pwidth3), 15360);
        QCOMPARE(int(v.f1().viewerState.pheight3), 11520);

        v.open(2); // tall: the full box height, narrower than the screen
        QVERIFY(v.dialogs.messages.empty());
        QCOMPARE(v.image(), (Twips{0, 0, 8640, 11520}));
        QVERIFY(v.f3().isVisible() && v.f3().Image1->isVisible());
        QCOMPARE(v.f3().caption(), QStringLiteral("１画像拡大表示"));
        QVERIFY(v.f1().windowState() & Qt::WindowMinimized);
        QVERIFY(v.f2().windowState() & Qt::WindowMinimized);
        QCOMPARE(v.f3().geometry(), QRect(0, 0, 1024, 768));
        // The full picture is held, whatever size it is shown at.
        QCOMPARE(v.f3().Image1->picture().image().size(), QSize(300, 400));

        v.open(3); // wide: fitted into the tall picture's size, which the control had
        QCOMPARE(int(v.f1().viewerState.pwidth3), 8640);
        QCOMPARE(int(v.f1().viewerState.pheight3), 11520);
        // Bound by the box width; the height from the thumbnail's proportion (its whole pixels).
        const QSize thumb = v.f2().Imagex[3]->picture().image().size();
        QCOMPARE(v.image(), (Twips{0, 0, 8640, float(double(thumb.height()) / thumb.width() * 8640)}));
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 3"));
        QCOMPARE(twipsOf(v.f3().Label3).top, -200.f);
        QCOMPARE(twipsOf(v.f3().Label3).left, 0.f);
        // What shows is the picture scaled to the control.
        const QImage shot = v.f3().grab().toImage();
        QVERIFY(qAbs(shot.pixelColor(200, 150).green() - 120) <= 4);
    }

    void naturalSizeCentresALargePicture()
    {
        Viewer v;
        v.build({{"a1.bmp", {2000, 1500}}, {"a2.bmp", {64, 48}}}, /*quadrants=*/true);
        v.f1().shows11[2]->trigger();
        const auto before =
            std::make_tuple(v.f1().viewerState.pwidth3, v.f1().viewerState.pheight3, v.f1().viewerState.oritu);
        v.open(1);
        QVERIFY(v.dialogs.messages.empty());
        // 30000 x 22500 twips on a 15360 x 11520 screen: cut off evenly on every side.
        QCOMPARE(v.image(), (Twips{-7320, -5490, 30000, 22500}));
        QVERIFY(!v.f3().Image1->stretch());
        QCOMPARE(std::make_tuple(v.f1().viewerState.pwidth3, v.f1().viewerState.pheight3, v.f1().viewerState.oritu),
                 before);
        QCOMPARE(twipsOf(v.f3().Label3).top, -5690.f);
        // The picture's middle lies on the screen's middle.
        const QImage shot = v.f3().grab().toImage();
        QCOMPARE(shot.pixelColor(511, 383), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(512, 383), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(511, 384), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(512, 384), QColor(Qt::yellow));

        // A step centres the next picture; the menu records the natural size as the box.
        v.clickImage(Qt::LeftButton, {600, 500});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.2"));
        QCOMPARE(v.image(), (Twips{7200, 5400, 960, 720}));
        v.f1().shows11[2]->trigger();
        QCOMPARE(int(v.f1().viewerState.pwidth3), 960);
        QCOMPARE(v.f1().viewerState.oritu, 0.75f);
    }

    void aLargePhotoIsDecodedAtTheSizeShown()
    {
        // A real photo of 2560 x 1600 in mode 1 on a 1024 x 768 screen, shown at 1024 x 640: it is
        // decoded at that size (libjpeg scales by half in the DCT, then smoothing to the size),
        // and its whole picture follows in the background, held back here until the test lets it.
        const QString photo = corpus(QStringLiteral("jpeg/good/mate-LadyBird.jpg"));
        Viewer v;
        v.buildFrom({{"a1.jpg", photo}, {"a2.jpg", photo}});
        v.f1().shows11[1]->trigger();
        QSemaphore gate;
        v.f3().lookahead().setBeforeWholeDecode([&gate](const QString &) {
            gate.acquire();
            gate.release();
        });
        v.open(1);
        QCOMPARE(v.image(), (Twips{0, 0, 15360, 9600}));
        QCOMPARE(v.f3().Image1->picture().image().size(), QSize(1024, 640));
        QVERIFY(v.f3().awaitsWhole());

        // What shows inside the control's frame is what a smooth scaling of the whole decode
        // shows, within a small tolerance: on average within 0.5 of 255 a channel, and no channel
        // of any pixel further than 32 (at the ladybird's sharpest edges; 0.33 and 30 measured).
        const QImage shown = v.f3().Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage smooth = QImage(photo)
                                  .scaled(QSize(1024, 640), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), smooth.size());
        double total = 0;
        int worst = 0;
        for (int y = 1; y < shown.height() - 1; ++y)
            for (int x = 1; x < shown.width() - 1; ++x) {
                const QRgb a = shown.pixel(x, y), b = smooth.pixel(x, y);
                for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                    total += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        const double mean = total / (3.0 * (shown.width() - 2) * (shown.height() - 2));
        qInfo("scaled decode against smooth scaling: mean %.2f, worst %d", mean, worst);
        QVERIFY(mean <= 0.5);
        QVERIFY(worst <= 32);

        // 実画像サイズ needs the whole picture: the control stays hidden until it is there, then
        // takes its natural size, centred.
        v.f1().shows11[2]->trigger();
        QVERIFY(!v.f3().Image1->isVisible());
        gate.release();
        QTRY_VERIFY(v.f3().Image1->isVisible());
        QCOMPARE(v.image(), (Twips{-11520, -6240, 38400, 24000}));
        QCOMPARE(v.f3().Image1->picture().image().size(), QSize(2560, 1600));
        QVERIFY(!v.f3().awaitsWhole());

        // A file gone before its whole picture was read: the scaled decode stays on show.
        v.f1().shows11[1]->trigger();
        gate.acquire();
        v.clickImage(Qt::LeftButton, {100, 100});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.2"));
        QVERIFY(v.f3().awaitsWhole());
        QVERIFY(QFile::remove(v.dir + "/a2.jpg"));
        gate.release();
        QTRY_VERIFY(!v.f3().awaitsWhole());
        QCOMPARE(v.f3().Image1->picture().image().size(), QSize(1024, 640));
        QVERIFY(v.f3().Image1->isVisible());
        v.f3().lookahead().setBeforeWholeDecode(nullptr);
    }

    void steppingToBothEnds()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}, {"a3.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger(); // small box: room around the picture to press on
        v.open(2);
        QCOMPARE(v.image(), (Twips{2500, 1500, 10360, 7770}));
        v.pressWindow(Qt::LeftButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.3"));
        v.f1().setNormalState();
        v.f2().setNormalState();
        v.pressWindow(Qt::LeftButton, {20, 700});
        QCOMPARE(v.dialogs.lastText(), QStringLiteral("最後の画像です。"));
        QCOMPARE(v.dialogs.messages.back().title, QStringLiteral("メッセージ"));
        QCOMPARE(v.dialogs.messages.back().buttons, Dialogs::OkOnly);
        QVERIFY(v.f1().windowState() & Qt::WindowMinimized);
        QVERIFY(v.f2().windowState() & Qt::WindowMinimized);
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.3"));
        QVERIFY(v.f3().Image1->isVisible());

        // A click on the picture steps as well: right goes back.
        v.clickImage(Qt::RightButton, {100, 100});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.2"));
        v.pressWindow(Qt::RightButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.1"));
        // A press on a label does nothing.
        v.f1().m731[1]->trigger();
        v.pressWindow(Qt::RightButton, v.pixelOf(v.f3().Label9, {2, 2}));
        QCOMPARE(v.dialogs.messages.size(), std::size_t(1));
        v.pressWindow(Qt::RightButton, {20, 700});
        QCOMPARE(v.dialogs.lastText(), QStringLiteral("最初の画像です。これ以上戻れません。"));
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.1"));
    }

    void theNumberOnShowIsKeptForStepping()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}, {"a3.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger();
        v.open(1);
        v.pressWindow(Qt::LeftButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.2"));
        QCOMPARE(v.f1().viewerState.shownNumber, std::optional<std::int16_t>(2));
        // A display mode chosen after the step shows the selected number again, and the next
        // step counts from it.
        v.f1().shows11[3]->trigger();
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 1"));
        QCOMPARE(v.f1().viewerState.shownNumber, std::optional<std::int16_t>(1));
        v.pressWindow(Qt::LeftButton, {5, 760});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.2"));
        // A selection whose text is no number leaves nothing to step from: a press does nothing.
        v.f1().Label2->setCaption(QStringLiteral("x"));
        v.f1().shows11[3]->trigger();
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. x"));
        QCOMPARE(v.f1().viewerState.shownNumber, std::nullopt);
        v.pressWindow(Qt::LeftButton, {5, 760});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. x"));
        QVERIFY(v.dialogs.messages.empty());
    }

    void passingOverPicturesThatCannotBeShown()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}},
                 {"a2.jpg", {640, 480}},
                 {"a3.jpg", {640, 480}},
                 {"a4.jpg", {640, 480}},
                 {"a5.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger();
        v.f2().Imagex.unload(2); // removed from the sheet
        QVERIFY(QFile::remove(v.dir + "/a4.jpg")); // deleted since the build
        v.open(1);
        v.pressWindow(Qt::LeftButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.3"));
        v.pressWindow(Qt::LeftButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.5"));
        v.pressWindow(Qt::RightButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.3"));
        v.pressWindow(Qt::RightButton, {20, 700});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.1"));
        QVERIFY(v.dialogs.messages.empty());

        // Nothing left to show beyond a removed last picture: the end message, and the picture
        // on show stays.
        v.open(3);
        v.f2().Imagex.unload(5);
        v.pressWindow(Qt::LeftButton, {20, 700});
        QCOMPARE(v.dialogs.lastText(), QStringLiteral("最後の画像です。"));
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 3"));
        QVERIFY(v.f3().Image1->isVisible());

        // "１枚拡大" on a deleted file names it.
        v.dialogs.messages.clear();
        v.select(4);
        QTest::mouseClick(v.f1().Command8, Qt::LeftButton);
        v.settle();
        QCOMPARE(v.dialogs.messages.size(), std::size_t(1));
        QVERIFY(v.dialogs.lastText().contains(v.dir + "/a4.jpg"));
        QCOMPARE(v.dialogs.messages.back().title, QStringLiteral("メッセージ"));
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 3"));
    }

    void pressesDuringASlowDecodeAreEachCarriedOut()
    {
        // Each picture is decoded only when it is wanted, and the decode waits until the test lets
        // it go on: the presses after the first come while the first step's picture is decoded,
        // the window answering meanwhile.
        Viewer v;
        v.build({{"a1.jpg", {640, 480}},
                 {"a2.jpg", {640, 480}},
                 {"a3.jpg", {640, 480}},
                 {"a4.jpg", {640, 480}},
                 {"a5.jpg", {640, 480}},
                 {"a6.jpg", {640, 480}},
                 {"a7.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger();
        QVERIFY(QFile::remove(v.dir + "/a3.jpg")); // cannot be shown: passed over once decoding fails
        v.f2().Imagex.unload(5); // removed from the sheet: passed over at once
        PictureLookahead &decoder = v.f3().lookahead();
        decoder.setLookaheadEnabled(false);
        v.open(2);
        QSemaphore gate;
        decoder.setBeforeDecode([&gate](const QString &) {
            gate.acquire();
            gate.release();
        });
        struct Quick {
            bool duringDecode = false; // the presses after the first came while it decoded
            QStringList shown, captionAtMessage;
        };
        const auto pressQuickly = [&](const std::vector<Qt::MouseButton> &buttons) {
            Quick seen;
            QSignalSpy captions(v.f3().Label3, &Label::captionChanged);
            v.dialogs.whileShown = [&] { seen.captionAtMessage << v.f3().Label3->caption(); };
            v.pressWindowNow(buttons[0], {20, 700});
            seen.duringDecode = v.f3().isLoading();
            for (std::size_t i = 1; i < buttons.size(); ++i)
                v.pressWindowNow(buttons[i], {20, 700});
            gate.release();
            v.settle();
            gate.acquire();
            for (const QList<QVariant> &c : captions)
                seen.shown << c[0].toString();
            return seen;
        };

        // Three steps from 2, one by one, pass over 3 and 5: 4, 6, 7. Only 7 is put on show.
        Quick seen = pressQuickly({Qt::LeftButton, Qt::LeftButton, Qt::LeftButton});
        QVERIFY(seen.duringDecode);
        QCOMPARE(seen.shown, QStringList{"  NO.7"});
        QVERIFY(v.dialogs.messages.empty());
        QVERIFY(v.f3().Image1->isVisible());
        QCOMPARE(v.image(), (Twips{2500, 1500, 10360, 7770}));

        // From 4: 6, 7, a step past the end, which puts 7 on show and then says so, and the
        // steps after it go on: back to 6, then 4.
        gate.release();
        v.open(4);
        gate.acquire();
        seen = pressQuickly({Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::RightButton});
        QVERIFY(seen.duringDecode);
        QCOMPARE(v.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(v.dialogs.lastText(), QStringLiteral("最後の画像です。"));
        QCOMPARE(seen.captionAtMessage, QStringList{"  NO.7"});
        QCOMPARE(seen.shown, (QStringList{"  NO.7", "  NO.4"}));
        QVERIFY(v.f1().windowState() & Qt::WindowMinimized);
        QVERIFY(v.f3().Image1->isVisible());

        // A press while a slideshow tick decodes its picture steps on from that picture after it.
        v.select(1);
        gate.release();
        v.startSlides(0);
        gate.acquire();
        QSignalSpy captions(v.f3().Label3, &Label::captionChanged);
        v.f1().viewer().Timer1_Timer();
        QVERIFY(v.f3().isLoading());
        v.pressWindowNow(Qt::LeftButton, {20, 700});
        QVERIFY(captions.isEmpty());
        gate.release();
        QTRY_COMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.4"));
        QCOMPARE(captions.first()[0].toString(), QStringLiteral("  N0. 2"));
        QTest::mouseClick(v.f1().Command11, Qt::LeftButton);
        decoder.setBeforeDecode(nullptr);
    }

    void endingWhileADecodeOrASlideshowRuns_data()
    {
        QTest::addColumn<bool>("slideshow");
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("opening a picture, 閉じる") << false << false;
        QTest::newRow("a slideshow tick, the operation window closed") << true << true;
    }
    void endingWhileADecodeOrASlideshowRuns()
    {
        // The program ends while a picture is still being decoded (its windows unloaded, or at
        // once without them): when the decode reports, nothing is shown or said, and the windows
        // go with their decoder (the sanitizers watch the threads and the memory).
        QFETCH(bool, slideshow);
        QFETCH(bool, closeWindow);
        QSemaphore gate;
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}, {"a3.jpg", {640, 480}}});
        v.app->setOnEnd([] {});
        PictureLookahead &decoder = v.f3().lookahead();
        decoder.setLookaheadEnabled(false);
        if (slideshow) {
            v.select(1);
            v.startSlides(0);
        }
        decoder.setBeforeDecode([&gate](const QString &) {
            gate.acquire();
            gate.release();
        });
        if (slideshow) {
            v.f1().viewer().Timer1_Timer();
        } else {
            v.select(2);
            QTest::mouseClick(v.f1().Command8, Qt::LeftButton);
        }
        QVERIFY(v.f3().isLoading());
        QPointer<Form3> view(&v.f3());
        QSignalSpy captions(v.f3().Label3, &Label::captionChanged);
        QSignalSpy decoded(&decoder, &PictureLookahead::decoded);
        if (closeWindow)
            v.f1().close();
        else
            v.app->end();
        QVERIFY(v.app->hasEnded());
        gate.release();
        if (closeWindow) {
            // Unloaded: the window goes, and its decoder with it, the decode finished or not.
            QTRY_VERIFY(view.isNull());
        } else {
            // The report was posted to the window before the spy saw it: it arrives now.
            QTRY_COMPARE(decoded.count(), 1);
            QCoreApplication::processEvents();
            QVERIFY(!view->isVisible());
        }
        QVERIFY(captions.isEmpty());
        QVERIFY(v.dialogs.messages.empty());
    }

    void nothingSelected()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}});
        QTest::mouseClick(v.f1().Command8, Qt::LeftButton);
        QCOMPARE(
            v.dialogs.lastText(),
            QStringLiteral("拡大表示したい画像をダブルクリックして\n選択してから「１枚拡大」を実行してください。"));
        QVERIFY(!v.f3().isVisible());
    }

    void resizeThenStepInFreeSize()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {300, 400}}});
        v.f1().shows11[5]->trigger();
        v.open(1);
        QCOMPARE(v.image(), (Twips{0, 0, 15360, 11520}));
        // Right-drag from (300, 300) to (400, 200) pixels: a trail of outlines, then the new size.
        v.mouse(QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
        v.mouse(QEvent::MouseMove, {350, 250}, Qt::NoButton, Qt::RightButton);
        v.mouse(QEvent::MouseMove, {400, 200}, Qt::NoButton, Qt::RightButton);
        QCOMPARE(v.f3().Label9->caption(), QStringLiteral("【拡大縮小中（モード番号2）】"));
        QCOMPARE(v.f3().outlines().trailSize(), std::size_t(2));
        v.mouse(QEvent::MouseButtonRelease, {400, 200}, Qt::RightButton, Qt::NoButton);
        QCOMPARE(v.image(), (Twips{0, 0, 6000, 3000}));
        QCOMPARE(v.f3().outlines().trailSize(), std::size_t(0));
        QCOMPARE(v.f3().Label9->caption(), QStringLiteral("【表示中】"));
        double w = 0, h = 0;
        v.app->module1().viewwidth.toNumber(&w);
        v.app->module1().viewheight.toNumber(&h);
        QCOMPARE(w, 6000.0);
        QCOMPARE(h, 3000.0);
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 1")); // a drag is no click

        // The next picture is fitted into the free size: tall, so bound by its height.
        v.pressWindow(Qt::LeftButton, {700, 500});
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  NO.2"));
        QCOMPARE(v.image(), (Twips{0, 0, 2250, 3000}));
        QCOMPARE(int(v.f1().viewerState.pwidth3), 6000);
        QCOMPARE(int(v.f1().viewerState.pheight3), 3000);

        // Released on the corner's row: no area, the size stays.
        v.mouse(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
        v.mouse(QEvent::MouseMove, {0, 150}, Qt::NoButton, Qt::RightButton);
        v.mouse(QEvent::MouseButtonRelease, {0, 150}, Qt::RightButton, Qt::NoButton);
        QCOMPARE(v.image(), (Twips{0, 0, 2250, 3000}));
    }

    void leftDragMovesThePicture()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger();
        v.open(1);
        const Twips at = v.image();
        v.mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        v.mouse(QEvent::MouseMove, {110, 105}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(v.f3().Label9->caption(), QStringLiteral("【移動中（モード番号1）】"));
        QVERIFY(!v.f3().Label3->isVisible());
        QVERIFY(v.f3().outlines().following());
        v.mouse(QEvent::MouseMove, {300, 200}, Qt::NoButton, Qt::LeftButton);
        // The frame follows the pointer, keeping where the picture was taken.
        QCOMPARE(v.f3().outlines().following()->topLeft(),
                 QPoint(twipsToPixelsX(at.left) + 190, twipsToPixelsY(at.top) + 95));
        // Released over the picture: it moves by the distance from the press point.
        v.mouse(QEvent::MouseButtonRelease, {300, 200}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(v.image(), (Twips{at.left + 3000, at.top + 1500, at.width, at.height}));
        QVERIFY(!v.f3().outlines().following());
        QVERIFY(v.f3().Label3->isVisible());
        QCOMPARE(twipsOf(v.f3().Label3).top, at.top + 1300);
        QCOMPARE(v.f3().Label9->caption(), QStringLiteral("【表示中】"));
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 1")); // no step

        // Dropped on the window, outside the picture, with no remarks: the label stays hidden.
        v.f1().m731[0]->trigger();
        const Twips moved = v.image();
        v.mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
        v.mouse(QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
        v.mouse(QEvent::MouseButtonRelease, {-100, -60}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(v.image(), (Twips{moved.left - 1650, moved.top - 1050, at.width, at.height}));
        QVERIFY(!v.f3().Label3->isVisible());

        // A drag whose release never came (the picture was hidden under it) is forgotten at the
        // next move without the button: the picture answers the mouse again.
        v.mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
        v.mouse(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton);
        QVERIFY(v.f3().outlines().following());
        v.mouse(QEvent::MouseMove, {30, 40}, Qt::NoButton, Qt::NoButton);
        QVERIFY(!v.f3().outlines().following());
        QCOMPARE(v.f3().Label5->caption(), QStringLiteral("x / 450"));
        QCOMPARE(v.num(v.f3().dragflag), 0.0);
    }

    void cutDraggedUpAndLeft()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}, {"a2.jpg", {640, 480}}});
        v.f1().shows11[4]->trigger();
        v.open(1);
        const QImage plain = v.f3().grab().toImage();
        v.mouse(QEvent::MouseButtonPress, {400, 300}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
        v.mouse(QEvent::MouseMove, {250, 200}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
        v.mouse(QEvent::MouseMove, {100, 50}, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
        QVERIFY(v.f3().outlines().following());
        QCOMPARE(v.f3().outlines().trailSize(), std::size_t(0));
        v.mouse(QEvent::MouseButtonRelease, {100, 50}, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
        Module1 &g = v.app->module1();
        QCOMPARE(v.num(g.cutx0), 6000.0);
        QCOMPARE(v.num(g.cuty0), 4500.0);
        QCOMPARE(v.num(g.cutx1), 1500.0);
        QCOMPARE(v.num(g.cuty1), 750.0);
        // Neither a resize nor a step; the cut's outline is drawn and leaves no trace when it goes.
        QCOMPARE(v.image().width, 10360.f);
        QCOMPARE(v.f3().Label3->caption(), QStringLiteral("  N0. 1"));
        QVERIFY(!v.f3().outlines().following());
        const QRect kept(167 + 100, 100 + 50, 300, 250);
        QCOMPARE(v.f3().outlines().kept(), std::optional<QRect>(kept));
        const QImage marked = v.f3().grab().toImage();
        QVERIFY(marked.pixel(kept.topLeft()) != plain.pixel(kept.topLeft()));
        QCOMPARE(marked.pixel(kept.center()), plain.pixel(kept.center()));
        v.f3().refresh();
        QCOMPARE(v.f3().grab().toImage(), plain);

        // A plain press resets the cut to the whole picture; a cut without area is no cut.
        v.mouse(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
        v.clickImage(Qt::MiddleButton, {50, 50});
        QCOMPARE(v.num(g.cutx1), 10360.0);
        v.mouse(QEvent::MouseButtonPress, {400, 300}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
        v.mouse(QEvent::MouseButtonRelease, {400, 100}, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
        QCOMPARE(v.num(g.cutx0), 0.0);
        QCOMPARE(v.num(g.cuty1), 7770.0);
        QVERIFY(!v.f3().outlines().kept());
    }

    void windowKeysAndModeZero()
    {
        Viewer v;
        v.build({{"a1.jpg", {640, 480}}});
        v.f1().shows11[0]->trigger();
        v.open(1);
        // Mode 0: the normal state, the window's top 300 twips above the screen.
        QVERIFY(!(v.f3().windowState() & Qt::WindowMaximized));
        QCOMPARE(twipsOf(&v.f3()).top, -300.f);
        QCOMPARE(v.f3().geometry(), QRect(0, -20, 1024, 768));
        QCOMPARE(v.image(), (Twips{0, 0, 15360, 11520}));
        QTest::keyClick(&v.f3(), Qt::Key_F2);
        QVERIFY(!(v.f2().windowState() & Qt::WindowMinimized));
        QVERIFY(v.f1().windowState() & Qt::WindowMinimized);
        QTest::keyClick(&v.f3(), Qt::Key_Escape);
        QVERIFY(v.f3().windowState() & Qt::WindowMinimized);
        QVERIFY(!(v.f1().windowState() & Qt::WindowMinimized));
        // Another mode maximises it over the whole screen again.
        v.f1().shows11[1]->trigger();
        QVERIFY(v.f3().windowState() & Qt::WindowMaximized);
        QCOMPARE(twipsOf(&v.f3()).top, 0.f);
    }
};

QTEST_MAIN(TestViewer)
#include "test_viewer.moc"
