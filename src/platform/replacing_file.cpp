/*
 * Replaces a file by writing the new bytes to a hidden temporary file in the target's folder, and
 * renaming it over the target only after the data is flushed and synced, its size on disk matches
 * what was taken, and an optional check has passed. The expected order is open, then write
 * (directly or through device()), then commit or cancel. Any failure goes through fail, which
 * keeps the first reason and discards the temporary file; writes are refused after that. Each
 * temporary path is entered in a fixed table of atomic slots before the file is created, and
 * leaves it once the file is renamed or removed, so a signal handler can unlink whatever is still
 * unfinished.
 */
#include "platform/replacing_file.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talmo {

namespace {

// The temporary files being written, for a signal handler to remove: fixed slots holding each
// path as bytes, claimed and released through an atomic state, so the handler reads them without
// a lock or an allocation.
struct UnfinishedSlot {
    // The handler unlinks only slots in state 2, so it never reads a path that is still being
    // copied in (state 1).
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 holds a path
    char path[PATH_MAX];
};
// Thirty-two slots. Once all are claimed, claimSlot gives -1 and the file is written without the
// handler knowing of it.
UnfinishedSlot g_unfinished[32];

// Returns the claimed slot's index, or -1 when the path does not fit in a slot or no slot is free.
int claimSlot(const QByteArray &path)
{
    // The copy below includes the terminating zero, so a path of PATH_MAX bytes or more would not
    // fit in the buffer.
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < int(std::size(g_unfinished)); ++i) {
        int expected = 0;
        // The compare-exchange from 0 to 1 lets only one caller take a given free slot, even when
        // two files are opened at once.
        if (g_unfinished[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(g_unfinished[i].path, path.constData(), std::size_t(path.size()) + 1);
            // The slot is marked as holding a path only after the whole path, terminator included,
            // has been copied.
            g_unfinished[i].state.store(2);
            return i;
        }
    }
    return -1;
}

// A slot of -1 (none claimed) is ignored, so callers can release without checking first.
void releaseSlot(int slot)
{
    if (slot >= 0)
        g_unfinished[slot].state.store(0);
}

// The exit status is 128 + the signal number, e.g. 143 for SIGTERM (15). _exit skips atexit
// handlers and destructors.
extern "C" void onTerminatingSignal(int signalNumber)
{
    removeUnfinishedFiles();
    _exit(128 + signalNumber);
}

// Loops because write may take fewer bytes than asked. EINTR retries; any other error gives false
// with errno in *errorNumber.
bool writeAll(int fd, const char *data, qint64 size, int *errorNumber)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *errorNumber = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The file a write to path replaces: a symbolic link's target, when it has one.
QString replacedFile(const QString &path)
{
    const QByteArray bytes = fileNameToBytes(path);
    struct stat st;
    if (::lstat(bytes.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        // When realpath fails (a dangling link), the link's own path is returned, so the rename
        // replaces the link itself.
        if (::realpath(bytes.constData(), resolved))
            return fileNameFromBytes(QByteArray(resolved));
    }
    return path;
}

// Writes smaller than this are gathered in buffer_. A write of at least this size goes straight to
// the file.
constexpr qint64 kBufferBytes = 64 * 1024;

} // namespace

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("ディスクの空きが足りません");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限を超えます");
#endif
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case ENOENT:
        return QStringLiteral("フォルダーがありません");
    case ENOTDIR:
        return QStringLiteral("フォルダーではありません");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    // Any other code falls back to the C library's text, in the local encoding.
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

// The writes of a QIODevice user (an image or PDF writer) go through ReplacingFile::write.
class ReplacingFile::Device : public QIODevice {
public:
    // Opened unbuffered, so each write by the device's user reaches writeData, and through it
    // ReplacingFile::write, at once.
    explicit Device(ReplacingFile &file) : file_(file)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Reports the whole size as written on success, or -1 once ReplacingFile has failed, which
    // stops the writer.
    qint64 writeData(const char *data, qint64 size) override { return file_.write(data, size) ? size : -1; }

private:
    ReplacingFile &file_;
};

// Resolved once here, so the temporary file's folder and the rename's target are both the link's
// destination.
ReplacingFile::ReplacingFile(const QString &path) : target_(replacedFile(path)) {}

ReplacingFile::~ReplacingFile()
{
    discard();
}

// Keeps the first reason, so a later failure does not hide why it first went wrong. Always returns
// false, so callers can return its result.
bool ReplacingFile::fail(const QString &reason)
{
    if (error_.isEmpty())
        error_ = reason;
    discard();
    return false;
}

// Can run more than once: each step checks whether there is anything left to close, remove or
// release.
void ReplacingFile::discard()
{
    device_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(fileNameToBytes(temporary_).constData());
        temporary_.clear();
    }
    releaseSlot(slot_);
    slot_ = -1;
}

