// Every file of the picture corpus either loads with the natural size its header gives, or is
// refused with a reason; nothing crashes (the CI build runs this under ASan and UBSan).
// LibreOffice's crash-test files are RC4-scrambled with the key "CVE" so that virus scanners
// leave them alone: they are unscrambled here into a temporary folder, never into the corpus.
#include "platform/picture/picture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray rc4(const QByteArray &data, const QByteArray &key)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), '\0');
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

// The natural size in pixels (bitmaps) or HIMETRIC (placeable metafiles) from the manifest's
// header facts; invalid when the manifest gives none we can use.
QSizeF expectedSize(const QString &format, const QString &facts)
{
    if (format == "wmf") {
        static const QRegularExpression box(R"(placeable bbox=\((-?\d+), (-?\d+), (-?\d+), (-?\d+)\) inch=(\d+))");
        const auto m = box.match(facts);
        if (!m.hasMatch() || m.captured(5).toInt() == 0)
            return QSizeF();
        const double inch = m.captured(5).toDouble();
        return QSizeF(std::abs(m.captured(3).toDouble() - m.captured(1).toDouble()) * 2540 / inch,
                      std::abs(m.captured(4).toDouble() - m.captured(2).toDouble()) * 2540 / inch);
    }
    // The largest WxH of the facts: an icon's largest entry, and never a sampling factor.
    static const QRegularExpression dims(R"(\b(\d+)x(\d+)\b)");
    QSizeF best;
    auto it = dims.globalMatch(facts);
    while (it.hasNext()) {
        const auto m = it.next();
        const QSizeF s(m.captured(1).toDouble(), m.captured(2).toDouble());
        if (s.width() * s.height() > best.width() * best.height())
            best = s;
    }
    static const QRegularExpression exif(R"(EXIF-orientation=([5-8]))");
    if (exif.match(facts).hasMatch())
        best.transpose();
    return best.isEmpty() ? QSizeF() : best;
}

// Good files that Qt's readers decline: refused with a reason is right for them.
const QStringList kUnreadableGood = {
    "jpeg/good/ljt-monkey12.jpg", // 12-bit samples
    "jpeg/good/twelvemonkeys-gradient_ls.jpg", // lossless 16-bit
    "bmp/good/twelvemonkeys-blauesglas_16_bitmask444.bmp", // 16-bit masks in a 56-byte header
};

} // namespace

class TestCorpus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFile_data();
    void everyFile();

private:
    QTemporaryDir decrypted_;
};

void TestCorpus::initTestCase()
{
    QVERIFY(decrypted_.isValid());
    QVERIFY2(QDir(TALMO_CORPUS_DIR).exists(), TALMO_CORPUS_DIR);
}

void TestCorpus::everyFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name"); // format/category/file
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("facts");
    const QDir corpus(TALMO_CORPUS_DIR);
    int rows = 0;
    for (const char *name : {"bmp", "gif", "ico", "jpeg", "wmf"}) {
        const QString format = QString::fromLatin1(name);
        QFile manifest(corpus.filePath(format + "/MANIFEST.txt"));
        QVERIFY2(manifest.open(QIODevice::ReadOnly), qPrintable(manifest.fileName()));
        QHash<QString, QString> facts;
        for (const QByteArray &line : manifest.readAll().split('\n')) {
            const QList<QByteArray> cols = line.split('\t');
            if (cols.size() < 5)
                continue;
            QString file = QString::fromUtf8(cols[0]);
            if (file.startsWith(format + '/'))
                file = file.mid(format.size() + 1);
            facts.insert(file, QString::fromUtf8(cols[4]));
        }
        QDirIterator it(corpus.filePath(format), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = corpus.relativeFilePath(path); // wmf/good/x.wmf
            const QString inFormat = relative.mid(format.size() + 1); // good/x.wmf
            if (!inFormat.contains('/'))
                continue; // MANIFEST, RECORDS
            const QString category = inFormat.section('/', 0, 0);
            QString file = path;
            if (category == "bad-encrypted") {
                QFile in(path);
                QVERIFY(in.open(QIODevice::ReadOnly));
                file = decrypted_.filePath(QFileInfo(path).completeBaseName());
                QFile out(file);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(rc4(in.readAll(), "CVE"));
            }
            QTest::newRow(qPrintable(relative))
                << file << relative << QString(format) << category << facts.value(inFormat);
            ++rows;
        }
    }
    QVERIFY(rows > 150);
}

void TestCorpus::everyFile()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, category);
    QFETCH(QString, facts);

    QString error;
    const talmo::Picture picture = talmo::loadPicture(path, &error);
    QSize pixels;
    QSizeF twips;
    QString sizeError;
    const bool sized = talmo::readPictureSize(path, 15, &pixels, &twips, &sizeError);
    QString thumbError;
    const QImage thumb = talmo::loadThumbnail(path, QSize(48, 36), &thumbError);

    if (picture.isNull()) {
        qInfo("refused: %s: %s", qPrintable(name), qPrintable(error));
        QVERIFY2(!error.isEmpty(), "refused without a reason");
        QVERIFY2(!error.contains(QRegularExpression("[A-Za-z]{4,}")) || error.contains("WMF"),
                 qPrintable(error)); // a Japanese sentence for the user, not a library message
        QVERIFY(thumb.isNull());
        QVERIFY(!thumbError.isEmpty());
        const bool mayRefuse = category != "good" || kUnreadableGood.contains(name);
        QVERIFY2(mayRefuse, qPrintable(name + ": " + error));
        return;
    }

    // Loaded: a sane size, a thumbnail of the size asked for, and the header-only size agrees.
    const QSize size = picture.pixelSize(15);
    QVERIFY(!size.isEmpty());
    QVERIFY(qint64(size.width()) * size.height() <= talmo::kMaxPicturePixels);
    QCOMPARE(thumb.size(), QSize(48, 36));
    if (picture.kind() == talmo::Picture::Kind::Vector)
        QVERIFY(!picture.render(QSize(64, 48)).isNull());

    // LibreOffice's rejected metafiles break bounds: we refuse them too.
    if (format == "wmf" && QFileInfo(name).fileName().startsWith("lo-fail"))
        QFAIL("a metafile that breaks a bound was loaded");

    if (category == "good" || category == "questionable") {
        QVERIFY2(sized, qPrintable(sizeError));
        QCOMPARE(pixels, size);
        QCOMPARE(twips, picture.naturalTwips(15));
        const QSizeF expected = expectedSize(format, facts);
        if (!expected.isValid())
            return; // plain metafiles: the manifest gives no size
        if (picture.kind() == talmo::Picture::Kind::Vector) {
            const QSizeF h = picture.naturalHimetric(15);
            QVERIFY2(std::abs(h.width() - expected.width()) < 0.5 && std::abs(h.height() - expected.height()) < 0.5,
                     qPrintable(QStringLiteral("%1x%2").arg(h.width()).arg(h.height())));
        } else {
            QCOMPARE(QSizeF(size), expected);
        }
    }
}

QTEST_MAIN(TestCorpus)
#include "test_corpus.moc"
