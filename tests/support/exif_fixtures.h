// Small photos with and without a date taken, made with exiftool from a corpus JPEG, each with
// the same file date, so that a heading or an order can only come from the EXIF block.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace talmo::test {

struct ExifFixtures {
    QString taken; // DateTimeOriginal 2015:04:01 09:05:03
    QString noExif; // no EXIF block at all
    QString noDate; // an EXIF block that names the camera only
    QString blankDate; // a DateTimeOriginal of zeros, as cameras without a clock write
    QString brokenIfd; // the EXIF block's first directory points past its end
    QString cutShort; // the file ends inside its EXIF block
    QString late; // the date, but behind 320 KB of comments
    QString early; // the date behind 128 KB of comments
};

inline QDateTime fixtureTakenDate()
{
    return QDateTime(QDate(2015, 4, 1), QTime(9, 5, 3));
}

// The file date every fixture carries: the day they were copied off the camera.
inline QDateTime fixtureFileDate()
{
    return QDateTime(QDate(2026, 12, 13), QTime(15, 53, 48));
}

namespace exif_detail {
inline QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline bool exiftool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("exiftool"),
            QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// kb kilobytes of JPEG comment segments, each at most 64 KB.
inline QByteArray comments(int kb)
{
    QByteArray out;
    for (int left = kb * 1024; left > 0;) {
        const int body = std::min(left, 65000);
        out += QByteArray("\xFF\xFE", 2);
        out += char((body + 2) >> 8);
        out += char((body + 2) & 0xFF);
        out += QByteArray(body, 'c');
        left -= body;
    }
    return out;
}
} // namespace exif_detail

// Writes the fixtures into dir (made if need be). False when exiftool or the disk failed.
inline bool makeExifFixtures(const QString &dir, const QString &sourceJpeg, ExifFixtures *f)
{
    using namespace exif_detail;
    QDir().mkpath(dir);
    const QDir d(dir);
    f->taken = d.filePath(QStringLiteral("taken.jpg"));
    f->noExif = d.filePath(QStringLiteral("no-exif.jpg"));
    f->noDate = d.filePath(QStringLiteral("no-date.jpg"));
    f->blankDate = d.filePath(QStringLiteral("blank-date.jpg"));
    f->brokenIfd = d.filePath(QStringLiteral("broken-ifd.jpg"));
    f->cutShort = d.filePath(QStringLiteral("cut-short.jpg"));
    f->late = d.filePath(QStringLiteral("late.jpg"));
    f->early = d.filePath(QStringLiteral("early.jpg"));
    const QByteArray source = bytes(sourceJpeg);
    if (source.isEmpty() || !write(f->taken, source) || !write(f->noExif, source) || !write(f->noDate, source))
        return false;
    if (!exiftool({QStringLiteral("-all="), f->noExif})
        || !exiftool({QStringLiteral("-all="), QStringLiteral("-Make=TALMO"), f->noDate})
        || !exiftool({QStringLiteral("-all="), QStringLiteral("-DateTimeOriginal=2015:04:01 09:05:03"), f->taken}))
        return false;
    const QByteArray taken = bytes(f->taken);
    const int exif = int(taken.indexOf(QByteArray("Exif\0\0", 6)));
    const int date = int(taken.indexOf("2015:04:01 09:05:03"));
    if (exif < 0 || date < 0)
        return false;
    QByteArray blank = taken;
    blank.replace(date, 19, "0000:00:00 00:00:00");
    // The TIFF header follows "Exif\0\0": byte order, 42, then the first directory's offset.
    QByteArray broken = taken;
    broken.replace(exif + 6 + 4, 4, QByteArray("\x7F\xFF\xFF\xF0", 4));
    // The segments in front of the EXIF block are the start of image alone: comments go after it.
    const QByteArray late = taken.left(2) + comments(320) + taken.mid(2);
    const QByteArray early = taken.left(2) + comments(128) + taken.mid(2);
    if (!write(f->blankDate, blank) || !write(f->brokenIfd, broken) || !write(f->cutShort, taken.left(date + 4))
        || !write(f->late, late) || !write(f->early, early))
        return false;
    for (const QString &path :
         {f->taken, f->noExif, f->noDate, f->blankDate, f->brokenIfd, f->cutShort, f->late, f->early}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(fixtureFileDate(), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

} // namespace talmo::test
