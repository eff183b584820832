#!/usr/bin/env python3
"""Generate the colour chart of the colour window, colour-chart.png.

The chart is 351 x 68 pixels: a grid of 50 x 9 square cells of 6 x 6
pixels between one-pixel grey lines. The columns form ten blocks of five
hues each: yellow and green, then orange, pink and red, then magenta,
violet and blue. Within a block the saturation falls from left to right;
down the rows the cells go from light to dark.

The program reads back the colour of the pixel under a press, so the file
is a PNG: every cell keeps its exact colour. Only the Python standard
library is used; the output is the same on every run.

Usage: make-colour-chart.py OUTPUT_FILE
"""

import colorsys
import struct
import sys
import zlib

W, H = 351, 68
CELL, PITCH = 6, 7
COLUMNS, ROWS = 50, 9
TOP = (H - (ROWS * PITCH + 1)) // 2    # the grid sits between equal grey margins
LINE = (128, 128, 128)

# Hue (degrees) and the highest saturation of each block, left to right.
BLOCKS = [
    (55, 1.00),   # yellow
    (85, 0.85),   # yellow-green
    (125, 0.80),  # green
    (155, 0.70),  # sea green
    (30, 1.00),   # orange
    (345, 0.85),  # pink
    (0, 1.00),    # red
    (305, 0.85),  # magenta
    (272, 0.75),  # violet
    (225, 0.90),  # blue
]
PER_BLOCK = COLUMNS // len(BLOCKS)


def cell_colour(column, row):
    hue, top_saturation = BLOCKS[column // PER_BLOCK]
    step = column % PER_BLOCK
    saturation = top_saturation * (1.0 - 0.14 * step)
    lightness = 0.90 - 0.085 * row          # light above, dark below
    r, g, b = colorsys.hls_to_rgb(hue / 360.0, lightness, saturation)
    return tuple(int(round(v * 255)) for v in (r, g, b))


def pixels():
    rows = []
    for y in range(H):
        gy = y - TOP
        line = []
        for x in range(W):
            if gy < 0 or gy >= ROWS * PITCH + 1 or gy % PITCH == 0 or x % PITCH == 0:
                line.append(LINE)
            else:
                line.append(cell_colour(x // PITCH, gy // PITCH))
        rows.append(line)
    return rows


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    raw = b''.join(b'\0' + bytes(v for p in line for v in p) for line in rows)
    header = struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)   # 8-bit RGB
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) != 2:
        sys.stderr.write('usage: make-colour-chart.py OUTPUT_FILE\n')
        return 2
    with open(sys.argv[1], 'wb') as f:
        f.write(png(pixels()))
    print(sys.argv[1])
    return 0


if __name__ == '__main__':
    sys.exit(main())
