// The command-line sheet is the window's sheet: the same settings, built and saved in the window,
// give the same file, pixel for pixel.
#include "test_output_support.h"

#include "workspace/module1.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>

using namespace talmo;
using namespace talmo::test;

class TestSheetCommandEqualsWindow : public QObject {
    Q_OBJECT
private slots:
    void sameSettingsSamePixels()
    {
        Running r;
        App &app = *r.app;
        Form1 &f1 = app.window<Form1>();
        Form2 &f2 = app.window<Form2>();
        const QString photos = makeColourPhotos(r.box.path("photos"), 7, QSize(120, 90));
        // A portrait and a broken file among them.
        QImage tall(60, 100, QImage::Format_RGB32);
        tall.fill(QColor(30, 90, 160));
        QVERIFY(tall.save(QDir(photos).filePath("p004b.bmp")));
        QFile bad(QDir(photos).filePath("p002b.gif"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("GIF89a");
        bad.close();

        // In the window: file-name headings, 2800x2100, pattern 5, a title, frames off.
        f1.m11[1]->trigger();
        f1.m21[1]->trigger();
        f1.m711[0]->trigger();
        f1.Combo2->setEditText(QStringLiteral("模様5"));
        f2.Label1->setCaption(QStringLiteral("テスト 組写真"));
        f1.al11[1]->trigger();
        buildSheet(app, photos);
        QCOMPARE(int(f1.maxid), 8);
        // A sheet window as wide as the screen saves the whole sheet surface.
        setTwipsWidth(&f2, screenWidthTwips());
        r.dialogs.folders = {r.box.path("")};
        r.dialogs.modal = {typeName(QStringLiteral("window"))};
        r.dialogs.messages.clear();
        f1.albumsave1->trigger();
        waitForCommand(app);
        const QString windowFile = r.box.path("window.bmp");
        QVERIFY2(QFile::exists(windowFile), qPrintable(r.dialogs.lastText()));

        QProcess cli;
        cli.setProgram(QStringLiteral(TALMO_BIN_DIR "/talmo"));
        cli.setArguments({"--sheet", photos, "--settings", QDir(r.box.startDir()).filePath("bsize01.INI"), "--heading",
                          "name", "--size", "2800x2100", "--frames", "off", "--pattern", "5", "--title",
                          QStringLiteral("テスト 組写真"), "--output", r.box.path("cli.bmp")});
        cli.start();
        QVERIFY(cli.waitForFinished(120000));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), 1); // the broken file was skipped
        QVERIFY2(err.contains(QStringLiteral("p002b.gif")), qPrintable(err));

        const QImage a(windowFile), b(r.box.path("cli.bmp"));
        QVERIFY(!a.isNull() && !b.isNull());
        QCOMPARE(a.size(), QSize(1024, 701)); // the whole surface: one screen wide, 10520 twips high
        QCOMPARE(b.size(), a.size());
        QCOMPARE(b.convertToFormat(QImage::Format_RGB32), a.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(TestSheetCommandEqualsWindow)
#include "test_sheet_command.moc"
