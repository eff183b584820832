// A small file system of the test's own, to fill up: what a write does when the disk is full is
// seen on a real disk (a tmpfs mounted for the test), not on a stand-in. Mounting needs the right
// to mount (root); without it the test is skipped with the reason (SKIP_WITHOUT_SMALL_DISK).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace talmo::test {

class SmallDisk {
public:
    // A tmpfs of sizeKb kilobytes on folder (which must exist; what it held is hidden meanwhile).
    SmallDisk(const QString &folder, int sizeKb) : path_(folder) { mount(sizeKb); }
    // The same on a temporary folder of its own.
    explicit SmallDisk(int sizeKb) : own_(std::make_unique<QTemporaryDir>()), path_(own_->path()) { mount(sizeKb); }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }
    const QString &whyNot() const { return whyNot_; }
    QString path(const QString &name = QString()) const { return name.isEmpty() ? path_ : QDir(path_).filePath(name); }

    qint64 freeBytes() const
    {
        struct statvfs s;
        return ::statvfs(QFile::encodeName(path_).constData(), &s) == 0 ? qint64(s.f_bavail) * qint64(s.f_frsize) : -1;
    }

    // Makes the disk read-only from here on, for everyone (root too).
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // The kilobytes a file of that many bytes takes on the disk: whole 4 KB pages.
    static qint64 kbTaken(qint64 bytes) { return (bytes + 4095) / 4096 * 4; }

    // Fills the disk so that about freeKb kilobytes stay free (a tmpfs counts in 4 KB pages).
    // False when less than that is free already.
    bool leaveFree(qint64 freeKb)
    {
        QFile filler(path(QStringLiteral(".filler")));
        filler.remove();
        const qint64 excess = freeBytes() - freeKb * 1024;
        if (excess < 0)
            return false;
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(64 * 1024, '\0');
        for (qint64 left = excess; left > 0; left -= block.size())
            if (filler.write(block.constData(), std::min<qint64>(left, block.size())) < 0)
                return false;
        return filler.flush() && freeBytes() <= freeKb * 1024;
    }

private:
    void mount(int sizeKb)
    {
        const QByteArray options = "size=" + QByteArray::number(sizeKb) + "k";
        mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted_)
            whyNot_ = QStringLiteral("a tmpfs can't be mounted here (%1): a full disk needs the right to mount")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }

    std::unique_ptr<QTemporaryDir> own_;
    QString path_;
    bool mounted_ = false;
    QString whyNot_;
};

} // namespace talmo::test

#define SKIP_WITHOUT_SMALL_DISK(disk)                                                                                  \
    do {                                                                                                               \
        if (!(disk).mounted())                                                                                         \
            QSKIP(qPrintable((disk).whyNot()));                                                                        \
    } while (false)
