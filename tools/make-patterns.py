#!/usr/bin/env python3
"""Generate the 21 tiling background pictures m1.jpg .. m21.jpg.

Each picture is 104 x 79 pixels and is repeated edge to edge behind the
photo sheet, so every texture here is periodic in 104 x 79: noise comes
from lattices that wrap around, stripes use whole numbers of cycles per
tile, and motifs are drawn with wrap-around copies.

Only the Python standard library is used to compute the pixels; the
ImageMagick ``convert`` command writes the JPEG files.  All random
numbers come from fixed seeds, so the output is the same on every run.

Usage: make-patterns.py OUTPUT_DIR
"""

import math
import os
import random
import subprocess
import sys
import tempfile

W, H = 104, 79
N = W * H
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- helpers

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def hexrgb(s):
    s = s.lstrip('#')
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def smooth(t):
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0)


class Img:
    """Floating point RGB picture, values 0..1."""

    def __init__(self, color):
        r, g, b = hexrgb(color) if isinstance(color, str) else color
        self.r = [r] * N
        self.g = [g] * N
        self.b = [b] * N

    def shade(self, field, amount):
        """Lighten (field > 0) or darken (field < 0) by field * amount."""
        for i in range(N):
            d = field[i] * amount
            self.r[i] += d
            self.g[i] += d
            self.b[i] += d

    def tint(self, field, color, amount=1.0):
        """Blend towards color by field (0..1) * amount."""
        cr, cg, cb = hexrgb(color) if isinstance(color, str) else color
        for i in range(N):
            a = clamp(field[i] * amount)
            if a:
                self.r[i] += (cr - self.r[i]) * a
                self.g[i] += (cg - self.g[i]) * a
                self.b[i] += (cb - self.b[i]) * a

    def gradient_map(self, field, stops):
        """Colour every pixel from field (0..1) through the colour stops."""
        st = [(p, hexrgb(c)) for p, c in stops]
        for i in range(N):
            v = clamp(field[i])
            for k in range(1, len(st)):
                if v <= st[k][0] or k == len(st) - 1:
                    p0, c0 = st[k - 1]
                    p1, c1 = st[k]
                    t = clamp((v - p0) / (p1 - p0)) if p1 > p0 else 0.0
                    self.r[i] = c0[0] + (c1[0] - c0[0]) * t
                    self.g[i] = c0[1] + (c1[1] - c0[1]) * t
                    self.b[i] = c0[2] + (c1[2] - c0[2]) * t
                    break

    def ppm(self):
        out = bytearray(b'P6\n%d %d\n255\n' % (W, H))
        for i in range(N):
            for c in (self.r[i], self.g[i], self.b[i]):
                out.append(int(clamp(c) * 255.0 + 0.5))
        return bytes(out)


def value_noise(rng, nx, ny):
    """Periodic value noise in -1..1 with nx x ny lattice cells per tile."""
    grid = [[rng.uniform(-1.0, 1.0) for _ in range(nx)] for _ in range(ny)]
    xs = []
    for x in range(W):
        gx = (x + 0.5) * nx / W
        ix = int(math.floor(gx))
        xs.append((ix % nx, (ix + 1) % nx, smooth(gx - ix)))
    out = [0.0] * N
    for y in range(H):
        gy = (y + 0.5) * ny / H
        iy = int(math.floor(gy))
        ty = smooth(gy - iy)
        r0 = grid[iy % ny]
        r1 = grid[(iy + 1) % ny]
        base = y * W
        for x in range(W):
            x0, x1, tx = xs[x]
            a = r0[x0] + (r0[x1] - r0[x0]) * tx
            b = r1[x0] + (r1[x1] - r1[x0]) * tx
            out[base + x] = a + (b - a) * ty
    return out


def fbm(seed, octaves):
    """Sum of periodic value noise octaves: list of (nx, ny, amplitude)."""
    rng = random.Random(seed)
    out = [0.0] * N
    total = 0.0
    for nx, ny, amp in octaves:
        layer = value_noise(rng, nx, ny)
        for i in range(N):
            out[i] += layer[i] * amp
        total += amp
    return [v / total for v in out]


def white_noise(seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(N)]


