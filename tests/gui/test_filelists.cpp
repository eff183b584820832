// Drive, folder and file lists on real temporary folders.
#include "platform/filelists.h"
#include "platform/filenames.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talmo;

namespace {

// Opens the file for writing only, which creates it empty or truncates it; the QFile closes it
// when it goes out of scope, so nothing is ever written.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// Collects the listed names in row order, so a comparison checks both which names are listed and
// how they are sorted.
QStringList entries(const FileList &list)
{
    QStringList names;
    for (int i = 0; i < list.listCount(); ++i)
        names.append(list.fileName(i));
    return names;
}

// Returns the indices of the selected rows in ascending order; an empty list means nothing is
// selected.
QList<int> selectedRows(const FileList &list)
{
    QList<int> rows;
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.isSelected(i))
            rows.append(i);
    }
    return rows;
}

// Clicks the centre of the row's rectangle on the viewport, so the list handles the click as it
// would a real mouse click; Shift or Control in the modifiers gives range or toggle selection.
void clickRow(QListWidget &list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect rect = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

// Each slot builds its own FileList, DirList or DriveList over the shared folder tree that init
// lays out, or over a temporary folder of its own.
class TestFileLists : public QObject {
    Q_OBJECT
private slots:
    void init();
    void filePattern_data();
    void filePattern();
    void picturePatternTakesTodaysKinds_data();
    void picturePatternTakesTodaysKinds();
    void fileListKeepsItsFolderOnBadPath_data();
    void fileListKeepsItsFolderOnBadPath();
    void fileListRefreshKeepsSelection();
    void extendedSelectionWithMouse();
    void dirListShowsChainAndSubfolders();
    void dirListOpensEntries();
    void dirListKeepsItsFolderOnBadPath();
    void driveListHasTheRootFirst();
    void namesInAnyEncoding();

private:
    // Lives as long as the test object, so every test function works in the same temporary tree.
    QTemporaryDir tmp_;
    QString folder_; // A.JPG, b.Gif, c.txt, d.wmf, ... and the subfolders Alpha, beta, gamma, .hidden
};

void TestFileLists::init()
{
    QVERIFY(tmp_.isValid());
    // The folder's own name is non-ASCII, so every path handed to the lists contains non-ASCII
    // text.
    folder_ = QDir(tmp_.path()).absoluteFilePath(QStringLiteral("写真"));
    // QtTest calls init before each test function; once the tree exists, later calls return here
    // and leave it as it is.
    if (QDir(folder_).exists())
        return;
    QDir().mkpath(folder_);
    // The names cover upper- and lower-case extensions, B.jpg beside b.jpg, a name with markup
    // characters, a hidden dot file, a non-ASCII name and kinds outside the picture patterns.
    for (const char *name : {"A.JPG", "b.Gif", "c.txt", "d.wmf", "B.jpg", "b.jpg", "e.jpeg", "写真.jpg", "<b>x.jpg",
                             ".hidden.jpg", "f.ICO", "g.bmp"})
        touch(folder_ + QLatin1Char('/') + QString::fromUtf8(name));
    // sub.jpg is a folder whose name matches a picture pattern, and .hidden is a hidden folder;
    // the lists must leave out both where the tests expect it.
    for (const char *sub : {"beta", "Alpha", "gamma", ".hidden", "sub.jpg"})
        QDir(folder_).mkdir(QString::fromUtf8(sub));
    // Gives beta exactly one file, so moving into beta shows a one-entry list.
    touch(folder_ + QStringLiteral("/beta/inner.jpg"));
}

void TestFileLists::filePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("names");

    // Letter case ignored in the pattern; names sorted ignoring case, then exactly (B before b);
    // folders ("sub.jpg") and hidden files are not listed.
    QTest::newRow("pictures") << QStringLiteral("*.jpg;*.bmp;*.ico;*.gif;*.wmf")
                              << QStringList{"<b>x.jpg", "A.JPG", "b.Gif", "B.jpg",   "b.jpg",
                                             "d.wmf",    "f.ICO", "g.bmp", "写真.jpg"};
    QTest::newRow("one upper-case type") << QStringLiteral("*.GIF") << QStringList{"b.Gif"};
    QTest::newRow("blanks around parts") << QStringLiteral(" *.wmf ; *.txt") << QStringList{"c.txt", "d.wmf"};
    QTest::newRow("all files") << QStringLiteral("*.*")
                               << QStringList{"<b>x.jpg", "A.JPG",  "b.Gif", "B.jpg", "b.jpg",   "c.txt",
                                              "d.wmf",    "e.jpeg", "f.ICO", "g.bmp", "写真.jpg"};
    // A pattern that matches nothing leaves the list empty, not in error.
    QTest::newRow("no match") << QStringLiteral("*.png") << QStringList{};
}

