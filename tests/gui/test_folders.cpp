// Choosing the folder of pictures: the drive, folder and file lists that follow each other, and
// the folder browser behind "フォルダー呼出".
#include "harness.h"

#include "platform/filelists.h"
#include "platform/filenames.h"
#include "platform/textfile.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "workspace/module1.h"
#include "workspace/paths.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talmo;
using namespace talmo::test;

namespace {
// A file whose name is the given bytes, written with the system calls themselves (Qt would take
// the name as UTF-8 text), with the given time as its modification time.
void writeRawNamed(const QString &folder, const QByteArray &name, const QByteArray &content,
                   const QDateTime &modified = QDateTime())
{
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
    if (modified.isValid()) {
        const struct timespec times[2] = {{time_t(modified.toSecsSinceEpoch()), 0},
                                          {time_t(modified.toSecsSinceEpoch()), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }
}

QStringList shownFiles(const FileList *list)
{
    QStringList names;
    for (int i = 0; i < list->listCount(); ++i)
        names << list->item(i)->text();
    return names;
}

// What the three lists, fname and Label4 show, the folder list's highlight included, to see that
// a refused folder moved none of them.
struct ListsState {
    QString drive, dir, file, fname, label4;
    QStringList files;
    int highlighted = -1;
    bool operator==(const ListsState &o) const
    {
        return drive == o.drive && dir == o.dir && file == o.file && fname == o.fname && label4 == o.label4
               && files == o.files && highlighted == o.highlighted;
    }
};
ListsState listsOf(Form1 &f1)
{
    const QList<QListWidgetItem *> selected = f1.Dir1->selectedItems();
    const int highlighted =
        selected.size() == 1 && f1.Dir1->row(selected[0]) == f1.Dir1->currentRow() ? f1.Dir1->currentRow() : -2;
    return {f1.Drive1->drive(),   f1.Dir1->path(),      f1.File1->path(), f1.fname,
            f1.Label4->caption(), shownFiles(f1.File1), highlighted};
}

// Makes a folder unusable the way the row asks, for as long as it lives. Mode 000 does not stop
// the superuser, who then opens files as an ordinary user would (the file-system identity of
// this thread alone) until the end; the sandbox's folders are opened to everyone for that.
class Unusable {
public:
    Unusable(const QString &folder, const QString &how, const QString &sandbox) : folder_(folder)
    {
        if (how == QLatin1String("deleted")) {
            ok_ = QDir(folder).removeRecursively();
            return;
        }
        ::chmod(QFile::encodeName(folder).constData(), 0);
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(sandbox).constData(), 0755);
            ::setfsgid(65534);
            ::setfsuid(65534);
            asOther_ = ::setfsuid(uid_t(-1)) == 65534;
        }
        ok_ = !isListableFolder(folder);
    }
    ~Unusable()
    {
        if (asOther_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
    }
    Unusable(const Unusable &) = delete;
    Unusable &operator=(const Unusable &) = delete;
    bool ok() const { return ok_; }

private:
    QString folder_;
    bool ok_ = false;
    bool asOther_ = false;
};
} // namespace

class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void folderBrowserMovesTheLists()
    {
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->window<Form1>();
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

