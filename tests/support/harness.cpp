/*
 * Runs the program under test with scripted dialogs and in throwaway folders. ScriptedDialogs
 * answers each dialog from queues the test fills, records every question it was asked and can run
 * an action while a message or modal window is up. Sandbox points the settings folder at a
 * temporary directory and copies the data files into a temporary program folder. startApp sets up
 * style, translation and fonts once per process, moves into the start folder and starts Program.
 * Running puts the settings in place, lets the test adjust the sandbox, then starts the app. The
 * other helpers click or call a build and wait for it, read and write files, and wait for running
 * commands.
 */
#include "harness.h"

#include "output/command_run.h"
#include "platform/fonts.h"
#include "platform/style.h"
#include "platform/textfile.h"
#include "sheet/thumbnail_prefetch.h"
#include "shell/form1.h"
#include "shell/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace talmo::test {

int ScriptedDialogs::message(const QString &text, Buttons buttons, const QString &title)
{
    messages.push_back({text, buttons, title});
    // The action is moved out and cleared before it runs, so a message shown from inside it does
    // not run it again.
    if (whileShown) {
        auto act = std::move(whileShown);
        whileShown = nullptr;
        act();
    }
    // With no answers queued, every message is answered Ok.
    if (answers.empty())
        return Ok;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedDialogs::browseFolder(const QString &title)
{
    browseTitles.push_back(title);
    // An empty string is returned when no folder is queued, as if the user cancelled.
    if (folders.empty())
        return QString();
    QString f = folders.front();
    folders.pop_front();
    return f;
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    fileQuestions.push_back({title, filter, folder});
    if (files.empty())
        return QString();
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    // Open questions take from the same files queue and record into the same list as save
    // questions.
    return saveFileName(title, filter, folder);
}

void ScriptedDialogs::showModal(QWidget *window)
{
    window->show();
    // The action runs while the window is shown. Whatever it leaves visible is then hidden, so the
    // call always returns with the window hidden.
    if (!modal.empty()) {
        auto act = std::move(modal.front());
        modal.pop_front();
        act(window);
    }
    if (window->isVisible())
        window->hide();
}

Sandbox::Sandbox()
{
    // Settings go to the temporary config folder instead of the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    copyDataFiles();
}

void Sandbox::copyDataFiles()
{
    const QDir bin(QStringLiteral(TALMO_BIN_DIR));
    QStringList files{QStringLiteral("bsize01.INI"), QStringLiteral("colour-chart.png")};
    // Adds m1.jpg to m21.jpg.
    for (int i = 1; i <= 21; ++i)
        files << QStringLiteral("m%1.jpg").arg(i);
    for (const QString &f : files)
        QFile::copy(bin.filePath(f), QDir(program_.path()).filePath(f));
}

void Sandbox::putSettingsInStartDir()
{
    QFile::copy(QDir(program_.path()).filePath(QStringLiteral("bsize01.INI")),
                QDir(start_.path()).filePath(QStringLiteral("bsize01.INI")));
}

QString Sandbox::path(const QString &relative) const
{
    return QDir(start_.path()).filePath(relative);
}

std::unique_ptr<App> startApp(ScriptedDialogs &dialogs, Sandbox &sandbox)
{
    // The static initializer runs only on the first call in the process, so later apps reuse the
    // style, translation and font setup.
    static bool once = [] {
        installProgramStyle();
        installJapaneseTranslation();
        registerFontSubstitutes();
        return true;
    }();
    (void)once;
    // The working folder must be set before Program is built, because the start folder is where
    // putSettingsInStartDir put the settings.
    QDir::setCurrent(sandbox.startDir());
    auto app = std::make_unique<Program>(dialogs, sandbox.programDir());
    app->setOnEnd([] {});
    if (!sandbox.recoveryFolder.isEmpty())
        app->setRecoveryFolder(sandbox.recoveryFolder);
    app->start();
    return app;
}

Running::Running(const std::function<void(Running &)> &setUp)
{
    // The settings are copied before setUp runs, so setUp can change or remove them.
    box.putSettingsInStartDir();
    if (setUp)
        setUp(*this);
    app = startApp(dialogs, box);
}

void buildAndWait(Form1 &f1)
{
    // The QPointer lets the wait end if the form is destroyed during the build, instead of reading
    // a deleted object.
    const QPointer<Form1> form(&f1);
    QTest::mouseClick(f1.Command7, Qt::LeftButton);
    // Waits up to 30 seconds for the build to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!form || !form->isBuilding(), 30000);
}

void buildFilesAndWait(Form1 &f1, const QString &folder, const QStringList &names)
{
    const QPointer<Form1> form(&f1);
    f1.buildFiles(folder, names);
    QTRY_VERIFY_WITH_TIMEOUT(!form || !form->isBuilding(), 30000);
}

QString corpus(const QString &relative)
{
    return QDir(QStringLiteral(TALMO_CORPUS_DIR)).filePath(relative);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray cp932(const QString &text)
{
    QByteArray bytes;
    encodeCp932(text, &bytes);
    return bytes;
}

void waitForCommand(App &app)
{
    // An app that has already ended has nothing left to wait for.
    if (app.hasEnded())
        return;
    // Waits for each unfinished CommandRun in turn, up to 120 seconds each. Runs that have already
    // finished are skipped, since their signal would not come again.
    for (CommandRun *run : app.window<Form1>().findChildren<CommandRun *>()) {
        if (run->isFinished())
            continue;
        QSignalSpy done(run, &CommandRun::finished);
        QVERIFY2(done.wait(120000), "the command did not finish");
    }
}

} // namespace talmo::test
