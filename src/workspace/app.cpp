#include "workspace/app.h"

#include "platform/dialogs.h"
#include "platform/form.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"
#include "workspace/sheet_history.h"
#include "workspace/sheet_recovery.h"

#include <QCoreApplication>

namespace talmo {

App::App(Dialogs &dialogs, const QString &programDir)
    : dialogs_(dialogs), programDir_(programDir), module1_(std::make_unique<Module1>(*this)),
      onEnd_([] { QCoreApplication::exit(0); })
{
}

App::~App()
{
    if (recovery_)
        recovery_->finish();
    // Gone with the program: no unload handler runs here.
    for (auto &f : forms_) {
        if (f) {
            f->markUnloading();
            delete f.data();
        }
    }
}

void App::setWindowMaker(int n, WindowMaker make)
{
    makers_.at(std::size_t(n)) = std::move(make);
}

Form &App::form(int n)
{
    if (Form *f = forms_.at(std::size_t(n)))
        return *f;
    Form *f = makers_[std::size_t(n)](*this);
    forms_[std::size_t(n)] = f;
    // A window closed by the user is unloaded here, where the program decides what else goes.
    QObject::connect(f, &Form::closeRequested, f, [this](Form *form) { unload(form); });
    f->Form_Load();
    return *f;
}

OperationPanel &App::panel()
{
    return dynamic_cast<OperationPanel &>(form(1));
}

void App::setHistory(std::unique_ptr<SheetHistory> history)
{
    history_ = std::move(history);
}

void App::setRecoveryFolder(const QString &folder)
{
    recovery_ = std::make_unique<SheetRecovery>(history_->document(), folder);
}

void App::keepSheetAtEnd()
{
    if (!startFailed_)
        history_->commit();
    if (recovery_)
        recovery_->finish();
}

Form *App::loaded(int n) const
{
    if (n < 1 || n > 10)
        return nullptr;
    Form *f = forms_[std::size_t(n)];
    return f && !f->isUnloading() ? f : nullptr;
}

void App::unload(int n)
{
    if (Form *f = loaded(n))
        unload(f);
}

void App::unload(Form *form)
{
    if (!form || form->isUnloading())
        return;
    const int n = form->number();
    if (forms_[std::size_t(n)] != form)
        return;
    // Either window going takes the program down with it: the sheet is kept while both stand.
    if (n == 1 || n == 2)
        keepSheetAtEnd();
    form->markUnloading();
    form->Form_Unload();
    form->hide();
    forms_[std::size_t(n)] = nullptr;
    // Deleted once control is back in an event loop: the handler that unloaded it may still be
    // running on its stack.
    form->deleteLater();
    bool anyLeft = false;
    for (const auto &f : forms_)
        anyLeft = anyLeft || f;
    if (!anyLeft && !ended_) {
        ended_ = true;
        if (onEnd_)
            onEnd_();
    }
}

bool App::start()
{
    form(1);
    if (startFailed_)
        return false;
    return true;
}

void App::end()
{
    if (ended_)
        return;
    keepSheetAtEnd();
    ended_ = true;
    for (auto &f : forms_)
        if (f)
            f->hide();
    if (onEnd_)
        onEnd_();
}

} // namespace talmo
