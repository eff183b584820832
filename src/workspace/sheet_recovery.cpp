#include "workspace/sheet_recovery.h"

#include "document/sheet_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace talmo {

namespace {
const QString kRecoveryPrefix = QStringLiteral("recovery-");
const QString kSheetSuffix = QStringLiteral(".talmo");
const QString kLockSuffix = QStringLiteral(".lock");

// A lock taken only when its holder is gone: never stale by age alone, whatever time has passed,
// since the holder may be a TALMO that has run for days.
std::unique_ptr<QLockFile> lockIfFree(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString lockPathOf(const QString &sheetPath)
{
    return sheetPath.left(sheetPath.size() - kSheetSuffix.size()) + kLockSuffix;
}

// Puts from over to, replacing it at once (the old file stays on failure).
bool replaceWith(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

QString SheetRecovery::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("talmo"));
}

SheetRecovery::SheetRecovery(SheetDocument &document, const QString &folder, QObject *parent)
    : QObject(parent), document_(document), folder_(folder)
{
    delay_.setSingleShot(true);
    delay_.setInterval(kWriteDelayMs);
    connect(&delay_, &QTimer::timeout, this, &SheetRecovery::writeNow);
    writer_.setMaxThreadCount(1);
}

SheetRecovery::~SheetRecovery()
{
    writer_.waitForDone();
}

bool SheetRecovery::start()
{
    if (lock_ || finished_ || !QDir().mkpath(folder_))
        return false;
    // The process number and the start time: a file of an earlier process that had the same
    // number is never taken for ours.
    base_ = QDir(folder_).filePath(
        kRecoveryPrefix
        + QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch()));
    lock_ = lockIfFree(base_ + kLockSuffix);
    if (!lock_)
        return false;
    connect(&document_, &SheetDocument::changed, this, &SheetRecovery::writeSoon);
    return true;
}

QString SheetRecovery::recoveryPath() const
{
    return lock_ ? base_ + kSheetSuffix : QString();
}

QString SheetRecovery::lastSheetPath() const
{
    return QDir(folder_).filePath(QStringLiteral("last") + kSheetSuffix);
}

QString SheetRecovery::claimStale()
{
    letGoOfClaim();
    const QDir dir(folder_);
    const QString own = recoveryPath();
    // A lock left without its sheet (a process that ended before its first change) is cleared
    // on the way.
    for (const QFileInfo &f : dir.entryInfoList({kRecoveryPrefix + QLatin1Char('*') + kLockSuffix}, QDir::Files)) {
        const QString sheet = f.absoluteFilePath().chopped(kLockSuffix.size()) + kSheetSuffix;
        if (lock_ && f.absoluteFilePath() == lock_->fileName())
            continue;
        if (!QFileInfo::exists(sheet))
            if (auto lock = lockIfFree(f.absoluteFilePath()))
                lock->unlock();
    }
    for (const QFileInfo &f :
         dir.entryInfoList({kRecoveryPrefix + QLatin1Char('*') + kSheetSuffix}, QDir::Files, QDir::Time)) {
        const QString path = f.absoluteFilePath();
        if (path == own)
            continue;
        if (auto lock = lockIfFree(lockPathOf(path))) {
            claimed_ = path;
            claimedLock_ = std::move(lock);
            return claimed_;
        }
    }
    return QString();
}

void SheetRecovery::adoptClaimed()
{
    if (claimed_.isEmpty())
        return;
    // The restored sheet is this process's sheet now: its file is this process's recovery file
    // from this moment on, so that a crash before the next write loses nothing (or, where it
    // can't be, the last sheet).
    if (!lock_ || !replaceWith(claimed_, recoveryPath()))
        replaceWith(claimed_, lastSheetPath());
    letGoOfClaim();
}

void SheetRecovery::keepClaimedAsLast()
{
    if (claimed_.isEmpty())
        return;
    replaceWith(claimed_, lastSheetPath());
    letGoOfClaim();
}

void SheetRecovery::dropClaimed()
{
    if (!claimed_.isEmpty())
        QFile::remove(claimed_);
    letGoOfClaim();
}

void SheetRecovery::letGoOfClaim()
{
    claimed_.clear();
    claimedLock_.reset(); // unlocking removes the lock file
}

void SheetRecovery::writeSoon()
{
    if (lock_ && !finished_ && !delay_.isActive())
        delay_.start();
}

void SheetRecovery::writeNow()
{
    if (!lock_ || finished_)
        return;
    if (writing_) {
        again_ = true;
        return;
    }
    // The window thread only copies the state (its texts and pictures are shared, not copied);
    // the worker makes the file's bytes and writes them.
    QElapsedTimer held;
    held.start();
    writing_ = true;
    writer_.start([this, state = document_.state(), path = recoveryPath()] {
        QString error;
        const bool ok = writeSheetFile(path, state, &error);
        QMetaObject::invokeMethod(
            this, [this, ok, error] { writeEnded(ok, error); }, Qt::QueuedConnection);
    });
    handOffNs_ = held.nsecsElapsed();
}

void SheetRecovery::writeEnded(bool ok, const QString &error)
{
    writing_ = false;
    emit written(ok, error);
    if (again_) {
        again_ = false;
        writeNow();
    }
}

void SheetRecovery::finish()
{
    if (finished_)
        return;
    finished_ = true;
    delay_.stop();
    disconnect(&document_, nullptr, this, nullptr);
    writer_.waitForDone();
    letGoOfClaim();
    if (!lock_)
        return;
    const SheetState &state = document_.state();
    QString error;
    if (state.photos.empty() || writeSheetFile(lastSheetPath(), state, &error))
        QFile::remove(recoveryPath());
    else
        writeSheetFile(recoveryPath(), state, &error); // kept, and offered at the next start
    lock_.reset();
}

} // namespace talmo
