// The thumbnail cache: what it gives back is always what decoding the file as it is now gives,
// held compact, whatever happened to the file or to the cache folder since the entry was written.
#include "platform/picture/picture.h"
#include "platform/picture/thumbnail_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

namespace {

using talmo::ThumbnailCache;

const QSize kThumb(16, 12);

timespec mtimeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

void setMtime(const QString &path, timespec when)
{
    const timespec times[2] = {when, when};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A real BMP of one colour: two of them have the same length, so a file can be replaced by
// another of the same size and time. Dated a minute ago unless fresh: the cache keeps no
// thumbnail of a file changed a moment ago.
void writeBmp(const QString &path, QColor colour, bool fresh = false)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
    if (!fresh)
        setMtime(path, {mtimeOf(path).tv_sec - 60, 123456789});
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The entry as a TALMO that held thumbnails in 32 bits wrote it: the same header (magic, key
// length, width, height, format, bytes a line, CRC-32 of the pixels), key and rows, in RGB32.
QByteArray in32Bits(const QByteArray &entry)
{
    quint32 h[6];
    std::memcpy(h, entry.constData() + 8, sizeof h);
    const qsizetype pixelsAt = 8 + qsizetype(sizeof h) + qsizetype(h[0]);
    const QImage held(reinterpret_cast<const uchar *>(entry.constData()) + pixelsAt, int(h[1]), int(h[2]),
                      qsizetype(h[4]), QImage::Format(h[3]));
    if (held.format() != QImage::Format_RGB888)
        return QByteArray();
    const QImage old = held.convertToFormat(QImage::Format_RGB32);
    h[3] = QImage::Format_RGB32;
    h[4] = quint32(old.bytesPerLine());
    h[5] = quint32(crc32_z(crc32_z(0, nullptr, 0), old.constBits(), std::size_t(old.sizeInBytes())));
    QByteArray out = entry.left(pixelsAt);
    std::memcpy(out.data() + 8, h, sizeof h);
    return out + QByteArray(reinterpret_cast<const char *>(old.constBits()), old.sizeInBytes());
}

enum class Change { SameIdentity, Touched, Replaced, Moved, EntryDamaged, EntryTruncated, EntryForeign, EntryIn32Bits };

} // namespace

Q_DECLARE_METATYPE(Change)

class TestThumbnailCache : public QObject {
    Q_OBJECT
private slots:
    void entriesHoldTheDecodersPixels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        // One of each kind of file: the JPEG scaled in the DCT, alpha kept, a vector picture drawn.
        QTest::newRow("turned jpeg") << "jpeg/good/pillow-hopper_orientation_6.jpg" << QSize(320, 240);
        QTest::newRow("icon with alpha") << "ico/good/imagers-bmp-32bpp-alpha.ico" << QSize(48, 48);
        QTest::newRow("gif") << "gif/good/giflib-x-trans.gif" << QSize(100, 75);
        QTest::newRow("wmf") << "wmf/good/batik-textGreek.wmf" << QSize(200, 150);
    }
    void entriesHoldTheDecodersPixels()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QString path = QStringLiteral(TALMO_CORPUS_DIR "/") + file;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QTemporaryDir cacheDir;
        ThumbnailCache cache(cacheDir.path());
        const QImage decoded = talmo::compactThumbnail(talmo::loadThumbnail(path, size));
        QVERIFY(!decoded.isNull());
        const QImage cold = cache.thumbnail(path, size);
        QCOMPARE(entries(cacheDir.path()).size(), 1);
        const QImage warm = cache.thumbnail(path, size);
        QCOMPARE(cold, decoded);
        QCOMPARE(warm.format(), decoded.format());
        QCOMPARE(warm, decoded);
        // Another size is another entry.
        QCOMPARE(cache.thumbnail(path, size / 2), talmo::compactThumbnail(talmo::loadThumbnail(path, size / 2)));
        QCOMPARE(entries(cacheDir.path()).size(), 2);
    }

