// Undo and redo of the sheet. After every command the sheet the windows show is read back; when
// it differs from the document's state, one step holding both states goes on the undo stack.
// Undo makes the windows show a step's state before, redo its state after.
#pragma once

#include "document/sheet_document.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>
#include <functional>

class QMenu;

namespace talmo {

class SheetHistory : public QObject {
    Q_OBJECT
public:
    using Capture = std::function<SheetState()>;
    // Makes the windows show a state; returns the pictures that could not be found.
    using Apply = std::function<QStringList(const SheetState &)>;
    // How many steps are kept; the oldest go first. Each holds two whole states (the thumbnails of
    // removed photos among them), so the bound is what keeps memory in hand.
    static constexpr int kStepLimit = 100;

    // capture reads what the windows show; apply makes them show a state.
    SheetHistory(Capture capture, Apply apply, QObject *parent = nullptr);
    ~SheetHistory() override;

    SheetDocument &document() { return document_; }
    QUndoStack &stack() { return stack_; }

    // While busy() holds (a build running), no step is taken: the whole build is one step, taken
    // when it ends with commit().
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

    // The sheet as it stands becomes the document's state, with no step (at start).
    void reset();
    // After a command: reads the sheet and, when it differs from the document, takes one step.
    // True when a step was taken.
    bool commit();
    // Commits once the event being handled now has run to its end (a zero-time timer).
    void commitSoon();
    bool isCommitPending() const;

    // Shows a whole other sheet (one read from a file) as one step, so that undo brings back the
    // sheet it replaced. Returns the pictures that could not be found.
    QStringList open(const SheetState &state);

    // Steps back or forward; a command not yet committed is committed first, so that it is what
    // undo takes back. Nothing happens while busy or while a state is being shown.
    void undo();
    void redo();

    // Every command of the program ends in a mouse or key release, a menu item or the end of a
    // modal window: each of them commits soon. Watches the whole application's input.
    void watchInput();
    // Each item of the menu (and of its submenus) commits soon when triggered, however it was.
    void watchMenu(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Step;
    // Shows state; undo and redo keep the build settings the user has set since.
    QStringList show(const SheetState &state, bool keepBuildSettings = true);
    bool idle() const;

    Capture capture_;
    Apply apply_;
    std::function<bool()> busy_;
    SheetDocument document_;
    QUndoStack stack_;
    bool showing_ = false;
    QTimer commitTimer_;
    bool watching_ = false;
};

} // namespace talmo
