// `talmo --sheet`, run as the real program: exit codes, messages, files written, PDF pages, what
// a full disk, an output onto a photo and a terminating signal leave behind.
#include "cli_run.h"
#include "small_disk.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace talmo::test;

class TestSheetCommand : public QObject {
    Q_OBJECT
private slots:
    void helpAndBadArguments()
    {
        const Run help = runTalmo({"--help"});
        QCOMPARE(help.code, 0);
        const Run bad = runTalmo({"--sheet", "/", "--pattern", "30"});
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains(QStringLiteral("--pattern")), qPrintable(bad.err));
        const Run missing = runTalmo({"--sheet", "/no/such/folder"});
        QCOMPARE(missing.code, 2);
        QVERIFY(missing.err.contains(QStringLiteral("/no/such/folder")));
    }

    // --version answers without a display; a folder with nothing to show writes no blank sheet.
    void versionAndNothingToShow()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        QProcess version;
        version.setProcessEnvironment(env);
        version.start(QStringLiteral(TALMO_BIN_DIR "/talmo"), {"--version"});
        QVERIFY(version.waitForFinished(60000));
        QCOMPARE(version.exitCode(), 0);
        QVERIFY(version.readAllStandardOutput().startsWith("TALMO "));

        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("empty")));
        QFile broken(dir.filePath("broken/a.jpg"));
        QVERIFY(QDir().mkpath(dir.filePath("broken")) && broken.open(QIODevice::WriteOnly));
        broken.write("not a JPEG");
        broken.close();
        for (const char *folder : {"empty", "broken"}) {
            const Run r = runTalmo({"--sheet", dir.filePath(folder), "--output", dir.filePath("out.jpg")}, env);
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(QStringLiteral("表示できる画像がありません")), qPrintable(r.err));
        }
        QCOMPARE(entries(dir.path()), QStringList({"broken", "empty"}));
    }

    void unwritableOutputWritesNothing()
    {
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red});
        const Run r = runTalmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("none/out.jpg")});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(dir.filePath("none")));
        QVERIFY(QDir().mkdir(dir.filePath("a.jpg")));
        QCOMPARE(runTalmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("a.jpg")}).code, 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void brokenFilesAreNamedAndSkipped()
    {
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red, Qt::blue});
        QFile bad(dir.filePath("p/bad.gif"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("GIF89a but nothing more");
        bad.close();
        const QString out = dir.filePath("sheet.bmp");
        const Run r = runTalmo({"--sheet", dir.filePath("p"), "--output", out, "--pattern", "3"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("写真 2 枚")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("bad.gif")));
        const QImage sheet(out);
        QCOMPARE(sheet.size(), QSize(1024, 701)); // one screen wide; 10520 twips high
        const QRgb photo1 = sheet.pixel(14 + 160, 48 + 120);
        QVERIFY(qRed(photo1) > 240 && qGreen(photo1) < 16 && qBlue(photo1) < 16);
    }

    // A phone's and a camera's folder: every picture of today's kinds placed, whatever its letter
    // case; the files of other kinds counted by kind; a broken HEIC named with its reason.
    void todaysPhotoKindsAndOtherFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("phone");
        QVERIFY(QDir().mkpath(folder));
        const QString fixtures = QStringLiteral(TALMO_SOURCE_DIR "/tests/picture/formats/");
        const QList<std::pair<const char *, const char *>> copies = {
            {"photo.heic", "IMG_0001.HEIC"}, {"exif6.heic", "IMG_0002.heic"}, {"two-images.heif", "burst.HEIF"},
            {"photo.avif", "c.AVIF"},        {"photo.webp", "d.WebP"},        {"photo.tif", "e.TIF"},
            {"right-top.tiff", "f.tiff"},    {"photo.png", "g.PNG"}};
        for (const auto &[from, to] : copies)
            QVERIFY(QFile::copy(fixtures + from, QDir(folder).filePath(to)));
        for (const char *name : {"h.JPEG", "i.jpe"})
            QVERIFY(QFile::copy(QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good/pillow-hopper.jpg"),
                                QDir(folder).filePath(name)));
        QFile photo(fixtures + "photo.heic");
        QVERIFY(photo.open(QIODevice::ReadOnly));
        QFile broken(QDir(folder).filePath("IMG_0003.HEIC"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(photo.read(photo.size() / 2));
        broken.close();
        for (const char *name : {"DSC_1.RAW", "DSC_2.raw", "clip.MOV", "IMG_0001.AAE", "notes"})
            QVERIFY(QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly));

        const QString out = dir.filePath("sheet.jpg");
        const Run r = runTalmo({"--sheet", folder, "--output", out});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("組写真: 写真 10 枚")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral(
                     "読めない種類のファイル 5 個 (.raw 2, .aae 1, .mov 1, 拡張子なし 1) は除きました。")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QRegularExpression(QStringLiteral("IMG_0003\\.HEIC.*画像として読み込めません"))),
                 qPrintable(r.err));
        QVERIFY(!QImage(out).isNull());

        // Named in a list, in its order, each is read by its content.
        QFile list(dir.filePath("list.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("d.WebP\ne.TIF\nIMG_0001.HEIC\nc.AVIF\n");
        list.close();
        const Run listed = runTalmo({"--sheet", folder, "--files", list.fileName(), "--output", out});
        QCOMPARE(listed.code, 0);
        QVERIFY2(listed.err.contains(QStringLiteral("組写真: 写真 4 枚")), qPrintable(listed.err));
    }

    void pdfPagesNeverCutAPhoto()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftoppm.isEmpty() || pdfinfo.isEmpty())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        QList<QColor> colours;
        for (int i = 0; i < 40; ++i)
            colours << (i % 3 == 0 ? QColor(220, 20, 20) : i % 3 == 1 ? QColor(20, 200, 20) : QColor(20, 20, 220));
        makePhotos(dir.filePath("p"), colours);
        const QString out = dir.filePath("sheet.pdf");
        const Run r = runTalmo({"--sheet", dir.filePath("p"), "--output", out, "--heading", "name"});
        QCOMPARE(r.code, 0);
        QProcess info;
        info.start(pdfinfo, {out});
        QVERIFY(info.waitForFinished());
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // 14 rows of 3950 twips from 720 down: 3778 pixels; an A4 page holds 5 rows at this width.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("595 x 842 pts (A4)")));
        QProcess render;
        render.start(pdftoppm, {"-r", "50", "-png", out, dir.filePath("page")});
        QVERIFY(render.waitForFinished(120000));
        for (int page = 1; page <= 3; ++page) {
            const QImage img(dir.filePath(QStringLiteral("page-%1.png").arg(page)));
            QVERIFY(!img.isNull());
            // The lowest row of the sheet on the page (above the white margin and the number)
            // crosses no photo; a page that ends inside a photo would show its colour there.
            int last = -1;
            for (int y = img.height() * 9 / 10; y > 0 && last < 0; --y)
                for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x)
                    if (QColor(img.pixel(x, y)) != QColor(Qt::white)) {
                        last = y;
                        break;
                    }
            QVERIFY(last > img.height() / 2);
            for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x)
                QVERIFY2(!saturated(img.pixel(x, last)),
                         qPrintable(QStringLiteral("page %1 row %2").arg(page).arg(last)));
        }
    }
    // Each output onto a disk with no room or a few KB: exit 2 and the old file as it was; with
    // room: exit 0 and a whole file. Nothing else is left in the folder.
    void outputOnAFullDisk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("freeKb"); // -1: room enough
        for (const char *name : {"out.jpg", "out.bmp", "out.pdf"}) {
            QTest::addRow("%s, disk full", name) << QString::fromLatin1(name) << 0;
            QTest::addRow("%s, 8 KB free", name) << QString::fromLatin1(name) << 8;
            QTest::addRow("%s, room", name) << QString::fromLatin1(name) << -1;
        }
    }

    void outputOnAFullDisk()
    {
        QFETCH(QString, name);
        QFETCH(int, freeKb);
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red, Qt::green, Qt::blue, Qt::yellow});
        talmo::test::SmallDisk disk(4096);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString out = disk.path(name);
        const QByteArray old = QByteArray("the sheet of last week, which must not be lost ").repeated(20);
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        f.close();
        if (freeKb >= 0)
            QVERIFY(disk.leaveFree(freeKb));
        const Run r = runTalmo({"--sheet", dir.filePath("p"), "--output", out});
        QDir(disk.path()).remove(".filler");
        QCOMPARE(entries(disk.path()), QStringList{name});
        if (freeKb >= 0) {
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(out) && r.err.contains(QStringLiteral("ディスクの空きが足りません")),
                     qPrintable(r.err));
            QVERIFY(!r.err.contains(QStringLiteral("出力:")));
            QCOMPARE(bytesOf(out), old);
            return;
        }
        QCOMPARE(r.code, 0);
        if (name.endsWith(".pdf")) {
            QVERIFY(bytesOf(out).endsWith("%%EOF\n"));
            if (!QStandardPaths::findExecutable("pdfinfo").isEmpty())
                QCOMPARE(popplerPages(out), 1);
        } else {
            QCOMPARE(QImage(out).size(), QSize(1024, 618));
        }
    }

    // An output that is one of the sheet's own photos, by whatever name: refused before anything
    // is written, the photo left as it was.
    void outputOntoAPhotoIsRefused_data()
    {
        QTest::addColumn<QString>("output"); // relative to the test's folder
        QTest::newRow("the same path") << "p/p02.jpg";
        QTest::newRow("another spelling") << "p/../p/./p02.jpg";
        QTest::newRow("a symbolic link") << "link.jpg";
        QTest::newRow("a hard link") << "hard.jpg";
    }

    void outputOntoAPhotoIsRefused()
    {
        QFETCH(QString, output);
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red, Qt::green});
        const QString photo = dir.filePath("p/p02.jpg");
        QVERIFY(QFile::link(photo, dir.filePath("link.jpg")));
        QVERIFY(QFile::copy(photo, dir.filePath("copy.jpg")));
        QVERIFY(::link(QFile::encodeName(photo).constData(), QFile::encodeName(dir.filePath("hard.jpg")).constData())
                == 0);
        const QByteArray before = bytesOf(photo);
        const Run r = runTalmo({"--sheet", dir.filePath("p"), "--output", dir.filePath(output)});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(photo) && r.err.contains(QStringLiteral("別の名前")), qPrintable(r.err));
        QCOMPARE(bytesOf(photo), before);
        QCOMPARE(entries(dir.filePath("p")), QStringList({"p01.jpg", "p02.jpg"}));
        QCOMPARE(entries(dir.path()), QStringList({"copy.jpg", "hard.jpg", "link.jpg", "p"}));
        // A copy of the photo is another file: it may be replaced.
        QCOMPARE(runTalmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("copy.jpg")}).code, 0);
    }

    // Without --output the sheet goes beside the folder, named after it; a sheet written into the
    // folder is left out of the next run's photos, so runs never nest one sheet in the next.
    void defaultOutputAndEarlierSheets()
    {
        QTemporaryDir dir;
        const QString photos = dir.filePath("2026-10");
        makePhotos(photos, {Qt::red, Qt::green, Qt::blue});
        const Run first = runTalmo({"--sheet", photos});
        QCOMPARE(first.code, 0);
        QCOMPARE(QImage(dir.filePath("2026-10.jpg")).width(), 1024);
        QCOMPARE(entries(photos), QStringList({"p01.jpg", "p02.jpg", "p03.jpg"}));

        for (const char *name : {"sheet.jpg", "sheet.bmp"})
            QCOMPARE(runTalmo({"--sheet", photos, "--output", QDir(photos).filePath(name)}).code, 0);
        const Run again = runTalmo({"--sheet", photos, "--output", QDir(photos).filePath("sheet.jpg")});
        QCOMPARE(again.code, 0);
        QVERIFY2(again.err.contains(QStringLiteral("写真 3 枚")), qPrintable(again.err));
        QVERIFY(again.err.contains(QStringLiteral("組写真 2 件は並べません")));
    }

    // "--sheet=DIR", the form every other option takes, runs the command too: as a real process
    // without a display, where the window program could not start at all. Its progress shows the
    // true share done.
    void sheetOptionWithEqualsSign()
    {
        QTemporaryDir dir;
        makePhotos(dir.filePath("p"), {Qt::red, Qt::green, Qt::blue, Qt::yellow});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        const Run r = runTalmo({"--sheet=" + dir.filePath("p"), "--output=" + dir.filePath("a.jpg")}, env);
        QCOMPARE(r.code, 0);
        QCOMPARE(QImage(dir.filePath("a.jpg")).size(), QSize(1024, 618));
        QVERIFY2(r.err.startsWith(
                     QStringLiteral("写真 1 / 4（25%）\n写真 2 / 4（50%）\n写真 3 / 4（75%）\n写真 4 / 4（100%）\n")),
                 qPrintable(r.err));
    }

    // The desktop's scale does not reach the command line: the same sheet, pixel for pixel, when
    // it is started from a desktop at 200 %.
    void desktopScaleLeavesTheSheetAlone()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("p"));
        QImage detail(800, 600, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < detail.height(); ++y)
            for (int x = 0; x < detail.width(); ++x)
                detail.setPixel(x, y, random.generate() | 0xff000000u);
        QVERIFY(detail.save(dir.filePath("p/noise.bmp")));
        QCOMPARE(runTalmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("a.bmp")}).code, 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        QCOMPARE(runTalmo({"--sheet", dir.filePath("p"), "--output", dir.filePath("b.bmp")}, env).code, 0);
        QCOMPARE(QImage(dir.filePath("b.bmp")), QImage(dir.filePath("a.bmp")));
    }

    // The thumbnail cache: a sheet made with no cache, by two processes filling one cache at once,
    // and from the filled cache is the same sheet; the warm run reads the entries, rewrites none.
    void thumbnailCacheGivesTheSameSheet()
    {
        QTemporaryDir dir;
        const QString photos = dir.filePath("p");
        makePhotos(photos, {Qt::red, Qt::green, Qt::blue});
        const QDir corpus(QStringLiteral(TALMO_CORPUS_DIR "/jpeg/good"));
        for (const QString &name :
             QStringList{"pillow-hopper_orientation_6.jpg", "mate-LadyBird.jpg", "ljt-testorig.jpg",
                         "pillow-hopper_gray.jpg", "twelvemonkeys-cmyk-sample.jpg"})
            QVERIFY(QFile::copy(corpus.filePath(name), QDir(photos).filePath(name)));
        // Photos a minute old: the cache keeps nothing of a file changed a moment ago.
        const QDateTime minuteAgo = QDateTime::currentDateTime().addSecs(-60);
        for (const QString &name : entries(photos)) {
            QFile f(QDir(photos).filePath(name));
            QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(minuteAgo, QFileDevice::FileModificationTime));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        const QString thumbnails = dir.filePath("cache/talmo/thumbnails");
        const QStringList sheet{"--sheet", photos, "--heading", "name", "--output"};

        QCOMPARE(runTalmo(sheet + QStringList{dir.filePath("ref.bmp"), "--no-cache"}, env).code, 0);
        QVERIFY(!QFileInfo::exists(thumbnails));

        QProcess first, second;
        for (auto [p, out] : {std::pair{&first, "a.bmp"}, std::pair{&second, "b.bmp"}}) {
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(TALMO_BIN_DIR "/talmo"), sheet + QStringList{dir.filePath(out)});
        }
        for (QProcess *p : {&first, &second}) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QByteArray reference = bytesOf(dir.filePath("ref.bmp"));
        QVERIFY(!reference.isEmpty());
        QVERIFY(bytesOf(dir.filePath("a.bmp")) == reference);
        QVERIFY(bytesOf(dir.filePath("b.bmp")) == reference);
        const QStringList written = entries(thumbnails);
        QCOMPARE(written.size(), 8); // one a photo, no temporary file left
        const auto inodeOf = [&thumbnails](const QString &name) {
            struct stat st {};
            ::stat(QFile::encodeName(QDir(thumbnails).filePath(name)).constData(), &st);
            return quint64(st.st_ino);
        };
        QHash<QString, quint64> inodes;
        for (const QString &name : written)
            inodes[name] = inodeOf(name);

        QCOMPARE(runTalmo(sheet + QStringList{dir.filePath("c.bmp")}, env).code, 0);
        QVERIFY(bytesOf(dir.filePath("c.bmp")) == reference);
        QCOMPARE(entries(thumbnails), written);
        for (const QString &name : written)
            QCOMPARE(inodeOf(name), inodes[name]);
    }

    // A terminating signal in the middle of the work: the process ends with 128 + the signal,
    // the old output is as it was, and no temporary file is left, beside it or in TMPDIR.
    void aSignalLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("whileWriting"); // else while building
        QTest::newRow("SIGTERM while building") << int(SIGTERM) << false;
        QTest::newRow("SIGTERM while writing") << int(SIGTERM) << true;
        QTest::newRow("SIGINT while writing") << int(SIGINT) << true;
    }

    void aSignalLeavesNothingBehind()
    {
        QFETCH(int, signal);
        QFETCH(bool, whileWriting);
        QTemporaryDir dir, tmp, runtime;
        QList<QColor> colours;
        for (int i = 0; i < 40; ++i)
            colours << QColor::fromHsv(i * 9, 200, 200);
        makePhotos(dir.filePath("p"), colours);
        QDir().mkdir(dir.filePath("out"));
        const QString out = dir.filePath("out/album.pdf");
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("last week's album") > 0);
        f.close();

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp.path());
        // Qt makes its runtime folder in TMPDIR when the session names none; it is no leftover.
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        p.setProcessEnvironment(env);
        // A sheet many pages wide makes a PDF long in the drawing.
        p.start(QStringLiteral(TALMO_BIN_DIR "/talmo"),
                {"--sheet", dir.filePath("p"), "--output", out, "--screen", "16384x12288", "--mount", "3"});
        QVERIFY(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        bool seen = false;
        while (!seen && p.state() == QProcess::Running && clock.elapsed() < 240000) {
            p.waitForReadyRead(5);
            seen = whileWriting ? entries(dir.filePath("out")).size() > 1
                                : p.readAllStandardError().contains(QByteArray("写真 "));
        }
        QVERIFY2(seen, "the moment to send the signal never came");
        // Held still while the moment is checked, so the signal can't come after the work.
        const pid_t pid = pid_t(p.processId());
        ::kill(pid, SIGSTOP);
        if (whileWriting)
            QVERIFY2(entries(dir.filePath("out")).size() > 1, "the writing ended before the signal");
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + signal);
        QCOMPARE(entries(dir.filePath("out")), QStringList{"album.pdf"});
        QCOMPARE(bytesOf(out), QByteArray("last week's album"));
        QCOMPARE(entries(tmp.path()), QStringList());
        QCOMPARE(entries(dir.filePath("p")).size(), 40);
    }

    // A sheet wider than the page's own pixels is drawn at about the page's resolution: the
    // page still shows every photo where the sheet has it (the BMP of the same sheet tells where).
    void pdfOfAWideSheet()
    {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("poppler-utils is not installed");
        QTemporaryDir dir;
        const QList<QColor> colours{QColor(230, 20, 20), QColor(20, 200, 20), QColor(20, 20, 230),
                                    QColor(230, 210, 20)};
        makePhotos(dir.filePath("p"), colours);
        const QStringList wide{"--sheet", dir.filePath("p"), "--screen", "2048x1536", "--mount", "3"};
        QCOMPARE(runTalmo(wide + QStringList{"--output", dir.filePath("a.bmp")}).code, 0);
        const Run r = runTalmo(wide + QStringList{"--output", dir.filePath("a.pdf")});
        QCOMPARE(r.code, 0);
        QCOMPARE(popplerPages(dir.filePath("a.pdf")), 1);
        const QImage sheet(dir.filePath("a.bmp"));
        QCOMPARE(sheet.width(), 6144);
        QProcess render;
        render.start("pdftoppm", {"-r", "100", "-png", "-singlefile", dir.filePath("a.pdf"), dir.filePath("page")});
        QVERIFY(render.waitForFinished(120000));
        const QImage page(dir.filePath("page.png"));
        // The printable width (A4 less 10 mm a side) at 100 dpi, from 10 mm in.
        const double margin = 10 / 25.4 * 100, scale = 190 / 25.4 * 100 / sheet.width();
        for (const QColor &c : colours) {
            QPoint centre;
            for (int x = 0; x < sheet.width() && centre.isNull(); x += 4)
                if (near(sheet.pixelColor(x, 168), c))
                    centre = QPoint(x + 160, 168);
            QVERIFY2(!centre.isNull(), qPrintable(c.name()));
            const QColor seen = page.pixelColor(int(margin + centre.x() * scale), int(margin + centre.y() * scale));
            QVERIFY2(near(seen, c), qPrintable(seen.name() + " for " + c.name()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSheetCommand)
#include "test_sheet_command.moc"