def normalize(field):
    lo, hi = min(field), max(field)
    return [(v - lo) / (hi - lo) for v in field]


PAPER = [(4, 3, 1.0), (8, 6, 0.6), (13, 10, 0.4), (26, 20, 0.3),
         (52, 40, 0.25), (104, 79, 0.25)]


# ------------------------------------------------------ shape coverage

def new_mask():
    return [0.0] * N


def _blit(mask, x0, y0, x1, y1, fn, ss):
    """Evaluate coverage fn(x, y) -> bool over a box, with wrap-around."""
    inv = 1.0 / (ss * ss)
    offs = [(i + 0.5) / ss for i in range(ss)]
    for dx in (-W, 0, W):
        for dy in (-H, 0, H):
            bx0 = max(0, int(math.floor(x0 + dx)))
            bx1 = min(W - 1, int(math.ceil(x1 + dx)))
            by0 = max(0, int(math.floor(y0 + dy)))
            by1 = min(H - 1, int(math.ceil(y1 + dy)))
            if bx0 > bx1 or by0 > by1:
                continue
            for py in range(by0, by1 + 1):
                for px in range(bx0, bx1 + 1):
                    hit = 0
                    for oy in offs:
                        sy = py + oy - dy
                        for ox in offs:
                            if fn(px + ox - dx, sy):
                                hit += 1
                    if hit:
                        i = py * W + px
                        v = hit * inv
                        if v > mask[i]:
                            mask[i] = v


def stroke(mask, p0, p1, width, alpha=1.0):
    """Anti-aliased straight line, wrapping around the tile edges."""
    (ax, ay), (bx, by) = p0, p1
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy or 1e-9
    half = width * 0.5
    pad = half + 1.0
    for dx in (-W, 0, W):
        for dy in (-H, 0, H):
            x0 = max(0, int(math.floor(min(ax, bx) + dx - pad)))
            x1 = min(W - 1, int(math.ceil(max(ax, bx) + dx + pad)))
            y0 = max(0, int(math.floor(min(ay, by) + dy - pad)))
            y1 = min(H - 1, int(math.ceil(max(ay, by) + dy + pad)))
            for py in range(y0, y1 + 1):
                for px in range(x0, x1 + 1):
                    qx = px + 0.5 - dx - ax
                    qy = py + 0.5 - dy - ay
                    t = clamp((qx * vx + qy * vy) / ll)
                    ex, ey = qx - vx * t, qy - vy * t
                    d = math.sqrt(ex * ex + ey * ey)
                    c = clamp(half + 0.5 - d) * alpha
                    i = py * W + px
                    if c > mask[i]:
                        mask[i] = c


def disc(mask, cx, cy, r, alpha=1.0):
    for dx in (-W, 0, W):
        for dy in (-H, 0, H):
            x0 = max(0, int(math.floor(cx + dx - r - 1)))
            x1 = min(W - 1, int(math.ceil(cx + dx + r + 1)))
            y0 = max(0, int(math.floor(cy + dy - r - 1)))
            y1 = min(H - 1, int(math.ceil(cy + dy + r + 1)))
            for py in range(y0, y1 + 1):
                for px in range(x0, x1 + 1):
                    d = math.hypot(px + 0.5 - dx - cx, py + 0.5 - dy - cy)
                    c = clamp(r + 0.5 - d) * alpha
                    i = py * W + px
                    if c > mask[i]:
                        mask[i] = c


def polygon_fn(pts):
    n = len(pts)

    def inside(x, y):
        c = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and \
                    x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def star(mask, cx, cy, r, rot, inner=0.45, ss=4):
    pts = []
    for k in range(10):
        a = rot + k * math.pi / 5.0 - math.pi / 2.0
        rr = r if k % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    _blit(mask, cx - r, cy - r, cx + r, cy + r, polygon_fn(pts), ss)


def petal_fn(cx, cy, length, width, angle, notch=0.13):
    """Sakura petal: base at (cx, cy), pointing along angle, notched tip."""
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        px, py = x - cx, y - cy
        u = (px * ca + py * sa) / length
        v = (-px * sa + py * ca) / width
        if u <= 0.0 or u >= 1.0:
            return False
        prof = math.sqrt(u) * math.sqrt(1.0 - u ** 4) / 0.75
        if abs(v) > prof * 0.5:
            return False
        # V-shaped notch at the tip
        if u > 1.0 - notch * (1.0 - abs(v) / 0.14):
            return False
        return True
    return inside


