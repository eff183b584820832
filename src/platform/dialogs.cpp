/*
 * Puts the Qt dialogs behind the Dialogs interface: message boxes whose button codes are mapped to
 * answers, folder and file pickers (the two file pickers share one helper), a listing capped at 20
 * items, and a modal runner that spins its own event loop until the window is hidden, closed or
 * destroyed. Every dialog and modal window has quit-on-close turned off, so closing it never ends
 * the program.
 */
#include "platform/dialogs.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace talmo {

namespace {
// Ends a modal loop when its window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    // Installs itself as an event filter on w, so the window's Hide and Close events reach it
    // before the window handles them.
    HideWatcher(QWidget *w, QEventLoop *loop) : loop_(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            loop_->quit();
        // Returning false lets the window still handle its own hide or close normally.
        return false;
    }

private:
    QEventLoop *loop_;
};
} // namespace

int QtDialogs::message(const QString &text, Buttons buttons, const QString &title)
{
    QMessageBox box;
    // Closing a message box ends only the command that showed it, never the program, even when
    // it is the only window on show.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (buttons == OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int answer = box.exec();
    // With YesNo, any result but Yes, such as closing the box, counts as No.
    if (buttons == YesNo)
        return answer == QMessageBox::Yes ? Yes : No;
    // In the other modes, any result but Ok gives Cancel.
    return answer == QMessageBox::Ok ? Ok : Cancel;
}

QString QtDialogs::browseFolder(const QString &title)
{
    QFileDialog dialog(nullptr, title);
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // A cancelled dialog, or one accepted with nothing selected, gives empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString Dialogs::saveFileName(const QString &, const QString &, const QString &)
{
    // With no one to ask, the answer is cancel.
    return QString();
}

QString Dialogs::openFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

namespace {
QString askFileName(QFileDialog::AcceptMode mode, const QString &title, const QString &filter, const QString &folder)
{
    QFileDialog dialog(nullptr, title, folder, filter);
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    dialog.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet; opening accepts only an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString QtDialogs::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    return askFileName(QFileDialog::AcceptSave, title, filter, folder);
}

QString QtDialogs::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    return askFileName(QFileDialog::AcceptOpen, title, filter, folder);
}

QString listingMessage(const QString &head, const QStringList &items)
{
    constexpr int kListed = 20;
    QString text = head;
    // For example, 25 items list the first 20, each on its own line, then "ほか 5 件".
    const int listed = std::min<int>(int(items.size()), kListed);
    for (int i = 0; i < listed; ++i)
        text += u'\n' + items[i];
    if (items.size() > listed)
        text += QStringLiteral("\nほか %1 件").arg(items.size() - listed);
    return text;
}

void QtDialogs::showModal(QWidget *window)
{
    // Guards against the window being deleted while the loop runs: w then becomes null, and the
    // modality reset below is skipped.
    QPointer<QWidget> w(window);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    // A window deleted while on show also ends the loop, through its destroyed signal.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    // Blocks here, handling events, until the watcher or the destroyed signal quits the loop.
    loop.exec();
    // Resets the modality so that a later ordinary show of the window is not modal.
    if (w)
        w->setWindowModality(Qt::NonModal);
}

} // namespace talmo
