/*
 * Runs a command as a chain of steps, each posted to the event loop as a queued call. A CommandRun
 * is parented to the operation panel's window and deletes itself when it finishes. writeStrips
 * renders an area into a StripWriter one strip per turn of the loop, then reports the outcome to
 * the done callback.
 */
#include "output/command_run.h"

#include "output/sheet_capture.h"
#include "platform/form.h"
#include "workspace/app.h"
#include "workspace/operation_panel.h"

namespace talmo {

// Held through a shared_ptr so that each queued step keeps the writer, the renderer and the
// callback alive.
struct CommandRun::Strips {
    std::unique_ptr<StripWriter> writer;
    StripRenderer renderer;
    Written done;
};

CommandRun::CommandRun(App &app, QObject *parent) : QObject(parent), app_(app) {}

CommandRun *CommandRun::start(App &app)
{
    return new CommandRun(app, &app.panel().window());
}

void CommandRun::then(std::function<void()> step)
{
    QMetaObject::invokeMethod(
        this,
        [this, step = std::move(step)] {
            // Once the program has ended, a pending step is not run and the run finishes instead.
            if (app_.hasEnded())
                finish();
            else
                step();
        },
        Qt::QueuedConnection);
}

void CommandRun::writeStrips(QWidget *source, const QRect &area, std::unique_ptr<StripWriter> writer, Written done)
{
    const StripOptions options = stripsFor(*writer);
    auto strips =
        std::make_shared<Strips>(Strips{std::move(writer), StripRenderer(source, area, options), std::move(done)});
    if (!strips->writer->begin(area.size())) {
        // A failed begin is also reported on a later turn, so done never runs inside writeStrips.
        then([strips] { strips->done(false, strips->writer->errorString()); });
        return;
    }
    nextStrip(strips);
}

void CommandRun::nextStrip(const std::shared_ptr<Strips> &strips)
{
    then([this, strips] {
        StripWriter &writer = *strips->writer;
        const bool written = strips->renderer.ok() && strips->renderer.renderNext([&writer](const QImage &strip, int) {
            return writer.writeStrip(strip);
        });
        // One strip per step: the next strip is queued, so the event loop runs between strips.
        if (written && !strips->renderer.atEnd()) {
            nextStrip(strips);
        } else if (written && writer.commit()) {
            strips->done(true, QString());
        } else {
            writer.cancel();
            strips->done(false, renderStoppedReason(writer));
        }
    });
}

void CommandRun::finish()
{
    // Ends once: finished is emitted a single time and the object is deleted later.
    if (finished_)
        return;
    finished_ = true;
    emit finished();
    deleteLater();
}

} // namespace talmo