void TestFileLists::filePattern()
{
    QFETCH(QString, pattern);
    FileList list;
    list.setPattern(pattern);
    QVERIFY(list.setPath(folder_));
    QTEST(entries(list), "names");
    // pattern() gives the text back as it was set, blanks and letter case included, not a
    // normalised form.
    QCOMPARE(list.pattern(), pattern);
}

void TestFileLists::picturePatternTakesTodaysKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    for (const char *name : {"a.jpg",  "a.JPEG", "a.jpe",  "a.Jpe",  "a.bmp",  "a.ICO",  "a.gif",    "a.wmf",
                             "a.png",  "a.PNG",  "a.webp", "a.WebP", "a.tif",  "a.TIF",  "a.tiff",   "a.TIFF",
                             "a.heic", "a.HEIC", "a.heif", "a.HeIf", "a.avif", "a.AVIF", "写真.Heic"})
        QTest::newRow(name) << QString::fromUtf8(name) << true;
    // Kinds TALMO does not read, and names that only look like one of its own.
    for (const char *name : {"a.raw", "a.mov", "a.heics", "a.jpgx", "a.png.txt", "heic", "a.tifff", "a.avi"})
        QTest::newRow(name) << QString::fromUtf8(name) << false;
}

// A fresh folder for each row means the count is 1 when the name is listed and 0 when it is not.
void TestFileLists::picturePatternTakesTodaysKinds()
{
    QFETCH(QString, name);
    // The folder holds only the file made at 675, so no other entry can change the count.
    QTemporaryDir dir;
    touch(dir.filePath(name));
    FileList list;
    list.setPattern(picturePattern());
    QVERIFY(list.setPath(dir.path()));
    QTEST(list.listCount() == 1, "listed");
}

void TestFileLists::fileListKeepsItsFolderOnBadPath_data()
{
    QTest::addColumn<QString>("badPath");
    QTest::newRow("missing folder") << tmp_.path() + QStringLiteral("/gone");
    QTest::newRow("a file") << folder_ + QStringLiteral("/A.JPG");
    // An empty path must be refused like a missing folder.
    QTest::newRow("empty text") << QString();
}

void TestFileLists::fileListKeepsItsFolderOnBadPath()
{
    QFETCH(QString, badPath);
    FileList list;
    list.setPattern(QStringLiteral("*.wmf"));
    QVERIFY(list.setPath(folder_));
    QSignalSpy changed(&list, &FileList::pathChanged);

    // A refused path returns false and leaves the folder and its entries as they were.
    QVERIFY(!list.setPath(badPath));
    QCOMPARE(list.path(), folder_);
    QCOMPARE(entries(list), QStringList{"d.wmf"});
    // A trailing slash names the same folder, so it is accepted but pathChanged is not emitted.
    QVERIFY(list.setPath(folder_ + QStringLiteral("/")));
    QCOMPARE(list.path(), folder_);
    QCOMPARE(changed.count(), 0);

    // The path ending in "/beta/.." resolves to the current folder, so it is accepted and emits
    // nothing.
    QVERIFY(list.setPath(folder_ + QStringLiteral("/beta/..")));
    QCOMPARE(changed.count(), 0);
    // Only a real change of folder emits pathChanged, once.
    QVERIFY(list.setPath(folder_ + QStringLiteral("/beta")));
    QCOMPARE(list.path(), folder_ + QStringLiteral("/beta"));
    QCOMPARE(changed.count(), 1);
}