    void picturesNamedInCp932()
    {
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->window<Form1>();
        Form2 &f2 = app->window<Form2>();
        // As a ZIP made on a Japanese desktop unpacks: names in cp932, one name in no code at
        // all, a folder in cp932, beside a plain name.
        const QString zip = box.path("zip");
        QVERIFY(QDir().mkpath(zip));
        const QByteArray photo = readFile(corpus("jpeg/good/pillow-hopper.jpg"));
        const QByteArray gif = readFile(corpus("gif/good/giflib-fire.gif"));
        QVERIFY(!photo.isEmpty() && !gif.isEmpty());
        const QByteArray sjisName = cp932(QStringLiteral("写真１.jpg"));
        const QDateTime taken(QDate(2004, 5, 6), QTime(7, 8, 9));
        writeRawNamed(zip, sjisName, photo, taken);
        writeRawNamed(zip, QByteArray("\xFD\xFE\xFF.GIF"), gif);
        writeRawNamed(zip, cp932(QStringLiteral("メモ.txt")), "not a picture");
        writeRawNamed(zip, "b.jpg", photo);
        QVERIFY(::mkdir((QFile::encodeName(zip) + '/' + cp932(QStringLiteral("旅行"))).constData(), 0755) == 0);

        d.folders = {zip};
        QTest::mouseClick(f1.Command10, Qt::LeftButton);
        QVERIFY(d.messages.empty());
        QCOMPARE(shownFiles(f1.File1), (QStringList{"b.jpg", "写真１.jpg", "\uFFFD\uFFFD\uFFFD.GIF"}));
        // The name kept for each entry is the file's own bytes.
        QCOMPARE(fileNameToBytes(f1.File1->fileName(1)), sjisName);
        QCOMPARE(fileNameToBytes(f1.File1->fileName(2)), QByteArray("\xFD\xFE\xFF.GIF"));
        const int trip = f1.Dir1->count() - 1;
        QCOMPARE(f1.Dir1->item(trip)->text(), QStringLiteral("旅行"));

        // Built with file-name headings: every picture opens by its real bytes.
        f1.m11[1]->trigger();
        for (int i = 0; i < 3; ++i)
            f1.File1->setSelected(i, true);
        buildAndWait(f1);
        QVERIFY2(d.messages.empty(), qPrintable(d.lastText()));
        QCOMPARE(int(f1.maxid), 3);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!f2.Imagex[n]->picture().isNull());
        QCOMPARE(f2.Labelx[2]->caption(), QStringLiteral("写真１.jpg"));
        QCOMPARE(f2.Labelx[3]->caption(), QStringLiteral("\uFFFD\uFFFD\uFFFD.GIF"));
        QCOMPARE(f1.Label5->caption(), pathSeparator() + QStringLiteral("\uFFFD\uFFFD\uFFFD.GIF"));
        QVERIFY(fileNameToBytes(app->module1().filelist[2]).endsWith('/' + sjisName));

        // Its size and date headings come from the file itself.
        const auto buildOnly = [&](int row, int headingKind) {
            f1.m11[headingKind]->trigger();
            for (int i = 0; i < f1.File1->listCount(); ++i)
                f1.File1->setSelected(i, i == row);
            buildAndWait(f1);
            return f2.Labelx[f1.maxid]->caption();
        };
        QCOMPARE(buildOnly(1, 4), QStringLiteral("  %1Kb").arg(double(photo.size()) / 1000));
        QCOMPARE(buildOnly(1, 3), QStringLiteral("2004/05/06 7:08:09"));
        QCOMPARE(buildOnly(1, 2), QDir::toNativeSeparators(zip) + pathSeparator() + QStringLiteral("写真１.jpg"));
        QVERIFY(d.messages.empty());

        // The folder named in cp932 opens from the folder list, and fname keeps its bytes.
        QVERIFY(f1.Dir1->setPath(f1.Dir1->entryPath(trip)));
        QCOMPARE(f1.Label4->caption(), zip + QStringLiteral("/旅行"));
        QCOMPARE(fileNameToBytes(f1.fname), QFile::encodeName(zip) + '/' + cp932(QStringLiteral("旅行")));
        QCOMPARE(f1.File1->listCount(), 0);
    }

