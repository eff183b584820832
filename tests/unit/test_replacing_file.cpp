// The one writer that replaces files: a whole new file or the old one untouched, at every point
// where writing can fail, and never a temporary file left behind.
#include "file_bytes.h"
#include "platform/replacing_file.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

namespace {
// Every name in the folder, hidden ones included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class TestReplacingFile : public QObject {
    Q_OBJECT
private slots:
    void replacesTheFileKeepingItsModeAndLink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("settings.ini"), link = dir.filePath("link.ini");
        writeAll(real, "old");
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFile::Permissions mode = QFile::permissions(real);
        QVERIFY(QFile::link(real, link));
        QString error;
        QVERIFY2(writeFileReplacing(link, QByteArray(100000, 'n'), &error), qPrintable(error));
        // The link still leads to the file, which holds the new bytes with its old permissions.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), QByteArray(100000, 'n'));
        QCOMPARE(QFile::permissions(real), mode);
        QCOMPARE(entries(dir.path()), QStringList({"link.ini", "settings.ini"}));
    }

    void everyFailureKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("freeKb"); // -1: room enough
        QTest::addColumn<QString>("failure"); // what goes wrong
        QTest::addColumn<bool>("writeSucceeds"); // whether write() itself reports it
        QTest::addColumn<QString>("reason"); // in the error
        // More than the writer holds back: the system's write fails at once.
        QTest::newRow("write fails") << 300000 << 0 << "disk" << false << "ディスクの空きが足りません";
        // Held back whole: only the final flush finds the disk full (QSaveFile's blind spot).
        QTest::newRow("flush fails") << 3000 << 0 << "disk" << true << "ディスクの空きが足りません";
        QTest::newRow("a few KB free") << 30000 << 8 << "disk" << true << "ディスクの空きが足りません";
        QTest::newRow("check fails") << 3000 << -1 << "check" << true << "読み直せません";
        QTest::newRow("rename fails") << 3000 << -1 << "rename" << true << "置き換えられません";
    }

    void everyFailureKeepsTheOldFile()
    {
        QFETCH(int, bytes);
        QFETCH(int, freeKb);
        QFETCH(QString, failure);
        QFETCH(bool, writeSucceeds);
        QFETCH(QString, reason);
        SmallDisk disk(256);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString target = disk.path("sheet.jpg");
        const QByteArray old("the old file, byte for byte");
        writeAll(target, old);
        if (freeKb >= 0)
            QVERIFY(disk.leaveFree(freeKb));

        ReplacingFile file(target);
        QVERIFY(file.open());
        QCOMPARE(file.write(QByteArray(bytes, 'x')), writeSucceeds);
        const bool committed = file.commit([&](const QString &written, QString *why) {
            // What was written is there, whole, under the temporary name.
            if (QFileInfo(written).size() != bytes)
                return false;
            if (failure == QLatin1String("rename")) {
                // The target turns into a folder meanwhile: the rename can't put the file there.
                QFile::remove(target);
                QDir().mkdir(target);
                writeAll(target + "/inside", old);
            }
            if (failure == QLatin1String("check")) {
                *why = QStringLiteral("書いたファイルを読み直せません。");
                return false;
            }
            return true;
        });
        QVERIFY(!committed);
        QVERIFY2(file.errorString().contains(reason), qPrintable(file.errorString()));
        if (failure == QLatin1String("rename")) {
            QCOMPARE(readAll(target + "/inside"), old);
        } else {
            QCOMPARE(readAll(target), old);
        }
        QCOMPARE(entries(disk.path()), QStringList({".filler", "sheet.jpg"}).mid(freeKb >= 0 ? 0 : 1));
    }

    void aSignalHandlerRemovesFilesBeingWritten()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("out.pdf"), "old");
        ReplacingFile file(dir.filePath("out.pdf"));
        QVERIFY(file.open());
        QVERIFY(file.write(QByteArray(200000, 'p')));
        QVERIFY(QFileInfo::exists(file.temporaryPath()));
        removeUnfinishedFiles();
        QCOMPARE(entries(dir.path()), QStringList({"out.pdf"}));
        QCOMPARE(readAll(dir.filePath("out.pdf")), QByteArray("old"));
        // A file put in place is no longer the handler's to remove.
        ReplacingFile next(dir.filePath("out.pdf"));
        QVERIFY(next.open() && next.write("new") && next.commit());
        removeUnfinishedFiles();
        QCOMPARE(readAll(dir.filePath("out.pdf")), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestReplacingFile)
#include "test_replacing_file.moc"
