// The commands that build the sheet: 一覧表示決定 and the size menu's choices that decide how later
// builds lay photos out. The build itself runs as a job (SheetBuild); this keeps the one running.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace talmo {

class App;
class OperationPanel;
class SheetBuild;
class ThumbnailPrefetch;

class BuildCommands : public QObject {
    Q_OBJECT
public:
    BuildCommands(App &app, OperationPanel &panel);
    ~BuildCommands() override;

    void Command7_Click(); // 一覧表示決定
    void m21_Click(int index);
    void scwid11_Click(int index);
    void m221_Click(int index);

    // A build of the named files of folder, in this order, as 一覧表示決定 builds the selection;
    // started: their decodes, begun before (the command line starts them while it starts up).
    void buildFiles(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started = {});
    // Whether a build is running (it places each photo when its decode is done; other handlers
    // run in between).
    bool isBuilding() const;
    // The windows are going: a build running now stops where it is.
    void abandon();

signals:
    // A build has ended: every photo it adds is on the sheet, and it is one step of the history.
    void ended();

private:
    void runBuild(const std::function<void(SheetBuild &)> &go);
    // Lets the last build go: deleted now, or by itself once its own question returns.
    void dropBuild();

    App &app_;
    OperationPanel &panel_;
    QPointer<SheetBuild> build_;
};

} // namespace talmo
