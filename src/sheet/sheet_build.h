// The build: adds every photo selected in the file list to the sheet, then paints the pattern.
#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class QProgressBar;

namespace talmo {

class App;
class Form1;
class Form2;
class Module1;
class ThumbnailCache;
class ThumbnailPrefetch;

class SheetBuild {
public:
    explicit SheetBuild(Form1 &form1);
    ~SheetBuild();
    // Adds the photos selected in the file list, in list order.
    void run();
    // Adds the named files of folder, in this order.
    void run(const QString &folder, const QStringList &names);

private:
    bool readSizeTexts(double *width, double *height);
    // Lets the window system run times over; false once the program has ended meanwhile (the
    // windows may be gone then: the build touches none of them again).
    bool yield(int times);
    void choosePattern();
    void paintPattern();
    bool addPhoto(std::size_t k, const QString &name);
    bool confirm(const QString &path, const QSizeF &naturalTwips);
    void addHeading(int n, const QString &name, const QString &path);

    App &app_;
    Form1 &f1_;
    Form2 &f2_;
    Module1 &g_;
    QStringList names_; // the selected entries, in list order
    QString folder_; // their folder, as the build found it
    std::unique_ptr<ThumbnailCache> cache_; // none when Form1::thumbnailCache is off
    std::unique_ptr<ThumbnailPrefetch> prefetch_;
    double pixelRatio_ = 1; // device pixels per pixel of the screen the sheet is shown on
    QStringList failed_; // files that could not be shown, with the reason
    bool stopped_ = false;
    bool ended_ = false;
};

// Largest image number the sheet holds.
inline constexpr int kMaxImages = 1000;
// Largest thumbnail side the size texts take (2184 pixels at 96 dpi).
inline constexpr double kMaxThumbnailSideTwips = 32767;

} // namespace talmo
