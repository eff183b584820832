// How the program looks to its user beyond its own windows' layout: graphical buttons in their
// own colour, check marks in the menus only where an item is checked, and the standard dialogs
// in Japanese.
#include "harness.h"

#include "platform/dialogs.h"
#include "shell/form1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace talmo;
using namespace talmo::test;

namespace {
// Every text a dialog shows: labels, buttons, combo box entries and list entries.
QStringList textsOf(QWidget *dialog)
{
    QStringList out;
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            out << l->text();
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            out << b->text();
    for (QComboBox *c : dialog->findChildren<QComboBox *>())
        if (c->isVisible())
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
    for (QAbstractItemView *v : dialog->findChildren<QAbstractItemView *>()) {
        if (!v->isVisible() || !v->model() || v->model()->rowCount() > 20)
            continue;
        for (int r = 0; r < v->model()->rowCount(v->rootIndex()); ++r)
            out << v->model()->index(r, 0, v->rootIndex()).data().toString();
    }
    return out;
}

// Runs act on the modal dialog the next call opens, as soon as it shows.
void whenDialogShows(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

// Whether the pixels of rect are all one colour.
bool plain(const QImage &img, const QRect &rect)
{
    const QRgb first = img.pixel(rect.topLeft());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (img.pixel(x, y) != first)
                return false;
    return true;
}
} // namespace

class TestAppearanceLook : public QObject {
    Q_OBJECT
private slots:
    void graphicalButtonsShowTheirColourFlat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("上移動") << "Command3" << QColor(128, 255, 255);
        QTest::newRow("一覧表示決定") << "Command7" << QColor(192, 255, 192);
        QTest::newRow("原点") << "Command5" << QColor(255, 192, 192);
        QTest::newRow("1枚変形画像保存") << "Command12" << QColor(255, 192, 255);
    }
    void graphicalButtonsShowTheirColourFlat()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        Running r;
        auto *button = r.app->window<Form1>().findChild<QPushButton *>(name);
        QVERIFY(button);
        const QImage img = button->grab().toImage();
        // Down the middle, inside the raised edge: the colour itself where no caption is, and
        // the caption's ink (never lighter than the colour) where it is.
        const int x = img.width() / 2;
        int flat = 0;
        for (int y = 3; y < img.height() - 3; ++y) {
            const QColor c = img.pixelColor(x, y);
            if (c == colour) {
                ++flat;
                continue;
            }
            QVERIFY2(c.red() <= colour.red() && c.green() <= colour.green() && c.blue() <= colour.blue(),
                     qPrintable(QStringLiteral("row %1: %2").arg(y).arg(c.name())));
        }
        QVERIFY2(flat >= 2, qPrintable(QString::number(flat)));
        // Beside the caption, top to bottom inside the edge, nothing but the colour.
        QVERIFY(plain(img, QRect(3, 3, 1, img.height() - 6)));
        QCOMPARE(img.pixelColor(3, 3), colour);
    }

    void uncheckedMenuItemsShowNoBox()
    {
        Running r;
        Form1 &f1 = r.app->window<Form1>();
        auto *headings = f1.findChild<QMenu *>(QStringLiteral("m1"));
        QVERIFY(headings);
        headings->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(headings));
        const QImage img = headings->grab().toImage();
        // The check column: from the menu's left edge to where the captions begin.
        auto column = [&](QAction *a) {
            const QRect g = headings->actionGeometry(a);
            return QRect(g.left() + 2, g.top() + 2, 20, g.height() - 4);
        };
        QCOMPARE(f1.m11.checkedIndex(), 0);
        QVERIFY(!plain(img, column(f1.m11[0])));
        for (int i = 1; i < f1.m11.count(); ++i)
            QVERIFY2(plain(img, column(f1.m11[i])), qPrintable(f1.m11[i]->text()));
        headings->hide();

        // The same after the check moves: the mark goes with it and leaves nothing behind.
        f1.m11[2]->trigger();
        headings->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(headings));
        const QImage after = headings->grab().toImage();
        QVERIFY(plain(after, column(f1.m11[0])));
        QVERIFY(!plain(after, column(f1.m11[2])));
        headings->hide();
    }

    void folderBrowserSpeaksJapanese()
    {
        Running r;
        QtDialogs dialogs;
        QStringList texts;
        whenDialogShows([&texts](QDialog *d) {
            texts = textsOf(d);
            d->reject();
        });
        QCOMPARE(dialogs.browseFolder(QStringLiteral("フォルダを指定します。")), QString());
        QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("ディレクトリ:")));
        for (const char *english : {"Look in:", "Directory:", "Choose", "Cancel", "Computer", "&Choose", "&Cancel"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
    }

    void questionButtonsSpeakJapanese()
    {
        Running r;
        QtDialogs dialogs;
        QStringList texts;
        whenDialogShows([&texts](QDialog *d) {
            texts = textsOf(d);
            d->reject();
        });
        QCOMPARE(dialogs.message(QStringLiteral("この画像を一覧表示しますか。"), Dialogs::OkCancel,
                                 QStringLiteral("PREVIEW")),
                 int(Dialogs::Cancel));
        QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join(u'|')));
        QVERIFY(!texts.contains(QStringLiteral("Cancel")) && !texts.contains(QStringLiteral("&Cancel")));
    }
};

QTEST_MAIN(TestAppearanceLook)
#include "test_appearance_look.moc"
