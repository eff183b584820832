// What the single-view scenarios share: TALMO started with a sheet built from pictures made here,
// a picture selected as a double-click on its thumbnail selects it, and the mouse on the window.
#pragma once

#include "harness.h"

#include "platform/twips.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "viewer/form3.h"
#include "viewer/outline_overlay.h"
#include "viewer/picture_lookahead.h"
#include "workspace/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace talmo {
inline bool operator==(const Twips &a, const Twips &b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
} // namespace talmo

namespace QTest {
template <>
inline char *toString(const talmo::Twips &t)
{
    return qstrdup(
        QStringLiteral("(%1, %2, %3 x %4)").arg(t.left).arg(t.top).arg(t.width).arg(t.height).toUtf8().constData());
}
} // namespace QTest

namespace talmo::test {

struct Viewer : Running {
    QString dir;

    Form1 &f1() { return app->window<Form1>(); }
    Form2 &f2() { return app->window<Form2>(); }
    Form3 &f3() { return app->window<Form3>(); }
    Twips image() { return twipsOf(f3().Image1); }

    // Pictures made here (file name -> pixel size), all put on the sheet in name order. Each has
    // its own flat colour; with quadrants, red, green, blue and yellow quarters instead.
    void build(const std::vector<std::pair<QString, QSize>> &photos, bool quadrants = false)
    {
        dir = box.path(QStringLiteral("photos"));
        QDir().mkpath(dir);
        int shade = 40;
        for (const auto &[name, size] : photos) {
            QImage img(size, QImage::Format_RGB32);
            img.fill(QColor(shade, 120, 200 - shade));
            if (quadrants) {
                QPainter p(&img);
                const int w = size.width() / 2, h = size.height() / 2;
                p.fillRect(0, 0, w, h, Qt::red);
                p.fillRect(w, 0, size.width() - w, h, Qt::green);
                p.fillRect(0, h, w, size.height() - h, Qt::blue);
                p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
            }
            shade += 30;
            QVERIFY(img.save(QDir(dir).filePath(name)));
        }
        buildFolder(int(photos.size()));
    }

    // Files copied from elsewhere (name -> source), put on the sheet in name order.
    void buildFrom(const std::vector<std::pair<QString, QString>> &files)
    {
        dir = box.path(QStringLiteral("photos"));
        QDir().mkpath(dir);
        for (const auto &[name, source] : files)
            QVERIFY(QFile::copy(source, QDir(dir).filePath(name)));
        buildFolder(int(files.size()));
    }

    // Every file of the folder dir put on the sheet.
    void buildFolder(int count)
    {
        QVERIFY(f1().Dir1->setPath(dir));
        for (int i = 0; i < f1().File1->listCount(); ++i)
            f1().File1->setSelected(i, true);
        buildAndWait(f1());
        QCOMPARE(int(f1().maxid), count);
        QVERIFY(dialogs.messages.empty());
    }

    // What a double-click on thumbnail n does to the selection.
    void select(int n) { f1().Label2->setCaption(n ? QString::number(n) : QString()); }

    // The picture last asked for has been decoded and shown (or refused): the decoder's report
    // has come.
    void settle() { QTRY_VERIFY(!f3().isLoading()); }

    void open(int n)
    {
        select(n);
        QTest::mouseClick(f1().Command8, Qt::LeftButton);
        settle();
    }

    // A press on the window at a pixel of its client area, through the window system.
    void pressWindow(Qt::MouseButton button, QPoint at)
    {
        pressWindowNow(button, at);
        settle();
    }
    // The same, not waiting for the picture it asks for.
    void pressWindowNow(Qt::MouseButton button, QPoint at)
    {
        QTest::mousePress(f3().client(), button, {}, at);
        QTest::mouseRelease(f3().client(), button, {}, at);
    }

    void clickImage(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseClick(f3().Image1, button, {}, at);
        settle();
    }

    // The slideshow's start and its tick, each waited for.
    void startSlides(int item)
    {
        f1().m31[item]->trigger();
        settle();
    }
    void tick()
    {
        f1().viewer().Timer1_Timer();
        settle();
    }

    // A mouse event on the picture at a pixel of its own, buttons held as given.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = {})
    {
        QWidget *w = f3().Image1;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
        QApplication::sendEvent(w, &e);
    }

    QPoint pixelOf(QWidget *control, QPoint inside) { return control->mapTo(f3().client(), inside); }

    static double num(const DynValue &v)
    {
        double d = 0;
        v.toNumber(&d);
        return d;
    }
};

} // namespace talmo::test
