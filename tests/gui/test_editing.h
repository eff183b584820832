// What the sheet-editing scenarios share: a started TALMO with a sheet built from photos made
// here, and a pointer that presses, moves and releases at twips places on the sheet window.
#pragma once

#include "harness.h"

#include "platform/twips.h"
#include "sheet/form2.h"
#include "shell/form1.h"
#include "workspace/module1.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace talmo::test {

// TALMO with a sheet of `count` 4:3 photos (64 x 48 pixels), built with the given heading kind
// (5: "  N0. n") and thumbnail size texts.
struct EditedSheet : Running {
    Form1 &f1;
    Form2 &f2;
    QString folder;

    explicit EditedSheet(const std::function<void(Running &)> &setUp = nullptr)
        : Running(setUp), f1(app->window<Form1>()), f2(app->window<Form2>()), folder(box.path(QStringLiteral("photos")))
    {
        f1.show();
    }

    // Adds count new photos to the folder and builds them onto the sheet.
    void build(int count, int headingKind = 5, const QString &width = QStringLiteral("4800"),
               const QString &height = QStringLiteral("3600"))
    {
        QDir().mkpath(folder);
        const int first = QDir(folder).entryList(QDir::Files).size();
        for (int i = first; i < first + count; ++i) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((i * 37) % 360, 160, 220));
            img.save(QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 4, 10, QChar(u'0'))));
        }
        f1.Dir1->setPath(folder);
        f1.File1->setPath(folder);
        for (int i = 0; i < f1.File1->listCount(); ++i)
            f1.File1->setSelected(i, i >= first);
        if (headingKind != f1.m11.checkedIndex())
            f1.m11[headingKind]->trigger();
        f1.Text1->setText(width);
        f1.Text2->setText(height);
        buildAndWait(f1);
    }

    // Double-clicks thumbnail n, as the user selects a photo.
    void select(int n) { QTest::mouseDClick(f2.Imagex[n], Qt::LeftButton); }

    Twips at(QWidget *w) const { return twipsOf(w); }
};

// The mouse on the sheet window, at twips places in a control's own coordinates, through the
// window system's own delivery (the control under the pointer, the pressed control while a
// button is held). Places are whole pixels, 15 twips each.
class Pointer {
public:
    explicit Pointer(QWidget *window) : window_(window) {}

    void press(QWidget *on, double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(window_->windowHandle(), b, {}, at(on, x, y));
    }
    void move(QWidget *on, double x, double y) { QTest::mouseMove(window_->windowHandle(), at(on, x, y)); }
    void release(QWidget *on, double x, double y, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(window_->windowHandle(), b, {}, at(on, x, y));
    }

private:
    QPoint at(QWidget *on, double x, double y) const
    {
        return on->mapTo(window_, QPoint(qRound(x / twipsPerPixelX()), qRound(y / twipsPerPixelY())));
    }
    QWidget *window_;
};

} // namespace talmo::test
