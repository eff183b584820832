// What the output tests share: photos of known colours, a built sheet, the save-name window
// answered from the script, and a second reader of the files written (ImageMagick).
#pragma once

#include "harness.h"

#include "output/form8.h"
#include "sheet/form2.h"
#include "shell/form1.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace talmo::test {

// Photo i of a folder made by makeColourPhotos: a colour no other photo and no background has.
inline QColor photoColour(int i)
{
    return QColor(QColor::fromHsv((i * 47) % 360, 200, 120 + (i * 37) % 120).rgb());
}

// count BMP photos (exact colours), named p001.bmp ..., in dir.
inline QString makeColourPhotos(const QString &dir, int count, const QSize &size = QSize(64, 48))
{
    QDir().mkpath(dir);
    for (int i = 1; i <= count; ++i) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(photoColour(i));
        img.save(QDir(dir).filePath(QStringLiteral("p%1.bmp").arg(i, 3, 10, QChar(u'0'))));
    }
    return dir;
}

// Every picture of the folder onto the sheet.
inline void buildSheet(App &app, const QString &dir)
{
    Form1 &f1 = app.window<Form1>();
    QVERIFY(f1.Dir1->setPath(dir));
    for (int i = 0; i < f1.File1->listCount(); ++i)
        f1.File1->setSelected(i, true);
    buildAndWait(f1);
}

// Answers the save-name window: types name (quality left alone unless given) and clicks OK.
inline std::function<void(QWidget *)> typeName(const QString &name, const QString &quality = QString())
{
    return [name, quality](QWidget *w) {
        auto *f8 = qobject_cast<Form8 *>(w);
        QVERIFY(f8);
        f8->Text1->setText(name);
        if (!quality.isEmpty())
            f8->Combo1->setEditText(quality);
        QTest::mouseClick(f8->Command1, Qt::LeftButton);
    };
}

// Closes the save-name window with its close box.
inline std::function<void(QWidget *)> closeBox()
{
    return [](QWidget *w) { w->close(); };
}

// The second reader: ImageMagick's size of a picture file.
inline QSize magickSize(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), path + "[0]"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QSize();
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    return f.size() == 2 ? QSize(f[0].toInt(), f[1].toInt()) : QSize();
}

// ImageMagick's colour of one pixel.
inline QColor magickPixel(const QString &path, int x, int y)
{
    QProcess p;
    p.start(QStringLiteral("convert"),
            {path + "[0]", QStringLiteral("-crop"), QStringLiteral("1x1+%1+%2").arg(x).arg(y), QStringLiteral("-depth"),
             QStringLiteral("8"), QStringLiteral("txt:-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QColor();
    // "# ImageMagick pixel enumeration: ..." then "0,0: (r,g,b)  #RRGGBB  srgb(...)"
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    const qsizetype hash = out.indexOf(u'#', out.indexOf(QStringLiteral("0,0:")));
    return hash < 0 ? QColor() : QColor(out.mid(hash, 7));
}

inline bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace talmo::test
