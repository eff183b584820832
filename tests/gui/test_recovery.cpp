// Crash recovery on the real windows: the recovery file follows the sheet, a normal end leaves the
// last sheet, and at start a file left by a process that is gone is offered back ("復元しますか"),
// while the file of a TALMO still running is not.
#include "test_editing.h"

#include "document/sheet_file.h"
#include "sheet/sheet_view.h"
#include "workspace/sheet_history.h"
#include "workspace/sheet_recovery.h"

#include <QAction>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace talmo;
using namespace talmo::test;

namespace {
const QString kQuestion = QStringLiteral("前回の組写真が保存されていません。復元しますか？");

QStringList recoveryFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("recovery-*.talmo")}, QDir::Files, QDir::Name);
}

// A lock file as a process that has ended left it: QLockFile's own contents, with the number of a
// process that was started and has gone.
void writeDeadLock(const QString &path)
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QTemporaryDir dir;
    QLockFile mine(dir.filePath(QStringLiteral("x.lock")));
    QVERIFY(mine.tryLock(0));
    QByteArray bytes = readFile(dir.filePath(QStringLiteral("x.lock")));
    mine.unlock();
    bytes = QByteArray::number(pid) + bytes.mid(bytes.indexOf('\n'));
    writeFile(path, bytes);
}
} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    // The photos outlive each run, as a user's photos do.
    QTemporaryDir photos_;

    // TALMO started with its recovery file in folder, run to the end of start-up (the question
    // included).
    std::unique_ptr<EditedSheet> start(const QString &folder, std::deque<int> answers = {})
    {
        auto s = std::make_unique<EditedSheet>([&](Running &r) {
            r.box.recoveryFolder = folder;
            r.dialogs.answers = std::move(answers);
        });
        s->folder = photos_.filePath(QStringLiteral("photos"));
        QCoreApplication::processEvents();
        return s;
    }

    // A sheet built and edited (a photo moved), its state and pixels, left in folder as a crashed
    // process leaves it under the given name, with or without its lock.
    struct Left {
        SheetState state;
        QImage pixels;
    };
    Left leaveSheet(const QString &folder, const QString &name, bool deadLock)
    {
        Left left;
        QTemporaryDir elsewhere;
        {
            auto s = start(elsewhere.path());
            s->build(3, 1);
            s->select(2);
            QTest::mouseClick(s->f1.Command1, Qt::LeftButton);
            QCoreApplication::processEvents();
            left.state = captureSheet(*s->app);
            left.pixels = s->f2.client()->grab().toImage();
            QString error;
            if (!writeSheetFile(QDir(folder).filePath(name + QStringLiteral(".talmo")), left.state, &error))
                qFatal("%s", qPrintable(error));
            if (deadLock)
                writeDeadLock(QDir(folder).filePath(name + QStringLiteral(".lock")));
        }
        return left;
    }

