#include "platform/dialogs.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace talmo {

namespace {
// Ends a modal loop when its window is hidden or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget *w, QEventLoop *loop) : loop_(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            loop_->quit();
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
    if (buttons == YesNo)
        return answer == QMessageBox::Yes ? Yes : No;
    return answer == QMessageBox::Ok ? Ok : Cancel;
}

QString QtDialogs::browseFolder(const QString &title)
{
    QFileDialog dialog(nullptr, title);
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::showModal(QWidget *window)
{
    QPointer<QWidget> w(window);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
    if (w)
        w->setWindowModality(Qt::NonModal);
}

} // namespace talmo
