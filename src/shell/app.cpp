#include "shell/app.h"

#include "appearance/form4.h"
#include "output/form10.h"
#include "output/form5.h"
#include "output/form8.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "sheet/form2.h"
#include "sheet/form6.h"
#include "sheet/form9.h"
#include "sheet/sheet_view.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "shell/module1.h"
#include "shell/sheet_history.h"
#include "shell/sheet_recovery.h"
#include "viewer/form3.h"

#include <QCoreApplication>

namespace talmo {

App::App(Dialogs &dialogs, const QString &programDir)
    : dialogs_(dialogs), programDir_(programDir), module1_(std::make_unique<Module1>(*this)),
      onEnd_([] { QCoreApplication::exit(0); })
{
    history_ = std::make_unique<SheetHistory>([this] { return captureSheet(*this); },
                                              [this](const SheetState &state) { return applySheet(*this, state); });
    // The sheet is read only while both its windows stand and no build is under way.
    history_->setBusy([this] { return ended_ || !isLoaded(1) || !isLoaded(2) || form1().isBuilding(); });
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

template <class T>
T &App::get(int n)
{
    if (Form *f = forms_[std::size_t(n)])
        return *static_cast<T *>(f);
    auto *f = new T(*this);
    forms_[std::size_t(n)] = f;
    // A window closed by the user is unloaded here, where the program decides what else goes.
    QObject::connect(f, &Form::closeRequested, f, [this](Form *form) { unload(form); });
    f->Form_Load();
    return *f;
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

Form1 &App::form1()
{
    return get<Form1>(1);
}
Form2 &App::form2()
{
    return get<Form2>(2);
}
Form3 &App::form3()
{
    return get<Form3>(3);
}
Form4 &App::form4()
{
    return get<Form4>(4);
}
Form5 &App::form5()
{
    return get<Form5>(5);
}
Form6 &App::form6()
{
    return get<Form6>(6);
}
Form7 &App::form7()
{
    return get<Form7>(7);
}
Form8 &App::form8()
{
    return get<Form8>(8);
}
Form9 &App::form9()
{
    return get<Form9>(9);
}
Form10 &App::form10()
{
    return get<Form10>(10);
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
    form1();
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

bool App::doEvents(int times)
{
    for (int i = 0; i < times && !ended_; ++i)
        talmo::doEvents();
    return !ended_;
}

bool App::waitUntil(const std::function<bool()> &ready)
{
    while (!ended_ && !ready())
        waitForEvents();
    return !ended_;
}

} // namespace talmo