void TestFileLists::fileListRefreshKeepsSelection()
{
    FileList list;
    list.setPattern(QStringLiteral("*.jpg"));
    QVERIFY(list.setPath(folder_));
    const int before = list.listCount();
    // With *.jpg the rows are <b>x.jpg, A.JPG, B.jpg, b.jpg, 写真.jpg, so row 1 is A.JPG.
    list.setSelected(1, true); // A.JPG
    touch(folder_ + QStringLiteral("/0new.jpg"));
    // 0new.jpg sorts before <b>x.jpg because '0' comes before '<', which pushes A.JPG from row 1
    // to row 2; the selection follows the name, not the row number.
    list.refresh();
    QCOMPARE(list.listCount(), before + 1);
    QCOMPARE(list.fileName(0), QStringLiteral("0new.jpg"));
    QCOMPARE(selectedRows(list), QList<int>{2});
    // Removed so that later test functions see the original set of files in the shared tree.
    QFile::remove(folder_ + QStringLiteral("/0new.jpg"));

    // another folder starts with nothing selected
    QVERIFY(list.setPath(folder_ + QStringLiteral("/beta")));
    QCOMPARE(entries(list), QStringList{"inner.jpg"});
    QCOMPARE(selectedRows(list), QList<int>{});
    // An index past the end gives an empty name, and a negative index reads as not selected.
    QCOMPARE(list.fileName(5), QString());
    QVERIFY(!list.isSelected(-1));
}

void TestFileLists::extendedSelectionWithMouse()
{
    FileList list;
    list.setPattern(QStringLiteral("*.jpg;*.bmp;*.ico;*.gif;*.wmf"));
    QVERIFY(list.setPath(folder_));
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Rows here are <b>x.jpg, A.JPG, b.Gif, B.jpg, b.jpg, d.wmf, f.ICO, g.bmp, 写真.jpg; a plain
    // click selects A.JPG alone.
    clickRow(list, 1);
    QCOMPARE(selectedRows(list), (QList<int>{1}));
    // Shift extends from the anchor at row 1 to row 4, selecting every row in between.
    clickRow(list, 4, Qt::ShiftModifier);
    QCOMPARE(selectedRows(list), (QList<int>{1, 2, 3, 4}));
    // Control toggles b.Gif off and keeps the rest.
    clickRow(list, 2, Qt::ControlModifier);
    QCOMPARE(selectedRows(list), (QList<int>{1, 3, 4}));
    clickRow(list, 7, Qt::ControlModifier);
    QCOMPARE(selectedRows(list), (QList<int>{1, 3, 4, 7}));
    // A plain click drops the whole earlier selection.
    clickRow(list, 6);
    QCOMPARE(selectedRows(list), (QList<int>{6}));
}

