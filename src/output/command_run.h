// The work of an output command after its questions, run as steps in turns of the window's event
// loop: between two steps the windows repaint and answer (where the command would once have
// yielded), and no handler spins the loop itself, modal dialogs aside. Writing a large picture is
// one step a strip. The run reports by signal once the command is over, whichever way it ended.
#pragma once

#include "platform/picture/writers.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

namespace talmo {

class App;

class CommandRun : public QObject {
    Q_OBJECT
public:
    // A new run, owned by the operation window, so it goes with the program's windows; a step
    // still waiting then never runs, and a file being written is given up (the old one stays).
    static CommandRun *start(App &app);

    // Runs step in a later turn of the event loop; once the program has ended, the run finishes
    // instead. Every step ends by calling then, writeStrips or finish.
    void then(std::function<void()> step);

    using Written = std::function<void(bool ok, const QString &error)>;
    // Writes the area of source through writer, a strip a turn, in the writer's order; then
    // done(true) once the file is in place, or done(false, the reason for the user) with the old
    // file left as it was (the source gone counts as a failure). done is a step of its own.
    void writeStrips(QWidget *source, const QRect &area, std::unique_ptr<StripWriter> writer, Written done);

    // The command is over: finished() is sent and the run goes.
    void finish();
    bool isFinished() const { return finished_; }

signals:
    void finished();

private:
    explicit CommandRun(App &app, QObject *parent);
    struct Strips;
    void nextStrip(const std::shared_ptr<Strips> &strips);

    App &app_;
    bool finished_ = false;
};

} // namespace talmo
