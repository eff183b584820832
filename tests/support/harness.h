// What the window tests share: a scripted dialog layer, a program folder of their own, and a
// started TALMO.
#pragma once

#include "platform/dialogs.h"
#include "workspace/app.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

class QWidget;

namespace talmo {
class Form1;
}

namespace talmo::test {

// Answers dialogs from queues and records every message shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        Buttons buttons;
        QString title;
    };
    std::vector<Message> messages;
    std::deque<int> answers; // for message(); OK when empty
    std::deque<QString> folders; // for browseFolder(); cancel when empty
    std::deque<QString> files; // for saveFileName() and openFileName(); cancel when empty
    struct FileQuestion {
        QString title, filter, folder;
    };
    std::vector<FileQuestion> fileQuestions;
    std::vector<QString> browseTitles;
    std::deque<std::function<void(QWidget *)>> modal; // acts on a modal window, then it closes
    std::function<void()> whileShown; // runs while a message is up (a click meanwhile)

    int message(const QString &text, Buttons buttons, const QString &title) override;
    QString browseFolder(const QString &title) override;
    void showModal(QWidget *window) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder) override;

    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
};

// A program folder with TALMO's data files (bsize01.INI, m1.jpg ... m21.jpg) copied into it, a
// start folder, and a user's configuration folder of its own (XDG_CONFIG_HOME points there while
// the sandbox lives); a test may change any of them before starting.
class Sandbox {
public:
    Sandbox();
    QString programDir() const { return program_.path(); }
    QString startDir() const { return start_.path(); }
    QString configHome() const { return config_.path(); }
    // Copies the settings file into the start folder (where start-up reads it).
    void putSettingsInStartDir();
    // Copies TALMO's data files into the program folder (again, e.g. onto a disk mounted there).
    void copyDataFiles();
    QString path(const QString &relative) const; // inside the start folder
    // Where TALMO keeps its recovery file and last sheet; empty (the default): it keeps none.
    QString recoveryFolder;

private:
    QTemporaryDir program_;
    QTemporaryDir start_;
    QTemporaryDir config_;
};

// Starts TALMO from sandbox.startDir(): the returned App has run its start-up. Its end does not
// leave the test's event loop.
std::unique_ptr<App> startApp(ScriptedDialogs &dialogs, Sandbox &sandbox);

// TALMO started normally, with its own dialogs and sandbox; setUp, when given, runs first (a
// recovery folder, answers for start-up's questions).
struct Running {
    ScriptedDialogs dialogs;
    Sandbox box;
    std::unique_ptr<App> app;
    explicit Running(const std::function<void(Running &)> &setUp = nullptr);
};

// Waits until the output command just started (a save, the screenshot hold) has run its steps to
// the end: they go on in the event loop after the command's handler has returned.
void waitForCommand(App &app);
// Clicks 一覧表示決定 and waits until the build it started has ended (or its window is gone).
void buildAndWait(Form1 &f1);
// Builds the named files of folder, as the command line does, and waits until the build has ended.
void buildFilesAndWait(Form1 &f1, const QString &folder, const QStringList &names);

// A folder of the picture corpus that no one here wrote.
QString corpus(const QString &relative);

// Files as bytes: written whole (the test fails when it can't be), read whole (empty when missing).
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// Text in the settings file's encoding.
QByteArray cp932(const QString &text);

} // namespace talmo::test
