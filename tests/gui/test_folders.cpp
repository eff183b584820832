// Choosing the folder of pictures: the drive, folder and file lists that follow each other, and
// the folder browser behind "フォルダー呼出".
#include "harness.h"

#include "shell/form1.h"
#include "shell/module1.h"
#include "shell/paths.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void folderBrowserMovesTheLists()
    {
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->form1();
        const QString pics = box.path("写真 2004");
        QDir().mkpath(pics + "/sub");
        for (const char *name : {"b.JPG", "a.wmf", "c.txt", "d.Gif"})
            QFile(QDir(pics).filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);

        d.folders = {pics};
        QTest::mouseClick(f1.Command10, Qt::LeftButton);
        QCOMPARE(d.browseTitles.back(), QStringLiteral("表示したい画像の入ったホルダーを選択してください。"));
        QCOMPARE(int(app->module1().foldermode), 1);
        QCOMPARE(app->module1().viewfolder, pics);
        QCOMPARE(f1.Dir1->path(), pics);
        QCOMPARE(f1.File1->path(), pics);
        QCOMPARE(f1.fname, pics);
        QCOMPARE(f1.Label4->caption(), pics);
        QStringList files;
        for (int i = 0; i < f1.File1->listCount(); ++i)
            files << f1.File1->fileName(i);
        QCOMPARE(files, (QStringList{"a.wmf", "b.JPG", "d.Gif"}));

        // A cancelled browser empties viewfolder and Label4; the lists stay where they are.
        QTest::mouseClick(f1.Command10, Qt::LeftButton);
        QVERIFY(app->module1().viewfolder.isEmpty());
        QVERIFY(f1.Label4->caption().isEmpty());
        QCOMPARE(f1.Dir1->path(), pics);
        QCOMPARE(f1.File1->listCount(), 3);
        QVERIFY(d.messages.empty());

        // The folder list moves the file list, fname and Label4.
        QVERIFY(f1.Dir1->setPath(pics + "/sub"));
        QCOMPARE(f1.File1->path(), pics + "/sub");
        QCOMPARE(f1.fname, pics + "/sub");
        QCOMPARE(f1.Label4->caption(), pics + "/sub");
        QCOMPARE(f1.File1->listCount(), 0);
    }

    void saveModeAndDefaultTitle()
    {
        Running r;
        auto &[d, box, app] = r;
        Module1 &g = app->module1();
        g.foldermode = 2;
        d.folders = {box.startDir()};
        g.getfolder();
        QCOMPARE(d.browseTitles.back(), QStringLiteral("保存したいホルダーを選択してください。"));
        QCOMPARE(g.savefolder, box.startDir());
        g.getfolder(); // cancelled
        QVERIFY(g.savefolder.isEmpty());
        QVERIFY(g.browsefolder().isEmpty());
        QCOMPARE(d.browseTitles.back(), QStringLiteral("フォルダを指定します。"));
        g.foldermode = 3; // nothing at all
        g.getfolder();
        QCOMPARE(int(d.browseTitles.size()), 3);
    }

    void theRootFolder()
    {
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->form1();
        d.folders = {QStringLiteral("/")};
        QTest::mouseClick(f1.Command10, Qt::LeftButton);
        QCOMPARE(app->module1().viewfolder, QStringLiteral("/"));
        QCOMPARE(f1.fname, QStringLiteral("/"));
        QCOMPARE(f1.Drive1->drive(), QStringLiteral("/"));
        QCOMPARE(joinPath(f1.fname, "a.jpg"), QStringLiteral("/a.jpg"));
    }

    void folderTexts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("kept");
        QTest::newRow("drive root") << "C:\\" << "C:";
        QTest::newRow("drive folder") << "D:\\写真" << "D:\\写真";
        QTest::newRow("unix root") << "/" << "/";
        QTest::newRow("trailing slash") << "/home/a/" << "/home/a";
        QTest::newRow("plain") << "/home/a" << "/home/a";
    }
    void folderTexts()
    {
        QFETCH(QString, folder);
        QFETCH(QString, kept);
        QCOMPARE(folderWithoutTrailingSeparator(folder), kept);
        QCOMPARE(joinPath("C:", "x.jpg"), QString("C:") + pathSeparator() + "x.jpg");
    }
};

QTEST_MAIN(TestFolders)
#include "test_folders.moc"