void TestFileLists::dirListShowsChainAndSubfolders()
{
    DirList list;
    QVERIFY(list.setPath(folder_));
    QCOMPARE(list.path(), folder_);

    // "/" then each folder down to 写真, then its visible subfolders sorted ignoring case
    const QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For example, a folder at /tmp/x/写真 splits into three parts, and "/" adds one row, giving a
    // chain of four rows.
    const int chain = int(parts.size()) + 1;
    // Four subfolders follow the chain: .hidden is left out and the folder sub.jpg is kept.
    QCOMPARE(list.count(), chain + 4);
    QCOMPARE(list.item(0)->text(), QStringLiteral("/"));
    QCOMPARE(list.entryPath(0), QStringLiteral("/"));
    QCOMPARE(list.item(chain - 1)->text(), QStringLiteral("写真"));
    // The row above 写真 is its parent, the temporary folder.
    QCOMPARE(list.entryPath(chain - 2), tmp_.path());
    QCOMPARE(list.currentFolderRow(), chain - 1);
    QCOMPARE(list.currentRow(), chain - 1);
    const QStringList subfolders{"Alpha", "beta", "gamma", "sub.jpg"};
    for (int i = 0; i < subfolders.size(); ++i) {
        QCOMPARE(list.item(chain + i)->text(), subfolders.at(i));
        QCOMPARE(list.entryPath(chain + i), folder_ + QLatin1Char('/') + subfolders.at(i));
    }

    // At the root the chain is the single "/" row, which is also the current folder.
    QVERIFY(list.setPath(QStringLiteral("/")));
    QCOMPARE(list.path(), QStringLiteral("/"));
    QCOMPARE(list.entryPath(0), QStringLiteral("/"));
    QCOMPARE(list.currentFolderRow(), 0);
}

void TestFileLists::dirListOpensEntries()
{
    DirList list;
    QVERIFY(list.setPath(folder_));
    list.resize(300, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &DirList::pathChanged);
    const int here = list.currentFolderRow();

    // double-click a subfolder opens it
    const QRect beta = list.visualItemRect(list.item(here + 2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, beta.center());
    QCOMPARE(changed.count(), 0); // a single click only selects
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, beta.center());
    QCOMPARE(list.path(), folder_ + QStringLiteral("/beta"));
    QCOMPARE(changed.count(), 1);
    // Beta joins the chain at row here + 1 and has no subfolders, so the list ends there.
    QCOMPARE(list.count(), here + 2); // no subfolders below beta

    // Enter on a folder of the chain goes back up to it
    list.setCurrentRow(here);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(list.path(), folder_);
    QCOMPARE(changed.count(), 2);

    // Enter on the current folder keeps it, and reports it so that the file list reads it again
    const int rows = list.count();
    // Enter and Return both open the current entry; opening the current folder again keeps the
    // rows but still emits pathChanged.
    QTest::keyClick(&list, Qt::Key_Enter);
    QCOMPARE(list.path(), folder_);
    QCOMPARE(list.count(), rows);
    QCOMPARE(changed.count(), 3);
}

void TestFileLists::dirListKeepsItsFolderOnBadPath()
{
    DirList list;
    QVERIFY(list.setPath(folder_));
    const int entriesBefore = list.count();
    QSignalSpy changed(&list, &DirList::pathChanged);
    // A missing folder, a file and empty text are each refused without touching the path or the
    // rows, and no signal is emitted.
    for (const QString &bad : {tmp_.path() + QStringLiteral("/gone"), folder_ + QStringLiteral("/A.JPG"), QString()}) {
        QVERIFY2(!list.setPath(bad), qPrintable(bad));
        QCOMPARE(list.path(), folder_);
        QCOMPARE(list.count(), entriesBefore);
    }
    QCOMPARE(changed.count(), 0);
}

