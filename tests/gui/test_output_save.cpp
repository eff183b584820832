// The save-name window and the sheet saves (BMP and JPG): folders and files on disk, the
// questions and messages, and the pixels of the saved pictures read back by a second reader.
#include "small_disk.h"
#include "test_output_support.h"

#include "output/command_run.h"
#include "output/form5.h"
#include "output/save_messages.h"
#include "output/save_rules.h"
#include "platform/twips.h"
#include "workspace/module1.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImageWriter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace talmo;
using namespace talmo::test;

namespace {
struct Saving : Running {
    QTemporaryDir out;
    Form1 &f1() { return app->window<Form1>(); }
    Form2 &f2() { return app->window<Form2>(); }
    QString outPath(const QString &name) const { return QDir(out.path()).filePath(name); }
    // A picture file of the given size and colour, standing for an older save.
    void oldFile(const QString &name, const QColor &c = Qt::red)
    {
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(c);
        QVERIFY(img.save(outPath(name)));
    }
    QStringList texts() const
    {
        QStringList l;
        for (const auto &m : dialogs.messages)
            l << m.text;
        return l;
    }
    // The sheet window as wide as the screen: the whole sheet surface is saved.
    void screenWideSheet()
    {
        f2().showSheet();
        setTwips(&f2(), 0, 0, screenWidthTwips(), screenHeightTwips());
        QVERIFY(!(screenWidthTwips() > twipsOf(&f2()).width));
    }
};

// Photo n's colour at the centre of its thumbnail, in a picture of the whole sheet surface.
void checkEveryPhoto(Form2 &f2, int count, const QImage &saved)
{
    for (int n = 1; n <= count; ++n) {
        const QPoint c = f2.Imagex[n]->geometry().center();
        QVERIFY2(saved.rect().contains(c), qPrintable(QStringLiteral("photo %1 outside the picture").arg(n)));
        QCOMPARE(saved.pixelColor(c), photoColour(n));
    }
}
} // namespace

class TestOutputSave : public QObject {
    Q_OBJECT
private slots:
    // ---- The save-name window --------------------------------------------------------------
    void saveNameWindowShowsTheFolderAndTakesTheAnswer()
    {
        Saving s;
        for (const char *name : {"IMG_0001.JPG", "photo.2004.jpg", "b.bmp"})
            s.oldFile(QString::fromLatin1(name));
        QFile(s.outPath("note.txt")).open(QIODevice::WriteOnly);
        Module1 &g = s.app->module1();
        g.savefolder = s.out.path();
        Form8 &f8 = s.app->window<Form8>();
        f8.show();
        QStringList listed;
        for (int i = 0; i < f8.File1->listCount(); ++i)
            listed << f8.File1->fileName(i);
        listed.sort();
        QCOMPARE(listed, QStringList({"IMG_0001.JPG", "b.bmp", "photo.2004.jpg"}));
        QStringList qualities;
        for (int i = 0; i < f8.Combo1->count(); ++i)
            qualities << f8.Combo1->itemText(i);
        QCOMPARE(qualities, QStringList({"30", "40", "50", "60", "70", "80", "85", "90", "95", "98", "99", "100"}));
        QCOMPARE(f8.Combo1->currentText(), QStringLiteral("80"));
        QVERIFY(f8.Text1->text().isEmpty());

        // A click on an entry gives its name up to the first ".".
        for (const auto &[entry, name] :
             {std::pair{"photo.2004.jpg", "photo"}, std::pair{"IMG_0001.JPG", "IMG_0001"}}) {
            const auto items = f8.File1->findItems(QString::fromLatin1(entry), Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            QTest::mouseClick(f8.File1->viewport(), Qt::LeftButton, {}, f8.File1->visualItemRect(items[0]).center());
            QCOMPARE(f8.Text1->text(), QString::fromLatin1(name));
        }

        // A quality that is no whole number from 1 to 100 is sent back; the window stays.
        f8.Combo1->setEditText(QStringLiteral("8O"));
        QTest::mouseClick(f8.Command1, Qt::LeftButton);
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral("ＪＰＧ圧縮率「8O」が正しくありません。1 から 100 までの整数を入力してください。"));
        QVERIFY(f8.isVisible());
        f8.Combo1->setEditText(QStringLiteral("80"));
        QTest::mouseClick(f8.Command1, Qt::LeftButton);
        QCOMPARE(int(g.jpgquality), 80);
        QVERIFY(!f8.isVisible());

        // The program discarding the window is no cancel; the user's close box is.
        s.app->unload(8);
        QCOMPARE(int(g.savecancel), 0);
        Form8 &again = s.app->window<Form8>();
        QVERIFY(again.Text1->text().isEmpty());
        again.show();
        again.close();
        QCOMPARE(int(g.savecancel), 1);
        QVERIFY(!s.app->isLoaded(8));
    }

