#include "workspace/sheet_history.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QUndoCommand>

namespace talmo {

namespace {
// What the operation window keeps for the next build: the thumbnail size as typed and its menu,
// the spacing mode. Setting them changes nothing on the sheet, so they take no step of their own,
// and undo leaves them as the user last set them (Ctrl+Z in a size box undoes its typing).
void takeBuildSettings(SheetState &to, const SheetState &from)
{
    to.thumbnailWidthText = from.thumbnailWidthText;
    to.thumbnailHeightText = from.thumbnailHeightText;
    to.sizeMenuIndex = from.sizeMenuIndex;
    to.kankaku = from.kankaku;
}

bool sameBuildSettings(const SheetState &a, const SheetState &b)
{
    return a.thumbnailWidthText == b.thumbnailWidthText && a.thumbnailHeightText == b.thumbnailHeightText
           && a.sizeMenuIndex == b.sizeMenuIndex && a.kankaku == b.kankaku;
}

// Whether now differs from was only in the build settings or in which photo or heading lies in
// front (a double-click that selects a photo brings it forward): the document takes such a state
// without a step, so that the next step's state before has it.
bool onlyLooksDiffer(SheetState &now, const SheetState &was)
{
    SheetState settings;
    takeBuildSettings(settings, now);
    std::vector<int> stacking = std::move(now.stacking);
    takeBuildSettings(now, was);
    now.stacking = was.stacking;
    const bool same = now == was;
    takeBuildSettings(now, settings);
    now.stacking = std::move(stacking);
    return same;
}
} // namespace

// One change of the sheet: the state before it and the state after it.
class SheetHistory::Step : public QUndoCommand {
public:
    // Made once the windows show the state after already: the first redo has nothing to do.
    Step(SheetHistory &history, SheetState before, SheetState after)
        : history_(history), before_(std::move(before)), after_(std::move(after))
    {
    }
    void undo() override { history_.show(before_); }
    void redo() override
    {
        if (pushed_)
            history_.show(after_);
        pushed_ = true;
    }

private:
    SheetHistory &history_;
    SheetState before_, after_;
    bool pushed_ = false;
};

SheetHistory::SheetHistory(Capture capture, Apply apply, QObject *parent)
    : QObject(parent), capture_(std::move(capture)), apply_(std::move(apply))
{
    stack_.setUndoLimit(kStepLimit);
    commitTimer_.setSingleShot(true);
    commitTimer_.setInterval(0);
    connect(&commitTimer_, &QTimer::timeout, this, [this] { commit(); });
}

SheetHistory::~SheetHistory()
{
    if (watching_)
        qApp->removeEventFilter(this);
}

bool SheetHistory::idle() const
{
    return !showing_ && !(busy_ && busy_());
}

void SheetHistory::reset()
{
    commitTimer_.stop();
    stack_.clear();
    document_.setState(capture_());
}

bool SheetHistory::commit()
{
    commitTimer_.stop();
    if (!idle())
        return false;
    SheetState now = capture_();
    if (now == document_.state())
        return false;
    if (onlyLooksDiffer(now, document_.state())) {
        document_.setState(std::move(now));
        return false;
    }
    SheetState before = document_.state();
    document_.setState(now);
    stack_.push(new Step(*this, std::move(before), std::move(now)));
    return true;
}

void SheetHistory::commitSoon()
{
    if (!showing_)
        commitTimer_.start();
}

bool SheetHistory::isCommitPending() const
{
    return commitTimer_.isActive();
}

QStringList SheetHistory::open(const SheetState &state)
{
    commit();
    SheetState before = document_.state();
    QStringList missing = show(state, false);
    if (document_.state() != before)
        stack_.push(new Step(*this, std::move(before), document_.state()));
    return missing;
}

void SheetHistory::undo()
{
    if (!idle())
        return;
    commit();
    stack_.undo();
}

void SheetHistory::redo()
{
    if (!idle())
        return;
    // A change made since the last undo starts a new branch: redo has nothing left then.
    commit();
    stack_.redo();
}

QStringList SheetHistory::show(const SheetState &state, bool keepBuildSettings)
{
    // Showing a state may yield to the window system (thumbnails decoded on workers): no commit
    // reads the half-shown sheet meanwhile.
    showing_ = true;
    QStringList missing;
    if (!keepBuildSettings || sameBuildSettings(state, document_.state())) {
        missing = apply_(state);
    } else {
        SheetState shown = state;
        takeBuildSettings(shown, document_.state());
        missing = apply_(shown);
    }
    showing_ = false;
    // What the windows show now is the document's state, read back, so that the next commit
    // compares with the windows and not with what they were asked to show.
    document_.setState(capture_());
    commitTimer_.stop();
    return missing;
}

void SheetHistory::watchInput()
{
    if (watching_)
        return;
    watching_ = true;
    qApp->installEventFilter(this);
}

void SheetHistory::watchMenu(QMenu *menu)
{
    connect(menu, &QMenu::triggered, this, [this] { commitSoon(); });
}

bool SheetHistory::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::WindowUnblocked: // a modal window has ended
        commitSoon();
        break;
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            commitSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace talmo
