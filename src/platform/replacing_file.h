// The one way TALMO replaces a file: the new content goes to a temporary file beside the target,
// every write and the last flush are checked by us (Qt 6.4's QSaveFile::commit() can report
// success after its final flush failed on a full disk), the data is synced, what landed is read
// back and checked, and only then is the temporary file renamed over the target (and the folder
// synced). On any failure the temporary file goes and the old file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

namespace talmo {

// Reads the file that was written (its temporary path given) and says whether it holds what was
// meant; false with *reason set (Japanese, for the user) when it does not.
using LandedCheck = std::function<bool(const QString &writtenPath, QString *reason)>;

class ReplacingFile {
public:
    explicit ReplacingFile(const QString &path);
    // A file not committed is discarded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the temporary file in the target's folder (a symbolic link's target is the file
    // replaced). An existing file's permissions are kept.
    bool open();
    // Appends; false once any write has failed (later writes are refused too).
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // An open, write-only device whose writes go through write(): for QImageWriter, QPdfWriter.
    QIODevice *device();
    // Bytes taken so far.
    qint64 size() const { return size_; }

    // Flushes and syncs the data, checks the size on disk, runs check over the written file, and
    // renames it into place. False, with the temporary file removed, on any failure.
    bool commit(const LandedCheck &check = {});
    // Gives up: the temporary file goes, the target is left as it was.
    void cancel();

    bool failed() const { return !error_.isEmpty(); }
    // Why it failed (Japanese, for the user).
    const QString &errorString() const { return error_; }
    // The file that is replaced.
    const QString &path() const { return target_; }
    QString temporaryPath() const { return temporary_; }

private:
    class Device;
    bool fail(const QString &reason);
    bool flushBuffer();
    void discard();

    QString target_;
    QString temporary_;
    int fd_ = -1;
    int slot_ = -1;
    qint64 size_ = 0;
    QByteArray buffer_;
    QString error_;
    std::unique_ptr<Device> device_;
};

// Replaces the file at path with data; the file is read back and compared before it replaces
// anything. On failure *error says why and the old file is left as it was.
bool writeFileReplacing(const QString &path, const QByteArray &data, QString *error);

// The reason of a failed system call, for the user (Japanese for the usual ones).
QString systemErrorText(int errorNumber);

// Terminating signals (SIGINT, SIGTERM, SIGHUP) remove every temporary file still being written
// and end the process with 128 + the signal's number. The handler makes only calls that are safe
// in a signal handler (unlink, _exit).
void removeUnfinishedFilesOnSignals();
// What that handler does before it ends the process; exposed for a test of it.
void removeUnfinishedFiles() noexcept;

} // namespace talmo
