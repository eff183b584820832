/*
 * Sets up the application by giving each of the ten windows a maker under its number. It then
 * installs a sheet history whose snapshots are taken with captureSheet and put back with
 * applySheet, and which is paused by a busy test.
 */
#include "shell/program.h"

#include "appearance/form4.h"
#include "output/form10.h"
#include "output/form5.h"
#include "output/form8.h"
#include "sheet/form2.h"
#include "sheet/form6.h"
#include "sheet/form9.h"
#include "sheet/sheet_view.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "viewer/form3.h"
#include "workspace/sheet_history.h"

namespace talmo {

namespace {
template <class T>
void makes(App &app)
{
    // The maker is stored under T::kNumber, the same number App later uses to build and find that
    // window.
    app.setWindowMaker(T::kNumber, [](App &a) -> Form * { return new T(a); });
}
} // namespace

Program::Program(Dialogs &dialogs, const QString &programDir) : App(dialogs, programDir)
{
    makes<Form1>(*this);
    makes<Form2>(*this);
    makes<Form3>(*this);
    makes<Form4>(*this);
    makes<Form5>(*this);
    makes<Form6>(*this);
    makes<Form7>(*this);
    makes<Form8>(*this);
    makes<Form9>(*this);
    makes<Form10>(*this);
    // Both lambdas capture this, so the history reads and writes the sheet through the program's
    // own windows.
    auto history = std::make_unique<SheetHistory>([this] { return captureSheet(*this); },
                                                  [this](const SheetState &state) { return applySheet(*this, state); });
    // The sheet is read only while both its windows stand and no build is under way.
    history->setBusy([this] { return hasEnded() || !isLoaded(1) || !isLoaded(2) || window<Form1>().isBuilding(); });
    setHistory(std::move(history));
}

} // namespace talmo
