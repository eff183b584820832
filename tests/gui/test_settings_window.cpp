// The settings window: applying, resetting and saving the five layout numbers, the file it
// writes read back at the next start, numbers typed in full width, and how the window looks.
#include "harness.h"
#include "small_disk.h"

#include "platform/textfile.h"
#include "platform/twips.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "shell/program.h"
#include "workspace/module1.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void settingsWindow()
    {
        Running r;
        auto &[d, box, app] = r;
        Form7 &f7 = app->window<Form7>();
        Module1 &g = app->module1();
        app->window<Form1>().deteil1->trigger();
        QVERIFY(f7.isVisible());
        QCOMPARE(f7.caption(), QStringLiteral("詳細設定"));

        // 初期値呼出 sets the texts only.
        f7.Combo1->setEditText("400");
        QTest::mouseClick(f7.Command2, Qt::LeftButton);
        QCOMPARE(f7.Combo1->currentText(), QStringLiteral("720"));
        QCOMPARE(f7.Combo4->currentText(), QStringLiteral("0"));
        QCOMPARE(f7.Combo5->currentText(), QStringLiteral("-280"));

        // A bad text: nothing applied, the window stays, the message names the field.
        f7.Combo1->setEditText("12.5");
        f7.Combo2->setEditText("13.5");
        f7.Combo3->setEditText("abc");
        QTest::mouseClick(f7.Command1, Qt::LeftButton);
        QVERIFY(f7.isVisible());
        QCOMPARE(int(g.topmargin), 720);
        QCOMPARE(int(d.messages.size()), 1);
        QVERIFY(d.lastText().contains(QStringLiteral("縦間隔")));
        QVERIFY(d.lastText().contains(QStringLiteral("abc")));
        QCOMPARE(d.messages[0].title, QStringLiteral("メッセージ"));

        // ＯＫ hides the window and applies all five, rounded half to even.
        f7.Combo3->setEditText(" 400 ");
        f7.Combo4->setEditText("-50");
        f7.Combo5->setEditText("120");
        QTest::mouseClick(f7.Command1, Qt::LeftButton);
        QVERIFY(!f7.isVisible());
        QCOMPARE(int(g.topmargin), 12);
        // Shown again and closed with its close button, it only hides and keeps its texts.
        app->window<Form1>().deteil1->trigger();
        QVERIFY(f7.isVisible());
        f7.close();
        QVERIFY(app->isLoaded(7));
        QVERIFY(!f7.isVisible());
        QCOMPARE(f7.Combo3->currentText(), QStringLiteral(" 400 "));
        QCOMPARE(int(g.hgap), 14);
        QCOMPARE(int(g.vgap), 400);
        QCOMPARE(int(g.midasix), -50);
        QCOMPARE(int(g.midasiy), 120);

        // 値保存 writes the values in use, not the texts shown, back where start-up read them.
        f7.Combo1->setEditText("2500");
        QTest::mouseClick(f7.Command3, Qt::LeftButton);
        const QByteArray written = readFile(box.path("bsize01.INI"));
        QCOMPARE(written, cp932("\"上余白；12\",\"横間隔；14\",\"縦間隔；400\",\"横位置；-50\",\"高位置；120\"\r\n"));
    }

    // 値保存 writes a file that the next start reads back to the same labels, byte for byte.
    void savedLabelsReadBackAtTheNextStart()
    {
        ScriptedDialogs d;
        Sandbox box;
        const QByteArray file = QByteArray("\xEF\xBB\xBF") + cp932("上\"余白；720\r\n")
                                + QByteArray("\x81\x20\x81\x47"
                                             "120\r\n")
                                + cp932("\"縦,間隔；350\"\r\n横位置；0\r\n高\"位置\"；-280\r\n");
        writeFile(box.path("bsize01.INI"), file);
        auto first = startApp(d, box);
        QVERIFY(!first->hasEnded());
        Module1 &g = first->module1();
        const std::array<QByteArray, 5> labels{g.inilabel1, g.inilabel2, g.inilabel3, g.inilabel4, g.inilabel5};
        QCOMPARE(labels[0], QByteArray("\xEF\xBB\xBF") + cp932("上\"余白；"));
        QCOMPARE(labels[1], QByteArray("\x81\x20\x81\x47"));
        QCOMPARE(labels[2], cp932("縦,間隔；"));
        first->window<Form7>().Combo3->setEditText("400");
        QTest::mouseClick(first->window<Form7>().Command1, Qt::LeftButton);
        QTest::mouseClick(first->window<Form7>().Command3, Qt::LeftButton);
        QVERIFY(d.messages.empty());
        first.reset();

        // Started again from the same folder, where the file was written.
        QDir::setCurrent(box.startDir());
        ScriptedDialogs d2;
        Program second(d2, box.programDir());
        second.setOnEnd([] {});
        QVERIFY(second.start());
        QVERIFY(d2.messages.empty());
        Module1 &g2 = second.module1();
        QCOMPARE((std::array<QByteArray, 5>{g2.inilabel1, g2.inilabel2, g2.inilabel3, g2.inilabel4, g2.inilabel5}),
                 labels);
        QCOMPARE(int(g2.topmargin), 720);
        QCOMPARE(int(g2.vgap), 400);
        QCOMPARE(int(g2.midasiy), -280);
    }

    // A settings file copied from Windows may have any letter case; the exact name wins.
    void saveReplacesTheFileInItsOwnLetterCase()
    {
        ScriptedDialogs d;
        Sandbox box;
        QVERIFY(QFile::copy(QDir(box.programDir()).filePath("bsize01.INI"), box.path("Bsize01.ini")));
        auto app = startApp(d, box);
        QTest::mouseClick(app->window<Form7>().Command3, Qt::LeftButton);
        QVERIFY(d.messages.empty());
        QVERIFY(!QDir(box.startDir()).exists("bsize01.INI"));
        QCOMPARE(readFile(box.path("Bsize01.ini")).left(1), QByteArray("\""));
    }

    // Numbers typed with the input method in full-width mode are the same numbers.
    void fullWidthNumbers()
    {
        Running r;
        auto &[d, box, app] = r;
        Form7 &f7 = app->window<Form7>();
        Module1 &g = app->module1();
        app->window<Form1>().deteil1->trigger();
        f7.Combo1->setEditText(QStringLiteral("９００"));
        f7.Combo2->setEditText(QStringLiteral("１２．５"));
        f7.Combo3->setEditText(QStringLiteral("　３５０"));
        f7.Combo4->setEditText(QStringLiteral("＋５０"));
        f7.Combo5->setEditText(QStringLiteral("－３２０"));
        QTest::mouseClick(f7.Command1, Qt::LeftButton);
        QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
        QVERIFY(!f7.isVisible());
        QCOMPARE((std::array<int, 5>{g.topmargin, g.hgap, g.vgap, g.midasix, g.midasiy}),
                 (std::array<int, 5>{900, 12, 350, 50, -320}));

        // The thumbnail size typed the same way in the operation window.
        Form1 &f1 = app->window<Form1>();
        const QString pics = box.path("pics");
        QVERIFY(QDir().mkpath(pics));
        QVERIFY(QFile::copy(corpus("jpeg/good/pillow-hopper.jpg"), pics + "/a.jpg"));
        QVERIFY(f1.Dir1->setPath(pics));
        f1.build().m221_Click(1); // every thumbnail as wide as typed
        f1.Text1->setText(QStringLiteral("２０００"));
        f1.Text2->setText(QStringLiteral("１５００"));
        f1.File1->setSelected(0, true);
        buildAndWait(f1);
        QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
        QCOMPARE(int(f1.maxid), 1);
        const Twips t = twipsOf(app->window<Form2>().Imagex[1]);
        QCOMPARE(t.width, 2000.f);
        QCOMPARE(t.height, 1500.f);
    }

    // The frames break their top line where the caption stands, as the classic frame is drawn;
    // the default beside 高位置 wraps its leading blanks away onto the line above "-280".
    void settingsWindowFramesAndDefaults()
    {
        Running r;
        Form7 &f7 = r.app->window<Form7>();
        f7.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f7));
        for (QGroupBox *frame : {f7.Frame1, f7.Frame2}) {
            const QImage img = frame->grab().toImage();
            const QRgb line = frame->palette().color(QPalette::Dark).rgb();
            const auto isLine = [&img, line](int x, int y) { return img.pixel(x, y) == line; };
            int top = -1;
            for (int y = 0; y < img.height() && top < 0; ++y)
                if (isLine(0, y))
                    top = y;
            QVERIFY(top > 0);
            // The caption's ink: the dark pixels above the first control.
            int inkTop = img.height(), inkBottom = -1, inkLeft = img.width(), inkRight = -1;
            for (int y = 0; y < 2 * top + 2; ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y).lightness() < 90) {
                        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                    }
            QVERIFY2(inkTop < top && top < inkBottom, qPrintable(frame->objectName()));
            QVERIFY(isLine(2, top));
            QVERIFY(!isLine(inkLeft - 1, top));
            QVERIFY(!isLine(inkRight + 1, top));
            QVERIFY(isLine(inkRight + 8, top));
        }
        QCOMPARE(f7.Label10->caption(), QStringLiteral("  -280"));
        QCOMPARE(f7.Label10->text(), QStringLiteral("\n-280"));
    }

    // 値保存 with the program's folder on a full disk: the file stays as it was, byte for byte,
    // the user is told why, and the next start reads the old values; with a little room the same
    // button writes the file whole.
    void saveOnAFullDisk_data()
    {
        QTest::addColumn<int>("freeKb");
        QTest::addColumn<bool>("saved");
        QTest::newRow("disk full") << 0 << false;
        QTest::newRow("a few KB free") << 8 << true;
    }

    void saveOnAFullDisk()
    {
        QFETCH(int, freeKb);
        QFETCH(bool, saved);
        Sandbox box;
        SmallDisk disk(box.startDir(), 512);
        SKIP_WITHOUT_SMALL_DISK(disk);
        box.putSettingsInStartDir();
        const QString ini = disk.path("bsize01.INI");
        const QByteArray old = readFile(ini);
        {
            ScriptedDialogs d;
            auto app = startApp(d, box);
            QVERIFY(!app->hasEnded());
            Form7 &f7 = app->window<Form7>();
            f7.Combo1->setEditText("900");
            QTest::mouseClick(f7.Command1, Qt::LeftButton);
            QVERIFY(disk.leaveFree(freeKb));
            QTest::mouseClick(f7.Command3, Qt::LeftButton);
            if (saved) {
                QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
                QVERIFY(readFile(ini).startsWith(cp932("\"上余白；900\",")));
            } else {
                QCOMPARE(int(d.messages.size()), 1);
                QCOMPARE(d.messages[0].title, QStringLiteral("メッセージ"));
                QCOMPARE(d.messages[0].buttons, Dialogs::OkOnly);
                QVERIFY2(d.lastText().contains(ini)
                             && d.lastText().contains(QStringLiteral("ディスクの空きが足りません")),
                         qPrintable(d.lastText()));
                QCOMPARE(readFile(ini), old);
            }
            // Nothing half-written is left beside it.
            const QStringList hidden =
                QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
            QCOMPARE(hidden, QStringList({".filler"}));
        }
        ScriptedDialogs d2;
        Program next(d2, box.programDir());
        next.setOnEnd([] {});
        QDir::setCurrent(box.startDir());
        QVERIFY2(next.start(), qPrintable(d2.lastText()));
        QCOMPARE(int(next.module1().topmargin), saved ? 900 : 720);
    }

    void saveFailureKeepsTheOldFile()
    {
        Running r;
        auto &[d, box, app] = r;
        // The start folder cannot take a new file: a folder stands where the file would go.
        const QString iniPath = box.path("bsize01.INI");
        QFile::remove(iniPath);
        QVERIFY(QDir(box.startDir()).mkdir("bsize01.INI"));
        QTest::mouseClick(app->window<Form7>().Command3, Qt::LeftButton);
        QCOMPARE(int(d.messages.size()), 1);
        QVERIFY(d.lastText().contains(QStringLiteral("bsize01.INI")));
        QCOMPARE(d.messages[0].title, QStringLiteral("メッセージ"));
        QVERIFY(QFileInfo(iniPath).isDir());
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
