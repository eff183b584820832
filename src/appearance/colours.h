// The colour window's rules: the 16-colour palette, the 80 swatches (their colours and rows) and
// the window's grey. No widgets here; Form4 calls these.
#pragma once

namespace talmo {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &x, const Rgb &y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
    friend bool operator!=(const Rgb &x, const Rgb &y) { return !(x == y); }
};

constexpr int kSwatchCount = 80;
constexpr int kSwatchesPerRow = 16;

// The window's own grey, palette entry 7: what a click on its background picks.
constexpr Rgb kColourWindowGrey{192, 192, 192};

// Entry 0..15 of the 16-colour palette; black for anything else.
Rgb paletteColour(int entry);

// The background the colour window's load gives swatch i (0..79): the first swatch of each row is
// a colour of its own, the others the palette (row 1) or a ramp (rows 2 to 5).
Rgb swatchColour(int i);

// Top of swatch n's row, in twips.
double swatchRowTop(int n);

} // namespace talmo
