// Running `talmo --sheet` as the real program, the photos it is given, and the second readers
// (poppler's tools) that check what it wrote.
#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

namespace talmo::test {

struct Run {
    int code = -1;
    QString err;
};

inline Run runTalmo(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProgram(QStringLiteral(TALMO_BIN_DIR "/talmo"));
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.start();
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// Solid photos of the given colours (640 x 480 unless told), named p01.jpg, p02.jpg ...
inline void makePhotos(const QString &dir, const QList<QColor> &colours, const QSize &size = QSize(640, 480))
{
    QDir().mkpath(dir);
    for (int i = 0; i < colours.size(); ++i) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colours[i]);
        QVERIFY(
            img.save(QDir(dir).filePath(QStringLiteral("p%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'))), "jpeg", 95));
    }
}

inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in a folder, hidden ones included.
inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What a tool prints on standard output; empty when it fails.
inline QString toolOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// poppler's page count of a PDF, the second reader's; -1 when it can't tell.
inline int popplerPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return -1;
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
           && std::abs(a.blue() - b.blue()) < 40;
}

inline bool saturated(QRgb c)
{
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 120;
}
} // namespace talmo::test
