// The build: adds every photo selected in the file list to the sheet, then paints the pattern.
#pragma once

#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProgressBar;

namespace talmo {

class App;
class OperationPanel;
class Form2;
class Module1;
class ThumbnailCache;
class ThumbnailPrefetch;

// A build as a job: started, it returns at once; worker threads decode the photos and each is
// placed on the sheet, in list order, as soon as its decode is done and the ones before it are
// placed. Between two photos the windows answer as usual. It ends by the signal ended(), after
// the pattern and the messages (or at once, touching no window, once the windows are gone).
class SheetBuild : public QObject {
    Q_OBJECT
public:
    explicit SheetBuild(App &app);
    ~SheetBuild() override;
    // Adds the photos selected in the file list, in list order.
    void start();
    // Adds the named files of folder, in this order. started: their decodes, begun before the
    // build (taken when it holds these very files; a photo decoded at another size is decoded
    // again when placed).
    void start(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started = {});
    // The bitmap size a build decodes for a photo of a given natural size (twips), with these
    // layout inputs; safe to call on any thread.
    static std::function<QSize(const QSizeF &)> bitmapSizes(int kankaku, double textWidth, double textHeight,
                                                            double mountWidth, double pixelRatio);
    // Ends the build without touching any window again (they are going): ended() follows at once,
    // or when the question on show returns.
    void abandon();
    bool hasEnded() const { return ended_; }
    // Whether the build is running its own code now (a question or message of it is on show).
    bool isBusy() const { return busy_ > 0; }
    // Deletes itself once its question or message returns (its owner is going meanwhile).
    void deleteWhenIdle();

signals:
    // The build is over: no photo more is added.
    void ended();

private:
    bool readSizeTexts(double *width, double *height);
    bool windowsGone() const;
    void choosePattern();
    void paintPattern();
    // Places every photo whose decode is done, in order, from the next one on.
    void placeReady();
    void addPhoto(std::size_t k, const QString &name);
    bool confirm(const QString &path, const QSizeF &naturalTwips);
    void addHeading(int n, const QString &name, const QString &path);
    // The pattern and the messages after the last photo, then ended().
    void finish();
    // Deletes the build if its owner has let it go and none of its calls is on the stack.
    void deleteIfLetGo();

    App &app_;
    OperationPanel &f1_;
    Form2 &f2_;
    Module1 &g_;
    QStringList names_; // the selected entries, in list order
    QString folder_; // their folder, as the build found it
    std::unique_ptr<ThumbnailCache> cache_; // none when OperationPanel::thumbnailCache is off
    std::unique_ptr<ThumbnailPrefetch> prefetch_;
    double pixelRatio_ = 1; // device pixels per pixel of the screen the sheet is shown on
    QStringList failed_; // files that could not be shown, with the reason
    std::size_t next_ = 0; // the next photo to place
    int busy_ = 0; // depth of the build's own calls on the stack
    bool stopped_ = false; // no photo more is placed; the pattern and messages still follow
    bool abandoned_ = false; // no window is touched again
    bool finishing_ = false;
    bool ended_ = false;
    bool deleteWhenIdle_ = false;
};

// Largest image number the sheet holds.
inline constexpr int kMaxImages = 1000;
// Largest thumbnail side the size texts take (2184 pixels at 96 dpi).
inline constexpr double kMaxThumbnailSideTwips = 32767;

} // namespace talmo