def petal(mask, cx, cy, length, width, angle, ss=4):
    r = length + width
    _blit(mask, cx - r, cy - r, cx + r, cy + r,
          petal_fn(cx, cy, length, width, angle), ss)


def blossom(mask, cx, cy, r, rot, ss=4):
    fns = [petal_fn(cx, cy, r, r * 0.9, rot + k * TAU / 5.0)
           for k in range(5)]

    def inside(x, y):
        for f in fns:
            if f(x, y):
                return True
        return False
    _blit(mask, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, inside, ss)


def scatter(seed, count, min_dist):
    """Points spread over the tile, keeping a minimum wrap-around distance."""
    rng = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < count and tries < 20000:
        tries += 1
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        ok = True
        for qx, qy in pts:
            ddx = abs(x - qx)
            ddy = abs(y - qy)
            ddx = min(ddx, W - ddx)
            ddy = min(ddy, H - ddy)
            if ddx * ddx + ddy * ddy < min_dist * min_dist:
                ok = False
                break
        if ok:
            pts.append((x, y))
    return pts, rng


# ------------------------------------------------------------- patterns

def p_paper_white():
    """Soft off-white paper, barely there grain."""
    img = Img('#f6f3ec')
    img.shade(fbm(101, PAPER), 0.035)
    img.shade(white_noise(102), 0.008)
    return img


def fibres(mask, seed, count, length, width, alpha):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        a = rng.uniform(0, math.pi)
        seg = rng.randint(3, 5)
        ln = rng.uniform(0.5, 1.0) * length / seg
        al = alpha * rng.uniform(0.5, 1.0)
        for _ in range(seg):
            a += rng.gauss(0.0, 0.35)
            nx, ny = x + ln * math.cos(a), y + ln * math.sin(a)
            stroke(mask, (x, y), (nx, ny), width, al)
            x, y = nx, ny


def fibre_paper(base, seed, cloud, layers, grain):
    """Paper of colour `base`: a cloudy shade, layers of fibres (count, length, width, alpha,
    colour, strength), and a fine grain. Seeds follow on from `seed`."""
    img = Img(base)
    img.shade(fbm(seed, PAPER), cloud)
    for k, (count, length, width, alpha, colour, strength) in enumerate(layers, 1):
        m = new_mask()
        fibres(m, seed + k, count, length, width, alpha)
        img.tint(m, colour, strength)
    img.shade(white_noise(seed + len(layers) + 1), grain)
    return img


def p_washi():
    """Cream washi paper with faint long fibres."""
    return fibre_paper('#f3ecd9', 201, 0.04, [(30, 26.0, 0.7, 0.55, '#fffcf2', 0.9),
                                             (14, 18.0, 0.6, 0.4, '#d9ccab', 0.5)], 0.008)


def thread_field(seed, count, along, across, slub):
    """Per-thread brightness: count threads across `across` pixels.

    Returns f(a, b) for along-thread coordinate a and across coordinate b.
    """
    rng = random.Random(seed)
    base = [rng.uniform(-1, 1) for _ in range(count)]
    slubs = [[rng.uniform(-1, 1) for _ in range(slub)] for _ in range(count)]

    def f(a, b):
        tb = (b + 0.5) * count / across
        k = int(tb) % count
        frac = tb - int(tb)
        prof = math.sin(math.pi * frac)
        ta = (a + 0.5) * slub / along
        j = int(ta)
        t = smooth(ta - j)
        s = slubs[k][j % slub] + (slubs[k][(j + 1) % slub] - slubs[k][j % slub]) * t
        return base[k] * 0.5 + s * 0.5, prof
    return f