void TestFileLists::driveListHasTheRootFirst()
{
    DriveList drives;
    QVERIFY(drives.count() >= 1);
    QCOMPARE(drives.itemText(0), QStringLiteral("/"));
    for (int i = 0; i < drives.count(); ++i) {
        for (const char *pseudo : {"/proc", "/sys", "/dev"})
            QVERIFY2(!drives.itemText(i).startsWith(QLatin1String(pseudo)), qPrintable(drives.itemText(i)));
    }

    QSignalSpy changed(&drives, &DriveList::driveChanged);
    // An absolute path that does not exist falls under the root, so it is accepted and selects
    // "/"; because "/" is already selected, nothing is emitted.
    QVERIFY(drives.setDrive(QStringLiteral("/talmo-no-such-folder/sub")));
    QCOMPARE(drives.drive(), QStringLiteral("/"));
    // Empty and relative paths are refused.
    QVERIFY(!drives.setDrive(QString()));
    QVERIFY(!drives.setDrive(QStringLiteral("relative/folder")));
    QCOMPARE(drives.drive(), QStringLiteral("/"));
    QCOMPARE(changed.count(), 0);

    // Any other volume: a path below its root picks it, and the change is announced.
    if (drives.count() > 1) {
        const QString root = drives.itemText(1);
        QVERIFY(drives.setDrive(root + QStringLiteral("/deeper/folder")));
        QCOMPARE(drives.drive(), root);
        QCOMPARE(changed.count(), 1);
        QVERIFY(drives.setDrive(QStringLiteral("/")));
        QCOMPARE(changed.count(), 2);
    }
}

// A folder unpacked twice, once from a ZIP made on a Japanese desktop: the same name in UTF-8
// and in cp932, a name in no code at all, a folder in cp932. Every entry is listed, shown as
// text, and keeps its own bytes through selection and refresh.
void TestFileLists::namesInAnyEncoding()
{
    // ::open and ::mkdir take the byte names unchanged, so the cp932 name and the invalid byte
    // reach the disk exactly as built.
    QTemporaryDir tmp;
    const QByteArray dir = QFile::encodeName(tmp.path());
    QByteArray sjis, sjisFolder;
    QVERIFY(encodeCp932(QStringLiteral("写真.jpg"), &sjis));
    QVERIFY(encodeCp932(QStringLiteral("旅行"), &sjisFolder));
    // The same name once in UTF-8 and once in cp932, and a name whose 0xFF byte is valid in
    // neither code.
    for (const QByteArray &name : {QStringLiteral("写真.jpg").toUtf8(), sjis, QByteArray("\xFF.wmf")}) {
        const int fd = ::open((dir + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    QCOMPARE(::mkdir((dir + '/' + sjisFolder).constData(), 0755), 0);

    FileList list;
    list.setPattern(QStringLiteral("*.jpg;*.wmf"));
    QVERIFY(list.setPath(tmp.path()));
    QCOMPARE(list.listCount(), 3);
    QCOMPARE(list.item(0)->text(), QStringLiteral("写真.jpg"));
    QCOMPARE(list.item(1)->text(), QStringLiteral("写真.jpg"));
    // The byte that cannot be decoded is shown as the replacement character U+FFFD.
    QCOMPARE(list.item(2)->text(), QStringLiteral("\uFFFD.wmf"));
    // Both rows read 写真.jpg, and the test does not fix their order, so the cp932 row is found by
    // its bytes.
    const int sjisRow = fileNameToBytes(list.fileName(0)) == sjis ? 0 : 1;
    QCOMPARE(fileNameToBytes(list.fileName(1 - sjisRow)), QStringLiteral("写真.jpg").toUtf8());
    list.setSelected(sjisRow, true);
    // After the refresh, the selection stays on the same bytes, not just on the same text.
    list.refresh();
    QCOMPARE(selectedRows(list), QList<int>{sjisRow});
    QCOMPARE(fileNameToBytes(list.fileName(sjisRow)), sjis);

    DirList folders;
    QVERIFY(folders.setPath(tmp.path()));
    // 旅行 is the only subfolder, so it is the last row.
    const int last = folders.count() - 1;
    QCOMPARE(folders.item(last)->text(), QStringLiteral("旅行"));
    QVERIFY(folders.setPath(folders.entryPath(last)));
    // Opening it keeps the cp932 bytes in the path instead of re-encoding the text.
    QCOMPARE(fileNameToBytes(folders.path()), dir + '/' + sjisFolder);
    QCOMPARE(folders.item(folders.currentFolderRow())->text(), QStringLiteral("旅行"));
}

QTEST_MAIN(TestFileLists)
#include "test_filelists.moc"
