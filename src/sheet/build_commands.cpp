/*
 * Handles the build command and the size-menu choices that store layout settings on the operation
 * panel. runBuild keeps at most one SheetBuild running: it lets the last one go, creates a new
 * one, connects its ended signal first to a history commit and then to this object's ended, and
 * only then starts it. build_ is a QPointer, so it reads null once its build is deleted.
 */
#include "sheet/build_commands.h"

#include "platform/twips.h"
#include "sheet/form2.h"
#include "sheet/layout.h"
#include "sheet/sheet_build.h"
#include "sheet/thumbnail_prefetch.h"
#include "workspace/app.h"
#include "workspace/operation_panel.h"
#include "workspace/sheet_history.h"

#include <QLineEdit>

namespace talmo {

BuildCommands::BuildCommands(App &app, OperationPanel &panel) : app_(app), panel_(panel) {}

BuildCommands::~BuildCommands()
{
    dropBuild();
}

void BuildCommands::m21_Click(int index)
{
    // The chosen thumbnail size's width and height go into Text1 and Text2.
    panel_.m21.checkOnly(index);
    panel_.Text1->setText(QString::number(kThumbnailSizes[index].width));
    panel_.Text2->setText(QString::number(kThumbnailSizes[index].height));
}

void BuildCommands::scwid11_Click(int index)
{
    panel_.scwid11.checkOnly(index);
    Form2 &f2 = app_.window<Form2>();
    setTwipsWidth(f2.Picture1, mountWidth(screenWidthTwips(), index));
    panel_.sw = twipsOf(f2.Picture1).width;
}

void BuildCommands::m221_Click(int index)
{
    panel_.m221.checkOnly(index);
    panel_.kankaku = std::int16_t(index);
}

void BuildCommands::Command7_Click()
{
    runBuild([](SheetBuild &build) { build.start(); });
}

void BuildCommands::buildFiles(const QString &folder, const QStringList &names,
                               std::unique_ptr<ThumbnailPrefetch> started)
{
    // The references captured here stay valid because runBuild calls go before it returns.
    runBuild([&](SheetBuild &build) { build.start(folder, names, std::move(started)); });
}

void BuildCommands::runBuild(const std::function<void(SheetBuild &)> &go)
{
    if (isBuilding()) // a click while a build is running is ignored
        return;
    // Any build still held here has ended; it is let go before build_ is replaced.
    dropBuild();
    build_ = new SheetBuild(app_);
    // The whole build is one step, taken before anyone waiting for its end hears of it.
    connect(build_, &SheetBuild::ended, this, [this] {
        // The history is committed only while the app runs and window 2 is loaded.
        if (!app_.hasEnded() && app_.isLoaded(2))
            app_.history().commit();
    });
    connect(build_, &SheetBuild::ended, this, &BuildCommands::ended);
    go(*build_);
}

void BuildCommands::abandon()
{
    if (build_)
        build_->abandon();
}

void BuildCommands::dropBuild()
{
    if (!build_)
        return;
    // A busy build is not deleted under itself; it deletes itself once idle.
    if (build_->isBusy())
        build_->deleteWhenIdle();
    else
        delete build_;
    build_ = nullptr;
}

bool BuildCommands::isBuilding() const
{
    return build_ && !build_->hasEnded();
}

} // namespace talmo