def p_linen(color='#e8e1d3', seed=301, contrast=0.055):
    """Linen: fine crosshatch of irregular threads."""
    img = Img(color)
    hv = thread_field(seed, 40, W, H, 13)     # horizontal threads
    vv = thread_field(seed + 1, 52, H, W, 8)  # vertical threads
    field = [0.0] * N
    for y in range(H):
        for x in range(W):
            a, pa = hv(x, y)
            b, pb = vv(y, x)
            field[y * W + x] = (a * 0.55 + b * 0.45) + (pa + pb - 1.2) * 0.35
    img.shade(field, contrast)
    img.shade(fbm(seed + 2, PAPER[:3]), contrast * 0.5)
    return img


def p_canvas():
    """Canvas: coarser basket weave, oatmeal colour."""
    img = Img('#e4dac6')
    nh, nv = 20, 26   # both even so the over/under parity wraps
    rng = random.Random(401)
    hb = [rng.uniform(-1, 1) for _ in range(nh)]
    vb = [rng.uniform(-1, 1) for _ in range(nv)]
    field = [0.0] * N
    for y in range(H):
        ty = (y + 0.5) * nh / H
        iy, fy = int(ty), ty - int(ty)
        for x in range(W):
            tx = (x + 0.5) * nv / W
            ix, fx = int(tx), tx - int(tx)
            if (ix + iy) % 2 == 0:   # horizontal thread on top
                v = math.sin(math.pi * fy) * 0.8 - 0.3 + hb[iy % nh] * 0.3
                v -= 0.25 * (1.0 - math.sin(math.pi * fx)) ** 4
            else:                    # vertical thread on top
                v = math.sin(math.pi * fx) * 0.8 - 0.3 + vb[ix % nv] * 0.3
                v -= 0.25 * (1.0 - math.sin(math.pi * fy)) ** 4
            field[y * W + x] = v
    img.shade(field, 0.05)
    img.shade(fbm(402, PAPER[:4]), 0.03)
    img.shade(white_noise(403), 0.012)
    return img


def wood(seed, stops, bands, lines, warp):
    """Wood grain running horizontally.

    bands and lines are whole numbers of cycles per tile height, so the
    grain continues across the top and bottom edges.
    """
    w1 = fbm(seed, [(2, 2, 1.0), (3, 4, 0.5), (4, 6, 0.25)])
    w2 = fbm(seed + 1, [(4, 13, 1.0), (6, 26, 0.6)])
    fib = fbm(seed + 2, [(4, 79, 1.0), (8, 79, 0.5), (13, 40, 0.5)])
    field = [0.0] * N
    for y in range(H):
        for x in range(W):
            i = y * W + x
            u = (y + 0.5) / H + warp * w1[i]
            broad = 0.5 + 0.5 * math.sin(TAU * bands * u)
            g = 0.5 + 0.5 * math.sin(TAU * (lines * u + 0.25 * w2[i]))
            v = 0.45 * broad + 0.35 * g ** 5 + 0.2 * (0.5 + 0.5 * fib[i])
            field[i] = v
    img = Img('#000000')
    img.gradient_map(normalize(field), stops)
    img.shade(white_noise(seed + 3), 0.008)
    return img


def p_light_wood():
    """Light birch/maple wood grain."""
    return wood(501, [(0.0, '#ecdcc0'), (0.5, '#e5d2b0'),
                      (1.0, '#d3ba92')], 2, 9, 0.07)


def p_cork():
    """Cork board: warm tan with small granules."""
    img = Img('#c8a47a')
    img.shade(fbm(601, [(4, 3, 1.0), (8, 6, 0.8), (13, 10, 0.5)]), 0.05)
    rng = random.Random(602)
    tones = ['#a88159', '#93704b', '#dcc097', '#b99066', '#cfae84']
    masks = [new_mask() for _ in tones]
    for _ in range(1100):
        k = rng.randrange(len(tones))
        disc(masks[k], rng.uniform(0, W), rng.uniform(0, H),
             rng.uniform(0.5, 1.7), rng.uniform(0.4, 0.85))
    for m, c in zip(masks, tones):
        img.tint(m, c, 0.8)
    img.shade(white_noise(603), 0.015)
    return img


def soft_gradient(seed, stops):
    """Gentle diagonal wash with soft clouds, periodic in the tile."""
    n = fbm(seed, [(2, 2, 1.0), (4, 3, 0.7), (8, 6, 0.4), (13, 10, 0.2)])
    field = [0.0] * N
    for y in range(H):
        for x in range(W):
            i = y * W + x
            w = math.cos(TAU * ((x + 0.5) / W + (y + 0.5) / H))
            field[i] = 0.22 * w + 0.78 * n[i]
    img = Img('#000000')
    img.gradient_map(normalize(field), stops)
    img.shade(white_noise(seed + 1), 0.006)
    return img