private slots:
    // The recovery file follows the sheet within two seconds; a normal end makes it the last
    // sheet, which "前回の組写真を開く" opens in the next run as one step.
    void recoveryFileAndLastSheet()
    {
        QTemporaryDir state;
        SheetState built;
        QImage pixels;
        {
            auto s = start(state.path());
            QVERIFY(s->app->recovery() && s->app->recovery()->isStarted());
            QCOMPARE(recoveryFiles(state.path()), QStringList());
            s->build(3, 1);
            built = captureSheet(*s->app);
            pixels = s->f2.client()->grab().toImage();
            const QString file = s->app->recovery()->recoveryPath();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 5000);
            SheetState kept;
            QString error;
            QVERIFY2(readSheetFile(file, &kept, &error), qPrintable(error));
            QVERIFY(kept == built);
            // 閉じる: the sheet is the last sheet now, the recovery file has gone.
            s->f1.f11[0]->trigger();
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(QFileInfo::exists(QDir(state.path()).filePath(QStringLiteral("last.talmo"))));
        }
        auto s = start(state.path());
        QVERIFY(s->dialogs.messages.empty()); // a normal end leaves nothing to ask about
        s->f1.lastsheet1->trigger();
        QVERIFY2(s->dialogs.messages.empty(), qPrintable(s->dialogs.lastText()));
        QVERIFY(captureSheet(*s->app) == built);
        QVERIFY(s->f2.isVisible());
        QCOMPARE(s->f2.client()->grab().toImage(), pixels);
        s->f1.undo1->trigger();
        QCOMPARE(int(s->f1.maxid), 0);
        // A run that ends with an empty sheet leaves the last sheet as it was.
        s->f1.f11[0]->trigger();
        SheetState last;
        QString error;
        QVERIFY(readSheetFile(QDir(state.path()).filePath(QStringLiteral("last.talmo")), &last, &error));
        QVERIFY(last == built);
    }

    void noLastSheet()
    {
        QTemporaryDir state;
        auto s = start(state.path());
        s->f1.lastsheet1->trigger();
        QCOMPARE(s->dialogs.lastText(), QStringLiteral("前回の組写真はありません。"));
        QCOMPARE(s->dialogs.messages.back().title, QStringLiteral("メッセージ"));
        QCOMPARE(int(s->f1.maxid), 0);
    }

    // A file whose process is gone (a lock naming a process that has ended, or no lock at all) is
    // offered: yes restores the very sheet, no keeps it as the last sheet; either way it is gone
    // from the recovery files.
    void staleFileIsOffered_data()
    {
        QTest::addColumn<bool>("deadLock");
        QTest::addColumn<bool>("yes");
        QTest::newRow("dead process, restored") << true << true;
        QTest::newRow("dead process, declined") << true << false;
        QTest::newRow("no lock, restored") << false << true;
    }
    void staleFileIsOffered()
    {
        QFETCH(bool, deadLock);
        QFETCH(bool, yes);
        QTemporaryDir state;
        const Left left = leaveSheet(state.path(), QStringLiteral("recovery-4000000-1"), deadLock);
        const QByteArray bytes = readFile(QDir(state.path()).filePath(QStringLiteral("recovery-4000000-1.talmo")));

        auto s = start(state.path(), {yes ? Dialogs::Yes : Dialogs::No});
        QCOMPARE(int(s->dialogs.messages.size()), 1);
        QCOMPARE(s->dialogs.messages[0].text, kQuestion);
        QCOMPARE(s->dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QCOMPARE(s->dialogs.messages[0].buttons, Dialogs::YesNo);
        const QString own = QFileInfo(s->app->recovery()->recoveryPath()).fileName();
        QVERIFY(!QFileInfo::exists(QDir(state.path()).filePath(QStringLiteral("recovery-4000000-1.lock"))));
        if (yes) {
            QVERIFY(captureSheet(*s->app) == left.state);
            QVERIFY(s->f2.isVisible());
            QCOMPARE(s->f2.client()->grab().toImage(), left.pixels);
            // It is this run's recovery file now: a second crash loses nothing either.
            QCOMPARE(recoveryFiles(state.path()), QStringList{own});
            QCOMPARE(readFile(s->app->recovery()->recoveryPath()), bytes);
        } else {
            QCOMPARE(int(s->f1.maxid), 0);
            QCOMPARE(recoveryFiles(state.path()), QStringList());
            QCOMPARE(readFile(QDir(state.path()).filePath(QStringLiteral("last.talmo"))), bytes);
        }
        // Started again after a normal end: nothing is asked.
        s->f1.f11[0]->trigger();
        s.reset();
        auto again = start(state.path());
        QVERIFY(again->dialogs.messages.empty());
    }

    // The file of a TALMO still running is left alone; a damaged file is told about and kept as
    // the last sheet, not asked about again.
    void liveAndDamagedFiles()
    {
        QTemporaryDir state;
        leaveSheet(state.path(), QStringLiteral("recovery-1-1"), false);
        QLockFile running(QDir(state.path()).filePath(QStringLiteral("recovery-1-1.lock")));
        QVERIFY(running.tryLock(0));
        {
            auto s = start(state.path(), {Dialogs::Yes});
            QVERIFY(s->dialogs.messages.empty());
            QCOMPARE(int(s->f1.maxid), 0);
            QVERIFY(QFileInfo::exists(QDir(state.path()).filePath(QStringLiteral("recovery-1-1.talmo"))));
        }
        running.unlock();
        QFile::remove(QDir(state.path()).filePath(QStringLiteral("recovery-1-1.talmo")));

        writeFile(QDir(state.path()).filePath(QStringLiteral("recovery-2-1.talmo")), "{\"format\": \"talmo-sh");
        {
            auto s = start(state.path(), {Dialogs::Yes});
            QCOMPARE(int(s->dialogs.messages.size()), 1);
            QVERIFY(s->dialogs.lastText().contains(QStringLiteral("recovery-2-1.talmo")));
            QCOMPARE(s->dialogs.messages[0].buttons, Dialogs::OkOnly);
            QCOMPARE(s->dialogs.messages[0].title, QStringLiteral("メッセージ"));
            QCOMPARE(recoveryFiles(state.path()), QStringList());
            QCOMPARE(readFile(QDir(state.path()).filePath(QStringLiteral("last.talmo"))),
                     QByteArray("{\"format\": \"talmo-sh"));
        }
        auto s = start(state.path());
        QVERIFY(s->dialogs.messages.empty());
    }
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
