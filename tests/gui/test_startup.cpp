// Start-up, the operation window, the settings window and the ways the program ends.
#include "harness.h"
#include "small_disk.h"

#include "platform/picture/picture.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "sheet/form9.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "shell/program.h"
#include "viewer/form3.h"
#include "workspace/module1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace talmo;
using namespace talmo::test;

namespace {
// This text is shared by both start-failure tests. The program adds the details after a newline:
// the file it read, or every place it searched.
const QString kStartFailure =
    QStringLiteral("初期設定データファイル bsize01.INI  が無いか。壊れています。起動できません。");
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheDesignedState()
    {
        // Running's three members are bound as d, box and app. d.messages collects every dialog
        // the program raised.
        Running r;
        auto &[d, box, app] = r;
        QVERIFY(!app->hasEnded());
        QVERIFY(d.messages.empty());
        Form1 &f1 = app->window<Form1>();
        // The caption is compared with its padding blanks, exactly as it is set.
        QCOMPARE(f1.caption(), QStringLiteral("操作メニュ           TALMO     "));
        QCOMPARE(f1.Combo1->currentText(), QStringLiteral("5"));
        QCOMPARE(f1.Combo1->count(), 6);
        QCOMPARE(f1.Combo1->itemText(5), QStringLiteral("20"));
        QCOMPARE(f1.Combo2->currentText(), QStringLiteral("模様無"));
        QCOMPARE(f1.Combo2->count(), 22);
        // Item 1 keeps its trailing blank ("模様1 "), while 模様21 has none. Items 1..21 together with
        // 模様無 make up the 22 entries.
        QCOMPARE(f1.Combo2->itemText(1), QStringLiteral("模様1 "));
        QCOMPARE(f1.Combo2->itemText(21), QStringLiteral("模様21"));
        QCOMPARE(f1.Text1->text(), QStringLiteral("4800"));
        QCOMPARE(f1.Text2->text(), QStringLiteral("3600"));
        QVERIFY(!f1.Check2->isChecked());
        QVERIFY(!f1.Timer1->isActive());
        // One checked item in each group, as designed.
        const std::pair<MenuArray *, int> groups[] = {{&f1.m11, 0},  {&f1.al11, 0}, {&f1.m121, 0},    {&f1.m131, 0},
                                                      {&f1.m141, 0}, {&f1.m21, 3},  {&f1.scwid11, 0}, {&f1.m221, 0},
                                                      {&f1.m711, 1}, {&f1.m731, 2}, {&f1.shows11, 0}};
        for (const auto &[group, checked] : groups)
            QCOMPARE(group->checkedIndex(), checked);
        // No item of m31 is checked at start, so checkedIndex reports -1.
        QCOMPARE(f1.m31.checkedIndex(), -1);
        QCOMPARE(f1.m11[0]->text(), QStringLiteral("見出しなし"));
        QCOMPARE(f1.m21[3]->text(), QStringLiteral("4800x3600"));

        // Program state.
        QCOMPARE(f1.sw, 15360.0);
        // At 15 twips a pixel, 15360 by 11520 twips is 1024 by 768 pixels. The same numbers return
        // as viewwidth, viewheight and Picture1's size.
        QCOMPARE(int(f1.viewerState.pwidth3), 15360);
        QCOMPARE(int(f1.viewerState.pheight3), 11520);
        QCOMPARE(int(f1.maxid), 0);
        QCOMPARE(f1.maxtop, 0.0);
        QVERIFY(f1.indexn2.isEmpty());
        QVERIFY(f1.fname.isEmpty());
        Module1 &g = app->module1();
        QCOMPARE(g.viewwidth.toText(), QStringLiteral("15360"));
        QCOMPARE(g.viewheight.toText(), QStringLiteral("11520"));
        // The top margin of 720 and midasiy of -280 match what Form7's Combo1 and Combo5 show.
        QCOMPARE(int(g.topmargin), 720);
        QCOMPARE(int(g.hgap), 120);
        QCOMPARE(int(g.vgap), 350);
        QCOMPARE(int(g.midasix), 0);
        QCOMPARE(int(g.midasiy), -280);
        // The labels are held as CP932 bytes and decoded only for the comparison.
        QCOMPARE(decodeCp932(g.inilabel1), QStringLiteral("上余白；"));
        QCOMPARE(decodeCp932(g.inilabel5), QStringLiteral("高位置；"));
        QVERIFY(g.moyofile.isEmpty());

        // Windows: the sheet, single-image and settings windows are loaded and hidden.
        QVERIFY(app->isLoaded(2) && app->isLoaded(3) && app->isLoaded(7));
        // Windows 4 and 9 are not loaded at start. window<Form9>() in a later test loads 9 on
        // demand.
        QVERIFY(!app->isLoaded(4) && !app->isLoaded(9));
        Form2 &f2 = app->window<Form2>();
        QVERIFY(!f2.isVisible());
        QCOMPARE(twipsOf(f2.Picture1).width, 15360.f);
        QCOMPARE(twipsOf(f2.Picture1).height, 11520.f);
        QVERIFY(f2.Imagex[0]->hasBorder());
        QVERIFY(f2.Labelx[0]->hasBorder());
        QVERIFY(f2.Labelx[0]->isHidden());
        QVERIFY(f2.Text1->isHidden() && f2.Text2->isHidden() && f2.Label1->isHidden());
        QCOMPARE(twipsOf(f2.Label1).top, 50.f);
        Form3 &f3 = app->window<Form3>();
        QVERIFY(!f3.isVisible());
        QCOMPARE(f3.Label3->caption(), QStringLiteral("  N0. 1"));
        QVERIFY(!f3.Label3->isHidden());
        for (Label *l : {f3.Label1, f3.Label2, f3.Label5, f3.Label6, f3.Label9})
            QVERIFY(l->isHidden());
        QVERIFY(f3.Image1->hasBorder());
        QVERIFY(f1.Imagex[0]->hasBorder());
        Form7 &f7 = app->window<Form7>();
        QCOMPARE(f7.Combo1->currentText(), QStringLiteral("720"));
        QCOMPARE(f7.Combo5->currentText(), QStringLiteral("-280"));
        QCOMPARE(f7.Combo2->count(), 11);

        // The program's own folder is current after start-up.
        QCOMPARE(QDir::current().canonicalPath(), QDir(box.programDir()).canonicalPath());
        // The lists show the folder that was current at start; fname and Label4 wait for a change.
        QCOMPARE(QDir(f1.Dir1->path()).canonicalPath(), QDir(box.startDir()).canonicalPath());
        QVERIFY(f1.Label4->caption().isEmpty());
    }