def p_sky():
    """Soft sky-blue cloudy gradient."""
    return soft_gradient(701, [(0.0, '#d6e4ef'), (1.0, '#ecf2f8')])


def p_grid():
    """Faint blue graph-paper grid on white."""
    img = Img('#f8f9f7')
    img.shade(fbm(801, PAPER), 0.02)
    fine = new_mask()
    bold = new_mask()
    nx, ny = 8, 6          # 13 x 13.17 px cells
    for i in range(nx):
        x = i * W / nx
        stroke(bold if i % 4 == 0 else fine, (x, -2), (x, H + 2), 0.8)
    for j in range(ny):
        y = j * H / ny
        stroke(bold if j % 3 == 0 else fine, (-2, y), (W + 2, y), 0.8)
    img.tint(fine, '#c6d6e6', 0.7)
    img.tint(bold, '#a9c0d8', 0.8)
    return img


def p_dots():
    """White polka dots on pale pink."""
    img = Img('#f4dfe0')
    img.shade(fbm(901, PAPER[:4]), 0.02)
    m = new_mask()
    cols, rows = 4, 4
    for j in range(rows):
        for i in range(cols):
            x = (i + 0.5 * (j % 2)) * W / cols + 6.0
            y = (j + 0.5) * H / rows
            disc(m, x, y, 3.6)
    img.tint(m, '#fcf6f4', 0.95)
    return img


def p_stars():
    """Small pale-gold stars on dusty navy."""
    img = Img('#3b4a66')
    img.shade(fbm(1001, [(2, 2, 1.0), (4, 3, 0.6), (8, 6, 0.3)]), 0.04)
    img.shade(white_noise(1002), 0.01)
    pts, rng = scatter(1003, 7, 20.0)
    big = new_mask()
    for x, y in pts:
        star(big, x, y, rng.uniform(3.6, 4.8), rng.uniform(0, TAU))
    img.tint(big, '#e9dcb0', 0.85)
    small = new_mask()
    pts2, rng2 = scatter(1004, 14, 9.0)
    for x, y in pts2:
        if all(min(abs(x - a), W - abs(x - a)) ** 2 +
               min(abs(y - b), H - abs(y - b)) ** 2 > 64 for a, b in pts):
            disc(small, x, y, rng2.uniform(0.5, 0.9), rng2.uniform(0.5, 0.9))
    img.tint(small, '#f3ecd2', 0.8)
    return img


def p_sakura():
    """Sakura blossoms and loose petals on pale blush."""
    img = Img('#f8eeee')
    img.shade(fbm(1101, PAPER), 0.02)
    flowers = [(22.0, 20.0, 0.3), (76.0, 58.0, 1.1)]
    fm = new_mask()
    for x, y, rot in flowers:
        blossom(fm, x, y, 10.5, rot)
    img.tint(fm, '#f0c8d0', 0.85)
    centre = new_mask()
    for x, y, _ in flowers:
        disc(centre, x, y, 1.4)
        for k in range(5):
            a = rot + (k + 0.5) * TAU / 5.0
            disc(centre, x + 3.0 * math.cos(a), y + 3.0 * math.sin(a), 0.5,
                 0.8)
    img.tint(centre, '#e3a6b4', 0.7)
    pm = new_mask()
    rng = random.Random(1102)
    for x, y in [(68.0, 14.0), (38.0, 52.0), (93.0, 33.0), (8.0, 64.0),
                 (52.0, 30.0)]:
        petal(pm, x, y, rng.uniform(7.0, 8.0), rng.uniform(5.2, 6.0),
              rng.uniform(0, TAU))
    img.tint(pm, '#f2d0d6', 0.8)
    return img


