// Twips: 1/1440 inch. Every position and size of the program is kept in twips exactly as it was
// set, as single-precision floats; the pixel geometry of a widget is derived from them.
#pragma once

#include <QRectF>

class QWidget;

namespace talmo {

// 1440 / the screen's logical dpi (15 at 96 dpi). Never the physical dpi.
double twipsPerPixelX();
double twipsPerPixelY();
// The screen's size in twips.
double screenWidthTwips();
double screenHeightTwips();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);

// Device pixels per pixel of the screen (2 on a screen scaled to 200 %). Positions and sizes stay
// in (logical) pixels; bitmaps made for the screen are made this much larger so they stay sharp.
double screenPixelRatio();
// A size in pixels as the screen's device pixels, at the given ratio (exactly the size at 1).
QSize devicePixels(const QSize &pixels, double pixelRatio);

// Twips geometry of a control relative to its parent (a window's: its place on the screen and
// its outer size). Reading back gives what was set.
struct Twips {
    float left = 0, top = 0, width = 0, height = 0;
};

Twips twipsOf(const QWidget *w);
void setTwips(QWidget *w, const Twips &t);
void setTwips(QWidget *w, double left, double top, double width, double height);
void setTwipsLeft(QWidget *w, double left);
void setTwipsTop(QWidget *w, double top);
void setTwipsWidth(QWidget *w, double width);
void setTwipsHeight(QWidget *w, double height);
void moveTwips(QWidget *w, double left, double top);

// Records t as the control's twips without moving it (it is already there in pixels).
void recordTwips(QWidget *w, const Twips &t);

// After a control sized itself (a self-sizing label), record its pixel size as its twips size.
void adoptPixelSize(QWidget *w);

} // namespace talmo
