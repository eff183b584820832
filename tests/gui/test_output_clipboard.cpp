// The clipboard: the selected thumbnail and the single image out, a picture in to the single
// view, and the sheet window held above the screen's edge for the user's screenshot.
#include "test_output_support.h"

#include "output/save_messages.h"
#include "platform/twips.h"
#include "viewer/form3.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace talmo;
using namespace talmo::test;

namespace {
QImage clipboardImage()
{
    return QGuiApplication::clipboard()->image();
}

void putJunkOnClipboard()
{
    QImage junk(7, 7, QImage::Format_RGB32);
    junk.fill(Qt::magenta);
    QGuiApplication::clipboard()->setImage(junk);
    QVERIFY(!clipboardImage().isNull());
}
} // namespace

class TestOutputClipboard : public QObject {
    Q_OBJECT
private slots:
    void selectedThumbnailGoesOut()
    {
        Running s;
        buildSheet(*s.app, makeColourPhotos(s.box.path("p"), 4));
        Form1 &f1 = s.app->window<Form1>();
        f1.indexn2 = DynValue(QStringLiteral("3"));
        putJunkOnClipboard();
        f1.clip11[0]->trigger();
        const QImage out = clipboardImage();
        // The thumbnail at its own size (4800 x 3600 twips), not the photo's 64 x 48.
        QCOMPARE(out.size(), QSize(320, 240));
        QCOMPARE(out.pixelColor(160, 120), photoColour(3));
        QCOMPARE(f1.clip11.checkedIndex(), 0);

        // Nothing selected, or a number with no photo: the clipboard is left cleared and empty.
        for (const DynValue &sel : {DynValue(QString()), DynValue(QStringLiteral("x")), DynValue(9.0)}) {
            f1.indexn2 = sel;
            putJunkOnClipboard();
            f1.clip11[0]->trigger();
            QVERIFY(clipboardImage().isNull());
        }
        QVERIFY(s.dialogs.messages.empty());
    }