def p_seigaiha():
    """Seigaiha waves: overlapping concentric arcs in pale blue."""
    img = Img('#eef3f6')
    cols, rows = 4, 12
    R = W / cols / 2.0             # 13 px
    sy = H / rows                  # ~6.58 px
    centres = []
    for j in range(-2, rows + 4):
        for i in range(-1, cols + 1):
            centres.append(((i + 0.5 * (j % 2)) * 2 * R, j * sy))
    rings = 4
    ss = 3
    offs = [(k + 0.5) / ss for k in range(ss)]
    line = new_mask()
    shade = new_mask()
    for py in range(H):
        for px in range(W):
            acc = 0.0
            sh = 0.0
            for oy in offs:
                y = py + oy
                for ox in offs:
                    x = px + ox
                    # rows are drawn top to bottom, so the visible scale
                    # is the containing circle with the lowest centre
                    best = None
                    for cx, cy in centres:
                        if cy < y or cy > y + R:
                            continue
                        d = math.hypot(x - cx, y - cy)
                        if d < R and (best is None or cy > best[0]):
                            best = (cy, d)
                    if best is None:
                        continue
                    d = best[1] / R * rings
                    f = d - math.floor(d)
                    if f > 0.80 or d < 0.55:
                        acc += 1.0
                    sh += best[1] / R
            line[py * W + px] = acc / (ss * ss)
            shade[py * W + px] = sh / (ss * ss)
    img.tint(shade, '#dfe9f0', 0.6)
    img.tint(line, '#a7bfd2', 0.75)
    return img


def p_asanoha():
    """Asanoha (hemp leaf) in soft sage lines on pale green."""
    img = Img('#e8eee0')
    img.shade(fbm(1301, PAPER), 0.02)
    cols, rows = 6, 4
    dx, dy = W / cols, H / rows
    pts = {}
    for c in range(-1, cols + 2):
        for r in range(-1, rows + 2):
            pts[(c, r)] = (c * dx, (r + 0.5 * (c % 2)) * dy)
    m = new_mask()

    def nb(c, r):
        # neighbours in the triangular lattice (columns offset half a row)
        if c % 2 == 0:
            return [(c, r + 1), (c + 1, r), (c + 1, r - 1)]
        return [(c, r + 1), (c + 1, r), (c + 1, r + 1)]
    segs = []
    for c in range(0, cols):
        for r in range(0, rows):
            for b in nb(c, r):
                segs.append((pts[(c, r)], pts[b]))
    tris = []
    for c in range(0, cols):
        for r in range(0, rows):
            if c % 2 == 0:
                tris.append(((c, r), (c + 1, r - 1), (c + 1, r)))
                tris.append(((c, r), (c + 1, r), (c, r + 1)))
            else:
                tris.append(((c, r), (c + 1, r), (c + 1, r + 1)))
                tris.append(((c, r), (c + 1, r + 1), (c, r + 1)))
    for a, b in segs:
        stroke(m, a, b, 0.9)
    for t in tris:
        p = [pts[k] for k in t]
        gx = sum(q[0] for q in p) / 3.0
        gy = sum(q[1] for q in p) / 3.0
        for q in p:
            stroke(m, (gx, gy), q, 0.7, 0.85)
    img.tint(m, '#b5c6a4', 0.8)
    return img


def p_gingham():
    """Soft beige gingham checks."""
    img = Img('#f6f1e7')
    bx, by = 8, 6      # bands per tile (13 x 13.17 px)
    ss = 4
    field = [0.0] * N
    for py in range(H):
        for px in range(W):
            acc = 0.0
            for oy in range(ss):
                y = py + (oy + 0.5) / ss
                hy = int(y * by / H) % 2
                for ox in range(ss):
                    x = px + (ox + 0.5) / ss
                    hx = int(x * bx / W) % 2
                    acc += 0.5 * (hx + hy)
            field[py * W + px] = acc / (ss * ss)
    img.tint(field, '#e0d2b8', 0.8)
    # faint woven texture
    img.shade(fbm(1401, [(52, 40, 1.0), (104, 79, 1.0)]), 0.02)
    img.shade(fbm(1402, PAPER[:3]), 0.015)
    return img


def p_dark_wood():
    """Walnut wood grain, medium-dark."""
    return wood(1501, [(0.0, '#7d5d43'), (0.5, '#6f5038'),
                       (1.0, '#593d29')], 2, 7, 0.08)


