// The drive list of the operation window (Drive1): the mounted volumes.
#include "platform/filelists.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace talmo {

namespace {

bool isRealVolume(const QStorageInfo &volume)
{
    static const QSet<QByteArray> pseudo = {
        "proc",    "sysfs",      "tmpfs",    "devtmpfs",    "devpts",    "cgroup",      "cgroup2",
        "overlay", "securityfs", "pstore",   "debugfs",     "tracefs",   "configfs",    "fusectl",
        "mqueue",  "hugetlbfs",  "autofs",   "binfmt_misc", "bpf",       "efivarfs",    "nsfs",
        "ramfs",   "rpc_pipefs", "squashfs", "nfsd",        "selinuxfs", "fuse.portal", "fuse.gvfsd-fuse"};
    if (!volume.isValid() || !volume.isReady() || pseudo.contains(volume.fileSystemType()))
        return false;
    const QString root = volume.rootPath();
    for (const char *system : {"/proc", "/sys", "/dev", "/run", "/snap", "/var/lib"}) {
        const QString s = QString::fromLatin1(system);
        if (root == s || root.startsWith(s + QLatin1Char('/')))
            return root.startsWith(QLatin1String("/run/media/"));
    }
    return QFileInfo(root).isDir(); // bind-mounted single files (/etc/hosts) are no drives
}

QString driveText(const QString &root)
{
#ifdef Q_OS_WIN
    return root.left(2); // "C:/" shows as "C:"
#else
    return root;
#endif
}

bool isUnder(const QString &path, const QString &root)
{
    const Qt::CaseSensitivity cs =
#ifdef Q_OS_WIN
        Qt::CaseInsensitive;
#else
        Qt::CaseSensitive;
#endif
    if (root.endsWith(QLatin1Char('/')))
        return path.startsWith(root, cs) || path.compare(root.chopped(1), cs) == 0;
    return path.compare(root, cs) == 0 || path.startsWith(root + QLatin1Char('/'), cs);
}

} // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::driveChanged);
}

void DriveList::refresh()
{
    const QString chosen = drive();
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (isRealVolume(volume) && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    }
    std::sort(roots.begin(), roots.end(), lessByName);
#ifndef Q_OS_WIN
    roots.removeAll(QStringLiteral("/"));
    roots.prepend(QStringLiteral("/")); // the root is always there, whatever it is mounted as
#endif
    QSignalBlocker quiet(this);
    clear();
    for (const QString &root : roots)
        addItem(driveText(root), root);
    const int keep = findData(chosen.isEmpty() ? roots.value(0) : chosen);
    setCurrentIndex(keep >= 0 ? keep : 0);
    if (!chosen.isEmpty() && keep < 0) {
        quiet.unblock(); // the chosen volume went away: say so after the refill
        emit driveChanged();
    }
}

QString DriveList::drive() const
{
    return driveText(currentData().toString());
}

bool DriveList::setDrive(const QString &driveOrPath)
{
    const QString wanted = QDir::fromNativeSeparators(driveOrPath.trimmed());
    if (wanted.isEmpty())
        return false;
    int best = findText(wanted, Qt::MatchFixedString); // drive text, letter case ignored
    if (best < 0) {
        // else the volume with the longest root above the path
        for (int i = 0, longest = -1; i < count(); ++i) {
            const QString root = itemData(i).toString();
            if (root.size() > longest && isUnder(wanted, root)) {
                longest = int(root.size());
                best = i;
            }
        }
    }
    if (best < 0)
        return false;
    setCurrentIndex(best); // emits driveChanged if the choice moves
    return true;
}

void DriveList::showPopup()
{
    refresh(); // media come and go while the program runs
    QComboBox::showPopup();
}

} // namespace talmo
