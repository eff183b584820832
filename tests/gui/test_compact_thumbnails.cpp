// Thumbnails held in three bytes a pixel: the sheet shows and saves the pixels it did when they
// were held in 32 bits, pictures with transparent pixels keep them, and the 32-bit copies the
// screen is painted from keep to their budget. ctest also runs this program at scales 2 and 1.5
// (tests/gui/CMakeLists.txt), where the thumbnails are drawn scaled.
#include "test_output_support.h"

#include "platform/controls.h"
#include "platform/picture/picture.h"
#include "platform/twips.h"
#include "workspace/module1.h"

#include <QAction>
#include <QBackingStore>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

namespace {
// Photo-like detail: every pixel its own colour.
QImage noise(const QSize &size, quint32 seed)
{
    QImage img(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, random.generate() | 0xFF000000u);
    return img;
}

// What the window shows on the screen now, its pending paints done: its backing store, the
// pixels the window system is given, at the screen's device pixels.
QImage onScreen(QWidget &window)
{
    QCoreApplication::processEvents();
    QPaintDevice *store = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    if (!store || store->devType() != QInternal::Image)
        return QImage();
    return static_cast<QImage *>(store)->copy();
}

// Every compact thumbnail of the sheet given its pixels in 32 bits instead, as they were held before.
void holdIn32Bits(Form2 &f2)
{
    for (int n : f2.Imagex.indices()) {
        const QImage &held = f2.Imagex[n]->picture().image();
        if (n != 0 && isCompact(held))
            f2.Imagex[n]->setPicture(Picture::fromImage(held.convertToFormat(QImage::Format_RGB32)));
    }
}

// Whether some pixel of the image is transparent.
bool hasTransparentPixel(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                return true;
    return false;
}

// Saves the sheet as BMP through the real command; the file's bytes.
QByteArray savedBmp(Running &s, const QString &folder, const QString &name)
{
    s.dialogs.folders = {folder};
    s.dialogs.modal = {typeName(name)};
    s.app->window<Form1>().albumsave1->trigger();
    waitForCommand(*s.app);
    return readFile(QDir(folder).filePath(name + QStringLiteral(".bmp")));
}
} // namespace

class TestCompactThumbnails : public QObject {
    Q_OBJECT
private slots:
    void sheetShowsAndSavesTheSamePixels()
    {
        Running s;
        const QString dir = s.box.path(QStringLiteral("photos"));
        QDir().mkpath(dir);
        // Photos, opaque pictures of other kinds, and pictures with transparent pixels.
        for (const char *file : {"jpeg/good/mate-LadyBird.jpg", "jpeg/good/pillow-hopper_orientation_6.jpg",
                                 "gif/good/giflib-x-trans.gif", "ico/good/imagers-bmp-32bpp-alpha.ico"}) {
            const QString from = corpus(QString::fromLatin1(file));
            QVERIFY(QFile::copy(from, QDir(dir).filePath(QFileInfo(from).fileName())));
        }
        QVERIFY(noise(QSize(500, 375), 7).save(QDir(dir).filePath(QStringLiteral("noise.bmp"))));
        QImage halfClear = noise(QSize(400, 300), 8).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 400; ++x)
                halfClear.setPixel(x, y, halfClear.pixel(x, y) & 0x00FFFFFFu);
        QVERIFY(halfClear.save(QDir(dir).filePath(QStringLiteral("clear.png"))));
        // Stored with alpha, yet opaque in every pixel.
        QVERIFY(noise(QSize(400, 300), 9)
                    .convertToFormat(QImage::Format_ARGB32)
                    .save(QDir(dir).filePath(QStringLiteral("opaque.png"))));
        buildSheet(*s.app, dir);
        Form2 &f2 = s.app->window<Form2>();
        QCOMPARE(int(s.app->window<Form1>().maxid), 7);
        QVERIFY(QTest::qWaitForWindowExposed(&f2));

        // Opaque thumbnails are held compact; transparent ones keep their transparent pixels.
        const std::map<QString, bool> transparent = {{"LadyBird", false}, {"orientation", false}, {"noise", false},
                                                     {"opaque", false},   {"x-trans", true},      {"32bpp-alpha", true},
                                                     {"clear.png", true}};
        for (int n = 1; n <= 7; ++n) {
            const QImage &held = f2.Imagex[n]->picture().image();
            const QString file = s.app->module1().filelist[std::size_t(n)];
            const auto kind = std::find_if(transparent.begin(), transparent.end(),
                                           [&](const auto &k) { return file.contains(k.first); });
            QVERIFY2(kind != transparent.end(), qPrintable(file));
            QCOMPARE(isCompact(held), !kind->second);
            QCOMPARE(hasTransparentPixel(held), kind->second);
        }