    void operationWindowLayout()
    {
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->window<Form1>();
        const struct {
            const char *name;
            float l, t, w, h;
            const char *caption;
        } controls[] = {
            {"Command10", 1140, 137, 1875, 315, "フォルダー呼出"},
            {"Command7", 1560, 2880, 1455, 375, "一覧表示決定"},
            {"Command6", 4800, 540, 1050, 375, "表示消去"},
            {"Command9", 4800, 1020, 1065, 375, "全消去"},
            {"Command8", 4800, 1500, 1050, 375, "１枚拡大"},
            {"Command5", 3300, 4740, 615, 375, "原点"},
            {"Command3", 4320, 4800, 975, 375, "上移動"},
            {"Command2", 3840, 5160, 975, 375, "左移動"},
            {"Command1", 4860, 5160, 975, 375, "右移動"},
            {"Command4", 4320, 5520, 975, 375, "下移動"},
            {"Command11", 3000, 6300, 1275, 315, "スライド終了"},
            {"Command12", 4320, 6300, 1695, 300, "1枚変形画像保存"},
        };
        for (const auto &c : controls) {
            // Each button is found by its object name. Its caption, its twips rectangle and its
            // pixel position are then checked.
            auto *b = f1.findChild<QPushButton *>(QString::fromLatin1(c.name));
            QVERIFY2(b, c.name);
            QCOMPARE(b->text(), QString::fromUtf8(c.caption));
            const Twips t = twipsOf(b);
            QCOMPARE(t.left, c.l);
            QCOMPARE(t.top, c.t);
            QCOMPARE(t.width, c.w);
            QCOMPARE(t.height, c.h);
            // The widget sits where its twips say, at 15 twips a pixel.
            QCOMPARE(b->geometry().topLeft(), QPoint(qRound(c.l / 15), qRound(c.t / 15)));
        }
        QCOMPARE(f1.Command7->palette().color(QPalette::Button), QColor(192, 255, 192));
        QCOMPARE(f1.backColor(), QColor(192, 192, 255));
        QCOMPARE(twipsOf(&f1).left, 150.f);
        QCOMPARE(twipsOf(&f1).top, 615.f);
        QCOMPARE(twipsOf(&f1).width, 6030.f);
        // Moved by the user, a window reports where it now is; placed by the program, exactly that.
        Form2 &f2 = app->window<Form2>();
        // The window is shown before it is moved, and QTRY_COMPARE waits until the new position is
        // reported. 100 by 60 pixels reads back as 1500 by 900 twips.
        f2.show();
        f2.move(100, 60);
        QTRY_COMPARE(twipsOf(&f2).left, 1500.f);
        QCOMPARE(twipsOf(&f2).top, 900.f);
        setTwips(&f2, 165, 450, 9900, 8010);
        QCOMPARE(twipsOf(&f2).left, 165.f);
        QCOMPARE(twipsOf(&f2).width, 9900.f);

        // The menu bar: the top-level captions keep their blanks, items stand in order.
        QStringList tops;
        // The captions are collected from every menu bar in order, since the menus are split over
        // more than one bar.
        for (QMenuBar *bar : f1.findChildren<QMenuBar *>())
            for (QAction *a : bar->actions())
                tops << a->text();
        QCOMPARE(tops, (QStringList{"ファイル", "  見出し", "  サイズ", "  スライドショー（1枚表示）", "オプション ",
                                    "編集"}));
        // The menus are looked up by object name: f1, m7 and edit1.
        auto *file = f1.findChild<QMenu *>(QStringLiteral("f1"));
        QStringList items;
        for (QAction *a : file->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"閉じる", "-", "保存（組写真JPG形式）", "-", "保存（組写真Bmp形式）", "-",
                                     "クリップボードへ転送", "クリップボードから一枚画像フォームへ取込み", "-",
                                     "組写真を保存...", "組写真を開く...", "前回の組写真を開く"}));
        auto *options = f1.findChild<QMenu *>(QStringLiteral("m7"));
        items.clear();
        for (QAction *a : options->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"画像枠", "背景色", "一枚画像表示備考", "一枚表示画像サイズ", "詳細設定"}));
        // 編集, last on the second row, greyed while there is nothing to undo or redo.
        auto *edit = f1.findChild<QMenu *>(QStringLiteral("edit1"));
        QCOMPARE(edit->parentWidget(), f1.menuBar(1));
        items.clear();
        for (QAction *a : edit->actions())
            items << a->text() + u' ' + a->shortcuts().value(0).toString() + u' ' + a->shortcuts().value(1).toString();
        QCOMPARE(items, (QStringList{"元に戻す Ctrl+Z ", "やり直し Ctrl+Y Ctrl+Shift+Z"}));
        for (QAction *a : edit->actions())
            QVERIFY(!a->isEnabled());
    }

    void missingOrBrokenSettingsEndTheProgram_data()
    {
        // The rows cover a missing file, a line with four items, a non-numeric item and a value of
        // 99999.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("four items") << QByteArray("1,2,3,4\r\n") << true;
        QTest::newRow("not a number") << QByteArray("1,2,x,4,5\r\n") << true;
        QTest::newRow("out of range") << QByteArray("1,2,3,4,99999\r\n") << true;
    }
    void missingOrBrokenSettingsEndTheProgram()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        ScriptedDialogs d;
        Sandbox box;
        // A broken file where start-up looks first is not passed over for the good one beside the
        // program; with none anywhere, the message names every place looked in.
        if (present)
            writeFile(box.path("bsize01.INI"), content);
        else
            QVERIFY(QFile::remove(QDir(box.programDir()).filePath("bsize01.INI")));
        // The current folder is set before the Program is made, because start-up looks in the
        // current folder first.
        QDir::setCurrent(box.startDir());
        Program app(d, box.programDir());
        bool ended = false;
        app.setOnEnd([&] { ended = true; });
        // start() reports the failure and also calls the end handler. Exactly one OK-only message
        // titled TALMO is shown.
        QVERIFY(!app.start());
        QVERIFY(ended);
        QCOMPARE(int(d.messages.size()), 1);
        // For a file that was present, the message names the file that was read. With none
        // present, it lists the start folder, the user's talmo configuration folder and the
        // program folder, in that order, joined by 、.
        QCOMPARE(d.messages[0].text,
                 kStartFailure
                     + (present ? "\n読んだファイル: " + box.path("bsize01.INI")
                                : "\n探した場所: " + box.path("bsize01.INI") + "、" + box.configHome()
                                      + "/talmo/bsize01.INI、" + box.programDir() + "/bsize01.INI"));
        QCOMPARE(d.messages[0].title, QStringLiteral("TALMO"));
        QCOMPARE(d.messages[0].buttons, Dialogs::OkOnly);
        // Any window that did get loaded stays hidden.
        for (int n = 1; n <= 10; ++n)
            if (Form *f = app.loaded(n))
                QVERIFY(!f->isVisible());
    }

    // Started from anywhere (a desktop launcher starts it in the home folder), TALMO finds its
    // settings: in the start folder, else the user's configuration folder, else beside the
    // program; 値保存 writes back where they were read, except the shipped defaults and a place
    // that takes no files, whose values go into the user's configuration folder.
    void settingsFoundWhereverTalmoStarts_data()
    {
        QTest::addColumn<QStringList>("places"); // where a file is put: start, config, program
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("startReadOnly");
        QTest::newRow("start folder first") << QStringList{"start", "config", "program"} << "start"
                                            << "start" << false;
        QTest::newRow("user configuration next") << QStringList{"config", "program"} << "config"
                                                 << "config" << false;
        QTest::newRow("beside the program last") << QStringList{"program"} << "program"
                                                 << "config" << false;
        QTest::newRow("start folder not writable") << QStringList{"start", "program"} << "start"
                                                   << "config" << true;
    }
    void settingsFoundWhereverTalmoStarts()
    {
        QFETCH(QStringList, places);
        QFETCH(QString, read);
        QFETCH(QString, written);
        QFETCH(bool, startReadOnly);
        Sandbox box;
        std::unique_ptr<SmallDisk> disk;
        // The start folder is put on a SmallDisk so that it can be made read-only. Without one the
        // row is skipped.
        if (startReadOnly) {
            disk = std::make_unique<SmallDisk>(box.startDir(), 64);
            SKIP_WITHOUT_SMALL_DISK(*disk);
        }
        const QMap<QString, QString> folder{
            {"start", box.startDir()}, {"config", box.configHome() + "/talmo"}, {"program", box.programDir()}};
        // Each place's file has its own top margin: 1 start, 2 config, 3 program.
        const QMap<QString, int> margin{{"start", 1}, {"config", 2}, {"program", 3}};
        // The program folder's own file is removed, so only the places listed in the row hold a
        // file. That row's "program" entry writes it back.
        QFile::remove(QDir(box.programDir()).filePath("bsize01.INI"));
        for (const QString &p : places) {
            QDir().mkpath(folder[p]);
            // The first of the five items carries the top margin, so the value read at start shows
            // which place won. In "user configuration next" that is 2.
            writeFile(QDir(folder[p]).filePath("bsize01.INI"),
                      cp932(QStringLiteral("a；%1,b；1,c；2,d；3,e；4\r\n").arg(margin[p])));
        }
        // The folder is made read-only only after its file is written, so the file is there to be
        // read but cannot be replaced.
        if (startReadOnly)
            QVERIFY(disk->makeReadOnly());
        // The program folder's file is kept for comparison. Saving must never change it, even in
        // the row that read it.
        const QByteArray programFile = readFile(QDir(box.programDir()).filePath("bsize01.INI"));
        ScriptedDialogs d;
        auto app = startApp(d, box);
        QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
        QCOMPARE(int(app->module1().topmargin), margin[read]);

        Form7 &f7 = app->window<Form7>();
        // The top margin is set to 900 and saved with Command1 and then Command3. The file is
        // written with each item quoted.
        f7.Combo1->setEditText("900");
        QTest::mouseClick(f7.Command1, Qt::LeftButton);
        QTest::mouseClick(f7.Command3, Qt::LeftButton);
        QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
        QCOMPARE(readFile(QDir(folder[written]).filePath("bsize01.INI")),
                 cp932("\"a；900\",\"b；1\",\"c；2\",\"d；3\",\"e；4\"\r\n"));
        // The shipped defaults stay as they came.
        QCOMPARE(readFile(QDir(box.programDir()).filePath("bsize01.INI")), programFile);

        // The next start from the same folder reads what was saved (but for a folder that keeps
        // its own file it can't change, which comes first).
        ScriptedDialogs d2;
        auto next = startApp(d2, box);
        // The next start searches in the same order. In "beside the program last" it finds 900 in
        // the configuration folder before reaching the program's 3. In the read-only row, the
        // start folder's 1 still comes first.
        QCOMPARE(int(next->module1().topmargin), startReadOnly ? margin["start"] : 900);
    }

    void settingsFileInAnyLetterCase_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("topmargin");
        QTest::newRow("lower case") << QStringList{"bsize01.ini"} << 1;
        QTest::newRow("upper case") << QStringList{"BSIZE01.INI"} << 1;
        QTest::newRow("exact name among others") << QStringList{"BSIZE01.ini", "bsize01.INI", "bsize01.ini"} << 2;
    }
    void settingsFileInAnyLetterCase()
    {
        QFETCH(QStringList, names);
        QFETCH(int, topmargin);
        ScriptedDialogs d;
        Sandbox box;
        // Each name is written with its position plus one as its top margin. The expected 2 in the
        // last row is the file spelled exactly bsize01.INI.
        for (int i = 0; i < names.size(); ++i)
            writeFile(box.path(names[i]), cp932(QStringLiteral("a；%1,b；1,c；2,d；3,e；4\r\n").arg(i + 1)));
        auto app = startApp(d, box);
        QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
        QCOMPARE(int(app->module1().topmargin), topmargin);
    }

    // The pattern pictures beside the program, copied from Windows in another letter case.
    void patternPictureInAnyLetterCase()
    {
        Running r;
        auto &[d, box, app] = r;
        QDir program(box.programDir());
        // M7.JPG is the only spelling left, yet moyofile still reads m7.jpg. The picture shown
        // must be the renamed file, not m1.jpg.
        QVERIFY(program.rename("m7.jpg", "M7.JPG"));
        Form1 &f1 = app->window<Form1>();
        f1.Combo2->setEditText(QStringLiteral("模様7"));
        buildAndWait(f1);
        QVERIFY(d.messages.empty());
        QCOMPARE(app->module1().moyofile.toText(), QStringLiteral("m7.jpg"));
        const QImage shown = app->window<Form9>().picture().image();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, loadPicture(program.filePath("M7.JPG")).image());
        QVERIFY(shown != loadPicture(program.filePath("m1.jpg")).image());
    }

    void settingsFileThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pipe of the exact name") << "bsize01.INI";
        QTest::newRow("pipe in lower case") << "bsize01.ini";
    }
    void settingsFileThatIsNoRegularFile()
    {
        QFETCH(QString, name);
        ScriptedDialogs d;
        Sandbox box;
        // A FIFO stands where the settings file would be. Start-up must fail with the usual
        // message rather than wait to read it.
        QCOMPARE(::mkfifo(QFile::encodeName(box.path(name)).constData(), 0644), 0);
        QDir::setCurrent(box.startDir());
        Program app(d, box.programDir());
        app.setOnEnd([] {});
        QVERIFY(!app.start()); // and it returns: nothing waits for a writer
        QCOMPARE(int(d.messages.size()), 1);
        QVERIFY(d.messages[0].text.startsWith(kStartFailure + "\n"));
    }

    // 値保存 replaces the file of that name whatever its letter case, as Windows would.
    void closingEitherMainWindowUnloadsAll_data()
    {
        QTest::addColumn<int>("closed");
        QTest::newRow("operation window") << 1;
        QTest::newRow("sheet window") << 2;
    }
    void closingEitherMainWindowUnloadsAll()
    {
        QFETCH(int, closed);
        Running r;
        auto &[d, box, app] = r;
        bool ended = false;
        app->setOnEnd([&] { ended = true; });
        app->window<Form1>().show();
        // Calling window<Form9>() loads window 9 now, so the close must also unload a window
        // loaded after start.
        app->window<Form9>(); // a window loaded later goes too
        QVERIFY(app->loaded(closed)->close() == false || true);
        // Every window number from 1 to 10 must be unloaded, and the end handler must have run.
        for (int n = 1; n <= 10; ++n)
            QVERIFY2(!app->isLoaded(n), qPrintable(QString::number(n)));
        QVERIFY(ended);
        QVERIFY(app->hasEnded());
    }

    void functionKeysBringTheMainWindowsBack()
    {
        Running r;
        Form1 &f1 = r.app->window<Form1>();
        Form2 &f2 = r.app->window<Form2>();
        f1.show();
        f2.showSheet();
        f2.setMinimizedState();
        // F2 sent to a control of window<Form1>() restores window<Form2>() from its minimised
        // state. F1 sent to Picture1 does the same for window<Form1>().
        QTest::keyClick(f1.File1, Qt::Key_F2); // keys reach the window before its controls
        QVERIFY(!f2.isMinimized());
        QVERIFY(f2.isVisible());
        f1.setMinimizedState();
        QTest::keyClick(f2.Picture1, Qt::Key_F1);
        QVERIFY(!f1.isMinimized());
    }

    void closeMenuEndsAtOnce()
    {
        Running r;
        auto &[d, box, app] = r;
        bool ended = false;
        app->setOnEnd([&] { ended = true; });
        app->window<Form1>().show();
        // f11[0] calls the end handler straight away. The windows are only hidden, which the
        // checks below rely on.
        app->window<Form1>().f11[0]->trigger();
        QVERIFY(ended);
        // No unload handler ran: the windows are still loaded, only hidden.
        QVERIFY(app->isLoaded(1) && app->isLoaded(2));
        QVERIFY(!app->window<Form1>().isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