def p_kraft():
    """Brown kraft paper with flecks."""
    return fibre_paper('#b99a73', 1601, 0.05, [(26, 12.0, 0.6, 0.5, '#a2835e', 0.6),
                                              (18, 10.0, 0.6, 0.5, '#cbb08a', 0.5)], 0.02)


def p_denim():
    """Blue-grey linen, medium tone."""
    return p_linen('#6f86a0', seed=1701, contrast=0.07)


def p_stripes():
    """Mint pastel diagonal stripes."""
    img = Img('#e6f1ea')
    kx, ky = 4, 3       # whole cycles per tile keep the stripes periodic
    ss = 4
    field = [0.0] * N
    for py in range(H):
        for px in range(W):
            acc = 0.0
            for oy in range(ss):
                y = py + (oy + 0.5) / ss
                for ox in range(ss):
                    x = px + (ox + 0.5) / ss
                    t = kx * x / W + ky * y / H
                    acc += 1.0 if (t - math.floor(t)) < 0.38 else 0.0
            field[py * W + px] = acc / (ss * ss)
    img.tint(field, '#d2e6d9', 0.9)
    img.shade(fbm(1801, PAPER), 0.015)
    return img


def p_peach():
    """Warm peach-to-rose soft gradient."""
    return soft_gradient(1901, [(0.0, '#f2dad3'), (1.0, '#faeee3')])


def p_marble():
    """Light grey marble with soft veins."""
    turb = fbm(2001, [(2, 2, 1.0), (4, 3, 0.5), (8, 6, 0.3),
                      (13, 10, 0.12)])
    turb2 = fbm(2003, [(2, 2, 1.0), (4, 3, 0.6), (13, 10, 0.3),
                       (26, 20, 0.15)])
    cloud = fbm(2002, [(3, 2, 1.0), (6, 5, 0.5), (13, 10, 0.25)])
    img = Img('#f0efec')
    veins = [0.0] * N
    faint = [0.0] * N
    for y in range(H):
        for x in range(W):
            i = y * W + x
            t = (x + 0.5) / W + (y + 0.5) / H + 0.45 * turb[i]
            veins[i] = (1.0 - abs(math.sin(math.pi * t))) ** 7
            t2 = 2 * (x + 0.5) / W - (y + 0.5) / H + 0.6 * turb2[i]
            faint[i] = (1.0 - abs(math.sin(math.pi * t2))) ** 16
    img.shade(cloud, 0.035)
    img.tint(faint, '#d2d1ce', 0.35)
    img.tint(veins, '#c2c1bf', 0.5)
    return img


def p_slate():
    """Dark slate-grey felt."""
    img = Img('#4d5458')
    img.shade(fbm(2101, [(4, 3, 1.0), (8, 6, 0.6), (26, 20, 0.5),
                         (52, 40, 0.5), (104, 79, 0.6)]), 0.05)
    m = new_mask()
    fibres(m, 2102, 60, 5.0, 0.5, 0.35)
    img.tint(m, '#6b7377', 0.5)
    return img


PATTERNS = [
    p_paper_white,   # m1: default, most neutral
    p_washi,
    p_linen,
    p_canvas,
    p_light_wood,
    p_cork,
    p_sky,
    p_grid,
    p_dots,
    p_stars,
    p_sakura,
    p_seigaiha,
    p_asanoha,
    p_gingham,
    p_dark_wood,
    p_kraft,
    p_denim,
    p_stripes,
    p_peach,
    p_marble,
    p_slate,
]


def main():
    if len(sys.argv) != 2:
        sys.stderr.write('usage: make-patterns.py OUTPUT_DIR\n')
        return 2
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n, fn in enumerate(PATTERNS, 1):
            src = os.path.join(tmp, 'm%d.ppm' % n)
            with open(src, 'wb') as f:
                f.write(fn().ppm())
            dst = os.path.join(outdir, 'm%d.jpg' % n)
            subprocess.run(['convert', src, '-strip', '-interlace', 'None',
                            '-sampling-factor', '1x1', '-quality', '92',
                            'JPEG:' + dst], check=True)
            print(dst, '-', fn.__doc__.strip())
    return 0


if __name__ == '__main__':
    sys.exit(main())