    void unusableFolderChosenInTheBrowser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("not readable") << "mode 000";
    }
    void unusableFolderChosenInTheBrowser()
    {
        QFETCH(QString, how);
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->window<Form1>();
        const QString good = box.path("good"), bad = box.path("bad 写真");
        QVERIFY(QDir().mkpath(good) && QDir().mkpath(bad));
        QFile::copy(corpus("jpeg/good/pillow-hopper.jpg"), good + "/a.jpg");
        QFile::copy(corpus("jpeg/good/pillow-hopper.jpg"), bad + "/z.jpg");
        d.folders = {good};
        QTest::mouseClick(f1.Command10, Qt::LeftButton);
        const ListsState before = listsOf(f1);
        QCOMPARE(before.files, QStringList{"a.jpg"});
        const Unusable unusable(bad, how, box.startDir());
        if (!unusable.ok())
            QSKIP("mode 000 does not stop this user reading the folder");

        d.folders = {bad};
        QTest::mouseClick(f1.Command10, Qt::LeftButton);
        QCOMPARE(int(d.messages.size()), 1);
        QCOMPARE(
            d.messages[0].text,
            QStringLiteral("フォルダー「%1」を開けません。削除されたか、読み取りが許可されていないフォルダーです。")
                .arg(bad));
        QCOMPARE(d.messages[0].title, QStringLiteral("メッセージ"));
        QCOMPARE(d.messages[0].buttons, Dialogs::OkOnly);
        QVERIFY(listsOf(f1) == before);
        QCOMPARE(f1.Label4->caption(), f1.fname);
    }

    void unusableFolderOpenedInTheFolderList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("deleted") << "deleted";
        QTest::newRow("not readable") << "mode 000";
    }
    void unusableFolderOpenedInTheFolderList()
    {
        QFETCH(QString, how);
        Running r;
        auto &[d, box, app] = r;
        Form1 &f1 = app->window<Form1>();
        const QString good = box.path("good"), bad = good + "/sub";
        QVERIFY(QDir().mkpath(bad));
        QFile::copy(corpus("jpeg/good/pillow-hopper.jpg"), good + "/a.jpg");
        QVERIFY(f1.Dir1->setPath(good));
        f1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f1));
        const ListsState before = listsOf(f1);
        QCOMPARE(before.label4, good);
        const Unusable unusable(bad, how, box.startDir());
        if (!unusable.ok())
            QSKIP("mode 000 does not stop this user reading the folder");

        const int row = f1.Dir1->count() - 1;
        QCOMPARE(f1.Dir1->entryPath(row), bad);
        f1.Dir1->scrollToItem(f1.Dir1->item(row));
        const QPoint at = f1.Dir1->visualItemRect(f1.Dir1->item(row)).center();
        // A double-click as the mouse gives it: a click, then the second press.
        QTest::mouseClick(f1.Dir1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(f1.Dir1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(int(d.messages.size()), 1);
        QVERIFY(d.lastText().contains(QStringLiteral("フォルダー「%1」を開けません。").arg(bad)));
        QCOMPARE(d.messages[0].title, QStringLiteral("メッセージ"));
        // Nothing moved, and the folder list highlights the folder whose files are listed again.
        QVERIFY(listsOf(f1) == before);
        QCOMPARE(before.highlighted, f1.Dir1->currentFolderRow());
        // Enter on it says so again; the lists still stay.
        f1.Dir1->setCurrentRow(row);
        QTest::keyClick(f1.Dir1, Qt::Key_Return);
        QCOMPARE(int(d.messages.size()), 2);
        QVERIFY(listsOf(f1) == before);
    }

    void reopeningTheFolderReadsItAgain()
    {
        // Pictures copied into the folder meanwhile appear when its entry is opened again.
        Running r;
        Form1 &f1 = r.app->window<Form1>();
        const QString pics = r.box.path("pics");
        QVERIFY(QDir().mkpath(pics));
        QFile::copy(corpus("jpeg/good/pillow-hopper.jpg"), pics + "/a.jpg");
        QVERIFY(f1.Dir1->setPath(pics));
        QCOMPARE(f1.File1->listCount(), 1);
        f1.File1->setSelected(0, true);
        QFile::copy(corpus("jpeg/good/pillow-hopper.jpg"), pics + "/b.jpg");
        f1.Dir1->setCurrentRow(f1.Dir1->currentFolderRow());
        QTest::keyClick(f1.Dir1, Qt::Key_Return);
        QCOMPARE(f1.File1->listCount(), 2);
        QVERIFY(f1.File1->isSelected(0)); // the selection of files still there is kept
        QVERIFY(r.dialogs.messages.empty());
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
        Form1 &f1 = app->window<Form1>();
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
        QTest::newRow("drive root") << "C:\\"
                                    << "C:";
        QTest::newRow("drive folder") << "D:\\写真"
                                      << "D:\\写真";
        QTest::newRow("unix root") << "/"
                                   << "/";
        QTest::newRow("trailing slash") << "/home/a/"
                                        << "/home/a";
        QTest::newRow("plain") << "/home/a"
                               << "/home/a";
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
