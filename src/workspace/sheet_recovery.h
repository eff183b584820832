// Crash recovery: the sheet being made is kept in a recovery file of this process, written on a
// worker thread within two seconds of any change. The file is locked while the process runs, so
// that the next start can tell a file left by a process that is gone (a crash, kill -9, a power
// cut) from the file of a TALMO still running. On a normal end the sheet becomes the last sheet.
#pragma once

#include "document/sheet_document.h"

#include <QLockFile>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <memory>

namespace talmo {

class SheetRecovery : public QObject {
    Q_OBJECT
public:
    // How soon after a change the recovery file is written.
    static constexpr int kWriteDelayMs = 2000;

    // The user's state folder for TALMO: $XDG_STATE_HOME/talmo, by default ~/.local/state/talmo.
    static QString defaultFolder();

    // Keeps document in a recovery file in folder; nothing happens until start().
    SheetRecovery(SheetDocument &document, const QString &folder, QObject *parent = nullptr);
    ~SheetRecovery() override;

    // Makes the folder and takes this process's lock. False when the folder can't be made or
    // locked: the program then runs without a recovery file.
    bool start();
    bool isStarted() const { return lock_ != nullptr; }

    const QString &folder() const { return folder_; }
    QString recoveryPath() const;
    // The sheet of the last normal end.
    QString lastSheetPath() const;

    // A recovery file left by a process that is gone: the newest such file, its lock now held by
    // this process (so that no other start takes it too). Empty when there is none.
    QString claimStale();
    // What becomes of a claimed file: restored, it is this process's recovery file from now on;
    // declined (or unreadable), it becomes the last sheet. Either way it is gone from the recovery
    // files left, and its lock is let go.
    void adoptClaimed();
    void keepClaimedAsLast();
    // A claimed file with nothing in it worth keeping (a sheet without photos) just goes.
    void dropClaimed();

    // Writes the document within kWriteDelayMs (the document's every change asks for this).
    void writeSoon();
    // Hands the document to the worker now (or once the write under way has ended).
    void writeNow();
    // The normal end: the sheet becomes the last sheet when it holds a photo, and the recovery
    // file goes. The document is not watched after this.
    void finish();

    // How long the window thread was held by the last write it handed to the worker.
    qint64 lastHandOffNs() const { return handOffNs_; }

signals:
    // A recovery file has been written (ok) or could not be (error says why).
    void written(bool ok, const QString &error);

private:
    void writeEnded(bool ok, const QString &error);
    void letGoOfClaim();

    SheetDocument &document_;
    QString folder_;
    QString base_; // this process's files, without their suffix
    std::unique_ptr<QLockFile> lock_;
    QString claimed_;
    std::unique_ptr<QLockFile> claimedLock_;
    QTimer delay_;
    QThreadPool writer_;
    bool writing_ = false;
    bool again_ = false;
    bool finished_ = false;
    qint64 handOffNs_ = 0;
};

} // namespace talmo
