// The application object: owns the windows and the shared module, loads a window the first time
// it is touched and unloads it so that the next touch makes it afresh. It outlives every window,
// so a command that yields asks it, not a window, whether the program is still running.
#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace talmo {

class Dialogs;
class Form;
class Module1;
class OperationPanel;
class SheetHistory;
class SheetRecovery;

class App {
public:
    // programDir: the folder that holds the program and its data files (bsize01.INI, m1.jpg ...).
    App(Dialogs &dialogs, const QString &programDir);
    virtual ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    Dialogs &dialogs() const { return dialogs_; }
    Module1 &module1() const { return *module1_; }
    const QString &programDir() const { return programDir_; }
    // The layout settings file start-up reads; empty (the default) means bsize01.INI looked for in
    // the folder current at start, the user's configuration folder and the program's folder.
    void setSettingsFile(const QString &path) { settingsFile_ = path; }
    const QString &settingsFile() const { return settingsFile_; }
    // The file start-up read, and whether it is the program's shipped defaults: 値保存 writes
    // back there, or into the user's configuration folder.
    void setSettingsRead(const QString &path, bool shipped)
    {
        settingsRead_ = path;
        settingsShipped_ = shipped;
    }
    const QString &settingsRead() const { return settingsRead_; }
    bool settingsShipped() const { return settingsShipped_; }

    // Undo and redo of the sheet: set once, by whoever knows how the windows show a sheet.
    SheetHistory &history() const { return *history_; }
    void setHistory(std::unique_ptr<SheetHistory> history);
    // Crash recovery, kept in folder (the program's is SheetRecovery::defaultFolder()); off until
    // set, which is done before start(): start-up offers what a crashed process left there.
    void setRecoveryFolder(const QString &folder);
    SheetRecovery *recovery() const { return recovery_.get(); }

    // How window n (1 to 10) is made; set for every window before the first is touched.
    using WindowMaker = std::function<Form *(App &)>;
    void setWindowMaker(int n, WindowMaker make);
    // Window n, made and loaded the first time it is touched.
    Form &form(int n);
    // The same, as its own class (which names its number as kNumber).
    template <class T>
    T &window()
    {
        return static_cast<T &>(form(T::kNumber));
    }
    // The operation window's controls and counters, which every command reads.
    OperationPanel &panel();

    // The window numbered n (1 to 10) if it is loaded, else nothing; touching nothing.
    Form *loaded(int n) const;
    bool isLoaded(int n) const { return loaded(n) != nullptr; }

    // Runs the window's unload handler, then discards it. A window that is not loaded, or is
    // being unloaded already, is left alone. When no window is left, the program ends.
    void unload(Form *form);
    void unload(int n);

    // Starts the program: loads the operation window (its load handler is the start-up). False
    // when start-up failed; the message has been shown and the program has ended.
    bool start();
    // Ends the program at once, without any unload handler ("閉じる").
    void end();
    bool hasEnded() const { return ended_; }
    // Start-up could not go on (its message has been shown): start() answers false.
    void setStartFailed() { startFailed_ = true; }
    // What ending does; the default leaves the event loop.
    void setOnEnd(std::function<void()> onEnd) { onEnd_ = std::move(onEnd); }

private:
    // The normal end of the sheet: the last command committed, the sheet kept as the last sheet.
    void keepSheetAtEnd();

    Dialogs &dialogs_;
    QString programDir_;
    QString settingsFile_;
    QString settingsRead_;
    bool settingsShipped_ = false;
    std::unique_ptr<Module1> module1_;
    std::array<QPointer<Form>, 11> forms_;
    std::array<WindowMaker, 11> makers_;
    std::unique_ptr<SheetHistory> history_;
    std::unique_ptr<SheetRecovery> recovery_;
    std::function<void()> onEnd_;
    bool ended_ = false;
    bool startFailed_ = false;
};

} // namespace talmo
