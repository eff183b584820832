// The single view's rules: the boxes of the display modes, fitting a picture into the box, the
// number label's captions and their reading back, the slideshow interval, and the arithmetic of
// moving, resizing and cutting with the mouse. No widgets here; Form3 and Form1 call these.
//
// Positions and sizes are twips held as float, exactly as the controls hold them.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace talmo::viewer {

constexpr int kModeCount = 6;
// Modes: 0 full width with the task bar in view, 1 full width, 2 natural size, 3 middle size,
// 4 small size, 5 free size (the box left by the last right-drag resize).
constexpr int kNaturalSizeMode = 2;
constexpr int kFreeSizeMode = 5;

struct Box {
    float left = 0, top = 0, width = 0, height = 0;
};

// Where the picture control goes for display mode 0, 1, 3, 4 or 5 (5 as 1) on a screen
// screenWidth twips wide: the width as the window system keeps it (whole pixels of
// twipsPerPixel), the height 0.75 of that width, kept to whole pixels too. Mode 2 has no box
// (the picture's natural size decides it): nothing.
std::optional<Box> modeBox(int mode, double screenWidth, double twipsPerPixel);

// Mode 2: the offset that centres a side of `size` twips on a screen side of `screen` twips,
// rounded half to even. A picture larger than the screen gets a negative offset and is cut off
// evenly on both sides. Held in 32 bits: a large photo's offset does not fit 16.
std::int32_t centredOffset(double screen, double size);

// The box pictures are fitted into: pwidth3, pheight3 and their proportion oritu.
struct FitBox {
    std::int16_t width = 0;
    std::int16_t height = 0;
    float proportion = 0;
};

// The box recorded from a width and height (the picture control's, or the free size of mode 5):
// each rounded to 16 bits (clamped), the proportion height / width in single precision. A width
// or height that rounds to 0 gives no box: the caller keeps the one it has.
std::optional<FitBox> recordBox(double width, double height);

struct Size {
    float width = 0, height = 0;
};

// fitpicture: the picture control's size for a picture whose stored size is pictureWidth x
// pictureHeight (only the proportion counts). A picture at least as tall for its width as the box
// is bound by the box height, otherwise by the box width; the control's corner stays where it is.
// Nothing for a picture or a box without area.
std::optional<Size> fitPicture(double pictureWidth, double pictureHeight, const FitBox &box);

// The number label's captions: "  N0. " and the number when a picture is opened or shown by the
// slideshow, "  NO." and the number when stepping shows it.
QString shownCaption(const QString &number);
QString steppedCaption(int number);
// The number read back from the label: the caption after its first five characters, as a 16-bit
// integer (blanks around it allowed). Nothing when that is not a number.
std::optional<std::int16_t> numberFromCaption(const QString &caption);

// The slideshow's time per picture in milliseconds from the seconds text of Combo1: the number
// times 1000, rounded half to even. Nothing when the text is not a number or the time lies
// outside 1..65535 ms.
std::optional<std::int32_t> slideInterval(const QString &secondsText);
constexpr std::int32_t kMaxSlideIntervalMs = 65535;

// A single-precision number as the coordinate labels show it: shortest general form, a whole
// number without a decimal point.
QString singleText(double value);

// Where a left-drag puts the picture. (x0, y0): the picture's corner at the press; (x1, y1): the
// press point on the picture. A drop on the window gives window coordinates, a drop on the
// picture itself coordinates relative to the picture (which has not moved during the drag).
struct Point {
    float x = 0, y = 0;
};
Point dropOnWindow(float x0, float y0, float x1, float y1, float x, float y);
Point dropOnPicture(float x0, float y0, float x1, float y1, float x, float y);

// The size a right-drag released at (x, y) relative to the picture's top-left corner gives: the
// absolute distances, so the corner stays and the picture is never mirrored. Nothing when either
// is 0: a box without area keeps the size it had.
std::optional<Size> resizeTo(float x, float y);

// A cut whose corners share a row or a column has no area: it is no cut.
bool cutHasArea(double x0, double y0, double x1, double y1);

} // namespace talmo::viewer