    // ---- The sheet saves --------------------------------------------------------------------
    void narrowSheetWindowIsSavedAsItShows()
    {
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 4));
        Form2 &f2 = s.f2();
        // The designed window (9900 twips) is narrower than the screen; the sheet moved a little.
        QVERIFY(screenWidthTwips() > twipsOf(&f2).width);
        moveTwips(f2.Picture1, -1500, -750);
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("gazou7")};
        s.f1().albumsave1->trigger();
        waitForCommand(*s.app);

        const QString path = s.outPath("gazou7.bmp");
        QCOMPARE(s.texts(), QStringList({savemsg::kBmpIntro, path + savemsg::kBmpDone}));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("BMP形式保存"));
        QCOMPARE(s.dialogs.messages[0].buttons, Dialogs::OkOnly);
        QCOMPARE(s.dialogs.messages[1].title, QStringLiteral("メッセージ"));
        QCOMPARE(QStringList(s.dialogs.browseTitles.begin(), s.dialogs.browseTitles.end()),
                 QStringList({"保存したいホルダーを選択してください。"}));
        QCOMPARE(s.f1().fname, QStringLiteral("gazou7.bmp"));
        // The client area, exactly as the window shows it.
        QCOMPARE(magickSize(path), f2.client()->size());
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 f2.client()->grab().toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(twipsOf(f2.Picture1).left, -1500.f);
        QVERIFY(!s.app->isLoaded(8));
        QCOMPARE(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"gazou7.bmp"}));
    }

    void sheetThreeScreensTallIsSavedWhole()
    {
        Saving s;
        const int count = 30;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), count));
        s.screenWideSheet();
        Form2 &f2 = s.f2();
        QVERIFY(f2.Picture1->height() > 3 * 768);
        // Scrolled down: the save still takes the whole surface from its top.
        moveTwips(f2.Picture1, 0, -20000);
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("tall")};
        s.f1().albumsave1->trigger();
        waitForCommand(*s.app);

        const QString path = s.outPath("tall.bmp");
        QCOMPARE(s.dialogs.lastText(), path + savemsg::kBmpDone);
        QCOMPARE(magickSize(path), f2.Picture1->size());
        const QImage saved(path);
        checkEveryPhoto(f2, count, saved);
        // The second reader sees the same photos at the top, the middle and the bottom.
        for (int n : {1, count / 2, count}) {
            const QPoint c = f2.Imagex[n]->geometry().center();
            QCOMPARE(magickPixel(path, c.x(), c.y()), photoColour(n));
        }
        QCOMPARE(twipsOf(f2.Picture1).top, -20000.f);
    }

    void jpgOverBothOldFilesAsksTwice()
    {
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 3));
        s.screenWideSheet();
        s.oldFile("a.bmp");
        s.oldFile("a.jpg");
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a", "95")};
        s.f1().savejpg11->trigger();
        waitForCommand(*s.app);

        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kOverwriteBmpOrJpg, savemsg::kOverwriteBmpOrJpg,
                                         savemsg::kJpgDone}));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("JPG形式保存について"));
        QCOMPARE(s.dialogs.messages[1].title, QStringLiteral("確認"));
        QCOMPARE(s.dialogs.messages[1].buttons, Dialogs::OkCancel);
        QCOMPARE(int(s.app->module1().jpgquality), 95);
        // The old JPG replaced by the sheet, the BMP written and deleted again.
        QVERIFY(!QFileInfo::exists(s.outPath("a.bmp")));
        const QString jpg = s.outPath("a.jpg");
        Form2 &f2 = s.f2();
        QCOMPARE(magickSize(jpg), f2.Picture1->size());
        for (int n = 1; n <= 3; ++n) {
            const QPoint c = f2.Imagex[n]->geometry().center();
            QVERIFY(near(magickPixel(jpg, c.x(), c.y()), photoColour(n), 6));
        }
        QCOMPARE(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.jpg"}));
        // Coded a strip at a time, the file decodes to what Qt's writer makes of the whole sheet.
        QBuffer whole;
        whole.open(QIODevice::WriteOnly);
        QImageWriter qt(&whole, "jpeg");
        qt.setQuality(95);
        QVERIFY(qt.write(f2.Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32)));
        QCOMPARE(QImage(jpg), QImage::fromData(whole.data(), "jpeg"));
        // The assembly picture is let go once the files are written.
        QVERIFY(s.app->window<Form5>().assembly().isNull());
    }

    // The files are written after the command's handler has returned, a strip a turn of the
    // event loop: closing the sheet window meanwhile ends the program cleanly, the file being
    // written is given up and the old one stays.
    void closingTheSheetMidSave_data()
    {
        QTest::addColumn<bool>("afterBmp"); // closed once the BMP file is in place, else at once
        QTest::addColumn<QStringList>("left");
        QTest::newRow("before anything is written") << false << QStringList{"a.jpg"};
        QTest::newRow("while the JPG is coded") << true << QStringList{"a.bmp", "a.jpg"};
    }

    void closingTheSheetMidSave()
    {
        QFETCH(bool, afterBmp);
        QFETCH(QStringList, left);
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 30));
        s.screenWideSheet();
        QVERIFY(s.f2().Picture1->height() > 3 * 768); // several strips
        s.oldFile("a.jpg", Qt::green);
        const QByteArray old = readFile(s.outPath("a.jpg"));
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a")};
        s.dialogs.answers = {Dialogs::Ok}; // replace a.jpg
        QFileSystemWatcher watcher({s.out.path()});
        QPointer<Form2> sheet(&s.f2());
        if (afterBmp)
            QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&] {
                if (sheet && QFileInfo::exists(s.outPath("a.bmp")))
                    sheet->close();
            });
        s.f1().savejpg11->trigger();
        QPointer<CommandRun> run = s.app->window<Form1>().findChild<CommandRun *>();
        QVERIFY(run);
        QSignalSpy gone(run, &QObject::destroyed);
        if (!afterBmp)
            s.f2().close();
        QVERIFY(gone.wait(60000));
        QVERIFY(s.app->hasEnded());
        QCOMPARE(readFile(s.outPath("a.jpg")), old);
        QCOMPARE(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kOverwriteBmpOrJpg}));
    }

    void refusedOverwriteBringsTheWindowBackFresh()
    {
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 2));
        s.oldFile("a.bmp");
        s.dialogs.folders = {s.out.path()};
        s.dialogs.answers = {Dialogs::Ok, Dialogs::Cancel};
        bool sawFresh = false;
        s.dialogs.modal = {typeName("a", "50"), [&](QWidget *w) {
                               auto *f8 = qobject_cast<Form8 *>(w);
                               sawFresh = f8->Text1->text().isEmpty() && f8->Combo1->currentText() == "80"
                                          && f8->Label2->caption() == s.out.path() && f8->File1->listCount() == 1;
                               typeName("b")(w);
                           }};
        s.f1().albumsave1->trigger();
        waitForCommand(*s.app);
        QVERIFY(sawFresh);
        QCOMPARE(s.texts(),
                 QStringList({savemsg::kBmpIntro, savemsg::kOverwriteBmp, s.outPath("b.bmp") + savemsg::kBmpDone}));
        QCOMPARE(magickSize(s.outPath("a.bmp")), QSize(10, 10));
        QCOMPARE(magickSize(s.outPath("b.bmp")), s.f2().client()->size());
    }

    void endsWithoutWriting_data()
    {
        QTest::addColumn<bool>("browserAnswers");
        QTest::addColumn<QString>("typed"); // empty: the window's close box
        QTest::addColumn<bool>("jpg");
        QTest::addColumn<QStringList>("after"); // messages after the introduction
        QTest::newRow("browser cancelled") << false << "" << false << QStringList{savemsg::kCancelled};
        QTest::newRow("empty name") << true << "\x01" << true << QStringList{savemsg::kCancelled};
        QTest::newRow("window closed") << true << "" << true << QStringList{};
        QTest::newRow("window closed, bmp") << true << "" << false << QStringList{};
    }

    void endsWithoutWriting()
    {
        QFETCH(bool, browserAnswers);
        QFETCH(QString, typed);
        QFETCH(bool, jpg);
        QFETCH(QStringList, after);
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 2));
        if (browserAnswers)
            s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typed.isEmpty() ? closeBox() : typeName(typed == "\x01" ? QString() : typed)};
        (jpg ? s.f1().savejpg11 : s.f1().albumsave1)->trigger();
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList{jpg ? savemsg::kJpgIntro : savemsg::kBmpIntro} + after);
        for (std::size_t i = 1; i < s.dialogs.messages.size(); ++i)
            QCOMPARE(s.dialogs.messages[i].title, QStringLiteral("メッセージ"));
        QVERIFY(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!s.app->isLoaded(8));
        QCOMPARE(int(s.app->module1().savecancel), 0);
        // The next save starts afresh and works.
        s.dialogs.messages.clear();
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("next")};
        s.f1().albumsave1->trigger();
        waitForCommand(*s.app);
        QVERIFY(QFileInfo::exists(s.outPath("next.bmp")));
    }

    void folderThatCannotTakeTheFile_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("named"); // the message names the file
        QTest::newRow("missing folder") << "/no/such/folder" << false;
        // /proc takes no new files, not even from root.
        QTest::newRow("unwritable folder") << "/proc" << true;
    }

    void folderThatCannotTakeTheFile()
    {
        QFETCH(QString, folder);
        QFETCH(bool, named);
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 2));
        for (bool jpg : {false, true}) {
            s.dialogs.messages.clear();
            s.dialogs.folders = {folder};
            s.dialogs.modal = {typeName("x")};
            (jpg ? s.f1().savejpg11 : s.f1().albumsave1)->trigger();
            waitForCommand(*s.app);
            QCOMPARE(int(s.dialogs.messages.size()), 2);
            const QString text = s.dialogs.lastText();
            QVERIFY2(text.startsWith(savemsg::kBadFolder), qPrintable(text));
            QCOMPARE(text.contains(folder + "/x.bmp"), named);
            QVERIFY(!QFileInfo::exists(folder + "/x.bmp"));
            QVERIFY(!s.app->isLoaded(8));
        }
    }

    void failingConversionLeavesTheBmp()
    {
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 2));
        // A folder standing where the JPG file should go: the JPG cannot be put in place.
        QVERIFY(QDir(s.out.path()).mkdir("a.jpg"));
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a")};
        s.f1().savejpg11->trigger();
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList({savemsg::kJpgIntro, savemsg::kError}));
        QCOMPARE(magickSize(s.outPath("a.bmp")), s.f2().client()->size());
        QVERIFY(QFileInfo(s.outPath("a.jpg")).isDir());
        QCOMPARE(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.bmp"}));
    }

    // Saves onto a full disk, through the commands: the old file stays as it was, nothing
    // half-written is left, and the user is told; with room the file is written whole.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("jpg");
        QTest::addColumn<int>("freeKb"); // -1: room enough
        QTest::addColumn<bool>("bmpFits"); // freeKb more than the BMP file takes
        QTest::addColumn<QString>("ending"); // the last message: bad (with the reason), error, done
        QTest::addColumn<QStringList>("left"); // the files in the folder afterwards
        QTest::newRow("bmp, disk full") << false << 0 << false << "bad" << QStringList{"a.bmp"};
        QTest::newRow("bmp, a few KB free") << false << 8 << false << "bad" << QStringList{"a.bmp"};
        QTest::newRow("jpg, disk full") << true << 0 << false << "bad" << QStringList{"a.jpg"};
        // The BMP goes in, the JPG does not: the conversion's failure, the BMP stays.
        QTest::newRow("jpg, room for the bmp only") << true << 0 << true << "error" << QStringList{"a.bmp", "a.jpg"};
        QTest::newRow("bmp, room") << false << -1 << false << "done" << QStringList{"a.bmp"};
    }

    void fullDisk()
    {
        QFETCH(bool, jpg);
        QFETCH(int, freeKb);
        QFETCH(bool, bmpFits);
        QFETCH(QString, ending);
        QFETCH(QStringList, left);
        Saving s;
        SmallDisk disk(s.out.path(), 6 * 1024);
        SKIP_WITHOUT_SMALL_DISK(disk);
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 3));
        s.screenWideSheet();
        const QString name = jpg ? "a.jpg" : "a.bmp";
        s.oldFile(name, Qt::green);
        const QByteArray old = readFile(s.outPath(name));
        const qint64 bmpKb = SmallDisk::kbTaken(bmpFileBytes(s.f2().Picture1->size()));
        if (freeKb >= 0)
            QVERIFY(disk.leaveFree(freeKb + (bmpFits ? bmpKb : 0)));
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a")};
        (jpg ? s.f1().savejpg11 : s.f1().albumsave1)->trigger();
        waitForCommand(*s.app);

        const QString last = s.dialogs.lastText();
        QCOMPARE(s.dialogs.messages.back().title, QStringLiteral("メッセージ"));
        if (ending == "bad") {
            QVERIFY2(last.startsWith(savemsg::kBadFolder + '\n' + s.outPath("a.bmp")), qPrintable(last));
            QVERIFY2(last.contains(QStringLiteral("ディスクの空きが足りません")), qPrintable(last));
        } else {
            QCOMPARE(last, ending == "error" ? savemsg::kError : s.outPath("a.bmp") + savemsg::kBmpDone);
        }
        if (ending == "done")
            QCOMPARE(magickSize(s.outPath(name)), s.f2().Picture1->size());
        else
            QCOMPARE(readFile(s.outPath(name)), old);
        if (bmpFits)
            QCOMPARE(magickSize(s.outPath("a.bmp")), s.f2().Picture1->size());
        QDir out(s.out.path());
        out.remove(".filler");
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
        // The program goes on: the next save, with room, works.
        out.remove(name);
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("b")};
        s.f1().albumsave1->trigger();
        waitForCommand(*s.app);
        QCOMPARE(magickSize(s.outPath("b.bmp")), s.f2().Picture1->size());
    }

    void otherLetterCaseIsAnotherFileHere()
    {
        // On a file system that tells letter case apart, A.BMP is not the a.bmp to be written.
        Saving s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 1));
        s.oldFile("A.BMP");
        if (QFileInfo::exists(s.outPath("a.bmp")))
            QSKIP("this file system ignores letter case");
        s.dialogs.folders = {s.out.path()};
        s.dialogs.modal = {typeName("a")};
        s.f1().albumsave1->trigger();
        waitForCommand(*s.app);
        QCOMPARE(s.texts(), QStringList({savemsg::kBmpIntro, s.outPath("a.bmp") + savemsg::kBmpDone}));
        QCOMPARE(magickSize(s.outPath("A.BMP")), QSize(10, 10));
    }

    void sheetTooLargeForJpegIsToldFirst()
    {
        Saving s;
        s.screenWideSheet();
        setTwipsHeight(s.f2().Picture1, 70000 * twipsPerPixelY());
        s.dialogs.folders = {s.out.path()};
        s.f1().savejpg11->trigger();
        waitForCommand(*s.app);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral(
                     "組写真の画像は 1024 x 70000 ピクセルあり、JPG形式で保存できる大きさ（縦横とも 65535 "
                     "ピクセルまで）を超えています。保存を中止します。「保存（組写真Bmp形式）」で保存してください。"));
        QVERIFY(s.dialogs.browseTitles.empty());
        QVERIFY(QDir(s.out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_MAIN(TestOutputSave)
#include "test_output_save.moc"
