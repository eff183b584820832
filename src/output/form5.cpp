#include "output/form5.h"

#include "platform/fonts.h"

namespace talmo {

Form5::Form5(App &app) : AppForm(app, kNumber, QStringLiteral("Form5"))
{
    setCaption(QStringLiteral("一覧画像アルバム化一時画像"));
    setFont(makeFont(kGothic, 9.75));
    setTwips(this, 0, 0, 8460, 5175);
    Picture1 = new PictureBox(client());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoRedraw(true);
    Picture1->setBackColor(palette().color(QPalette::Button)); // the system's menu colour
    setTwips(Picture1, 0, 0, 8460, 5175);
}

QImage &Form5::makeAssembly(const QSize &pixels)
{
    clearAssembly();
    setTwips(Picture1, 0, 0, pixels.width() * twipsPerPixelX(), pixels.height() * twipsPerPixelY());
    // Three bytes a pixel: what the JPEG coder takes row by row without a conversion.
    assembly_ = QImage(pixels, QImage::Format_RGB888);
    if (!assembly_.isNull())
        assembly_.fill(Picture1->backColor());
    return assembly_;
}

void Form5::assemblyDone()
{
    Picture1->setPicture(Picture::fromImage(assembly_));
}

void Form5::clearAssembly()
{
    Picture1->setPicture(Picture());
    assembly_ = QImage();
}

} // namespace talmo