    void singleImageGoesOutAtItsNaturalSize()
    {
        Running s;
        Form1 &f1 = s.app->window<Form1>();
        Form3 &f3 = s.app->window<Form3>();
        // Nothing on show: cleared and empty.
        putJunkOnClipboard();
        f1.clip11[1]->trigger();
        QVERIFY(clipboardImage().isNull());

        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 230));
        f3.Image1->setPicture(Picture::fromImage(picture));
        setTwips(f3.Image1, 960, 840, 6000, 4500); // shown at 400 x 300
        f1.clip11[1]->trigger();
        QCOMPARE(clipboardImage().size(), QSize(200, 100));
        QCOMPARE(clipboardImage().pixelColor(100, 50), QColor(10, 120, 230));
        QCOMPARE(f1.clip11.checkedIndex(), 1);
    }

    void sheetWindowIsHeldForTheScreenshot_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal window") << false;
        QTest::newRow("maximised window") << true;
    }

    void sheetWindowIsHeldForTheScreenshot()
    {
        QFETCH(bool, maximised);
        Running s;
        Form2 &f2 = s.app->window<Form2>();
        f2.showSheet();
        setTwips(&f2, 165, 450, 9900, 8010);
        if (maximised) {
            f2.setMaximizedState();
            QTRY_VERIFY(f2.isMaximized());
        }
        const Twips before = twipsOf(&f2);
        s.app->window<Form1>().clip11[2]->trigger();
        waitForCommand(*s.app);
        QCOMPARE(s.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(s.dialogs.lastText(), savemsg::kScreenHold);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("TALMO"));
        QCOMPARE(s.dialogs.messages[0].buttons, Dialogs::OkOnly);
        const Twips held = twipsOf(&f2);
        // 400 twips above the screen's top edge (the offscreen platform stops the frame two
        // pixels short of a place above the screen, and the window reports where it stands).
        QVERIFY2(held.top >= -400.f && held.top <= -400.f + 2 * float(twipsPerPixelY()),
                 qPrintable(QString::number(held.top)));
        QVERIFY(!f2.isMaximized());
        if (maximised) {
            QCOMPARE(held.left, 0.f);
            QCOMPARE(held.width, float(screenWidthTwips()));
            // One twip less than the screen: the same pixels (a window placed by the platform
            // reports its pixel size back).
            QCOMPARE(twipsToPixelsY(held.height), twipsToPixelsY(screenHeightTwips() - 1));
        } else {
            QCOMPARE(held.left, before.left);
            QCOMPARE(held.width, before.width);
            QCOMPARE(held.height, before.height);
        }
        // The sheet window's one-shot timer brings it back after five seconds.
        QVERIFY(f2.Timer1->isActive());
        QCOMPARE(f2.Timer1->interval(), 5000);
        QCOMPARE(s.app->window<Form1>().clip11.checkedIndex(), 2);
    }

    void pictureComesInToTheSingleView()
    {
        Running s;
        Form3 &f3 = s.app->window<Form3>();
        QImage in(150, 90, QImage::Format_RGB32);
        in.fill(QColor(250, 200, 10));
        QGuiApplication::clipboard()->setImage(in);
        s.app->window<Form1>().clip2->trigger();
        QVERIFY(f3.isVisible());
        QCOMPARE(f3.Image1->picture().image().size(), QSize(150, 90));
        QCOMPARE(f3.Image1->picture().image().pixelColor(75, 45), QColor(250, 200, 10));
        // The picture control keeps its size and place.
        QCOMPARE(twipsOf(f3.Image1).left, 960.f);
        QCOMPARE(twipsOf(f3.Image1).width, 7185.f);
        QVERIFY(s.dialogs.messages.empty());
    }

    // What a file manager or another program puts there: a HEIC's bytes, or a copied file of
    // any kind the file list shows; a copied file that is no picture is named with the reason.
    void picturesOfTodaysKindsComeIn_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        const QString formats = QStringLiteral(TALMO_SOURCE_DIR "/tests/picture/formats/");
        QTest::newRow("HEIC bytes") << "image/heic" << formats + "photo.heic" << QSize(64, 42);
        QTest::newRow("AVIF bytes") << "image/avif" << formats + "irot1.avif" << QSize(42, 64);
        QTest::newRow("a copied HEIC file") << "text/uri-list" << formats + "two-images.heif" << QSize(64, 42);
        QTest::newRow("a copied TIFF file") << "text/uri-list" << formats + "right-top.tiff" << QSize(42, 64);
    }

    void picturesOfTodaysKindsComeIn()
    {
        QFETCH(QString, mime);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        Running s;
        auto *data = new QMimeData;
        if (mime == QLatin1String("text/uri-list")) {
            data->setUrls({QUrl::fromLocalFile(file)});
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            data->setData(mime, f.readAll());
        }
        QGuiApplication::clipboard()->setMimeData(data);
        s.app->window<Form1>().clip2->trigger();
        QVERIFY(s.dialogs.messages.empty());
        QVERIFY(s.app->window<Form3>().isVisible());
        QCOMPARE(s.app->window<Form3>().Image1->picture().image().size(), size);
    }

    void copiedFileThatIsNoPictureIsNamed()
    {
        Running s;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("写真.heic"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
        f.close();
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QGuiApplication::clipboard()->setMimeData(data);
        s.app->window<Form1>().clip2->trigger();
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral("クリップボードのファイル %1 を表示できません。画像として読み込めません。").arg(path));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QVERIFY(!s.app->window<Form3>().isVisible());
    }

    void emptyClipboardIsTold()
    {
        Running s;
        Form3 &f3 = s.app->window<Form3>();
        QGuiApplication::clipboard()->clear();
        s.app->window<Form1>().clip2->trigger();
        QCOMPARE(s.dialogs.lastText(),
                 QStringLiteral("クリップボードに画像がありません。画像をコピーしてから取り込んでください。"));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QVERIFY(!f3.isVisible());
        QVERIFY(f3.Image1->picture().isNull());
    }
};

QTEST_MAIN(TestOutputClipboard)
#include "test_output_clipboard.moc"
