// The assembly window: never shown. Its picture box holds the sheet picture while a save
// assembles it.
#pragma once

#include "platform/controls.h"
#include "workspace/app_form.h"

namespace talmo {

class Form5 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 5;
    explicit Form5(App &app);

    PictureBox *Picture1; // the assembly picture

    // Sizes the assembly picture (pixels) and makes its image, background-filled: null when the
    // memory for it cannot be had.
    QImage &makeAssembly(const QSize &pixels);
    QImage &assembly() { return assembly_; }
    // The picture box shows the finished picture. Not before: a picture shared while it is being
    // painted would be copied whole at the first stroke.
    void assemblyDone();
    // Lets the picture go (a sheet picture can be hundreds of megabytes).
    void clearAssembly();

private:
    QImage assembly_;
};

} // namespace talmo
