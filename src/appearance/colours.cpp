#include "appearance/colours.h"

namespace talmo {

Rgb paletteColour(int entry)
{
    static const Rgb palette[16] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                    {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                    {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                    {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    return entry >= 0 && entry < 16 ? palette[entry] : Rgb{};
}

Rgb swatchColour(int i)
{
    // Each row's first swatch has a colour of its own; the palette's black is never a swatch.
    switch (i) {
    case 0:
        return {255, 128, 128};
    case 16:
        return {230, 10, 10};
    case 32:
        return {20, 250, 20};
    case 48:
        return {30, 30, 250};
    case 64:
        return {30, 30, 30};
    default:
        break;
    }
    if (i > 0 && i < 16)
        return paletteColour(i);
    // The ramps, written over the swatch number as the window's load counts it.
    if (i > 16 && i < 32)
        return {230, 15 * i - 230, 10 * i - 80};
    if (i > 32 && i < 48) {
        const int v = 15 * (i - 16) - 230;
        return {v, 250, v};
    }
    if (i > 48 && i < 64) {
        const int v = 15 * (i - 32) - 230;
        return {v, v, 250};
    }
    if (i > 64 && i < 80) {
        const int v = 15 * (i - 49) - 230;
        return {v, v, 13 * (i - 49) - 200};
    }
    return {};
}

double swatchRowTop(int n)
{
    static const double tops[5] = {240, 500, 800, 1100, 1400};
    const int row = n / kSwatchesPerRow;
    return row >= 0 && row < 5 ? tops[row] : tops[0];
}

} // namespace talmo
