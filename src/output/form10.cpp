/*
 * Builds the single-save window and its bordered box. setCopiedPixels keeps the pixels and asks
 * for a repaint, and both paintEvent and image() lay those pixels at the drawing area's corner, so
 * image() gives the saved picture without waiting for a repaint.
 */
#include "output/form10.h"

#include "platform/fonts.h"
#include "platform/twips.h"

#include <QPainter>

namespace talmo {

CutBox::CutBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setAutoFillBackground(true);
}

void CutBox::setCopiedPixels(const QImage &pixels)
{
    pixels_ = pixels;
    update();
}

QImage CutBox::image() const
{
    const QRect area = contentsRect();
    // At least 1 x 1, so a box no larger than its border still gives a non-null image.
    QImage out(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(palette().color(QPalette::Window));
    QPainter p(&out);
    p.drawImage(0, 0, pixels_);
    return out;
}

void CutBox::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setClipRect(contentsRect());
    p.drawImage(contentsRect().topLeft(), pixels_);
}

Form10::Form10(App &app) : AppForm(app, kNumber, QStringLiteral("Form10"))
{
    setCaption(QStringLiteral("保存用1枚画像表示"));
    setFont(makeFont(kGothic, 9.75));
    setAutoRedraw(true);
    Picture1 = new CutBox(client());
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setTwips(Picture1, 0, 0, 4800, 3600);
    resize(Picture1->size());
}

} // namespace talmo
