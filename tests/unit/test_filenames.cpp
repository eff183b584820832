// Names on disk held by their real bytes, shown as best they can be, and found or opened by them.
#include "platform/filenames.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace talmo;

namespace {
// Gives the cp932 bytes for the text, read back from the array encodeCp932 fills; the tests use
// them as names on disk that are not UTF-8.
QByteArray cp932(const QString &text)
{
    QByteArray bytes;
    encodeCp932(text, &bytes);
    return bytes;
}

// Uses POSIX open and write so the path bytes reach the file system as given, with no QString in
// between.
void writeRaw(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
}
} // namespace

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bytes on disk, whether the held name must count as raw, and the text
    // displayFileName must show for it.
    void bytesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("a b.JPG") << false << "a b.JPG";
        QTest::newRow("UTF-8 Japanese") << QString("写真１.jpg").toUtf8() << false << "写真１.jpg";
        QTest::newRow("outside the BMP") << QString("\U0001F4F7.gif").toUtf8() << false << "\U0001F4F7.gif";
        QTest::newRow("cp932") << cp932("写真１.jpg") << true << "写真１.jpg";
        QTest::newRow("cp932 half-width kana") << cp932("ｼｬｼﾝ.bmp") << true << "ｼｬｼﾝ.bmp";
        QTest::newRow("neither") << QByteArray("\xFD\xFE\xFF.ico") << true << "\uFFFD\uFFFD\uFFFD.ico";
        // Not UTF-8, but valid cp932: shown as what cp932 makes of them.
        QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF"
                                                      "b")
                                        << true << "aﾀｯb";
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << true << "\uFFFD\uFFFD\uFFFD";
        // The expected text shows one character for the two cut bytes here, and only U+FFFD for
        // the single cut byte in the next row.
        QTest::newRow("cut short at the end") << QByteArray("x\xE3\x81") << true << "x縺";
        QTest::newRow("cut short, not cp932 either") << QByteArray("x\xE3") << true << "x\uFFFD";
    }
    void bytesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, raw);
        QFETCH(QString, shown);
        // The held QString must carry enough to give back the exact bytes, whatever encoding they
        // were in.
        const QString held = fileNameFromBytes(bytes);
        QCOMPARE(fileNameToBytes(held), bytes);
        // Only the rows whose bytes are valid UTF-8 are not raw, and for those the held name is
        // the plain UTF-8 decoding.
        QCOMPARE(hasRawBytes(held), raw);
        if (!raw)
            QCOMPARE(held, QString::fromUtf8(bytes));
        QCOMPARE(displayFileName(held), shown);
        // Each folder of a path is shown on its own.
        const QString path = QStringLiteral("/写真/") + held;
        // The prefix is valid UTF-8 and shows unchanged, while the raw last part shows just as it
        // does alone.
        QCOMPARE(displayFileName(path), QStringLiteral("/写真/") + displayFileName(held));
    }

    // Byte 0 is left out because a POSIX file name cannot hold it; 1 to 255 covers every other
    // value.
    void everyByteComesBack()
    {
        QByteArray all;
        for (int b = 1; b < 256; ++b)
            all += char(b);
        QCOMPARE(fileNameToBytes(fileNameFromBytes(all)), all);
        QCOMPARE(fileNameToBytes(fileNameFromBytes(all + all)), all + all);
    }

    void findsAndOpensByTheRealBytes()
    {
        QTemporaryDir tmp;
        const QByteArray dir = QFile::encodeName(tmp.path());
        const QByteArray name = cp932("写真.JPG");
        writeRaw(dir + '/' + name, "picture bytes");
        const QString held = fileNameFromBytes(dir + '/' + name);

        QFile f;
        QVERIFY(openForReading(f, held));
        QCOMPARE(f.readAll(), QByteArray("picture bytes"));
        const FileFacts facts = fileFacts(held);
        QVERIFY(facts.exists && facts.isFile && facts.readable && !facts.isDir);
        // 13 is the length of "picture bytes".
        QCOMPARE(facts.size, qint64(13));
        QVERIFY(facts.modified.isValid());
        // The listed entry must be held exactly as fileNameFromBytes holds the bare name.
        QCOMPARE(folderEntries(tmp.path(), EntryKind::Files), QStringList{fileNameFromBytes(name)});

        // Letter case ignored, as Windows finds a file.
        const QString lower = fileNameFromBytes(dir + '/' + cp932("写真.jpg"));
        // Only the upper-case name exists; the search returns the held form of the name actually
        // on disk.
        QCOMPARE(findFileIgnoringCase(lower), held);
        QVERIFY(findFileIgnoringCase(tmp.path() + "/nothing.jpg").isEmpty());
        writeRaw(dir + "/M5.JPG", "x");
        writeRaw(dir + "/m5.Jpg", "x");
        // An exact match wins over one that differs only in case.
        QCOMPARE(findFileIgnoringCase(tmp.path() + "/m5.Jpg"), tmp.path() + "/m5.Jpg"); // the exact name
        // With no exact match, M5.JPG is expected rather than m5.Jpg.
        QCOMPARE(findFileIgnoringCase(tmp.path() + "/m5.jpg"), tmp.path() + "/M5.JPG"); // the first
        const QString before = QDir::currentPath();
        QDir::setCurrent(tmp.path());
        // A relative name is looked up in the current folder and comes back relative.
        QCOMPARE(findFileIgnoringCase("m5.jpg"), QStringLiteral("M5.JPG"));
        // Restores the working folder so later tests resolve relative paths as before.
        QDir::setCurrent(before);
    }

    void opensOnlyRegularFiles()
    {
        QTemporaryDir tmp;
        const QString fifo = tmp.path() + "/bsize01.INI";
        // A named pipe exists but is not a regular file; a plain open() for reading on it waits
        // for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        QFile f;
        QVERIFY(!openForReading(f, fifo)); // at once: no writer is waited for
        QVERIFY(!f.isOpen());
        QVERIFY(!openForReading(f, tmp.path()));
        QVERIFY(!openForReading(f, tmp.path() + "/missing"));
        QVERIFY(!openForReading(f, QString()));
        QVERIFY(!fileFacts(fifo).isFile);
        // fileFacts keeps existence apart from kind, so the pipe exists without being a file.
        QVERIFY(fileFacts(fifo).exists);
        QVERIFY(folderEntries(tmp.path(), EntryKind::Files).isEmpty());
        // ok starts true so the check shows folderEntries clearing it for a missing folder.
        bool ok = true;
        folderEntries(tmp.path() + "/missing", EntryKind::Folders, &ok);
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_filenames.moc"