    // After a first look at a red photo, something happens; the next look gives the colour of the
    // file as it is then (red when it kept its identity, even with other bytes: that is a hit).
    void whatTheFileIsNow_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("entriesAfter"); // thumbnails in the folder at the end
        QTest::newRow("hit (bytes changed behind its back, identity kept)")
            << Change::SameIdentity << QColor(Qt::red) << 1;
        QTest::newRow("file touched") << Change::Touched << QColor(Qt::blue) << 2;
        QTest::newRow("file replaced, same size and time, other inode") << Change::Replaced << QColor(Qt::blue) << 2;
        QTest::newRow("file moved, another in its place") << Change::Moved << QColor(Qt::blue) << 3;
        QTest::newRow("entry damaged") << Change::EntryDamaged << QColor(Qt::red) << 1;
        QTest::newRow("entry cut short") << Change::EntryTruncated << QColor(Qt::red) << 1;
        QTest::newRow("entry not ours") << Change::EntryForeign << QColor(Qt::red) << 1;
        QTest::newRow("entry of an earlier TALMO, 32 bits a pixel") << Change::EntryIn32Bits << QColor(Qt::red) << 1;
    }
    void whatTheFileIsNow()
    {
        QFETCH(Change, change);
        QFETCH(QColor, expected);
        QFETCH(int, entriesAfter);
        QTemporaryDir dir;
        const QString cacheFolder = dir.filePath("cache");
        const QString photo = dir.filePath("photo.bmp");
        writeBmp(photo, Qt::red);
        ThumbnailCache cache(cacheFolder);
        QCOMPARE(cache.thumbnail(photo, kThumb).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(entries(cacheFolder).size(), 1);
        const QString entry = cacheFolder + u'/' + entries(cacheFolder).first();
        const QByteArray goodEntry = readAll(entry);
        // A file of someone else's in the folder is left alone.
        overwrite(cacheFolder + "/notes.txt", "not a thumbnail");
        const timespec written = mtimeOf(photo);
        const QString blue = dir.filePath("blue.bmp");
        writeBmp(blue, Qt::blue);

        switch (change) {
        case Change::SameIdentity: // rewritten in place, its time put back
            overwrite(photo, readAll(blue));
            setMtime(photo, written);
            break;
        case Change::Touched:
            overwrite(photo, readAll(blue));
            setMtime(photo, {written.tv_sec, (written.tv_nsec + 1) % 1000000000});
            break;
        case Change::Replaced:
            setMtime(blue, written);
            QCOMPARE(QFileInfo(blue).size(), QFileInfo(photo).size());
            QVERIFY(::rename(QFile::encodeName(blue).constData(), QFile::encodeName(photo).constData()) == 0);
            break;
        case Change::Moved:
            QVERIFY(QFile::rename(photo, dir.filePath("moved.bmp")));
            setMtime(blue, written);
            QVERIFY(QFile::rename(blue, photo));
            QCOMPARE(cache.thumbnail(dir.filePath("moved.bmp"), kThumb).pixelColor(0, 0), QColor(Qt::red));
            break;
        case Change::EntryDamaged: {
            QByteArray bytes = goodEntry;
            bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 0x40);
            overwrite(entry, bytes);
            break;
        }
        case Change::EntryTruncated:
            overwrite(entry, goodEntry.left(goodEntry.size() - 100));
            break;
        case Change::EntryForeign:
            overwrite(entry, QByteArray(goodEntry.size(), 'x'));
            break;
        case Change::EntryIn32Bits:
            QVERIFY(!in32Bits(goodEntry).isEmpty());
            overwrite(entry, in32Bits(goodEntry));
            break;
        }

        const QImage again = cache.thumbnail(photo, kThumb);
        QCOMPARE(again.size(), kThumb);
        QCOMPARE(again.pixelColor(0, 0), expected);
        const QString reference = dir.filePath("reference.bmp");
        writeBmp(reference, expected);
        QCOMPARE(again, talmo::compactThumbnail(talmo::loadThumbnail(reference, kThumb)));
        // An older TALMO's entry is taken as it is, not decoded again.
        if (change == Change::EntryIn32Bits)
            QCOMPARE(readAll(entry), in32Bits(goodEntry));
        // A bad entry is replaced by a good one.
        if (change == Change::EntryDamaged || change == Change::EntryTruncated || change == Change::EntryForeign)
            QCOMPARE(readAll(entry), goodEntry);
        QCOMPARE(readAll(cacheFolder + "/notes.txt"), QByteArray("not a thumbnail"));
        // No temporary file is left behind.
        for (const QString &name : entries(cacheFolder))
            QVERIFY2(name.endsWith(".thumb") || name == "notes.txt", qPrintable(name));
        QCOMPARE(entries(cacheFolder).size(), entriesAfter + 1); // and the notes
    }

    // Over its limit, the cache removes the entries used longest ago, and only its own files.
    void aFullCacheRemovesTheLeastRecentlyUsed()
    {
        QTemporaryDir dir;
        const QString cacheFolder = dir.filePath("cache");
        const QStringList names{"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
        for (const QString &name : names)
            writeBmp(dir.filePath(name), Qt::green);
        QDir().mkpath(cacheFolder);
        overwrite(cacheFolder + "/notes.txt", QByteArray(100000, 'n'));
        QHash<QString, QString> entryOf;
        qint64 threeEntries = 0;
        {
            ThumbnailCache cache(cacheFolder);
            for (int i = 0; i < 3; ++i) {
                const QStringList before = entries(cacheFolder);
                cache.thumbnail(dir.filePath(names[i]), kThumb);
                QStringList added = entries(cacheFolder);
                for (const QString &name : before)
                    added.removeAll(name);
                QCOMPARE(added.size(), 1);
                entryOf[names[i]] = cacheFolder + u'/' + added.first();
                threeEntries += QFileInfo(entryOf[names[i]]).size();
                // Written a, b, c, minutes apart.
                setMtime(entryOf[names[i]], {mtimeOf(entryOf[names[i]]).tv_sec - 300 + 100 * i, 0});
            }
        }
        // Room for three and a half entries; a is used again, so b is the one used longest ago.
        ThumbnailCache cache(cacheFolder, threeEntries + threeEntries / 6);
        QCOMPARE(cache.thumbnail(dir.filePath("a.bmp"), kThumb).pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(cache.thumbnail(dir.filePath("d.bmp"), kThumb).pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(QFile::exists(entryOf["a.bmp"]));
        QVERIFY(!QFile::exists(entryOf["b.bmp"]));
        QVERIFY(QFile::exists(entryOf["c.bmp"]));
        QCOMPARE(entries(cacheFolder).size(), 4); // a, c, d and the notes
        QVERIFY(QFile::exists(cacheFolder + "/notes.txt"));
    }

    // A file rewritten in place within one tick of the file system's clock keeps its inode, size
    // and time: a thumbnail of a file that new is never kept, so the rewrite is seen.
    void aFileJustWrittenIsNotKept()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath("photo.bmp");
        writeBmp(photo, Qt::red, true);
        ThumbnailCache cache(dir.filePath("cache"));
        QCOMPARE(cache.thumbnail(photo, kThumb).pixelColor(0, 0), QColor(Qt::red));
        const timespec written = mtimeOf(photo);
        const QString blue = dir.filePath("blue.bmp");
        writeBmp(blue, Qt::blue);
        overwrite(photo, readAll(blue));
        setMtime(photo, written);
        QCOMPARE(cache.thumbnail(photo, kThumb).pixelColor(0, 0), QColor(Qt::blue));
        QVERIFY(entries(dir.filePath("cache")).isEmpty());
    }

    // A cache that can't be written (a file where its folder should be) still gives thumbnails.
    void anUnwritableCacheStillDecodes()
    {
        QTemporaryDir dir;
        overwrite(dir.filePath("cache"), "a file, not a folder");
        writeBmp(dir.filePath("p.bmp"), Qt::red);
        ThumbnailCache cache(dir.filePath("cache"));
        QCOMPARE(cache.thumbnail(dir.filePath("p.bmp"), kThumb).pixelColor(0, 0), QColor(Qt::red));
        QString error;
        QVERIFY(cache.thumbnail(dir.filePath("none.bmp"), kThumb, &error).isNull());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestThumbnailCache)
#include "test_thumbnail_cache.moc"