        // As wide as the screen, the sheet window saves its whole surface.
        setTwips(&f2, 0, 0, screenWidthTwips(), screenHeightTwips());
        QTemporaryDir out;
        const QImage shown = onScreen(f2);
        QVERIFY(!shown.isNull());
        const QByteArray saved = savedBmp(s, out.path(), QStringLiteral("compact"));
        QCOMPARE(QImage::fromData(saved).size(), f2.Picture1->size());
        holdIn32Bits(f2);
        QCOMPARE(onScreen(f2), shown);
        QCOMPARE(savedBmp(s, out.path(), QStringLiteral("before")), saved);
    }

    void screenCopiesKeepToTheirBudget()
    {
        const qsizetype defaultBudget = ScreenCopies::budget();
        ScreenCopies::setIdleTime(-1); // however slowly this runs
        QWidget window;
        window.resize(420, 200);
        std::vector<ImageBox *> boxes;
        for (int i = 0; i < 8; ++i) {
            auto *box = new ImageBox(&window);
            box->setGeometry(4 + (i % 4) * 104, 4 + (i / 4) * 96, 100, 90);
            box->setPicture(Picture::fromImage(compactThumbnail(noise(QSize(100, 90), quint32(i)))));
            boxes.push_back(box);
        }
        const qsizetype copyBytes = boxes[0]->picture().image().convertToFormat(QImage::Format_RGB32).sizeInBytes();
        ScreenCopies::setBudget(copyBytes * 5 / 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage first = onScreen(window);
        QVERIFY(!first.isNull());

        // Painted in stacking order: the last two painted are kept, within the budget.
        QVERIFY(ScreenCopies::bytesHeld() <= ScreenCopies::budget());
        std::vector<int> held;
        for (int i = 0; i < 8; ++i)
            if (ScreenCopies::holds(boxes[std::size_t(i)]->picture().image()))
                held.push_back(i);
        QCOMPARE(held, std::vector<int>({6, 7}));

        // Painted again after eviction, and from copies kept: the same pixels, those the bitmaps
        // give in 32 bits.
        boxes[0]->repaint();
        QVERIFY(ScreenCopies::holds(boxes[0]->picture().image()));
        QCOMPARE(onScreen(window), first);
        window.update();
        QCOMPARE(onScreen(window), first);
        for (ImageBox *box : boxes)
            box->setPicture(Picture::fromImage(box->picture().image().convertToFormat(QImage::Format_RGB32)));
        QCOMPARE(onScreen(window), first);
        QCOMPARE(ScreenCopies::bytesHeld(), 0);

        // A picture of the window (a save renders one) takes no copy; a control that goes takes
        // its copy along.
        for (ImageBox *box : boxes)
            box->setPicture(Picture::fromImage(compactThumbnail(box->picture().image())));
        ScreenCopies::setBudget(copyBytes * 100);
        QCOMPARE(onScreen(window), first);
        QCOMPARE(ScreenCopies::bytesHeld(), 8 * copyBytes);
        ScreenCopies::setBudget(0);
        ScreenCopies::setBudget(copyBytes * 100);
        QCOMPARE(window.grab().toImage().convertToFormat(QImage::Format_RGB32),
                 first.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(ScreenCopies::bytesHeld(), 0);
        window.repaint();
        QCOMPARE(ScreenCopies::bytesHeld(), 8 * copyBytes);
        delete boxes[3];
        QCOMPARE(ScreenCopies::bytesHeld(), 7 * copyBytes);
        ScreenCopies::setBudget(defaultBudget);
        ScreenCopies::setIdleTime(5000);
    }

    // Left alone, the sheet holds its compact bitmaps alone; the next paint makes the copies
    // again and shows the same pixels.
    void screenCopiesGoWhenNothingIsPainted()
    {
        ScreenCopies::setIdleTime(1500);
        QWidget window;
        window.resize(220, 100);
        for (int i = 0; i < 2; ++i) {
            auto *box = new ImageBox(&window);
            box->setGeometry(4 + i * 104, 4, 100, 90);
            box->setPicture(Picture::fromImage(compactThumbnail(noise(QSize(100, 90), quint32(20 + i)))));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage first = onScreen(window);
        QVERIFY(ScreenCopies::bytesHeld() > 0);
        // Paints that go on keep them: each comes well within the idle time of the one before.
        QTest::qWait(800);
        window.repaint();
        QTest::qWait(800);
        QVERIFY(ScreenCopies::bytesHeld() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(ScreenCopies::bytesHeld(), qsizetype(0), 10000);
        window.repaint();
        QVERIFY(ScreenCopies::bytesHeld() > 0);
        QCOMPARE(onScreen(window), first);
        ScreenCopies::setIdleTime(5000);
    }
};

QTEST_MAIN(TestCompactThumbnails)
#include "test_compact_thumbnails.moc"