bool ReplacingFile::open()
{
    const QByteArray target = fileNameToBytes(target_);
    struct stat old;
    // The existing file's mode is kept here, so it can be copied to the temporary file below.
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(QStringLiteral("ファイルを作れません（%1）。").arg(systemErrorText(EISDIR)));
    // Hidden, beside the target (the rename stays on one file system), named after it while the
    // name leaves room within the file system's limit of 255 bytes.
    const QFileInfo info(target_);
    // A 200-byte name plus the dots, "talmo-" and eight hex digits comes to 216 bytes. A longer
    // name gives ".talmo-" followed by the digits alone.
    const QString stem = fileNameToBytes(info.fileName()).size() <= 200 ? info.fileName() + u'.' : QString();
    // Tries up to 100 random names. Only EEXIST (a name already taken) moves on to the next one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = info.dir().filePath(
            QStringLiteral(".%1talmo-%2").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        const QByteArray bytes = fileNameToBytes(candidate);
        // Known to the signal handler before it exists, so no moment leaves it unaccounted for.
        slot_ = claimSlot(bytes);
        // O_EXCL makes the create fail rather than open an existing file of that name, so another
        // file is never truncated.
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = candidate;
            break;
        }
        const int e = errno;
        releaseSlot(slot_);
        slot_ = -1;
        if (e != EEXIST)
            return fail(QStringLiteral("ファイルを作れません（%1）。").arg(systemErrorText(e)));
    }
    // All hundred names were taken; this is reported as the file already existing.
    if (fd_ < 0)
        return fail(QStringLiteral("ファイルを作れません（%1）。").arg(systemErrorText(EEXIST)));
    // Copies the permission bits of the file being replaced, so the renamed file keeps its mode. A
    // new file gets 0666 less the umask.
    if (exists)
        ::fchmod(fd_, old.st_mode & 07777);
    buffer_.reserve(kBufferBytes);
    return true;
}

bool ReplacingFile::flushBuffer()
{
    int e = 0;
    // On success the buffer is emptied. On failure, fail has already removed the temporary file.
    if (!buffer_.isEmpty() && !writeAll(fd_, buffer_.constData(), buffer_.size(), &e))
        return fail(QStringLiteral("ファイルに書き込めません（%1）。").arg(systemErrorText(e)));
    buffer_.clear();
    return true;
}

bool ReplacingFile::write(const char *data, qint64 size)
{
    // Refuses any write before open, after commit, or after a failure.
    if (fd_ < 0 || failed())
        return false;
    // A write that would overflow the buffer empties it first, so the bytes reach the file in
    // order.
    if (buffer_.size() + size > kBufferBytes && !flushBuffer())
        return false;
    if (size >= kBufferBytes) {
        int e = 0;
        if (!writeAll(fd_, data, size, &e))
            return fail(QStringLiteral("ファイルに書き込めません（%1）。").arg(systemErrorText(e)));
    } else {
        buffer_.append(data, size);
    }
    // size_ counts every byte accepted, buffered or not. commit compares it with the size on disk.
    size_ += size;
    return true;
}

QIODevice *ReplacingFile::device()
{
    if (!device_)
        device_ = std::make_unique<Device>(*this);
    return device_.get();
}

bool ReplacingFile::commit(const LandedCheck &check)
{
    if (fd_ < 0 || failed())
        return fail(QStringLiteral("ファイルに書き込めません。"));
    if (!flushBuffer())
        return false;
    // fsync pushes the data to disk, so a full disk or I/O error shows up here, before the rename.
    if (::fsync(fd_) != 0)
        return fail(QStringLiteral("ファイルをディスクに書き込めません（%1）。").arg(systemErrorText(errno)));
    struct stat landed;
    // Any other landed size fails the commit, e.g. 1000 bytes taken but 996 on disk.
    if (::fstat(fd_, &landed) != 0 || landed.st_size != size_)
        return fail(QStringLiteral("ファイルが書いた大きさになっていません。"));
    // fd_ is cleared before close, so a failing close does not lead discard to close the
    // descriptor again.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("ファイルに書き込めません（%1）。").arg(systemErrorText(errno)));
    QString reason;
    // The check runs on the closed temporary file. An empty reason gets the generic mismatch text.
    if (check && !check(temporary_, &reason))
        return fail(reason.isEmpty() ? QStringLiteral("書いたファイルを読み直すと内容が違います。") : reason);
    // Until this rename, the old file is untouched. The rename swaps in the new file in one step
    // within one file system.
    if (::rename(fileNameToBytes(temporary_).constData(), fileNameToBytes(target_).constData()) != 0)
        return fail(QStringLiteral("ファイルを置き換えられません（%1）。").arg(systemErrorText(errno)));
    // Cleared so that the destructor's discard finds nothing to unlink.
    temporary_.clear();
    releaseSlot(slot_);
    slot_ = -1;
    device_.reset();
    // The new name is made lasting too. The file is in place already: a folder that can't be
    // synced (some file systems refuse) changes nothing for the user.
    const int dir = ::open(fileNameToBytes(QFileInfo(target_).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void ReplacingFile::cancel()
{
    discard();
}

bool writeFileReplacing(const QString &path, const QByteArray &data, QString *error)
{
    ReplacingFile file(path);
    // Stops at the first failing step. The check reads the whole temporary file back and compares
    // it byte for byte.
    const bool ok = file.open() && file.write(data) && file.commit([&data](const QString &written, QString *reason) {
        QFile back;
        if (openForReading(back, written) && back.readAll() == data)
            return true;
        *reason = QStringLiteral("書いたファイルを読み直すと内容が違います。");
        return false;
    });
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

// Takes no lock and allocates nothing, because it runs inside the signal handler.
void removeUnfinishedFiles() noexcept
{
    for (UnfinishedSlot &slot : g_unfinished)
        if (slot.state.load() == 2)
            ::unlink(slot.path);
}

void removeUnfinishedFilesOnSignals()
{
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old;
        // A signal ignored on purpose (nohup) stays ignored.
        if (::sigaction(signalNumber, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        // Zeroed so that sa_flags is 0 and no other field carries leftover values.
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onTerminatingSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace talmo
