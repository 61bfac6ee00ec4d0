#!/usr/bin/env python3
"""Writes the ninja, enemy, shuriken, seed, effect, background and UI pictures under assets/art/ from code.

    python3 tools/art/make_art.py            # writes into <repo>/assets/art
    python3 tools/art/make_art.py --out DIR  # writes elsewhere (to compare before replacing)

The output is deterministic: same script, same bytes. Only the Python standard library is used.
It overwrites its own files and leaves every other file under assets/art/ alone.

The pictures are rasterised by SDL_image's nanosvg, which ignores <text>, filters, masks, clip paths,
<use> and stylesheets, so everything here is plain polygons, circles, ellipses and stroked polylines
with presentation attributes. Clipping (a belt cut to the torso, a stripe cut to a seed) is therefore
done here, on polygons, before writing.

    python3 tools/art/make_art.py --prefabs assets/Table/Table_Enemy.csv
                                             # writes the look schedule into the enemy table's Prefab
                                             # column and changes no other byte of the table
"""

# Enemy looks by level (MINION_FROM / BOSS_FROM below; "01b" is Prefabs/Enemy/Enemy_01b or Boss_01b,
# drawn into art/enemy/enemy_01b.svg or boss_01b.svg). 48 minion and 49 boss looks; a new one every
# level up to level 19, every other level through the ronin, every four levels after.
#   1-12    rats          minions 01 1-2, 01b 3-4, 01c 5-6, 01d 7-8, 01e 9-10, 01f 11-12
#                         bosses  01 1, 01b 2-3, 01c 4-5, 01d 6-7, 01e 8-9, 01f 10-11, 01g 12
#   13-24   bandits       minions 02 13-14, 02b 15-16, 02c 17-18, 02d 19-22, 02e 23-24
#                         bosses  02 13, 02b 14-15, 02c 16-17, 02d 18-20, 02e 21-24
#   25-36   ronin         minions 03 25-28, 03b 29-32, 03c 33-36
#                         bosses  03 25-26, 03b 27-30, 03c 31-36
#   37-48   wolves        minions 04 37-44, 04b 45-48
#                         bosses  04 37-40, 04b 41-48
#   49-60   skeletons     minions 05 49-56, 05b 57-60
#                         bosses  05 49-52, 05b 53-60
#   61-72   goblins       minions 06 61-68, 06b 69-72
#                         bosses  06 61-64, 06b 65-72
#   73-84   spiders       minions 07 73-80, 07b 81-84
#                         bosses  07 73-76, 07b 77-84
#   85-96   soldiers      minions 08 85-92, 08b 93-96
#                         bosses  08 85-88, 08b 89-96
#   97-108  foxes         minions 09 97-104, 09b 105-108
#                         bosses  09 97-100, 09b 101-108
#   109-120 oni           minions 10 109-116, 10b 117-120
#                         bosses  10 109-112, 10b 113-120
#   121-132 golems        minions 11 121-128, 11b 129-132
#                         bosses  11 121-124, 11b 125-132
#   133-144 sea fiends    minions 12 133-140, 12b 141-144
#                         bosses  12 133-136, 12b 137-144
#   145-156 fire spirits  minions 13 145-152, 13b 153-156
#                         bosses  13 145-148, 13b 149-156
#   157-168 frost spirits minions 14 157-164, 14b 165-168
#                         bosses  14 157-160, 14b 161-168
#   169-180 shadows       minions 15 169-176, 15b 177-180
#                         bosses  15 169-172, 15b 173-180
#   181-192 thunderbirds  minions 16 181-188, 16b 189-192
#                         bosses  16 181-184, 16b 185-192
#   193-204 mages         minions 17 193-200, 17b 201-204
#                         bosses  17 193-196, 17b 197-204
#   205-216 drakes        minions 18 205-212, 18b 213-216
#                         bosses  18 205-208, 18b 209-216
#   217-228 wraiths       minions 19 217-224, 19b 225-228
#                         bosses  19 217-220, 19b 221-228
#   229-240 dark knights  minions 20 229-236, 20b 237-240
#                         bosses  20 229-232, 20b 233-240

import argparse
import math
import os

OUT = "#1E1B2E"          # the one outline colour of the game
GOLD = "#F2C14E"
GOLD_SHADE = "#C48A2C"
DIAMOND = "#4FC3F7"
DANGER = "#E53935"
PANEL = "#2B2A40"
PANEL_BORDER = "#3D3B5C"
WHITE = "#FFFFFF"
SOFT_TEXT = "#C9C7E0"


# ---------------------------------------------------------------- colours

def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*[x + (y - x) * t for x, y in zip(ra, rb)])


def shade(c, t=0.32):
    """The single shade tone of a colour: pulled towards a cool violet so shadows sit with the night."""
    return mix(c, "#241D3F", t)


def light(c, t=0.35):
    return mix(c, "#FFFFFF", t)


# ---------------------------------------------------------------- polygon geometry

def fmt(v):
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def circle_pts(cx, cy, r, n=48, a0=0.0):
    return [(cx + r * math.cos(a0 + 2 * math.pi * i / n), cy + r * math.sin(a0 + 2 * math.pi * i / n)) for i in range(n)]


def ellipse_pts(cx, cy, rx, ry, n=48, rot=0.0):
    cr, sr = math.cos(rot), math.sin(rot)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return out


def arc_pts(cx, cy, rx, ry, a0, a1, n=16):
    """Points along an ellipse arc, angles in degrees, y down (90 = bottom)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rrect_pts(x, y, w, h, r, seg=5):
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(seg + 1):
            a = math.radians(a0 + 90 * i / seg)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def capsule(p1, p2, r, seg=10):
    (x1, y1), (x2, y2) = p1, p2
    a = math.atan2(y2 - y1, x2 - x1)
    pts = []
    for i in range(seg + 1):
        t = a - math.pi / 2 + math.pi * i / seg
        pts.append((x2 + r * math.cos(t), y2 + r * math.sin(t)))
    for i in range(seg + 1):
        t = a + math.pi / 2 + math.pi * i / seg
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    return pts


def star_pts(cx, cy, r_out, r_in, n, a0=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(a0 + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def translate(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def rotate(pts, deg, cx, cy):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def scale_pts(pts, sx, sy, cx, cy):
    return [(cx + (x - cx) * sx, cy + (y - cy) * sy) for x, y in pts]


def signed_area(pts):
    a = 0.0
    for i in range(len(pts)):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % len(pts)]
        a += x1 * y2 - x2 * y1
    return a / 2


def ccw(pts):
    return pts if signed_area(pts) > 0 else list(reversed(pts))


def _inside(p, a, b):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0


def _cross_point(p, q, a, b):
    x1, y1 = p
    x2, y2 = q
    x3, y3 = a
    x4, y4 = b
    d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    if abs(d) < 1e-12:
        return q
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / d
    return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))


def clip(subject, clipper):
    """Sutherland-Hodgman: `subject` (any simple polygon) cut to the convex `clipper`."""
    clipper = ccw(clipper)
    out = list(subject)
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if _inside(e, a, b):
                if not _inside(s, a, b):
                    out.append(_cross_point(s, e, a, b))
                out.append(e)
            elif _inside(s, a, b):
                out.append(_cross_point(s, e, a, b))
            s = e
    return out


def inside_convex(poly, p):
    poly = ccw(poly)
    return all(_inside(p, poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def _run(flags):
    """Indices of the one cyclic run of True in flags, in order."""
    n = len(flags)
    if all(flags):
        return list(range(n))
    start = next(i for i in range(n) if flags[i] and not flags[i - 1])
    run = []
    i = start
    while flags[i % n] and len(run) < n:
        run.append(i % n)
        i += 1
    return run


def minus(a, b):
    """a minus b for two convex, densely sampled polygons that overlap in one lens (a crescent)."""
    a, b = ccw(a), ccw(b)
    outside = [not inside_convex(b, p) for p in a]
    if not any(outside):
        return []
    if all(outside):
        return a
    part_a = [a[i] for i in _run(outside)]
    inner = [inside_convex(a, p) for p in b]
    part_b = [b[i] for i in _run(inner)] if any(inner) else []
    return part_a + list(reversed(part_b))


def halfplane(x0, y0, x1, y1, big=2000):
    """A huge convex polygon: the side of the line (x0,y0)->(x1,y1) that is on the left as seen on screen."""
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    dx, dy = dx / L, dy / L
    nx, ny = dy, -dx
    return [(x0 - dx * big, y0 - dy * big), (x0 + dx * big, y0 + dy * big),
            (x0 + dx * big + nx * big, y0 + dy * big + ny * big), (x0 - dx * big + nx * big, y0 - dy * big + ny * big)]


def side_of(c, d, k, big=2000):
    """The half plane of points p with (p - c) . d <= k, d a unit vector."""
    bx, by = c[0] + d[0] * k, c[1] + d[1] * k
    nx, ny = -d[1], d[0]
    return [(bx + nx * big, by + ny * big), (bx - nx * big, by - ny * big),
            (bx - nx * big - d[0] * big, by - ny * big - d[1] * big), (bx + nx * big - d[0] * big, by + ny * big - d[1] * big)]


def ribbon(center, widths):
    """A strip along a centre line, widths per centre point."""
    left, right = [], []
    n = len(center)
    for i in range(n):
        p0 = center[max(0, i - 1)]
        p1 = center[min(n - 1, i + 1)]
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        L = math.hypot(dx, dy) or 1
        nx, ny = -dy / L, dx / L
        w = widths[i] / 2
        x, y = center[i]
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + list(reversed(right))


def quad_bezier(p0, p1, p2, n=12):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]) for t in (i / n for i in range(n + 1))]


# ---------------------------------------------------------------- SVG writer

class Svg:
    def __init__(self, w, h, vb=None):
        self.w, self.h = w, h
        self.vb = vb or (0, 0, w, h)
        self.items = []

    @staticmethod
    def _paint(fill, stroke, sw, op, extra):
        a = ' fill="%s"' % (fill or "none")
        if stroke:
            a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(sw))
        if op is not None and op < 1:
            a += ' opacity="%s"' % ("%.2f" % op).rstrip("0").rstrip(".")
        return a + extra

    def poly(self, pts, fill, stroke=None, sw=0, op=None, extra=""):
        if len(pts) < 3:
            return
        d = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts)
        self.items.append('<polygon points="%s"%s/>' % (d, self._paint(fill, stroke, sw, op, extra)))

    def path(self, subpaths, fill, stroke=None, sw=0, op=None, evenodd=False):
        """Several closed sub-paths in one element (rings, holes)."""
        d = " ".join("M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in sp) + " Z" for sp in subpaths if len(sp) > 2)
        extra = ' fill-rule="evenodd"' if evenodd else ""
        self.items.append('<path d="%s"%s/>' % (d, self._paint(fill, stroke, sw, op, extra)))

    def line(self, pts, stroke, sw, op=None):
        d = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts)
        self.items.append('<polyline points="%s"%s/>' % (d, self._paint(None, stroke, sw, op, "")))

    def circle(self, cx, cy, r, fill, stroke=None, sw=0, op=None):
        self.items.append('<circle cx="%s" cy="%s" r="%s"%s/>' % (fmt(cx), fmt(cy), fmt(r), self._paint(fill, stroke, sw, op, "")))

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0, op=None):
        self.items.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            fmt(cx), fmt(cy), fmt(rx), fmt(ry), self._paint(fill, stroke, sw, op, "")))

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=0, op=None):
        r = ' rx="%s"' % fmt(rx) if rx else ""
        self.items.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), r, self._paint(fill, stroke, sw, op, "")))

    def comment(self, text):
        self.items.append("<!-- %s -->" % text)

    def text(self):
        vb = " ".join(fmt(v) for v in self.vb)
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">' % (fmt(self.w), fmt(self.h), vb)
        return head + "\n" + "\n".join(self.items) + "\n</svg>\n"


class Figure:
    """Outlined flat figure: every solid part also goes into a silhouette drawn first with a thick
    stroke, so the outer outline is heavy and the lines between parts stay thin."""

    def __init__(self, svg, outer, inner):
        self.svg = svg
        self.outer = outer
        self.inner = inner
        self.sil = []
        self.ops = []
        self.nback = 0   # parts put behind everything drawn so far (see back)

    def part(self, pts, fill, sil=True, line=True):
        if len(pts) < 3:
            return
        if sil:
            self.sil.append(pts)
        self.ops.append(("poly", pts, fill, OUT if line else None, self.inner if line else 0, None))

    def back(self, pts, fill):
        """An outlined part behind every part drawn so far (a banner pole, a web): the accessories of a
        look are added after its family has drawn the body."""
        if len(pts) < 3:
            return
        self.sil.append(pts)
        self.ops.insert(self.nback, ("poly", pts, fill, OUT, self.inner, None))
        self.nback += 1

    def flat(self, pts, fill, op=None):
        """A flat tone inside a part (shade, highlight, pattern): no line of its own."""
        if len(pts) >= 3:
            self.ops.append(("poly", pts, fill, None, 0, op))

    def stroke(self, pts, colour, width, op=None):
        self.ops.append(("line", pts, colour, width, op))

    def raw(self, fn):
        self.ops.append(("raw", fn))

    def flush(self):
        for pts in self.sil:
            self.svg.poly(pts, OUT, OUT, self.outer)
        for op in self.ops:
            if op[0] == "poly":
                _, pts, fill, stroke, sw, opacity = op
                self.svg.poly(pts, fill, stroke, sw, opacity)
            elif op[0] == "line":
                _, pts, colour, width, opacity = op
                self.svg.line(pts, colour, width, opacity)
            else:
                op[1](self.svg)
        self.sil, self.ops, self.nback = [], [], 0


# ---------------------------------------------------------------- digits (stroke font)

def _digit_strokes(d):
    """Centre lines of one digit in a 0..1 box (y down). Curved forms rather than seven segments so
    that a mirrored field still shows a backwards 2, not a 5."""
    if d == 0:
        return [ellipse_pts(0.5, 0.5, 0.5, 0.5, 28) + [(1.0, 0.5)]]
    if d == 1:
        return [[(0.12, 0.24), (0.55, 0.0), (0.55, 1.0)], [(0.15, 1.0), (0.95, 1.0)]]
    if d == 2:
        return [arc_pts(0.5, 0.28, 0.48, 0.28, 180, 375, 14) + [(0.02, 1.0), (1.0, 1.0)]]
    if d == 3:
        return [arc_pts(0.46, 0.26, 0.48, 0.26, -160, 90, 14) + arc_pts(0.48, 0.74, 0.52, 0.26, -90, 155, 14)[1:]]
    if d == 4:
        return [[(0.74, 1.0), (0.74, 0.0), (0.0, 0.66), (1.0, 0.66)]]
    if d == 5:
        return [[(0.95, 0.0), (0.16, 0.0), (0.1, 0.46)] + arc_pts(0.47, 0.68, 0.5, 0.32, -140, 150, 16)]
    if d == 6:
        return [quad_bezier((0.86, 0.03), (0.05, 0.05), (0.02, 0.66), 10) + arc_pts(0.5, 0.68, 0.48, 0.32, 180, 540, 24)[1:]]
    if d == 7:
        return [[(0.0, 0.0), (1.0, 0.0), (0.36, 1.0)]]
    if d == 8:
        return [ellipse_pts(0.5, 0.25, 0.4, 0.25, 24) + [(0.9, 0.25)], ellipse_pts(0.5, 0.73, 0.5, 0.27, 24) + [(1.0, 0.73)]]
    if d == 9:
        return [arc_pts(0.5, 0.32, 0.48, 0.32, 0, 360, 24), quad_bezier((0.98, 0.32), (0.98, 0.95), (0.14, 0.98), 10)]
    raise ValueError(d)


def numeral(fig, value, cx, cy, h, colour, width):
    """The number `value` centred at (cx, cy), `h` tall, as round-capped strokes."""
    digits = [int(c) for c in str(value)]
    w = h * 0.6
    gap = h * 0.28
    total = len(digits) * w + (len(digits) - 1) * gap
    x0 = cx - total / 2
    for k, d in enumerate(digits):
        ox = x0 + k * (w + gap)
        for st in _digit_strokes(d):
            fig.stroke([(ox + x * w, cy - h / 2 + y * h) for x, y in st], colour, width)


# ---------------------------------------------------------------- ninjas

# Centre of the rank plate on the belt, in the ninja's 120 x 140 viewBox.
PLATE_C = (64.5, 97.5)


def numeral_svg(lv):
    """The level numeral alone, centred on the rank plate: a 40 x 28 window of the ninja's viewBox."""
    px, py = PLATE_C
    svg = Svg(40, 28, vb=(px - 20, py - 14, 40, 28))
    fig = Figure(svg, outer=9.0, inner=2.2)
    numeral(fig, lv, px, py - 0.5, 16, OUT, 3.4)
    fig.flush()
    return svg.text()

SKIN = "#F5D0AA"
STEEL = "#B4BFCF"

# Per level: outfit, headband, belt, plus scarf / cape / glow colours where the level has them.
# Read top to bottom it is the ladder: earth tones, then plain dyed cloth, then bold colours with
# accessories, then dark masters with capes, then black and gold with light behind them.
NINJAS = {
    1: dict(outfit="#8C8070", band="#D6CCB8", belt="#6A5846"),
    2: dict(outfit="#A08668", band="#E2D8C2", belt="#5C4836"),
    3: dict(outfit="#7A8070", band="#C8B48E", belt="#574637"),
    4: dict(outfit="#4F6C94", band="#D0504A", belt="#2E3E5C"),
    5: dict(outfit="#3F826F", band="#E6A33A", belt="#264D43"),
    6: dict(outfit="#5E5F80", band="#4A7FD0", belt="#37384F"),
    7: dict(outfit="#5AA38C", band="#F2F0E0", belt="#356453"),
    8: dict(outfit="#6F80BE", band="#EDE6FA", belt="#3C4678"),
    9: dict(outfit="#8E80AE", band="#A6E0D6", belt="#4C4268"),
    10: dict(outfit="#C4462F", band=GOLD, belt="#6A2216", scarf="#F49A3A"),
    11: dict(outfit="#7B50B8", band="#F7DC4C", belt="#432878", scarf="#F7DC4C"),
    12: dict(outfit="#4FA6D6", band="#EAF7FF", belt="#276893", scarf="#EAF7FF"),
    13: dict(outfit="#4F9C3C", band="#A452C6", belt="#2C5C21", scarf="#BDE35C"),
    14: dict(outfit="#4D5380", band="#C9C7E0", belt="#2B2E4E", scarf="#6F86C4"),
    15: dict(outfit="#4A4560", band=GOLD, belt="#2A2638", scarf="#E0B43C"),
    16: dict(outfit="#3D86B2", band="#F2F2F2", belt="#204A66", scarf="#9FD8F5"),
    17: dict(outfit="#2F5468", band="#7FE0C8", belt="#1C3442", scarf="#4FB7A0"),
    18: dict(outfit="#AEB8C8", band="#E88BB4", belt="#5E6678", scarf="#F2A9C8"),
    19: dict(outfit="#BE2A40", band="#F6A340", belt="#5E1420", scarf="#FFFFFF"),
    20: dict(outfit="#C9CFDA", band="#3F6FB8", belt="#4A5266", scarf="#6F8BD0", cape="#4F64A6", lining="#C9CFDA"),
    21: dict(outfit="#3E4394", band="#F7DC4C", belt="#23265C", scarf="#F7DC4C", cape="#3A40A6", lining="#F7DC4C"),
    22: dict(outfit="#2D636A", band="#B070F0", belt="#173A3E", scarf="#8C5CD6", cape="#6A44A8", lining="#2D636A"),
    23: dict(outfit="#2F8D5A", band="#E8473C", belt="#184E30", scarf="#E8473C", cape="#B02A32", lining="#2F8D5A"),
    24: dict(outfit="#5C2F72", band="#FF9F43", belt="#321844", scarf="#FF9F43", cape="#3A2048", lining="#FF9F43"),
    25: dict(outfit="#6E7290", band="#7FF0FF", belt="#3C3F58", scarf="#B8F4FF", cape="#4A4D6C", lining="#7FF0FF"),
    26: dict(outfit="#8A4FA6", band=GOLD, belt="#4A255E", scarf=GOLD, cape="#4E2A6A", lining=GOLD, glow=("#C9A0FF", GOLD)),
    27: dict(outfit="#3F70DA", band="#FFFFFF", belt="#1F3C80", scarf="#FFFFFF", cape="#27408A", lining="#FFFFFF", glow=("#9FD8FF", "#FFFFFF")),
    28: dict(outfit="#3A3056", band=GOLD, belt="#1E1930", scarf="#E64FA8", cape="#6E2470", lining="#E64FA8", glow=("#E64FA8", GOLD)),
    29: dict(outfit="#353341", band=GOLD, belt="#1B1A24", scarf="#D8283A", cape="#8A1A28", lining=GOLD, glow=("#FF6A4F", GOLD)),
    30: dict(outfit="#2C2A38", band=GOLD, belt=GOLD, scarf=GOLD, cape="#24212E", lining=GOLD, glow=(GOLD, "#FFF3C4")),
}

HEAD_C = (62.0, 40.0)
HEAD_R = 30.0


def plaque_colours(lv):
    if lv <= 3:
        return "#DDB880"        # wood
    if lv <= 9:
        return "#F0B47A"        # bronze
    if lv <= 19:
        return "#DCE3EE"        # silver
    return GOLD


def band_tail_length(lv):
    if lv == 1:
        return 0
    if lv <= 3:
        return 3.5 * lv - 0.5  # novices: a knot with stubs, 6.5 and 10
    return min(31, 13 + (lv - 4) * 3)


def ninja_svg(lv, with_numeral=True):
    """Ninja of level lv; without the numeral the game lays it on as its own picture (numeral_svg),
    which stays readable when the field is mirrored."""
    c = NINJAS[lv]
    outfit = c["outfit"]
    cloth_dark = shade(outfit, 0.38)
    svg = Svg(120, 140)
    fig = Figure(svg, outer=9.0, inner=2.2)
    hx, hy = HEAD_C

    # -- light behind the legends
    if lv >= 26:
        g1, g2 = c["glow"]
        cx, cy = 60, 70
        rays = {26: 8, 27: 10, 28: 12, 29: 12, 30: 16}[lv]
        reach = {26: 50, 27: 54, 28: 58, 29: 60, 30: 62}[lv]
        svg.circle(cx, cy, reach - 6, g1, op=0.3)
        svg.poly(star_pts(cx, cy, reach, reach * 0.5, rays, -90 + 180 / rays), g1, op=0.55)
        if lv >= 28:
            svg.poly(star_pts(cx, cy, reach * 0.8, reach * 0.4, rays, -90), g2, op=0.5)
        svg.circle(cx, cy, 36, g2, op=0.3)
        if lv == 30:
            svg.circle(cx, cy, 46, None, g2, 2.5, op=0.8)
            for (sx, sy, s) in ((14, 20, 7), (106, 26, 6), (10, 96, 5), (110, 102, 7)):
                svg.poly(star_pts(sx, sy, s, s * 0.3, 4), "#FFFFFF", op=0.9)

    svg.ellipse(61, 135.5, 30, 4.5, OUT, op=0.35)

    # -- headband tails, behind the head
    L = band_tail_length(lv)
    band = c["band"]
    kx, ky = hx - HEAD_R + 3, 25.0
    if L:
        tails = [(-0.22, 0.0, 6.5), (0.42, 1.7, 5.5)]
        if lv >= 20:
            tails.append((0.12, 3.1, 4.5))
        for slope, phase, w0 in tails:
            pts = []
            for i in range(9):
                t = i / 8
                pts.append((kx - L * t, ky + slope * L * t + 2.2 * math.sin(phase + t * 4.4) * t))
            widths = [w0 - (w0 - 3.4) * i / 8 for i in range(9)]
            fig.part(ribbon(pts, widths), band)
    # -- cape
    if lv >= 20:
        cape = c["cape"]
        hem = []
        for i in range(11):
            t = i / 10
            hem.append((88 - 84 * t, 124 + 2 * t + 3.0 * math.sin(t * math.pi * 3.5)))
        edge = quad_bezier((4, 124), (18, 86), (42, 62), 10)[1:]
        cape_pts = [(50, 60), (80, 60), (92, 96)] + hem + edge
        fig.part(cape_pts, cape)
        fig.flat(clip(cape_pts, halfplane(36, 140, 44, 60)), shade(cape, 0.35))
        # the wind turns the back corner over and shows the lining
        flip = [(4, 124), (12, 104), (24, 128)]
        fig.part(flip, c.get("lining", light(cape, 0.3)), sil=False)
        if lv >= 26:
            fig.stroke(edge[::-1], GOLD, 2.2)
    # -- scarf tail, behind the body
    if lv >= 10:
        scarf = c["scarf"]
        SL = min(34, 16 + (lv - 10) * 2)
        pts = []
        for i in range(9):
            t = i / 8
            pts.append((44 - SL * t, 66 + 0.5 * SL * t + 2.5 * math.sin(t * 5.0) * t))
        fig.part(ribbon(pts, [9 - 3 * i / 8 for i in range(9)]), scarf)
    # -- katana at the hip, scabbard behind the legs
    if lv >= 16:
        sc = "#7A2E2A" if lv < 26 else "#2A2638"
        a, b = (84, 104), (6, 120)
        fig.part(capsule(a, b, 3.6, 4), sc)
        fig.stroke([(16, 116.6), (22, 115.4)], GOLD if lv >= 20 else STEEL, 2.2)
    # -- back arm
    fig.part(capsule((46, 72), (32, 94), 6.5, 6), cloth_dark)
    hand_c = "#D9CDB6" if lv < 10 else ("#57507A" if lv < 26 else "#3A3550")
    fig.part(circle_pts(31, 96, 6.8, 20), hand_c)
    # -- legs and feet
    boots = "#C9A86E" if lv <= 3 else "#3B3552"
    if lv >= 26:
        boots = "#2A2638"
    for x0 in (45, 63):
        fig.part(rrect_pts(x0, 104, 14, 26, 5), cloth_dark)
        if lv >= 7:
            wrap = "#E6DFD0" if lv < 26 else GOLD
            for yy in (118, 123):
                fig.stroke([(x0 + 1.5, yy), (x0 + 12.5, yy - 2)], wrap, 1.8)
    for x0 in (42, 61):
        foot = rrect_pts(x0, 126.5, 21, 9.5, 4.5)
        fig.part(foot, boots)
        fig.flat(clip(foot, rect_pts(0, 132, 200, 10)), shade(boots, 0.3))
    # -- torso
    torso = []
    for x, y in rrect_pts(37, 62, 50, 50, 11, 6):
        k = 1 - 0.12 * (112 - y) / 50
        torso.append((62 + (x - 62) * k, y))
    fig.part(torso, outfit)
    fig.flat(clip(torso, halfplane(48, 140, 46, 40)), shade(outfit))
    # collar: the cloth crosses at the chest over a dark under-layer
    lapel = light(outfit, 0.25) if lv < 26 else GOLD
    under = "#302A44"
    fig.flat(clip([(50, 62), (64, 86), (78, 62)], torso), under)
    fig.stroke([(48, 63), (64, 88), (76, 64)], lapel, 3.2)
    # belt with the rank plate
    belt = clip(torso, rect_pts(0, 92, 200, 11))
    fig.part(belt, c["belt"], sil=False)
    if lv >= 8:
        for dx, dy in ((-4, 14), (3, 12)):
            fig.part(ribbon([(42, 100), (42 + dx * 0.5, 100 + dy * 0.5), (42 + dx, 100 + dy)], [5, 4.5, 4]), c["belt"])
    digits = len(str(lv))
    pw = 21 if digits == 1 else 33
    px, py = PLATE_C
    plate = rrect_pts(px - pw / 2, py - 12, pw, 24, 5)
    pc = plaque_colours(lv)
    fig.part(plate, pc, sil=False)
    fig.flat(clip(plate, rect_pts(0, py + 7, 200, 10)), shade(pc, 0.22))
    if lv >= 26:
        fig.stroke(plate + plate[:1], "#FFF3C4", 1.2)
    if with_numeral:
        numeral(fig, lv, px, py - 0.5, 16, OUT, 3.4)
    # hilt in front of the torso
    if lv >= 16:
        grip = "#E6DFD0" if lv < 26 else GOLD
        fig.part(capsule((86, 103.6), (100, 101), 3.2, 4), grip)
        for t in (0.35, 0.7):
            x = 86 + 14 * t
            fig.stroke([(x - 0.6, 100.8 - 2.6 * t), (x + 0.6, 106.2 - 2.6 * t)], OUT, 1.4)
        fig.part(ellipse_pts(85, 104, 2.6, 6.5, 16, 0.2), GOLD if lv >= 20 else STEEL)

    # -- head: hood, face opening, eyes
    head = circle_pts(hx, hy, HEAD_R, 64)
    fig.part(head, outfit)
    fig.flat(minus(head, circle_pts(hx + 6, hy - 6, HEAD_R + 1, 64)), shade(outfit))
    slit = clip(rrect_pts(47, 32.5, 50, 19, 9.5), head)
    fig.part(slit, SKIN, sil=False)
    fig.flat(clip(slit, rect_pts(0, 47.5, 200, 10)), "#E3AE88")
    eye = OUT
    if lv >= 26:
        eye = {26: GOLD, 27: "#9FE3FF", 28: "#FF6FCF", 29: "#FF5A3C", 30: GOLD}[lv]
    for ex, rx in ((71.5, 3.9), (85.5, 3.1)):
        if lv <= 3:
            fig.raw(lambda s, ex=ex, rx=rx: s.circle(ex, 42.5, rx, eye))
        else:
            fig.raw(lambda s, ex=ex, rx=rx: s.ellipse(ex, 42.5, rx, 5.0, eye, OUT if lv >= 26 else None, 1.6))
        fig.raw(lambda s, ex=ex: s.circle(ex + 1.0, 40.3, 1.3, "#FFFFFF"))
    if lv >= 10:
        fig.stroke([(66.5, 35.2), (75.5, 37.2)], OUT, 2.6)
        fig.stroke([(82.5, 37.2), (89.5, 35.2)], OUT, 2.4)

    # headband across the forehead
    bh = 8 if lv == 1 else 10
    band_poly = clip(rect_pts(0, 31.5 - bh, 200, bh), head)
    fig.part(band_poly, band, sil=False)
    fig.flat(clip(band_poly, halfplane(44, 60, 44, 0)), shade(band, 0.25))
    if 10 <= lv < 26:
        fig.flat(clip(band_poly, rect_pts(0, 30.5 - bh / 2, 200, 2.2)), shade(band, 0.4))
    if L:
        fig.part(circle_pts(kx + 0.5, ky + 0.5, 4.6, 16), band)
    if lv >= 6:
        metal = STEEL if lv < 20 else ("#D8DEE8" if lv < 26 else GOLD)
        plate_h = rrect_pts(68, 22.2, 19, 9.6, 3)
        fig.part(plate_h, metal, sil=False)
        fig.flat(clip(plate_h, rect_pts(0, 29, 200, 5)), shade(metal, 0.25))
        if lv >= 20:
            fig.stroke(plate_h + plate_h[:1], GOLD if lv < 26 else "#FFF3C4", 1.2)
        # the mark on the plate: a notch for the trained, a crescent for the masters
        if lv < 20:
            fig.stroke([(73, 27), (82, 27)], shade(metal, 0.45), 1.8)
        else:
            fig.flat(minus(circle_pts(77.5, 27, 3.6, 24), circle_pts(79.2, 25.8, 3.2, 24)), OUT)
    if lv >= 28:
        r = {28: 8, 29: 10, 30: 13}[lv]
        ccx, ccy = 77.5, 22 - r * 0.55
        moon = minus(circle_pts(ccx, ccy, r, 48), circle_pts(ccx, ccy - r * 0.5, r * 0.86, 48))
        fig.part(moon, GOLD)
        if lv == 30:
            fig.part(circle_pts(ccx, ccy - r * 0.25, r * 0.42, 24), "#FFF3C4")

    # scarf around the neck
    if lv >= 10:
        scarf = c["scarf"]
        neck = rrect_pts(40, 60, 46, 11.5, 5.5)
        fig.part(neck, scarf)
        fig.flat(clip(neck, rect_pts(0, 67, 200, 10)), shade(scarf, 0.25))
        fig.stroke([(56, 61.5), (54, 70)], shade(scarf, 0.4), 1.6)

    # -- front arm, with a kunai for the masters
    arm = capsule((79, 72), (95, 90), 6.8, 6)
    fig.part(arm, outfit)
    fig.flat(clip(arm, halfplane(70, 90, 100, 82)), shade(outfit))
    if lv >= 7:
        wrap = "#E6DFD0" if lv < 26 else GOLD
        for t in (0.55, 0.75):
            x, y = 79 + 16 * t, 72 + 18 * t
            fig.stroke([(x - 4.6, y + 4.1), (x + 4.6, y - 4.1)], wrap, 2.0)
    if lv >= 13:
        metal = STEEL if lv < 20 else ("#D8DEE8" if lv < 26 else GOLD)
        # a cap over the shoulder whose lower edge crosses the arm; a second lame for 16+
        sc_, d = (80.5, 72.5), (0.66, 0.75)
        layers = [(2.5, 12.8, 8.0), (0, 11.5, 3.0)] if lv >= 16 else [(0, 11.5, 3.0)]
        for off, r, k in layers:
            pl = clip(circle_pts(sc_[0] + d[0] * off, sc_[1] + d[1] * off, r, 40), side_of(sc_, d, k))
            fig.part(pl, metal)
            fig.flat(clip(pl, side_of(sc_, (-d[0], -d[1]), -(k - 2.6))), shade(metal, 0.25))
        if 20 <= lv < 26:
            for sx, sy in ((76.5, 66.5), (84.5, 67.8)):
                fig.raw(lambda s, sx=sx, sy=sy: s.circle(sx, sy, 1.6, GOLD, OUT, 0.8))
    if lv >= 23:
        blade = [(99.5, 88.5), (103, 72), (111.5, 57), (108.5, 74), (104.5, 91)]
        fig.part(blade, "#D8DEE8")
        fig.flat([(99.5, 88.5), (103, 72), (111.5, 57), (104.5, 76)], "#9AA6BA")
    fig.part(circle_pts(97, 92, 7.0, 20), hand_c)
    fig.flat(minus(circle_pts(97, 92, 7.0, 20), circle_pts(99, 90, 6.4, 20)), shade(hand_c, 0.3))
    fig.flush()
    return svg.text()


# ---------------------------------------------------------------- shurikens
# Square 100 x 100, centre (50, 50). "Up" is the direction of flight: the engine turns the picture
# towards its heading, so blades that have a point (kunai) point up and trails hang down.

def blades(fig, n, r_out, r_in, colour, a0=-90.0, twist=0.0, cx=50, cy=50):
    """A star of n blades with one shaded half per blade, so it reads as faceted metal."""
    pts = star_pts(cx, cy, r_out, r_in, n, a0)
    if twist:
        pts = [p if i % 2 == 0 else rotate([p], twist, cx, cy)[0] for i, p in enumerate(pts)]
    fig.part(pts, colour)
    dark = shade(colour, 0.3)
    for i in range(0, 2 * n, 2):
        tip, side = pts[i], pts[(i + 1) % (2 * n)]
        fig.flat([tip, side, (cx, cy)], dark)
    return pts


def hole(fig, r, rim):
    fig.raw(lambda s: s.circle(50, 50, r + 3.5, rim, OUT, 2.5))
    fig.raw(lambda s: s.circle(50, 50, r, OUT))


def shuriken_svg(kind):
    svg = Svg(100, 100)
    fig = Figure(svg, outer=11.0, inner=2.6)
    if kind == 1:      # plain four-point steel
        blades(fig, 4, 46, 12, "#B8C3D3")
        hole(fig, 5, "#DCE3EE")
    elif kind == 2:    # kunai, point up
        blade = [(50, 3), (63, 40), (55, 60), (45, 60), (37, 40)]
        fig.part(blade, "#AEB9CC")
        fig.flat([(50, 3), (50, 60), (45, 60), (37, 40)], shade("#AEB9CC", 0.3))
        fig.part(rrect_pts(44, 58, 12, 26, 3), "#7A3A34")
        for y in (63, 69, 75):
            fig.stroke([(45, y + 4), (55, y)], "#D8B078", 2.4)
        ring = circle_pts(50, 90, 8, 28)
        fig.sil.append(ring)
        fig.raw(lambda s: s.circle(50, 90, 7, None, "#AEB9CC", 4))
    elif kind == 3:    # six-point star
        blades(fig, 6, 46, 17, "#9CC6EC")
        hole(fig, 5, "#E3F2FF")
    elif kind == 4:    # fire shuriken: curved blades with flames trailing down
        def tongue(bx, y0, w, h, sway):
            return quad_bezier((bx - w, y0), (bx - w * 0.9, y0 + h * 0.55), (bx + sway, y0 + h), 8) + \
                quad_bezier((bx + sway, y0 + h), (bx + w * 1.1, y0 + h * 0.45), (bx + w, y0), 8)[1:]
        for dx, w, h, sway in ((-14, 9, 30, -5), (14, 9, 30, 5), (0, 14, 44, 0)):
            fig.part(tongue(50 + dx, 56, w, h, sway), "#E53935")
        fig.flat(tongue(50, 58, 9, 32, 0), "#FF9F43")
        fig.flat(tongue(50, 58, 5, 20, 0), "#FFE27A")
        blades(fig, 4, 44, 12, "#FF9F43", twist=22)
        fig.raw(lambda s: s.circle(50, 50, 11, "#FFE27A", OUT, 2.5))
        fig.raw(lambda s: s.circle(50, 50, 4.5, "#E53935"))
    elif kind == 5:    # eight-point gunmetal star with a venom-green core star
        blades(fig, 8, 47, 20, "#6A7290")
        fig.part(star_pts(50, 50, 26, 11, 4, -45), "#8CD64E", sil=False)
        hole(fig, 4.5, "#C9F08A")
    elif kind == 6:    # blade ring
        teeth = star_pts(50, 50, 47, 36, 12, -90)
        teeth = [p if i % 2 == 0 else rotate([p], 9, 50, 50)[0] for i, p in enumerate(teeth)]
        fig.sil.append(teeth)
        inner = circle_pts(50, 50, 20, 40)
        fig.raw(lambda s: s.path([teeth, list(reversed(inner))], "#86B9E8", OUT, 2.6, evenodd=True))
        fig.raw(lambda s: s.path([circle_pts(50, 50, 31, 40), list(reversed(circle_pts(50, 50, 24, 40)))], "#CDE6FA", None, 0, evenodd=True))
        fig.raw(lambda s: s.circle(50, 50, 20, None, OUT, 3))
        fig.raw(lambda s: s.poly(star_pts(50, 50, 12, 4, 4, -90), "#CDE6FA", OUT, 2))
    elif kind == 7:    # three curved blades
        for i in range(3):
            b = [(50, 50)] + quad_bezier((50, 50), (78, 40), (56, 4), 10)[1:] + quad_bezier((56, 4), (60, 34), (42, 46), 8)[1:]
            b = rotate(b, 120 * i, 50, 50)
            fig.part(b, "#E0483C")
            fig.flat(rotate([(50, 50), (56, 4), (60, 34), (42, 46)], 120 * i, 50, 50), shade("#E0483C", 0.3))
        for i in range(3):
            fig.stroke(rotate(quad_bezier((52, 44), (70, 36), (56, 9), 8), 120 * i, 50, 50), "#F2F2F2", 2.2)
        hole(fig, 6, "#D8DEE8")
    elif kind == 8:    # abyss disc: six hooked spikes around an eye
        pts = []
        for i in range(6):
            a = -90 + 60 * i
            for r, da in ((24, -22), (47, 6), (30, 14)):
                pts.append((50 + r * math.cos(math.radians(a + da)), 50 + r * math.sin(math.radians(a + da))))
        fig.part(pts, "#6A40A2")
        for i in range(6):
            fig.flat([pts[3 * i], pts[3 * i + 1], (50, 50)], shade("#6A40A2", 0.35))
        fig.part(circle_pts(50, 50, 16, 40), "#2A1F3E")
        fig.part(ellipse_pts(50, 50, 13, 8, 32), "#FF5D8F", sil=False)
        fig.raw(lambda s: s.ellipse(50, 50, 3.5, 7, OUT))
        fig.raw(lambda s: s.circle(54, 47, 1.8, "#FFFFFF"))
    elif kind == 9:    # great folding star with a phantom halo
        svg.circle(50, 50, 49, "#7FF0FF", op=0.35)
        blades(fig, 4, 48, 14, "#D4EEFF", twist=-18)
        fig.part(star_pts(50, 50, 30, 10, 4, -45), "#7FD8F0", sil=False)
        hole(fig, 5, "#FFFFFF")
    elif kind == 10:   # legend: gold, long and short points, a crescent at the heart
        svg.circle(50, 50, 49, GOLD, op=0.3)
        svg.poly(star_pts(50, 50, 49, 24, 8, -67.5), GOLD, op=0.55)
        blades(fig, 4, 36, 16, "#F7D77A", a0=-45)
        blades(fig, 4, 48, 13, GOLD)
        fig.part(circle_pts(50, 50, 12, 32), OUT)
        fig.flat(minus(circle_pts(50, 50, 9, 32), circle_pts(53.5, 47, 8, 32)), "#FFF3C4")
    fig.flush()
    return svg.text()


# ---------------------------------------------------------------- seeds

SEEDS = {
    1: ("#B78E5C", "speckles"),
    2: ("#79C267", "stripes"),
    3: ("#5FA8E8", "dots"),
    4: ("#F2994A", "zigzag"),
    5: ("#9B6BD6", "stars"),
    6: ("#3FB8A8", "diagonal"),
    7: ("#F27BA8", "diamonds"),
    8: ("#4FD1E8", "waves"),
    9: ("#E0483C", "chevrons"),
    10: (GOLD, "moon"),
}


def egg_pts(cx, cy, rx, ry, n=64):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        s_ = math.sin(a)
        w = rx * (1 + 0.1 * s_)      # fuller at the bottom
        pts.append((cx + w * math.cos(a), cy + ry * s_))
    return pts


def seed_svg(lv):
    colour, pattern = SEEDS[lv]
    svg = Svg(100, 100)
    fig = Figure(svg, outer=9.0, inner=2.4)
    if lv == 10:
        svg.poly(star_pts(50, 55, 47, 30, 10), GOLD, op=0.6)
    svg.ellipse(50, 95, 28, 4, OUT, op=0.3)
    # the sprout on top grows a little with the level
    leaf = 7 + lv * 0.9
    fig.part(rrect_pts(47.5, 4, 5, 14, 2.5), "#4E8A3A")
    fig.part(rotate(ellipse_pts(50 + leaf * 0.75, 8, leaf * 0.75, leaf * 0.36, 24), -18, 50, 8), "#7FC857")
    if lv >= 4:
        fig.part(rotate(ellipse_pts(50 - leaf * 0.6, 10, leaf * 0.6, leaf * 0.3, 24), 18, 50, 10), "#6AB548")
    egg = egg_pts(50, 56, 33, 38)
    fig.part(egg, colour)
    accent = {"speckles": shade(colour, 0.45), "stripes": shade(colour, 0.35), "dots": "#FFFFFF",
              "zigzag": "#FFE27A", "stars": "#FFE27A", "diagonal": "#C8F5EC", "diamonds": "#FFFFFF",
              "waves": "#2A8FB8", "chevrons": "#FFD0C8", "moon": OUT}[pattern]
    pat = []
    if pattern == "speckles":
        for x, y, r in ((38, 42, 3), (58, 36, 2.4), (64, 58, 3.4), (44, 68, 2.6), (54, 80, 3), (32, 60, 2.2), (70, 74, 2.2)):
            pat.append(circle_pts(x, y, r, 14))
    elif pattern == "stripes":
        for y in (40, 58, 76):
            pat.append(rect_pts(0, y, 100, 7))
    elif pattern == "dots":
        for x, y, r in ((40, 40, 5), (60, 46, 4), (46, 60, 6), (66, 66, 5), (36, 76, 4), (54, 82, 4.5), (56, 28, 3.2)):
            pat.append(circle_pts(x, y, r, 18))
    elif pattern == "zigzag":
        top = [(x, 54 + (-7 if (x // 10) % 2 else 0)) for x in range(0, 101, 10)]
        pat.append(top + [(x, y + 10) for x, y in reversed(top)])
    elif pattern == "stars":
        for x, y, r in ((40, 44, 8), (62, 56, 9), (44, 74, 7), (62, 32, 5.5)):
            pat.append(star_pts(x, y, r, r * 0.45, 5))
    elif pattern == "diagonal":
        for k in (-30, -8, 14, 36):
            pat.append([(k, 100), (k + 10, 100), (k + 70, 0), (k + 60, 0)])
    elif pattern == "diamonds":
        for x, y in ((36, 58), (50, 58), (64, 58), (43, 42), (57, 42), (43, 74), (57, 74)):
            pat.append([(x, y - 6), (x + 5, y), (x, y + 6), (x - 5, y)])
    elif pattern == "waves":
        for y0 in (42, 62, 80):
            top = [(x, y0 + 3.5 * math.sin(x / 7.0)) for x in range(0, 101, 4)]
            pat.append(top + [(x, y + 6) for x, y in reversed(top)])
    elif pattern == "chevrons":
        for y0 in (36, 54, 72):
            pat.append([(10, y0), (50, y0 + 14), (90, y0), (90, y0 + 7), (50, y0 + 21), (10, y0 + 7)])
    for p_ in pat:
        fig.flat(clip(p_, egg), accent)
    fig.flat(minus(egg, translate(egg, 5, -5)), shade(colour, 0.3))
    if pattern == "moon":
        fig.part(minus(circle_pts(50, 58, 15, 40), circle_pts(57, 53, 13, 40)), OUT, sil=False)
        for x, y, r in ((64, 40, 5), (68, 70, 4), (36, 40, 3.5)):
            fig.raw(lambda s, x=x, y=y, r=r: s.poly(star_pts(x, y, r, r * 0.35, 4), "#FFFFFF"))
    fig.flat(rotate(ellipse_pts(62, 34, 7, 4.5, 20), -35, 62, 34), "#FFFFFF", op=0.55)
    # the pattern and shade are cut exactly to the shell: draw its line again on top
    fig.raw(lambda s: s.poly(egg, None, OUT, 2.4))
    fig.flush()
    return svg.text()


# ---------------------------------------------------------------- coins and gems (icons and bursts)

def coin(fig, cx, cy, r):
    fig.part(circle_pts(cx, cy, r, 40), GOLD)
    fig.flat(minus(circle_pts(cx, cy, r, 40), circle_pts(cx + r * 0.14, cy - r * 0.14, r, 40)), GOLD_SHADE)
    fig.raw(lambda s: s.circle(cx, cy, r * 0.7, None, GOLD_SHADE, r * 0.1))
    fig.flat(star_pts(cx, cy, r * 0.42, r * 0.17, 4), "#FFF3C4")
    fig.flat(rotate(ellipse_pts(cx + r * 0.38, cy - r * 0.5, r * 0.22, r * 0.12, 16), -40, cx + r * 0.38, cy - r * 0.5), "#FFFFFF", op=0.7)


def gem(fig, cx, cy, r):
    """A cut diamond, r = half width."""
    top, mid, bot = cy - r * 0.62, cy - r * 0.18, cy + r * 0.9
    outline = [(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r, mid), (cx, bot), (cx - r, mid)]
    fig.part(outline, DIAMOND)
    fig.flat([(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.3, mid), (cx - r * 0.3, mid)], "#B3E8FF")
    fig.flat([(cx + r * 0.55, top), (cx + r, mid), (cx + r * 0.3, mid)], "#7FD6FA")
    fig.flat([(cx + r, mid), (cx, bot), (cx + r * 0.3, mid)], "#2A9BD8")
    fig.flat([(cx - r * 0.3, mid), (cx, bot), (cx - r, mid)], "#3BB0E8")
    fig.stroke([(cx - r, mid), (cx + r, mid)], OUT, r * 0.06)
    fig.stroke([(cx - r * 0.3, mid), (cx, bot), (cx + r * 0.3, mid)], OUT, r * 0.05)
    fig.flat([(cx - r * 0.38, top + r * 0.08), (cx - r * 0.12, top + r * 0.08), (cx - r * 0.3, mid - r * 0.06)], "#FFFFFF", op=0.8)


def sparkle(svg, x, y, r, colour="#FFFFFF", op=None):
    svg.poly(star_pts(x, y, r, r * 0.28, 4), colour, op=op)


# ---------------------------------------------------------------- effects (square, centred, one frame)

def effect_svg(name):
    svg = Svg(100, 100)
    if name == "hit_spark":
        svg.poly(star_pts(50, 50, 46, 14, 8, -90), "#FFD54F", op=0.9)
        svg.poly(star_pts(50, 50, 30, 10, 8, -67.5), "#FFFFFF")
        svg.circle(50, 50, 9, "#FFFFFF")
    elif name == "critical_burst":
        spikes = []
        for i in range(24):
            a = math.radians(-90 + 15 * i)
            r = (48, 30, 42, 28)[i % 4]
            spikes.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
        svg.poly(spikes, DANGER, OUT, 3)
        svg.poly(scale_pts(spikes, 0.72, 0.72, 50, 50), "#FF9F43")
        svg.poly(scale_pts(spikes, 0.45, 0.45, 50, 50), "#FFE27A")
        svg.circle(50, 50, 10, "#FFFFFF")
    elif name == "fusion_flash":
        svg.circle(50, 50, 46, None, "#FFFFFF", 3, op=0.6)
        svg.circle(50, 50, 36, None, DIAMOND, 5, op=0.8)
        svg.circle(50, 50, 24, None, GOLD, 4, op=0.9)
        svg.circle(50, 50, 16, "#FFFFFF", op=0.85)
        svg.poly(star_pts(50, 50, 40, 6, 4), "#FFFFFF", op=0.9)
        for x, y, r in ((18, 20, 8), (84, 24, 6), (80, 80, 9), (16, 76, 6), (50, 6, 5), (94, 52, 4)):
            sparkle(svg, x, y, r, "#FFF3C4")
    elif name in ("gold_burst", "diamond_burst"):
        for i in range(8):
            a = math.radians(-90 + 45 * i + 12)
            sparkle(svg, 50 + 44 * math.cos(a), 50 + 44 * math.sin(a), 4.5, "#FFFFFF", 0.9)
        svg.circle(50, 50, 14, "#FFFFFF", op=0.5)
        fig = Figure(svg, outer=5.0, inner=1.6)
        spots = ((50, 18, 11), (80, 36, 9), (76, 72, 10), (44, 82, 9), (18, 58, 10), (24, 26, 8), (52, 50, 12))
        for x, y, r in spots:
            if name == "gold_burst":
                coin(fig, x, y, r)
            else:
                gem(fig, x, y, r * 1.05)
        fig.flush()
    elif name == "fire_aura":
        # a ring of fire: flame contours with one shared clear middle, so the character shows through
        hole = list(reversed(ellipse_pts(50, 60, 24, 27, 48)))
        def contour(k):
            pts = []
            for i in range(72):
                t = math.radians(5 * i)
                up = max(0.0, -math.sin(t))
                lick = 12 * up * (0.5 + 0.5 * math.cos(7 * t)) ** 3
                r = 1 + 0.02 * math.cos(11 * t)
                x = 50 + (43 * k) * math.cos(t) * r
                y = 60 + (36 * k) * math.sin(t) * r - lick * k - 8 * up * k
                pts.append((x, y))
            return pts
        for k, colour, op in ((1.0, "#E53935", 0.7), (0.9, "#FF9F43", 0.75), (0.8, "#FFE27A", 0.7)):
            svg.path([contour(k), hole], colour, op=op, evenodd=True)
    elif name == "speed_lines":
        rows = ((8, 30, 88, 2.6), (18, 6, 60, 2.0), (30, 42, 96, 3.2), (40, 10, 40, 1.8), (60, 4, 52, 2.2),
                (70, 38, 94, 3.0), (82, 14, 70, 2.4), (92, 50, 90, 1.8))
        for y, x0, x1, w in rows:
            svg.poly([(x0, y), (x1, y - w), (x1 + 3, y), (x1, y + w)], "#FFFFFF", op=0.75)
    fig_icon = None
    if name == "coin":
        fig_icon = Figure(svg, outer=8.0, inner=2.4)
        coin(fig_icon, 50, 50, 40)
    elif name == "diamond":
        fig_icon = Figure(svg, outer=8.0, inner=2.4)
        gem(fig_icon, 50, 46, 43)
    if fig_icon:
        fig_icon.flush()
    return svg.text()


# ---------------------------------------------------------------- UI

def ui_panel():
    svg = Svg(900, 1200)
    svg.rect(6, 6, 888, 1188, OUT, rx=48)
    svg.rect(14, 14, 872, 1172, PANEL_BORDER, rx=42)
    svg.rect(30, 30, 840, 1140, PANEL, rx=30)
    svg.rect(30, 30, 840, 10, "#FFFFFF", rx=5, op=0.06)
    for x, y in ((46, 46), (854, 46), (46, 1154), (854, 1154)):
        svg.circle(x, y, 6, PANEL_BORDER)
    return svg.text()


def ui_button(w, h, round_=False):
    svg = Svg(w, h)
    base, dark, hi = "#6C63D9", "#4A43A8", "#8F88F0"
    if round_:
        c, r = w / 2, w / 2
        svg.circle(c, c, r - 3, OUT)
        svg.circle(c, c + 3, r - 11, dark)
        svg.circle(c, c - 2, r - 14, base)
        svg.ellipse(c, c - r * 0.42, r * 0.5, r * 0.16, hi, op=0.8)
    else:
        svg.rect(3, 3, w - 6, h - 6, OUT, rx=h * 0.3)
        svg.rect(11, 13, w - 22, h - 22, dark, rx=h * 0.24)
        svg.rect(11, 9, w - 22, h - 28, base, rx=h * 0.24)
        svg.rect(h * 0.3, 16, w - h * 0.6, h * 0.14, hi, rx=h * 0.07, op=0.8)
    return svg.text()


def ui_gauge(fill):
    svg = Svg(600, 56)
    if fill:
        svg.rect(0, 4, 600, 48, GOLD, rx=22)
        svg.rect(0, 34, 600, 18, GOLD_SHADE, rx=9)
        svg.rect(16, 12, 568, 9, "#FFF3C4", rx=4.5, op=0.85)
    else:
        svg.rect(0, 0, 600, 56, OUT, rx=28)
        svg.rect(6, 6, 588, 44, "#14121F", rx=22)
        svg.rect(6, 6, 588, 44, None, rx=22, stroke=PANEL_BORDER, sw=3)
    return svg.text()


def ui_badge():
    svg = Svg(56, 56)
    svg.circle(28, 28, 26, OUT)
    svg.circle(28, 28, 22, "#FFFFFF")
    svg.circle(28, 28, 18, DANGER)
    svg.ellipse(24, 20, 7, 4, "#FFFFFF", op=0.45)
    return svg.text()


def ui_arrow():
    svg = Svg(120, 150)
    fig = Figure(svg, outer=10.0, inner=2.5)
    arrow = [(38, 8), (82, 8), (82, 72), (110, 72), (60, 142), (10, 72), (38, 72)]
    fig.part(arrow, GOLD)
    fig.flat([(60, 8), (82, 8), (82, 72), (110, 72), (60, 142)], GOLD_SHADE)
    fig.flat([(44, 14), (52, 14), (52, 68), (44, 68)], "#FFF3C4", op=0.8)
    fig.flush()
    return svg.text()


def icon_svg(name):
    svg = Svg(96, 96)
    fig = Figure(svg, outer=8.0, inner=2.2)
    if name == "gold":
        coin(fig, 48, 48, 38)
    elif name == "diamond":
        gem(fig, 48, 45, 41)
    elif name == "population":
        # a masked head over shoulders: the ninja count
        fig.part(rrect_pts(20, 58, 56, 34, 16), "#6F80BE")
        fig.flat(clip(rrect_pts(20, 58, 56, 34, 16), rect_pts(0, 80, 100, 20)), shade("#6F80BE"))
        fig.part(circle_pts(48, 38, 26, 48), "#6F80BE")
        fig.flat(minus(circle_pts(48, 38, 26, 48), circle_pts(53, 33, 27, 48)), shade("#6F80BE"))
        head = circle_pts(48, 38, 26, 48)
        fig.part(clip(rrect_pts(26, 31, 48, 16, 8), head), SKIN, sil=False)
        fig.part(clip(rect_pts(0, 17, 100, 9), head), "#D0504A", sil=False)
        fig.raw(lambda s: s.ellipse(41, 39, 3.3, 4.2, OUT))
        fig.raw(lambda s: s.ellipse(56, 39, 3.3, 4.2, OUT))
    elif name == "upgrade":
        fig.part([(48, 6), (86, 46), (64, 46), (64, 88), (32, 88), (32, 46), (10, 46)], "#66C25A")
        fig.flat([(48, 6), (86, 46), (64, 46), (64, 88), (48, 88)], shade("#66C25A"))
        fig.flat([(36, 50), (42, 50), (42, 84), (36, 84)], "#C8F5B8", op=0.8)
    elif name == "shop":
        body = [(16, 34), (80, 34), (86, 88), (10, 88)]
        fig.part(body, "#E07A3A")
        fig.flat([(62, 34), (80, 34), (86, 88), (66, 88)], shade("#E07A3A"))
        fig.raw(lambda s: s.line(arc_pts(48, 34, 16, 20, 180, 360, 16), OUT, 9))
        fig.raw(lambda s: s.line(arc_pts(48, 34, 16, 20, 180, 360, 16), "#F5D7A8", 4))
        coin(fig, 48, 62, 15)
    elif name == "book":
        for sign in (-1, 1):
            page = [(48, 22), (48 + sign * 40, 14), (48 + sign * 40, 76), (48, 84)]
            fig.part(page, "#F3E7CF")
        fig.flat([(48, 22), (88, 14), (88, 76), (48, 84)], "#E0CFAE")
        for k in range(3):
            y = 34 + k * 12
            fig.stroke([(16, y - 2 + k), (40, y + 2 + k)], "#B09A74", 2.6)
            fig.stroke([(56, y + 2 + k), (80, y - 2 + k)], "#B09A74", 2.6)
        fig.part([(6, 78), (48, 90), (90, 78), (90, 84), (48, 96), (6, 84)], "#8A4FA6")
    elif name == "achieve":
        cup = [(22, 12), (74, 12)] + arc_pts(48, 12, 26, 42, 0, 180, 16)[1:-1]
        fig.raw(lambda s: s.line(arc_pts(22, 30, 13, 13, 90, 270, 12), OUT, 11))
        fig.raw(lambda s: s.line(arc_pts(74, 30, 13, 13, -90, 90, 12), OUT, 11))
        fig.raw(lambda s: s.line(arc_pts(22, 30, 13, 13, 90, 270, 12), GOLD_SHADE, 4))
        fig.raw(lambda s: s.line(arc_pts(74, 30, 13, 13, -90, 90, 12), GOLD_SHADE, 4))
        fig.flush()
        fig.part(rrect_pts(42, 50, 12, 22, 3), GOLD_SHADE)
        fig.part(rrect_pts(26, 72, 44, 16, 4), "#8A4FA6")
        fig.part(cup, GOLD)
        fig.flat([(56, 12), (74, 12)] + arc_pts(48, 12, 26, 42, 0, 70, 8)[1:], GOLD_SHADE)
        fig.flat(star_pts(44, 30, 10, 4.5, 5), "#FFF3C4")
    fig.flush()
    return svg.text()


def title_logo():
    """The emblem under the title words: a masked head in front of a rising moon, inside a ring."""
    svg = Svg(600, 600)
    svg.poly(star_pts(300, 300, 298, 240, 24, -90), GOLD, op=0.4)
    fig = Figure(svg, outer=22.0, inner=6.0)
    disc = circle_pts(300, 300, 250, 120)
    fig.part(disc, GOLD)
    fig.flat(minus(disc, circle_pts(306, 292, 250, 120)), GOLD_SHADE)
    sky = circle_pts(300, 300, 222, 120)
    fig.part(sky, PANEL, sil=False)
    for x, y, r in ((170, 200, 9), (420, 170, 7), (210, 130, 6), (460, 260, 5)):
        fig.flat(star_pts(x, y, r * 2, r * 0.5, 4), "#FFF3C4")
    # the moon rising behind the head, its lower edge lost behind the hills inside the ring
    moon = clip(circle_pts(330, 250, 128, 96), sky)
    fig.part(moon, "#F7DC8A", sil=False)
    fig.flat(clip(minus(circle_pts(330, 250, 128, 96), circle_pts(348, 234, 128, 96)), sky), "#E0B85A")
    for x, y, r in ((290, 200, 22), (380, 190, 15), (360, 300, 12)):
        fig.flat(circle_pts(x, y, r, 24), "#E8C670")
    hills = clip([(60, 420), (180, 360), (300, 400), (430, 340), (560, 410), (560, 600), (60, 600)], sky)
    fig.part(hills, "#3D3B5C", sil=False)
    # knotted tails flying out to the left, past the ring
    for slope, w in ((-0.3, 30), (0.2, 24)):
        pts = [(170 - 150 * t, 330 + slope * 150 * t + 12 * math.sin(t * 4.2) * t) for t in (i / 8 for i in range(9))]
        fig.part(ribbon(pts, [w - (w - 14) * i / 8 for i in range(9)]), DANGER)
    head = circle_pts(300, 400, 150, 96)
    fig.part(head, "#2C2A38")
    fig.flat(minus(head, circle_pts(318, 382, 152, 96)), "#1F1D29")
    slit = clip(rrect_pts(176, 362, 250, 84, 42), head)
    fig.part(slit, SKIN, sil=False)
    fig.flat(clip(slit, rect_pts(0, 426, 600, 40)), "#E3AE88")
    band = clip(rect_pts(0, 300, 600, 48), head)
    fig.part(band, DANGER, sil=False)
    fig.flat(clip(band, rect_pts(0, 334, 600, 20)), shade(DANGER, 0.3))
    fig.part(circle_pts(170, 330, 22, 24), DANGER)
    for ex in (258, 350):
        fig.raw(lambda s, ex=ex: s.ellipse(ex, 404, 17, 23, OUT))
        fig.raw(lambda s, ex=ex: s.circle(ex + 5, 394, 6, "#FFFFFF"))
    fig.stroke([(232, 368), (280, 380)], OUT, 11)
    fig.stroke([(326, 380), (374, 368)], OUT, 11)
    plate = rrect_pts(250, 302, 100, 44, 12)
    fig.part(plate, "#D8DEE8", sil=False)
    fig.flat(clip(plate, rect_pts(0, 334, 600, 20)), "#A9B4C4")
    fig.flat(minus(circle_pts(300, 323, 15, 32), circle_pts(307, 318, 13, 32)), OUT)
    fig.flush()
    for x, y, r in ((70, 110, 20), (540, 90, 16), (560, 330, 11)):
        sparkle(svg, x, y, r, "#FFF3C4")
    return svg.text()


def seed_button():
    svg = Svg(300, 300)
    svg.circle(150, 150, 147, OUT)
    svg.circle(150, 150, 138, GOLD)
    svg.circle(150, 158, 118, GOLD_SHADE)
    svg.circle(150, 150, 116, "#4A43A8")
    svg.circle(150, 146, 108, "#6C63D9")
    svg.ellipse(150, 72, 70, 20, "#8F88F0", op=0.8)
    fig = Figure(svg, outer=12.0, inner=3.4)
    egg = egg_pts(150, 160, 52, 62)
    fig.part(rrect_pts(145, 72, 10, 26, 5), "#4E8A3A")
    fig.part(rotate(ellipse_pts(172, 80, 22, 10, 24), -18, 150, 80), "#7FC857")
    fig.part(rotate(ellipse_pts(130, 84, 18, 9, 24), 18, 150, 84), "#6AB548")
    fig.part(egg, "#B78E5C")
    for x, y, r in ((130, 138, 5), (162, 128, 4), (170, 168, 6), (138, 186, 5), (156, 204, 4.5)):
        fig.flat(clip(circle_pts(x, y, r, 14), egg), shade("#B78E5C", 0.45))
    fig.flat(minus(egg, translate(egg, 8, -8)), shade("#B78E5C", 0.3))
    fig.flat(rotate(ellipse_pts(170, 126, 11, 7, 20), -35, 170, 126), "#FFFFFF", op=0.55)
    # the plus: planting makes one more
    fig.part(circle_pts(222, 222, 34, 32), "#66C25A")
    fig.part([(214, 202), (230, 202), (230, 214), (242, 214), (242, 230), (230, 230), (230, 242), (214, 242),
              (214, 230), (202, 230), (202, 214), (214, 214)], "#FFFFFF", sil=False)
    fig.flush()
    return svg.text()


# ---------------------------------------------------------------- background

def field_svg():
    W, H = 1080, 1920
    svg = Svg(W, H)
    sky = ("#12112A", "#17163A", "#1C1B44", "#22214E", "#292857")
    for i, c in enumerate(sky):
        svg.rect(0, i * 150, W, 160 if i < 4 else 600, c)
    # stars: a fixed scatter, no randomness so the file never changes
    k = 7
    for i in range(70):
        k = (k * 1103515245 + 12345) % 2147483648
        x = k % W
        y = (k // W) % 640
        r = 1.5 + (k % 3)
        svg.circle(x, y, r, "#FFFFFF", op=0.25 + 0.1 * (k % 5))
    for x, y, r in ((160, 120, 10), (900, 520, 8), (420, 80, 7), (640, 300, 6)):
        sparkle(svg, x, y, r, "#FFF3C4", 0.7)
    # moon with a quiet halo
    mx, my = 790, 300
    for r, op in ((260, 0.05), (200, 0.07), (150, 0.1)):
        svg.circle(mx, my, r, "#F7E7B0", op=op)
    svg.circle(mx, my, 112, "#F4E3A8")
    svg.poly(minus(circle_pts(mx, my, 112, 96), circle_pts(mx + 16, my - 14, 112, 96)), "#DCC68A")
    for x, y, r in ((-30, -20, 20), (34, 30, 14), (10, -52, 10), (-44, 44, 9)):
        svg.circle(mx + x, my + y, r, "#E6D195")
    # clouds drifting across the moon
    for cx, cy, w, op in ((640, 380, 320, 0.55), (260, 230, 260, 0.4)):
        svg.rect(cx - w / 2, cy, w, 28, "#3A3970", rx=14, op=op)
        svg.rect(cx - w / 2 + 50, cy - 22, w * 0.5, 30, "#3A3970", rx=15, op=op)
    # far mountains
    svg.poly([(0, 760), (120, 620), (230, 700), (380, 560), (520, 690), (640, 610), (800, 720), (940, 600), (1080, 690),
              (1080, 900), (0, 900)], "#201F48")
    svg.poly([(0, 800), (180, 700), (330, 780), (500, 690), (700, 790), (880, 700), (1080, 780), (1080, 900), (0, 900)], "#1B1A3C")
    # village: roofs with a few warm windows, kept dim so the characters stay in front
    houses = ((40, 760, 150, 90), (200, 780, 120, 70), (700, 770, 140, 80), (860, 750, 170, 100), (560, 790, 110, 60))
    for x, y, w, h in houses:
        svg.rect(x, y, w, h + 60, "#17162F")
        svg.poly([(x - 24, y + 6), (x + w / 2, y - h * 0.55), (x + w + 24, y + 6)], "#121127")
        svg.rect(x + w * 0.3, y + 26, w * 0.16, 22, "#F2C14E", op=0.45)
        svg.rect(x + w * 0.58, y + 26, w * 0.16, 22, "#F2C14E", op=0.3)
    # pines at both edges frame the village
    for x, y, h in ((20, 850, 190), (95, 855, 140), (985, 845, 200), (1055, 852, 150), (640, 840, 90)):
        for k in range(3):
            w = h * (0.34 - 0.07 * k)
            ty = y - h * (0.32 * k)
            svg.poly([(x - w, ty), (x, ty - h * 0.5), (x + w, ty)], "#141328")
        svg.rect(x - 5, y - 10, 10, 14, "#141328")
    # a pagoda on the hill behind
    px = 430
    for i, (w, y) in enumerate(((180, 690), (140, 630), (100, 575))):
        svg.rect(px - w * 0.32, y, w * 0.64, 62, "#17162F")
        svg.poly([(px - w / 2 - 20, y + 8), (px, y - 34), (px + w / 2 + 20, y + 8)], "#121127")
    svg.rect(px - 3, 500, 6, 50, "#121127")
    svg.rect(px - 14, 650, 28, 22, "#F2C14E", op=0.35)
    # the field: bands of grass going darker towards the bottom (the store and buttons sit there)
    ground = ("#243A3A", "#213535", "#1D3030", "#1A2A2C", "#172426", "#142022")
    y = 840
    for i, c in enumerate(ground):
        h = 180 + i * 20
        svg.rect(0, y, W, h + 10, c)
        y += h
    svg.rect(0, y, W, H - y, "#121C1E")
    svg.poly([(0, 850), (1080, 834), (1080, 860), (0, 876)], "#2C4646")
    # grass tufts and stones, sparse and low in contrast
    tufts = ((90, 980), (300, 1060), (520, 940), (760, 1010), (980, 1090), (160, 1240), (430, 1320), (690, 1200),
             (900, 1360), (250, 1500), (620, 1560), (980, 1620), (80, 1700), (480, 1760), (840, 1820))
    for x, y in tufts:
        for dx, h in ((-10, 22), (0, 32), (10, 20)):
            svg.poly([(x + dx - 5, y), (x + dx + 2, y - h), (x + dx + 5, y)], "#2E4A44", op=0.8)
    for x, y, rx in ((220, 1120, 30), (610, 1090, 24), (860, 1180, 34), (380, 1420, 28), (760, 1460, 22)):
        svg.ellipse(x, y, rx, rx * 0.45, "#2A3A3E")
        svg.ellipse(x - rx * 0.2, y - rx * 0.15, rx * 0.5, rx * 0.18, "#35484C")
    # a path crossing the field
    svg.poly([(470, 860), (610, 860), (760, 1920), (240, 1920)], "#2A3638", op=0.5)
    # fireflies
    for x, y in ((140, 900), (380, 1000), (820, 940), (960, 1300), (60, 1400), (560, 1250)):
        svg.circle(x, y, 9, "#DFF5A0", op=0.15)
        svg.circle(x, y, 3.5, "#DFF5A0", op=0.7)
    return svg.text()


# ---------------------------------------------------------------- enemies
# Minions are 120 x 120, bosses 220 x 220 and the thief 120 x 120. On screen one viewBox unit is about
# one reference pixel for both sizes, so a boss is its family drawn at a larger scale with the same
# outline weight, and with more on it: a crown or bigger horns, angrier eyes, a bigger weapon. All of
# them face left, towards the ninjas, and stand with their feet (or the shadow under a floating body)
# at the bottom centre.

ENEMY_MINION_K = 1.0
ENEMY_BOSS_K = 1.72
BONE = "#E8E0CC"
IRON = "#5E6478"
WOOD = "#9A6A3A"


class Pen:
    """A creature's own frame: origin on the ground under the middle of the body, y down, one unit a
    minion's pixel. `k` scales the frame up for a boss. Outlines stay the Figure's; strokes thicken
    more slowly than the shapes unless `full` is asked for."""

    def __init__(self, fig, ox, oy, k):
        self.fig, self.ox, self.oy, self.k = fig, ox, oy, k
        self.kw = 1 + (k - 1) * 0.6
        self.loose = []   # what went straight onto the picture, for the fit check

    def rescaled(self, k):
        """The same frame at another scale, for a figure that needs more room than its size class gives."""
        pen = Pen(self.fig, self.ox, self.oy, k)
        pen.loose = self.loose
        return pen

    def m(self, pts):
        return [(self.ox + x * self.k, self.oy + y * self.k) for x, y in pts]

    def part(self, pts, fill, sil=True, line=True):
        self.fig.part(self.m(pts), fill, sil, line)

    def flat(self, pts, fill, op=None):
        self.fig.flat(self.m(pts), fill, op)

    def stroke(self, pts, colour, width, op=None, full=False):
        self.fig.stroke(self.m(pts), colour, width * (self.k if full else self.kw), op)

    def shape(self, pts, fill, stroke=None, sw=0, op=None):
        """A shape in the running order with a line of its own (eyes, gems), kept out of the silhouette."""
        if len(pts) < 3:
            return
        pts, sw = self.m(pts), sw * self.kw
        self.loose.append((pts, sw / 2))
        self.fig.raw(lambda s: s.poly(pts, fill, stroke, sw, op))

    def back(self, pts, fill):
        self.fig.back(self.m(pts), fill)

    def under(self, pts, fill, op=None):
        """Straight onto the picture, below the whole figure (glows, shadows)."""
        pts = self.m(pts)
        self.loose.append((pts, 0.0))
        self.fig.svg.poly(pts, fill, op=op)


def below(p, q):
    """The half plane under the line through p and q."""
    a, b = (p, q) if p[0] > q[0] else (q, p)
    return halfplane(a[0], a[1], b[0], b[1])


def left_of(xb, xt, yb=60, yt=-240):
    """The half plane left of a line from (xb, yb) up to (xt, yt): where the shade falls."""
    return halfplane(xb, yb, xt, yt)


def held(pts, grip, deg):
    """A weapon drawn pointing up from its grip at (0, 0), turned by deg (clockwise) and put in the hand."""
    return translate(rotate(pts, deg, 0, 0), grip[0], grip[1])


def e_shadow(pen, rx, y=-1):
    pen.under(ellipse_pts(0, y, rx, 4.5, 32), OUT, op=0.35)


def e_glow(pen, cx, cy, r, c1, c2, rays=10):
    pen.under(circle_pts(cx, cy, r * 0.9, 48), c1, op=0.28)
    pen.under(star_pts(cx, cy, r, r * 0.55, rays, -90 + 180 / rays), c1, op=0.5)
    pen.under(circle_pts(cx, cy, r * 0.6, 40), c2, op=0.3)


def e_body(pen, pts, colour, t=0.32):
    """A convex body with its shade, a crescent on the lower left (the light comes from the upper right,
    as on the ninjas)."""
    pen.part(pts, colour)
    pen.flat(minus(pts, translate(pts, 7, -7)), shade(colour, t))
    return pts


def e_belly(pen, cx, cy, rx, ry, colour, body=None):
    b = ellipse_pts(cx, cy, rx, ry, 36)
    if body:
        b = clip(b, body)
    pen.part(b, colour, sil=False)
    pen.flat(clip(minus(ellipse_pts(cx, cy, rx, ry, 36), ellipse_pts(cx + 5, cy - 5, rx, ry, 36)), body or b), shade(colour, 0.22))


def e_round(cx=0.0, cy=-46.0, rx=40.0, ry=38.0):
    return egg_pts(cx, cy, rx, ry, 64)


def e_chord(y, cx=0.0, cy=-46.0, rx=40.0, ry=38.0, inset=1.5):
    """The two ends of a level line across an e_round body, pulled in a little so a stroke stays inside."""
    s_ = max(-1.0, min(1.0, (y - cy) / ry))
    hw = rx * (1 + 0.1 * s_) * math.sqrt(1 - s_ * s_) - inset
    return [(cx - hw, y), (cx + hw, y)]


def e_feet(pen, colour, xs=(-15, 13), y=-6.0, rx=11.5, ry=6.5, claws=None):
    for x in xs:
        f = ellipse_pts(x - 2, y, rx, ry, 24)
        pen.part(f, colour)
        pen.flat(clip(f, rect_pts(-200, y + ry * 0.25, 400, 20)), shade(colour, 0.3))
        if claws:
            for dx in (-rx * 0.9, -rx * 0.45):
                pen.part([(x - 2 + dx - 2, y + 2), (x - 2 + dx - 7, y + 6), (x - 2 + dx + 2, y + 5)], claws, sil=False)


def e_hand(pen, x, y, r, colour):
    h = circle_pts(x, y, r, 20)
    pen.part(h, colour)
    pen.flat(minus(h, circle_pts(x + r * 0.3, y - r * 0.3, r, 20)), shade(colour, 0.3))


def e_eyes(pen, kind, y, xs=(-10.0, -27.0), s=6.0, colour=WHITE, brow=0.0, look=-1.0, pupil=OUT, only=(0, 1)):
    """Two eyes on a face turned left: the near one (xs[0]) round, the far one foreshortened.
    kind: dot, white (pupil), slit, glow or socket. brow > 0 cuts the top of each eye on a slant down
    towards the nose and lays a brow along the cut: the bigger, the angrier."""
    for i, (x, rxk) in enumerate(((xs[0], 1.0), (xs[1], 0.74))):
        if i not in only:
            continue
        rx, ry = s * 0.8 * rxk, s
        inner = -1 if i == 0 else 1
        p_in = (x + inner * rx * 1.5, y - ry + brow * ry * 1.15)
        p_out = (x - inner * rx * 1.5, y - ry * (1.1 + 0.1 * brow))
        cut = below(p_in, p_out) if brow else None
        big = 1.35 if kind == "socket" else 1.0
        eye = ellipse_pts(x, y, rx * big, ry * big, 28)
        if cut:
            eye = clip(eye, cut)
        if kind == "dot":
            pen.shape(eye, OUT)
            pen.shape(circle_pts(x + rx * 0.3, y - ry * (0.3 - 0.3 * brow), ry * 0.3, 12), WHITE)
        elif kind == "white":
            pen.shape(eye, colour, OUT, 1.5)
            pen.shape(clip(ellipse_pts(x + look * rx * 0.35, y + ry * 0.12, rx * 0.55, ry * 0.58, 20), eye), pupil)
            pen.shape(circle_pts(x + look * rx * 0.15, y - ry * 0.1, ry * 0.18, 10), WHITE)
        elif kind == "slit":
            pen.shape(eye, colour, OUT, 1.5)
            pen.shape(clip(ellipse_pts(x + look * rx * 0.22, y + ry * 0.05, rx * 0.2, ry * 0.85, 20), eye), pupil)
        elif kind == "glow":
            pen.shape(ellipse_pts(x, y, rx * 1.9, ry * 1.6, 28), colour, op=0.3)
            pen.shape(eye, colour, OUT, 1.2)
            pen.shape(clip(ellipse_pts(x, y + ry * 0.2, rx * 0.5, ry * 0.45, 20), eye), light(colour, 0.65))
        elif kind == "socket":
            pen.shape(eye, "#2A2436")
            pen.shape(circle_pts(x + look * rx * 0.2, y + ry * 0.15, ry * 0.75, 16), colour, op=0.35)
            pen.shape(circle_pts(x + look * rx * 0.2, y + ry * 0.15, ry * 0.36, 12), colour)
        if brow:
            d = (p_out[0] - p_in[0], p_out[1] - p_in[1])
            pen.stroke([(p_in[0] - d[0] * 0.08, p_in[1] - d[1] * 0.08 - 0.6), (p_out[0], p_out[1] - 0.6)], OUT, s * 0.42, full=True)


def e_mouth(pen, kind, x, y, w, inside="#4A1F2E", teeth=WHITE):
    """A mouth w wide centred at (x, y): smirk, frown, grin (open, a row of teeth) or roar (wider open, fangs below too)."""
    if kind == "smirk":
        pen.stroke(quad_bezier((x - w / 2, y - w * 0.05), (x, y + w * 0.22), (x + w / 2, y - w * 0.25), 8), OUT, 2.2)
    elif kind == "frown":
        pen.stroke(arc_pts(x, y + w * 0.3, w * 0.5, w * 0.4, 215, 325, 10), OUT, 2.4)
    elif kind in ("grin", "roar"):
        deep = 0.55 if kind == "grin" else 0.9
        mouth = [(x - w / 2, y - w * 0.06), (x + w / 2, y - w * 0.14)] + arc_pts(x, y - w * 0.1, w * 0.5, w * deep, 0, 180, 14)[1:-1]
        mouth = ccw(mouth)
        pen.part(mouth, inside, sil=False)
        n = 5 if kind == "grin" else 4
        for i in range(n):
            t0, t1 = i / n, (i + 1) / n
            a = (x - w / 2 + w * t0, y - w * 0.06 - w * 0.08 * t0)
            b = (x - w / 2 + w * t1, y - w * 0.06 - w * 0.08 * t1)
            pen.shape(clip([a, b, ((a[0] + b[0]) / 2, a[1] + w * 0.22)], mouth), teeth)
        if kind == "roar":
            for fx in (x - w * 0.3, x + w * 0.22):
                pen.shape(clip([(fx - w * 0.09, y + w * 0.8), (fx + w * 0.09, y + w * 0.8), (fx, y + w * 0.5)], mouth), teeth)
        pen.shape(mouth, None, OUT, 2.0)


def e_horn(pen, base, tip, bend, w, colour, tipc=None, rings=0):
    """A curved, tapering horn from base to tip; bend pushes its middle sideways (+ = to the right of base->tip)."""
    (bx, by), (tx, ty) = base, tip
    L = math.hypot(tx - bx, ty - by)
    nx, ny = -(ty - by) / L, (tx - bx) / L
    ctrl = ((bx + tx) / 2 - nx * bend, (by + ty) / 2 - ny * bend)
    c = quad_bezier(base, ctrl, tip, 12)
    widths = [w * (1 - 0.9 * (i / 12) ** 1.2) for i in range(13)]
    horn = ribbon(c, widths)
    pen.part(horn, colour)
    side = ribbon([(x + nx * w * 0.22, y + ny * w * 0.22) for x, y in c], [v * 0.5 for v in widths])
    pen.flat(side, shade(colour, 0.25))
    if tipc:
        pen.flat(ribbon(c[8:], widths[8:]), tipc)
    for i in range(rings):
        j = 2 + i * 2
        x, y = c[j]
        hw = widths[j] / 2
        dx, dy = c[j + 1][0] - c[j - 1][0], c[j + 1][1] - c[j - 1][1]
        Ld = math.hypot(dx, dy)
        px, py = -dy / Ld * hw, dx / Ld * hw
        pen.stroke([(x - px, y - py), (x + px, y + py)], shade(colour, 0.45), 1.4)
    return horn


def e_ear(pen, base_a, base_b, tip, colour, inner=None, tipc=None):
    """A pointed ear; inner is the colour inside it, tipc a darker tip."""
    ear = quad_bezier(base_a, ((base_a[0] + tip[0]) / 2 - 3, (base_a[1] + tip[1]) / 2), tip, 6) + \
        quad_bezier(tip, ((base_b[0] + tip[0]) / 2 + 3, (base_b[1] + tip[1]) / 2), base_b, 6)[1:]
    pen.part(ear, colour)
    mx, my = (base_a[0] + base_b[0]) / 2, (base_a[1] + base_b[1]) / 2
    if inner:
        pen.flat(scale_pts(ear, 0.5, 0.62, mx * 0.55 + tip[0] * 0.45, my * 0.55 + tip[1] * 0.45), inner)
    if tipc:
        cut = tip[1] + (my - tip[1]) * 0.32
        pen.flat(clip(ear, halfplane(tip[0] - 60, cut, tip[0] + 60, cut)), tipc)
    return ear


def e_crown(pen, cx, by, w, h, colour=GOLD, points=5, gem=DANGER, tilt=0.0, style="royal"):
    """A crown standing on (cx, by). style: royal (even points with balls on them), spiky (sharp, the
    middle tallest) or flame (the points lick up like fire). gem: the middle stone, or None."""
    x0, x1 = cx - w / 2, cx + w / 2
    pts = [(x0, by), (x1, by)]
    for i in range(points - 1, -1, -1):
        tx = x0 + (x1 - x0) * i / (points - 1)
        mid = 1 - abs(2 * i / (points - 1) - 1)
        th = h if style == "royal" else h * (0.7 + 0.45 * mid)
        if style == "flame":
            pts += quad_bezier((tx + w * 0.08, by - th * 0.45), (tx + w * 0.02, by - th * 0.8), (tx - w * 0.04, by - th), 4)[1:]
        else:
            pts.append((tx, by - th))
        if i:
            pts.append((tx - (x1 - x0) / (points - 1) / 2, by - h * (0.42 if style == "royal" else 0.3)))
    pts = [(x0, by), (x1 + w * 0.04, by - h * 0.02)] + pts[2:]
    pts = rotate(pts, tilt, cx, by)
    pen.part(pts, colour)
    pen.flat(clip(pts, left_of(cx - w * 0.22, cx - w * 0.26, by + 10, by - h - 10)), shade(colour, 0.28))
    band = rotate(rect_pts(x0 - 1, by - h * 0.34, w + 2, h * 0.34), tilt, cx, by)
    pen.flat(clip(band, pts), shade(colour, 0.18))
    pen.stroke(rotate([(x0, by - h * 0.34), (x1, by - h * 0.34)], tilt, cx, by), OUT, 1.2)
    if style == "royal":
        for i in range(points):
            tx = x0 + (x1 - x0) * i / (points - 1)
            (bx, by_), = rotate([(tx, by - h - 2)], tilt, cx, by)
            pen.part(circle_pts(bx, by_, max(2.2, h * 0.12), 12), light(colour, 0.3))
    if gem:
        for i, gx in enumerate((cx - w * 0.28, cx, cx + w * 0.28)):
            (gx_, gy_), = rotate([(gx, by - h * 0.17)], tilt, cx, by)
            r = h * (0.12 if i != 1 else 0.15)
            pen.shape(ellipse_pts(gx_, gy_, r, r * 1.1, 14), gem if i == 1 else DIAMOND, OUT, 1.0)


def e_tail(pen, centre, w0, w1, colour, tipc=None, bulge=0.0, tip=0.3):
    """A tail along a centre line, w0 wide at the root and w1 at the end, fuller in the middle by bulge;
    the last `tip` of it in tipc."""
    n = len(centre) - 1
    widths = [w0 + (w1 - w0) * i / n + bulge * math.sin(math.pi * i / n) for i in range(n + 1)]
    t = ribbon(centre, widths)
    pen.part(t, colour)
    if tipc:
        k = int(round(n * (1 - tip)))
        pen.flat(ribbon(centre[k:], widths[k:]), tipc)
    return t


def e_cape(pen, colour, lining, top=-60.0, spread=50.0, hem=-4.0):
    """A cape behind the body, blown out to the back (right) with its lining showing at the corner."""
    cape = [(-20, top), (22, top - 4)] + quad_bezier((22, top - 4), (spread + 4, top + 20), (spread, hem), 8)[1:] + \
        [(spread - 12, hem + 2), (spread - 24, hem - 3), (spread - 36, hem + 1), (-6, hem)]
    pen.part(cape, colour)
    pen.flat(clip(cape, left_of(spread - 20, spread - 8)), shade(colour, 0.3))
    pen.part([(spread, hem), (spread - 10, hem - 16), (spread - 12, hem + 2)], lining, sil=False)


def e_flame(cx, by, w, h, lean=0.0):
    """A flame tongue standing on (cx, by): round bottom, pointed top."""
    left = quad_bezier((cx, by), (cx - w * 1.1, by - h * 0.25), (cx + lean - w * 0.05, by - h), 10)
    right = quad_bezier((cx + lean - w * 0.05, by - h), (cx + w * 1.15, by - h * 0.35), (cx, by), 10)
    return left + right[1:-1]


def e_snowflake(pen, x, y, r, colour="#FFFFFF"):
    for i in range(3):
        a = math.radians(90 + 60 * i)
        dx, dy = math.cos(a) * r, math.sin(a) * r
        pen.stroke([(x - dx, y - dy), (x + dx, y + dy)], colour, 1.6)


def e_tentacle(pen, base, length, w, colour, a0=90.0, curl=1.0, suckers=None):
    pts = []
    x, y = base
    a = math.radians(a0)
    n = 12
    for i in range(n + 1):
        pts.append((x, y))
        t = i / n
        a += math.radians(curl * 28 * t)
        x += math.cos(a) * length / n
        y += math.sin(a) * length / n
    widths = [w * (1 - 0.82 * i / n) for i in range(n + 1)]
    pen.part(ribbon(pts, widths), colour)
    if suckers:
        for i in (3, 6, 9):
            px, py = pts[i]
            pen.flat(circle_pts(px, py, widths[i] * 0.2, 10), suckers)
    return pts


def e_batwing(pen, shoulder, span, rise, colour, membrane, side=1, fingers=3):
    """A bat wing out of the shoulder to one side (+1 right, -1 left)."""
    sx, sy = shoulder
    tips = [(sx + side * span, sy - rise)]
    for i in range(1, fingers):
        t = i / (fingers - 1)
        tips.append((sx + side * span * (1 - 0.35 * t), sy - rise * (1 - 1.25 * t)))
    top = quad_bezier((sx, sy - 4), (sx + side * span * 0.45, sy - rise * 1.25), tips[0], 8)
    edge = list(top)
    for a, b in zip(tips, tips[1:] + [(sx + side * 4, sy + 10)]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        pull = (mx + (sx - mx) * 0.3, my + (sy - my) * 0.3)
        edge += quad_bezier(a, pull, b, 6)[1:]
    pen.part(edge, membrane)
    pen.flat(clip(edge, below((sx - 200, sy - rise * 0.2), (sx + 200, sy - rise * 0.2))), shade(membrane, 0.25))
    pen.part(ribbon(top, [5.5 - 3.5 * i / 8 for i in range(9)]), colour, sil=False)
    for tx, ty in tips[1:]:
        pen.stroke([(sx, sy), (tx, ty)], colour, 2.4)


def e_birdwing(pen, shoulder, span, rise, colour, stripe=None, side=1, feathers=4):
    """A raised wing of long feathers fanning out of the shoulder to one side; the top feather has a stripe."""
    sx, sy = shoulder
    for i in range(feathers):
        t = i / max(1, feathers - 1)
        ang = math.radians(-90 + side * (25 + 55 * t))
        L = span * (1 - 0.3 * t)
        tip = (sx + math.cos(ang) * L, sy + math.sin(ang) * L * rise)
        c = quad_bezier((sx, sy), ((sx + tip[0]) / 2 + side * 3, (sy + tip[1]) / 2 + 2), tip, 8)
        pen.part(ribbon(c, [12, 13, 13, 12.5, 12, 11, 9, 6, 1.5]), colour if i % 2 == 0 else shade(colour, 0.15))
        if stripe and i == 0:
            pen.flat(ribbon(c[2:7], [4, 4, 4, 3.5, 3]), stripe)


def e_bolt(x, y, h, w):
    """A lightning bolt hanging down from (x, y)."""
    return [(x, y), (x + w, y), (x + w * 0.3, y + h * 0.42), (x + w * 0.9, y + h * 0.42), (x - w * 0.4, y + h),
            (x + w * 0.05, y + h * 0.55), (x - w * 0.5, y + h * 0.55)]


# -- weapons, drawn pointing up from the grip at (0, 0)

def w_dagger(pen, grip, deg, blade="#C9D1DE"):
    pen.part(held(capsule((0, 7), (0, -4), 2.6, 4), grip, deg), "#6A4A3A")
    pen.part(held(rrect_pts(-6.5, -8, 13, 4, 1.5), grip, deg), "#8A93A8")
    b = held([(-3.8, -8), (3.8, -8), (0, -30)], grip, deg)
    pen.part(b, blade)
    pen.flat(held([(0, -8), (3.8, -8), (0, -30)], grip, deg), shade(blade, 0.25))


def w_sword(pen, grip, deg, length, width, blade="#C9D1DE", edge=None, guard=GOLD, hilt="#4A3A5A", curve=0.0):
    c = [(curve * length * (i / 10) ** 2, -9 - length * i / 10) for i in range(11)]   # curve: tip offset / length
    widths = [width * (1 - 0.15 * i / 10) for i in range(10)] + [0.5]
    b = held(ribbon(c, widths), grip, deg)
    pen.part(b, blade)
    pen.flat(held(ribbon([(x + width * 0.22, y) for x, y in c], [v * 0.5 for v in widths]), grip, deg), shade(blade, 0.25))
    if edge:
        pen.stroke(held([(x - width * 0.36, y) for x, y in c[:-1]], grip, deg), edge, 1.6)
    pen.part(held(capsule((0, 9), (0, -6), 3.0, 4), grip, deg), hilt)
    pen.part(held(rrect_pts(-width * 0.95, -10, width * 1.9, 4.5, 2), grip, deg), guard)


def w_club(pen, grip, deg, colour=WOOD, length=44.0, head=10.0, studs=None, stud_c=STEEL):
    body = [(-3.5, 8)] + [(-3.5 - (head - 3.5) * (i / 8) ** 1.4, 8 - (length * 0.85) * i / 8) for i in range(1, 9)] + \
        arc_pts(0, 8 - length * 0.85, head, head * 0.8, 180, 360, 10)[1:-1] + \
        [(3.5 + (head - 3.5) * (i / 8) ** 1.4, 8 - (length * 0.85) * i / 8) for i in range(8, 0, -1)] + [(3.5, 8)] + \
        arc_pts(0, 8, 3.5, 3, 0, 180, 6)[1:-1]
    c = held(body, grip, deg)
    pen.part(c, colour)
    pen.flat(held(clip(body, left_of(-0.5, -1.5, 20, -80)), grip, deg), shade(colour, 0.3))
    for i in range(studs or 0):
        t = 0.45 + 0.5 * ((i * 0.618) % 1.0)
        yy = 8 - length * 0.85 * t
        half = 3.5 + (head - 3.5) * t ** 1.4
        xx = ((i * 0.37) % 1.0 - 0.5) * half * 1.2
        pen.shape(held(circle_pts(xx, yy, 2.0 + head * 0.06, 10), grip, deg), stud_c, OUT, 1.0)


def w_spear(pen, grip, deg, up=62.0, down=16.0, head="#C9D1DE", shaft=WOOD, tassel=DANGER):
    pen.part(held(capsule((0, down), (0, -up), 2.3, 4), grip, deg), shaft)
    blade = [(0, -up - 22), (5.5, -up - 6), (0, -up + 2), (-5.5, -up - 6)]
    pen.part(held(blade, grip, deg), head)
    pen.flat(held([(0, -up - 22), (5.5, -up - 6), (0, -up + 2)], grip, deg), shade(head, 0.25))
    if tassel:
        pen.part(held([(-2.5, -up + 2), (2.5, -up + 2), (6, -up + 14), (-6, -up + 14)], grip, deg), tassel)


def w_staff(pen, grip, deg, orb, up=60.0, down=18.0, shaft="#4A3A5A", r=8.0):
    pen.part(held(capsule((0, down), (0, -up + r), 2.4, 4), grip, deg), shaft)
    (ox, oy), = held([(0, -up)], grip, deg)
    pen.part(held(arc_pts(0, -up + r * 0.2, r + 3, r + 3, -20, 200, 12), grip, deg), GOLD)
    o = circle_pts(ox, oy, r, 24)
    pen.shape(circle_pts(ox, oy, r * 1.9, 24), orb, op=0.3)
    pen.part(o, orb)
    pen.flat(minus(o, circle_pts(ox + r * 0.3, oy - r * 0.3, r, 24)), shade(orb, 0.3))
    pen.flat(circle_pts(ox + r * 0.3, oy - r * 0.35, r * 0.3, 10), "#FFFFFF", op=0.8)


# -- what a look can wear or carry on top of its family's body: the variants of a family differ by
#    these and by their colours, so that two looks of one family read apart at phone size


def a_kasa(pen, cx, by, w, h, colour="#D8B46A", tilt=0.0):
    """A conical straw hat whose brim sits at by, w wide and h tall."""
    hat = quad_bezier((cx - w / 2, by), (cx - w * 0.2, by - h * 0.72), (cx + w * 0.02, by - h), 8) + \
        quad_bezier((cx + w * 0.02, by - h), (cx + w * 0.26, by - h * 0.7), (cx + w / 2, by - h * 0.2), 8)[1:] + \
        [(cx + w * 0.42, by + h * 0.1), (cx - w * 0.4, by + h * 0.1)]
    hat = rotate(hat, tilt, cx, by)
    pen.part(hat, colour)
    pen.flat(clip(hat, left_of(cx - w * 0.17, cx - w * 0.27, by + 40, by - h - 40)), shade(colour, 0.3))
    for t in (0.25, 0.5, 0.75):
        pen.stroke(rotate([(cx + w * 0.02, by - h + 2), (cx - w / 2 + w * t * 0.95, by - h * 0.05 + h * 0.15 * t)], tilt, cx, by),
                   shade(colour, 0.4), 1.3)
    return hat


def a_headband(pen, body, y, h, colour, tail_from=(30, None), knot=True):
    """A cloth band round the head at y, h high, its two tails flying out behind (right)."""
    band = clip(body, rect_pts(-100, y - h / 2, 200, h))
    pen.part(band, colour, sil=False)
    pen.flat(clip(band, left_of(-10, -20)), shade(colour, 0.3))
    tx = tail_from[0]
    for slope, ph, w0 in ((-0.3, 0.0, 6.5), (0.4, 1.4, 5.5)):
        pts = [(tx + 24 * t, y + slope * 24 * t + 2.2 * math.sin(ph + t * 4.5) * t) for t in (i / 8 for i in range(9))]
        pen.part(ribbon(pts, [w0 - 2.5 * i / 8 for i in range(9)]), colour)
    if knot:
        pen.part(circle_pts(tx + 2, y, h * 0.55, 14), shade(colour, 0.1))


def a_leaf(pen, x, y, colour="#5DAA48", size=1.0, deg=-20.0):
    """A leaf stuck on the head, its stalk at (x, y)."""
    leaf = quad_bezier((0, 0), (-11, -12), (0, -30), 8) + quad_bezier((0, -30), (11, -12), (0, 0), 8)[1:-1]
    leaf = translate(rotate(scale_pts(leaf, size, size, 0, 0), deg, 0, 0), x, y)
    pen.part(leaf, colour)
    mid = translate(rotate([(0, 0), (0, -28 * size)], deg, 0, 0), x, y)
    pen.stroke(mid, shade(colour, 0.35), 1.3)


def a_pot(pen, cx, by, w, h, colour=IRON, rim=None):
    """A low round helmet (an upturned pot) with a rim, sitting at by."""
    dome = arc_pts(cx, by, w / 2, h, 180, 360, 18)
    pen.part(dome, colour)
    pen.flat(clip(dome, left_of(cx - w * 0.15, cx - w * 0.25, by + 20, by - h - 20)), shade(colour, 0.3))
    pen.part(rrect_pts(cx - w / 2 - 6, by - 4, w + 12, 7, 3), rim or shade(colour, 0.15))
    pen.part(circle_pts(cx, by - h - 2, 3.5, 12), rim or shade(colour, 0.15))


def a_lantern(pen, grip, colour="#E8462E", glow="#FFE27A", rise=76.0):
    """A paper lantern hung from the top of a pole held at grip and raised over the head, lit."""
    gx, gy = grip
    top = (gx + 6, gy - rise)
    pen.part(capsule((gx, gy + 6), top, 2.2, 4), WOOD)
    pen.part(capsule(top, (top[0] - 9, top[1] - 2), 1.8, 4), WOOD)
    lx, ly = top[0] - 8, top[1] + 14
    pen.stroke([(top[0] - 8, top[1] - 1), (lx, ly - 8)], OUT, 1.2)
    pen.shape(circle_pts(lx, ly, 13, 24), glow, op=0.3)
    body = ellipse_pts(lx, ly, 8, 10, 24)
    pen.part(body, colour)
    pen.flat(ellipse_pts(lx + 1, ly, 4.5, 7, 20), glow, op=0.75)
    for yy in (-4, 0, 4):
        pen.stroke(e_chord(ly + yy, cx=lx, cy=ly, rx=8, ry=10, inset=0.5), shade(colour, 0.35), 1.0)
    pen.part(rrect_pts(lx - 4.5, ly - 12, 9, 3.5, 1.5), OUT)
    pen.part(rrect_pts(lx - 4.5, ly + 8.5, 9, 3.5, 1.5), OUT)


def w_mallet(pen, grip, deg, colour=GOLD, band=DANGER, size=1.0):
    """A lucky mallet: a short handle and a barrel head across its top."""
    pen.part(held(capsule((0, 8), (0, -30 * size), 2.8, 4), grip, deg), WOOD)
    head = held(rrect_pts(-16 * size, -44 * size, 32 * size, 20 * size, 7 * size), grip, deg)
    pen.part(head, colour)
    pen.flat(held(rrect_pts(-16 * size, -32 * size, 32 * size, 8 * size, 4 * size), grip, deg), shade(colour, 0.25))
    for x in (-8 * size, 8 * size):
        pen.flat(held(rect_pts(x - 2, -44 * size, 4, 20 * size), grip, deg), band)


def a_shield(pen, cx, cy, r, colour, rim, mark=None):
    """A round shield held in front of the body, facing the ninjas."""
    s = ellipse_pts(cx, cy, r * 0.8, r, 32)
    pen.part(s, rim)
    inner = ellipse_pts(cx, cy, r * 0.62, r * 0.82, 28)
    pen.part(inner, colour, sil=False)
    pen.flat(clip(inner, left_of(cx - r * 0.1, cx - r * 0.2, cy + 40, cy - 40)), shade(colour, 0.25))
    if mark:
        pen.shape(circle_pts(cx, cy, r * 0.24, 16), mark, OUT, 1.2)


def a_banner(pen, colour, mark, pole=WOOD, top=-104.0):
    """A tall war banner on a pole strapped to the back: a new silhouette above the right shoulder."""
    pen.back(capsule((18, -30), (30, top), 2.4, 4), pole)
    flag = [(30, top + 2), (52, top + 5), (50, top + 46), (28, top + 44)]
    pen.back(flag, colour)
    pen.flat(clip(flag, rect_pts(-200, top + 36, 400, 20)), shade(colour, 0.3))
    pen.shape(circle_pts(40, top + 22, 6, 16), mark, OUT, 1.0)


def a_web(pen, cx, cy, r, colour="#E8E4F4"):
    """A spider web strung behind the body: spokes and rings, drawn under the figure."""
    fig = pen.fig
    def line(pts, w):
        pts = pen.m(pts)
        pen.loose.append((pts, w / 2))
        fig.svg.line(pts, colour, w, op=0.7)
    spokes = [(cx + math.cos(math.radians(a)) * r, cy + math.sin(math.radians(a)) * r) for a in range(-90, 270, 45)]
    for sx, sy in spokes:
        line([(cx, cy), (sx, sy)], 1.4)
    for k in (0.4, 0.7, 1.0):
        ring = [(cx + (sx - cx) * k, cy + (sy - cy) * k) for sx, sy in spokes]
        line(ring + ring[:1], 1.2)


def a_scarf(pen, body, y, colour, length=26.0):
    """A scarf round the neck at y, its end blowing out behind."""
    band = clip(body, rect_pts(-100, y - 4, 200, 9))
    pen.part(band, colour, sil=False)
    pts = [(28 + length * t, y + 2 + 6 * t + 2.5 * math.sin(t * 6)) for t in (i / 8 for i in range(9))]
    pen.part(ribbon(pts, [9 - 3 * i / 8 for i in range(9)]), colour)
    pen.flat(clip(band, left_of(-10, -20)), shade(colour, 0.3))


def a_lure(pen, base, tip, bulb="#FFE27A", stalk=None):
    """An angler's lure: a stalk bending forward from the head and a glowing bulb at its end."""
    c = quad_bezier(base, (base[0] - 4, tip[1] - 6), tip, 10)
    pen.part(ribbon(c, [5 - 3 * i / 10 for i in range(11)]), stalk or shade(bulb, 0.5))
    pen.shape(circle_pts(tip[0], tip[1] + 5, 11, 20), bulb, op=0.3)
    pen.part(circle_pts(tip[0], tip[1] + 5, 6, 16), bulb)
    pen.flat(circle_pts(tip[0] + 1.5, tip[1] + 3.5, 2.2, 10), WHITE, op=0.8)


def a_mane(pen, cx, cy, r, colour, n=12, inner=0.72, a0=-90.0):
    """A spiky ruff (of fur, rays or bristles) behind the whole figure: a new outline round the top."""
    pen.back(star_pts(cx, cy, r, r * inner, n, a0), colour)
    pen.back(star_pts(cx, cy, r * 0.8, r * inner * 0.8, n, a0 + 180.0 / n), shade(colour, 0.25))


def w_scythe(pen, grip, deg, length=70.0, blade="#C9D1DE", shaft="#4A3A5A"):
    """A scythe: a long shaft and a curved blade at its top reaching forward."""
    pen.part(held(capsule((0, 18), (0, -length), 2.6, 4), grip, deg), shaft)
    t = -length
    bl = quad_bezier((2, t + 2), (-16, t - 12), (-36, t + 10), 8) + quad_bezier((-36, t + 10), (-18, t - 1), (0, t + 10), 8)[1:]
    pen.part(held(bl, grip, deg), blade)
    pen.flat(held(quad_bezier((1, t + 6), (-14, t - 2), (-30, t + 9), 6), grip, deg), shade(blade, 0.25))


def w_trident(pen, grip, deg, up=60.0, down=16.0, head=GOLD, shaft=WOOD):
    """A trident: a shaft, a crossbar and three barbed prongs."""
    pen.part(held(capsule((0, down), (0, -up), 2.4, 4), grip, deg), shaft)
    pen.part(held(rrect_pts(-11, -up - 4, 22, 5, 2), grip, deg), head)
    for x, h in ((-9, 14), (0, 20), (9, 14)):
        pen.part(held([(x - 2.2, -up - 3), (x + 2.2, -up - 3), (x + 2.2, -up - h + 5), (x + 4, -up - h + 6),
                       (x, -up - h), (x - 4, -up - h + 6), (x - 2.2, -up - h + 5)], grip, deg), head)


# -- the twenty families, weakest first. Each draws back to front in its own frame; `boss` adds the
#    crown or bigger horns, angrier eyes and the rest.

# Rat looks: the field rats a new player meets one after another, then their kings. Each minion look
# has its own fur and its own thing on the head or in the hand; each king its own cape, crown and weapon.
RAT_MINIONS = [  # fur, belly, pink, head, hand
    ("#9C8F84", "#DDD0C3", "#E9A3A6", None, None),            # the grey field rat, empty-handed
    ("#A8744A", "#F0D6B0", "#E9A3A6", "kasa", "stick"),       # a brown farm rat under a straw hat
    ("#ECE8E0", "#FFFFFF", "#F2A8B4", None, "lantern"),       # a white rat with a lit lantern
    ("#5E6478", "#C0C6D4", "#E9A3A6", "pot", "spear"),        # a slate rat in a pot helmet with a spear
    ("#D88A4A", "#F6DDB8", "#EFA88E", "leaf", "lid"),         # a ginger rat, leaf on its head, a pot lid shield
    ("#7A6A9A", "#D8D0EA", "#E9A3A6", "band", "mallet"),      # a lilac rat in a blue headband with a wooden mallet
]
RAT_KINGS = [  # fur, belly, pink, cape (or None), crown colour, crown style, weapon
    ("#857266", "#D9C7B5", "#E48F98", "#8E2F4A", GOLD, "royal", "staff"),
    ("#8A5A3A", "#EACCA0", "#E48F98", None, GOLD, "royal", "mallet"),
    ("#E8E2D8", "#FFFFFF", "#F2A8B4", "#2E5E9A", "#C9D1DE", "spiky", "katana"),
    ("#4A4458", "#8A8298", "#C87A8A", "#B02A32", GOLD, "flame", "spear"),
    ("#D8A050", "#F6E2B8", "#EFA88E", "#5A2E8A", "#C9D1DE", "royal", "trident"),
    ("#6E7488", "#C9CFDA", "#E48F98", None, GOLD, "spiky", "axe"),
    ("#A89080", "#EDE4D4", "#E9A3A6", "#2E8A5A", GOLD, "kasa", "lantern"),
]


def enemy_rat(pen, boss, v=0):
    if boss:
        fur, belly, pink, cape, crown_c, crown_s, weapon = RAT_KINGS[v]
        head = hand = None
    else:
        fur, belly, pink, head, hand = RAT_MINIONS[v]
        cape = None
    e_shadow(pen, 40)
    if boss and weapon == "trident":
        a_mane(pen, 2, -62, 54, "#F3E7CF", n=16, inner=0.82)
    if boss and weapon == "axe":
        a_banner(pen, DANGER, GOLD, top=-118)
    if cape:
        e_cape(pen, cape, "#F3E7CF", top=-64, spread=52)
    e_tail(pen, quad_bezier((30, -16), (62, -10), (48, -54), 12), 6.5, 2.6, pink)
    big = 1.15 if boss else 1.0
    ears = ((18, -80, 15), (-12, -86, 15)) if head not in ("kasa", "pot") else ((30, -72, 12), (-24, -80, 11))
    for cx, cy, r in ears:
        ear = circle_pts(cx, cy, r * big, 28)
        pen.part(ear, fur)
        pen.flat(circle_pts(cx - 1, cy - 1, r * 0.62 * big, 24), pink)
    e_feet(pen, pink, rx=10)
    if boss and weapon == "mallet":
        body = e_body(pen, e_round(rx=44, ry=39, cy=-45), fur)    # the fat one
    else:
        body = e_body(pen, e_round(), fur)
    e_belly(pen, -6, -24, 24, 16, belly, body)
    if boss:
        ruff_c = "#F3E7CF" if weapon != "mallet" else DANGER
        ruff = [(x, y) for x, y in ellipse_pts(10, -18, 40, 10, 40)]
        pen.part(clip(ruff, body), ruff_c, sil=False)
        for x in (-16, -2, 12, 26):
            pen.flat(clip(circle_pts(x, -17, 2.2, 10), body), OUT if weapon != "mallet" else GOLD)
    muzzle = ellipse_pts(-34, -40, 15, 11, 32)
    pen.part(muzzle, belly)
    pen.flat(minus(muzzle, translate(muzzle, 4, -4)), shade(belly, 0.22))
    pen.part(rrect_pts(-40, -32, 8, 8, 2), WHITE, sil=False)
    pen.stroke([(-36, -32), (-36, -24.5)], OUT, 1.0)
    pen.part(circle_pts(-48, -43, 4.5, 16), "#D46A7E")
    for dy in (-3, 3):
        pen.stroke([(-40, -40 + dy), (-58, -42 + dy * 2.2)], OUT, 1.1)
    if boss:
        if weapon == "spear":
            e_eyes(pen, "glow", -56, xs=(-10, -26), s=5.5, colour="#FF5A3C", brow=1.1)
        else:
            e_eyes(pen, "white", -56, xs=(-10, -26), s=6.5, brow=0.7 if weapon != "katana" else 1.0)
        pen.stroke([(-18, -70), (-4, -44)], "#B05060", 1.8)
        if crown_s == "kasa":
            # the travelling king: a wide straw hat with a small crown pinned on top
            a_kasa(pen, 4, -74, 96, 32, tilt=-6)
            e_crown(pen, 2, -100, 18, 11, points=3, tilt=-6, gem=DANGER)
        else:
            e_crown(pen, 4, -80, 34, 24, colour=crown_c, tilt=8, style=crown_s,
                    gem=DANGER if crown_s != "spiky" else DIAMOND)
        grip = (-46, -18)
        if weapon == "staff":
            w_staff(pen, grip, 0, DANGER, up=58, down=14, shaft=GOLD_SHADE, r=6)
        elif weapon == "mallet":
            w_mallet(pen, grip, 14, size=1.05)
        elif weapon == "katana":
            w_sword(pen, grip, -10, 50, 8, curve=0.5, guard=GOLD, hilt="#2E5E9A")
        elif weapon == "trident":
            w_trident(pen, grip, 4, up=60, head="#C9D1DE", shaft="#5A2E8A")
        elif weapon == "axe":
            w_axe(pen, grip, 14, length=72)
        elif weapon == "lantern":
            a_lantern(pen, grip, colour=DANGER, rise=76)
        else:
            w_spear(pen, grip, 4, up=62, down=14, head=GOLD, shaft="#2A2436", tassel=DANGER)
        e_hand(pen, grip[0], grip[1], 6.5, pink)
    else:
        e_eyes(pen, "dot", -56, xs=(-10, -26), s=5.5)
        if head == "kasa":
            a_kasa(pen, 2, -76, 78, 26, tilt=-6)
        elif head == "pot":
            a_pot(pen, 2, -78, 58, 18)
        elif head == "leaf":
            a_leaf(pen, 4, -80, size=0.9, deg=22)
        elif head == "band":
            a_headband(pen, body, -72, 8, "#2E6ABA", tail_from=(26, None))
        grip = (-44, -22)
        if hand == "stick":
            w_club(pen, grip, -10, length=44, head=6.5)
        elif hand == "lantern":
            a_lantern(pen, grip)
        elif hand == "spear":
            w_spear(pen, grip, -2, up=54, down=18, tassel=None)
        elif hand == "lid":
            a_shield(pen, -40, -30, 19, "#9A6A3A", "#6A4A2A", mark=GOLD)
        elif hand == "mallet":
            w_mallet(pen, grip, 12, colour=WOOD, band="#6A4A2A", size=0.85)
        if hand:
            e_hand(pen, grip[0], grip[1], 6.5, pink)


# Bandit looks: fur, belly, head cloth, and what each carries.
BANDITS = [
    ("#C48C5A", "#EFD2A6", "#C8383A", "dagger"),
    ("#7A8AA0", "#D6DCE6", "#3F8A4A", "club"),
    ("#6A4A3A", "#D8B48A", "#6A3A8A", "hair"),
    ("#4A4458", "#A89AB8", "#E8B83A", "hatchet"),
    ("#E8E0D0", "#FFFFFF", "#2E9A9A", "torch"),
]
BANDIT_CHIEFS = [
    ("#A8703E", "#E8C48E", "#8E1E2A", "sword"),
    ("#6E7488", "#C9CFDA", "#2A2436", "axe"),
    ("#8A4A2A", "#E8B890", "#B8963E", "furhat"),
    ("#3A3448", "#8A82A0", "#C8A040", "club"),
    ("#B8583A", "#F0C8A0", "#2A2436", "horned"),
]


def w_axe(pen, grip, deg, length=70.0, blade="#C9D1DE", shaft=WOOD):
    """A long axe: a shaft and a broad crescent blade near its top, facing forward."""
    pen.part(held(capsule((0, 18), (0, -length), 2.8, 4), grip, deg), shaft)
    top = -length + 16
    bl = [(0, top + 12), (-4, top + 12)] + arc_pts(-6, top, 17, 16, 90, 270, 12) + [(-4, top - 12), (0, top - 12)]
    pen.part(held(bl, grip, deg), blade)
    pen.flat(held(clip(bl, left_of(-14, -14, 0, -200)), grip, deg), shade(blade, 0.25))
    pen.part(held([(0, -length - 4), (4, -length - 16), (-4, -length - 16)], grip, deg), blade)


def enemy_bandit(pen, boss, v=0):
    fur, belly, cloth, gear = (BANDIT_CHIEFS if boss else BANDITS)[v]
    e_shadow(pen, 40)
    body = e_round()
    if gear not in ("hair", "furhat", "horned"):
        # bandana tails flying out behind
        for slope, ph, w0 in ((-0.25, 0.0, 7.0), (0.35, 1.6, 6.0)):
            pts = [(30 + 24 * t, -70 + slope * 24 * t + 2.4 * math.sin(ph + t * 4.5) * t) for t in (i / 8 for i in range(9))]
            pen.part(ribbon(pts, [w0 - 2.5 * i / 8 for i in range(9)]), cloth)
    if boss and gear == "axe":
        w_axe(pen, (-44, -24), 14, length=74)
    if boss and gear == "club":
        a_mane(pen, 4, -50, 52, "#8A6A4A", n=18, inner=0.85)
    e_feet(pen, "#5A4636")
    e_body(pen, body, fur)
    e_belly(pen, -4, -24, 24, 15, belly, body)
    if gear not in ("hair", "furhat", "horned"):
        band = clip(body, rect_pts(-100, -200, 200, 132))
        pen.part(band, cloth, sil=False)
        pen.flat(clip(band, left_of(-8, -20)), shade(cloth, 0.3))
        for x, y in ((-14, -78), (4, -76), (20, -78), (-26, -72)):
            pen.flat(clip(circle_pts(x, y, 2.2, 10), band), "#FFFFFF", op=0.8)
        pen.part(circle_pts(33, -70, 6, 16), cloth)
    else:
        a_scarf(pen, body, -22, cloth)
    if boss:
        # a patch over the near eye, a scar over the far one
        e_eyes(pen, "white", -55, xs=(-8, -26), s=6.5, brow=0.8, only=(1,))
        pen.stroke([(-40, -66), (30, -62)], OUT, 2.4)
        patch = ellipse_pts(-9, -55, 8, 8.5, 20)
        pen.part(patch, "#2A2436", sil=False)
        pen.stroke([(-33, -64), (-20, -50)], "#D88A7A", 1.8)
        e_mouth(pen, "grin", -20, -36, 16)
        pen.part(circle_pts(24, -44, 3.5, 12), GOLD, sil=False)
        if gear == "sword":
            e_crown(pen, 6, -80, 30, 18, tilt=10, points=4)
            w_sword(pen, (-44, -24), -16, 40, 8, curve=0.9, guard=GOLD, hilt="#5A2A2A")
        elif gear == "axe":
            e_crown(pen, 6, -80, 30, 20, colour="#8A93A8", gem=DANGER, tilt=10, points=4, style="spiky")
        elif gear == "club":
            e_crown(pen, 6, -80, 30, 18, tilt=10, points=5)
            w_club(pen, (-44, -24), 6, colour=WOOD, length=60, head=13, studs=5, stud_c=GOLD)
        elif gear == "horned":
            e_horn(pen, (-18, -84), (-44, -112), 10, 11, BONE, rings=2)
            e_horn(pen, (20, -84), (46, -112), -10, 11, BONE, rings=2)
            a_pot(pen, 2, -78, 72, 24, colour=IRON, rim=GOLD)
            w_sword(pen, (-44, -24), -4, 54, 10, guard=GOLD, hilt="#2A2436")
        else:
            # a round fur hat with a fluffy band, a small crown pinned on top
            hat = clip(ellipse_pts(4, -84, 42, 20, 40), rect_pts(-100, -200, 200, 120))
            pen.part(hat, "#7A5A3A")
            pen.flat(clip(hat, left_of(-14, -22)), shade("#7A5A3A", 0.3))
            for i in range(7):
                pen.part(circle_pts(-30 + i * 11, -82 + abs(i - 3) * 1.2, 7, 14), "#D8BC8A")
            e_crown(pen, 6, -100, 22, 14, points=3, tilt=-5, gem=DANGER)
            w_spear(pen, (-44, -24), -4, up=62, down=16, head=GOLD, shaft="#5A2A2A", tassel=cloth)
    else:
        mask = clip([(-60, -63), (40, -66), (40, -50), (-60, -46)], body)
        pen.part(mask, "#2A2436", sil=False)
        e_eyes(pen, "white", -55, xs=(-8, -26), s=5.8, brow=0.45)
        e_mouth(pen, "smirk", -18, -34, 14)
        for x, y in ((-28, -30), (-22, -26), (-14, -28), (-30, -24)):
            pen.flat(circle_pts(x, y, 0.9, 8), shade(fur, 0.45))
        if gear == "dagger":
            w_dagger(pen, (-42, -24), -24)
        elif gear == "club":
            w_club(pen, (-42, -24), -6, length=48, head=10, studs=3)
        elif gear == "hatchet":
            grip = (-42, -24)
            pen.part(held(capsule((0, 8), (0, -36), 2.4, 4), grip, 6), WOOD)
            head = [(0, -24), (-3, -24)] + arc_pts(-4, -31, 10, 10, 90, 270, 10) + [(-3, -38), (0, -38)]
            pen.part(held(head, grip, 6), "#C9D1DE")
            pen.flat(held(clip(head, left_of(-9, -9, 0, -100)), grip, 6), shade("#C9D1DE", 0.25))
        elif gear == "torch":
            gx, gy = -42, -24
            pen.part(capsule((gx, gy + 8), (gx + 4, gy - 36), 2.6, 4), WOOD)
            pen.part(rrect_pts(gx - 1.5, gy - 40, 11, 6, 2), "#6A4A2A")
            pen.shape(circle_pts(gx + 6, gy - 56, 17, 24), "#FFB74D", op=0.3)
            pen.part(e_flame(gx + 6, gy - 38, 10, 36, lean=4), "#FF7043")
            pen.flat(e_flame(gx + 6, gy - 39, 5.5, 21, lean=3), "#FFE27A")
        else:
            # spiky dark hair with a topknot
            hair = [(-34, -68)]
            for i in range(9):
                t = i / 8
                hair.append((-34 + 68 * t, -84 - (8 if i % 2 == 0 else 0) + abs(t - 0.5) * 18))
            hair += [(36, -62), (30, -70), (0, -78), (-28, -62)]
            pen.part(hair, "#2A2436")
            pen.part(circle_pts(10, -94, 8, 16), "#2A2436")
            pen.part(rrect_pts(2, -90, 16, 4, 2), cloth)
            w_spear(pen, (-42, -24), -2, up=56, down=18, tassel=cloth)
    e_hand(pen, -42 if not boss else -44, -24, 6.5, fur)


def enemy_ronin(pen, boss, v=0):
    face, gi, collar = "#E2C49C", ("#4A5478" if not boss else "#3A2F4A"), "#D8D3C4"
    # v1: a bare-headed swordsman in red with a white headband, blade drawn; his captain in white
    # lacquer under a crescent moon
    # v2: a spearman in a blue pot helmet; his captain in red lacquer with a banner on his back
    if v == 1:
        gi = "#9A2A2E" if not boss else "#E8E4DA"
    elif v == 2:
        gi = "#3A7A5A" if not boss else "#2A2436"
        if boss:
            a_banner(pen, "#F3E7CF", DANGER, pole="#2A2436", top=-118)
    e_shadow(pen, 40)
    body = e_round()
    # scabbard behind the body, the hilt in front
    pen.part(capsule((-20, -22), (50, -35), 4, 4), "#3A2A44" if v == 0 else "#1E1B2E")
    if boss:
        pen.part(capsule((-10, -16), (56, -20), 3.6, 4), "#7A2E2A")
    e_feet(pen, "#C9A86E")
    e_body(pen, body, face)
    robe = clip(body, rect_pts(-100, -40, 200, 60))
    pen.part(robe, gi, sil=False)
    pen.flat(clip(robe, left_of(-8, -14)), shade(gi, 0.3))
    pen.flat(clip([(-24, -40), (-6, -20), (10, -40)], robe), "#CFC8B6")
    pen.stroke([(-26, -40), (-6, -17), (12, -40)], collar, 3.0)
    obi = clip(body, rect_pts(-100, -16, 200, 7))
    pen.part(obi, "#B8963E" if not boss else GOLD, sil=False)
    if boss:
        # a lacquered helmet: laced neck guard flaring at the back, a dome, gold horns on the brow
        lacquer = ("#2E2638", "#EDEAE2", "#B02A32")[v]
        guard = [(8, -74), (44, -74), (56, -50), (18, -56)]
        pen.part(guard, lacquer)
        for t in (0.33, 0.66):
            pen.stroke([(8 + 10 * t, -74 + 18 * t), (44 + 12 * t, -74 + 24 * t)], "#B02A32", 1.8)
        helm = clip(ellipse_pts(4, -70, 42, 34, 40), rect_pts(-100, -200, 200, 134))
        pen.part(helm, lacquer)
        pen.flat(clip(helm, left_of(-14, -20)), shade(lacquer, 0.4))
        for x in (-10, 8, 24):
            pen.stroke([(x * 0.6 + 2, -102), (x, -68)], shade(lacquer, 0.5), 1.4)
        pen.part(rrect_pts(-46, -70, 60, 6, 3), GOLD)
        if v != 1:
            e_horn(pen, (-8, -90), (-38, -116), 8, 9, GOLD)
            e_horn(pen, (8, -90), (34, -118), -8, 9, GOLD)
            pen.part(circle_pts(0, -92, 6, 16), GOLD)
        else:
            moon = minus(circle_pts(0, -100, 20, 40), circle_pts(0, -108, 18, 40))
            pen.part(moon, GOLD)
            pen.part(circle_pts(0, -90, 6, 16), DANGER)
        e_eyes(pen, "white", -56, xs=(-8, -26), s=6.2, brow=1.1, colour="#FFE27A")
        for side in (-1, 1):
            pen.part(ribbon(quad_bezier((-18, -45), (-18 + side * 10, -47), (-18 + side * 16, -38), 6), [5, 4.5, 4, 3.5, 3, 2, 1]), OUT)
        e_mouth(pen, "frown", -18, -34, 12)
        plate = rrect_pts(34, -42, 22, 24, 5)
        pen.part(plate, lacquer)
        for yy in (-34, -26):
            pen.stroke([(35, yy), (55, yy)], "#B02A32", 1.6)
        pen.part(capsule((-30, -26), (-52, -34), 3.2, 4), "#E6DFD0")
        pen.part(ellipse_pts(-28, -25, 2.8, 7, 16, 0.3), GOLD)
        e_hand(pen, -44, -30, 7, face)
    else:
        e_eyes(pen, "white", -55, xs=(-8, -26), s=5.5, brow=0.7)
        pen.flat(clip(body, rect_pts(-100, -72, 200, 10)), shade(face, 0.35))
        e_mouth(pen, "frown", -20, -40, 10)
        for x, y in ((-30, -44), (-24, -42), (-16, -44), (-20, -46)):
            pen.flat(circle_pts(x, y, 0.9, 8), shade(face, 0.5))
        if v == 1:
            a_headband(pen, e_round(), -70, 9, "#F3E7CF", tail_from=(26, None))
            pen.part(circle_pts(6, -88, 8, 16), "#2A2436")
            w_sword(pen, (-44, -30), -8, 46, 7, curve=0.35, guard=GOLD, hilt="#2A2436")
            e_hand(pen, -44, -30, 6.5, face)
            return
        if v == 2:
            a_pot(pen, 2, -74, 70, 22, colour="#2E4A7A", rim=GOLD)
            w_spear(pen, (-44, -30), -2, up=52, down=22, tassel=None)
            e_hand(pen, -44, -30, 6.5, face)
            return
        hat = quad_bezier((-55, -64), (-20, -92), (2, -102), 8) + quad_bezier((2, -102), (30, -90), (54, -72), 8)[1:] + \
            [(44, -66), (-42, -60)]
        pen.part(hat, "#D8B46A")
        pen.flat(clip(hat, left_of(-18, -30)), shade("#D8B46A", 0.3))
        for t in (0.25, 0.5, 0.75):
            pen.stroke([(2, -100), (-53 + 105 * t, -63 - 6 * t)], shade("#D8B46A", 0.4), 1.3)
        pen.part(capsule((-30, -26), (-50, -33), 3.0, 4), "#E6DFD0")
        pen.part(ellipse_pts(-28, -25, 2.6, 6.5, 16, 0.3), STEEL)
        e_hand(pen, -44, -30, 6.5, face)


def enemy_wolf(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    fur, belly, eye = ("#7E8CA8", "#D6DCE6", GOLD) if not boss else ("#4E5873", "#C9CFDA", DANGER)
    if mv == 1:
        fur, belly, eye = "#B08A5A", "#F0DCC0", "#7FF0FF"
    elif bv == 1:
        fur, belly, eye = "#E8ECF2", "#FFFFFF", "#4FC3F7"
    e_shadow(pen, 40)
    if bv == 1:
        a_mane(pen, 4, -60, 56, "#B8C4D8", n=14)
    body = e_round()
    e_tail(pen, quad_bezier((26, -22), (54, -26), (46, -72), 12), 9, 4, fur, tipc=belly, bulge=8)
    e_ear(pen, (10, -78), (34, -68), (30, -104), fur, inner="#C78A9A")
    e_ear(pen, (-26, -76), (0, -82), (-14, -106), fur, inner="#C78A9A")
    e_feet(pen, shade(fur, 0.35), claws=WHITE)
    e_body(pen, body, fur)
    e_belly(pen, -8, -24, 22, 15, belly, body)
    muzzle = rotate(ellipse_pts(-36, -40, 18, 11, 32), -8, -36, -40)
    pen.part(muzzle, belly)
    pen.flat(minus(muzzle, translate(muzzle, 4, -5)), shade(belly, 0.25))
    pen.part(ellipse_pts(-51, -45, 5, 4, 16), OUT)
    pen.stroke([(-51, -36), (-30, -33)], OUT, 1.8)
    pen.shape([(-48, -35.5), (-44, -35.5), (-46, -29)], WHITE, OUT, 1.0)
    pen.shape([(-38, -34.5), (-34, -34), (-36, -28)], WHITE, OUT, 1.0)
    if mv == 1:
        a_scarf(pen, body, -26, DANGER, length=22)
    e_eyes(pen, "slit", -58, xs=(-10, -26), s=6, colour=eye, brow=0.7 if not boss else 1.1)
    if boss:
        pen.stroke([(-20, -74), (-2, -44)], "#E8A0A8", 2.0)
        for x in (-22, -8, 6, 20):
            pen.shape([(x - 3, -14), (x + 3, -14), (x, -6)], STEEL, OUT, 1.0)
        e_crown(pen, 6, -82, 30, 22, colour="#8A93A8", gem="#7FF0FF", tilt=-6, style="spiky")



def enemy_skeleton(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    e_shadow(pen, 38)
    body = e_round()
    if boss:
        e_cape(pen, "#5E1E2A" if bv == 0 else "#2E3E7A", "#8A2E3A" if bv == 0 else "#6A8AD8", top=-58, spread=50)
    e_feet(pen, BONE, rx=10, ry=5.5)
    e_body(pen, body, BONE)
    # the jaw: a dark line under the cheek and a row of teeth at the front
    pen.stroke(quad_bezier((-41, -40), (-18, -36), (4, -30), 8), shade(BONE, 0.45), 1.6)
    teeth = rrect_pts(-34, -36, 28, 10, 3)
    pen.part(teeth, light(BONE, 0.4), sil=False)
    for x in (-27, -20, -13):
        pen.stroke([(x, -35), (x, -27)], OUT, 1.2)
    pen.stroke([(-33, -31), (-7, -31)], OUT, 1.2)
    pen.shape([(-26, -48), (-19, -47), (-23, -41)], "#2A2436")
    pen.stroke([(14, -82), (10, -74), (16, -70), (12, -62)], shade(BONE, 0.45), 1.5)
    if bv == 1:
        e_eyes(pen, "socket", -54, xs=(-8, -28), s=6.5, colour="#4FC3F7", brow=1.0)
        e_crown(pen, 4, -80, 36, 24, colour=GOLD, gem="#4FC3F7", tilt=6, style="spiky")
        w_scythe(pen, (-42, -20), 22, length=72, blade="#B8C0CC")
    elif boss:
        helm = clip(body, rect_pts(-100, -200, 200, 128))
        pen.part(helm, IRON, sil=False)
        pen.flat(clip(helm, left_of(-10, -16)), shade(IRON, 0.35))
        pen.stroke(e_chord(-74), "#8A93A8", 2.2)
        e_horn(pen, (-22, -78), (-50, -108), 10, 10, BONE, rings=3)
        e_horn(pen, (24, -78), (48, -110), -10, 10, BONE, rings=3)
        crest = [(-6, -82), (10, -84)] + quad_bezier((10, -84), (30, -106), (54, -96), 8)[1:] + \
            quad_bezier((54, -96), (24, -116), (-6, -104), 8)[1:]
        pen.part(crest, DANGER)
        pen.flat(clip(crest, below((-10, -92), (60, -88))), shade(DANGER, 0.3))
        e_eyes(pen, "socket", -54, xs=(-8, -28), s=6.5, colour="#FF5A3C", brow=1.0)
        w_sword(pen, (-42, -20), -6, 58, 10, blade="#B8C0CC", edge="#FF5A3C", guard=IRON)
    else:
        e_eyes(pen, "socket", -54, xs=(-8, -28), s=6, colour=DANGER, brow=0.3)
        if mv == 1:
            a_pot(pen, 2, -76, 64, 20, colour="#6A5A4A", rim="#8A7A5A")
            w_spear(pen, (-42, -22), -2, up=56, down=18, head="#A89A88", tassel="#3F8A4A")
            e_hand(pen, -42, -22, 6, BONE)
            a_shield(pen, -34, -28, 20, "#3F8A4A", "#6A5A4A", mark=BONE)
            return
        w_sword(pen, (-42, -22), -8, 30, 7, blade="#A89A88", guard="#7A6A58", hilt="#5A4636")
        for x, y in ((-45, -50), (-43, -60)):
            pen.flat(circle_pts(x, y, 1.6, 8), "#C8743A")
    e_hand(pen, -42, -22 if not boss else -20, 6, BONE)


def enemy_goblin(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    skin, belly = ("#5DAA48", "#B8E08A") if not boss else ("#3F8A3A", "#9ACF6E")
    if bv == 1:
        skin, belly = "#7A4AAA", "#C8A8E8"
        a_mane(pen, 0, -66, 52, "#F3E7CF", n=11)
    if mv == 1:
        skin, belly = "#4A7ACF", "#B8D4F8"
    e_shadow(pen, 40)
    body = e_round()
    e_ear(pen, (26, -64), (34, -46), (54, -76), skin, inner=shade(skin, 0.2))
    e_feet(pen, shade(skin, 0.35), claws=BONE)
    e_body(pen, body, skin)
    e_belly(pen, -6, -24, 22, 14, belly, body)
    if boss:
        e_horn(pen, (-16, -80), (-32, -114), 8, 12, "#F1E3B5", rings=3)
        e_horn(pen, (14, -82), (22, -116), -8, 12, "#F1E3B5", rings=3)
        e_crown(pen, 0, -80, 24, 16, tilt=-4, points=4)
    elif mv == 1:
        e_horn(pen, (0, -82), (-6, -108), 5, 13, GOLD, rings=2)
    else:
        e_horn(pen, (-10, -80), (-18, -102), 4, 9, "#F1E3B5")
        e_horn(pen, (12, -82), (16, -100), -3, 8, "#F1E3B5")
    e_ear(pen, (-32, -58), (-30, -44), (-55, -70), skin, inner=shade(skin, 0.2))
    nose = ellipse_pts(-36, -44, 8, 7, 20)
    pen.part(nose, shade(skin, 0.12))
    e_eyes(pen, "white", -58, xs=(-12, -28), s=6.5 if not boss else 7, colour="#FBF3B8",
           brow=0.35 if not boss else 1.0)
    e_mouth(pen, "grin", -14, -32, 22 if not boss else 24, teeth="#F7F1D8")
    if boss:
        pen.part(circle_pts(30, -44, 4, 14), GOLD, sil=False)
        if bv == 1:
            w_trident(pen, (-44, -22), -2, up=64, head=GOLD, shaft="#4A3A5A")
        else:
            w_club(pen, (-44, -22), -4, colour=IRON, length=58, head=12, studs=6, stud_c=GOLD)
    elif mv == 1:
        w_mallet(pen, (-42, -22), 10, size=0.95)
    else:
        w_club(pen, (-42, -22), -4, length=46, head=9, studs=3)
    e_hand(pen, -42 if not boss else -44, -22, 7, skin)


def enemy_spider(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    body_c, leg_c, mark = ("#5E3C86", "#3E2860", "#8CD64E") if not boss else ("#4A2A70", "#2E1C4E", DANGER)
    if mv == 1:
        body_c, leg_c, mark = "#D8782A", "#3A2A2A", "#FFE27A"
        a_web(pen, 0, -62, 52)
    elif bv == 1:
        body_c, leg_c, mark = "#8A1E2A", "#2A1E2A", GOLD
        a_mane(pen, 2, -58, 58, "#3A2A3A", n=16, inner=0.8)
    e_shadow(pen, 50)
    body = egg_pts(2, -50, 34, 30, 64)

    def leg(hip, top, foot, w, colour):
        c = quad_bezier(hip, top, foot, 12)
        pen.part(ribbon(c, [w * (1.1 - 0.55 * i / 12) for i in range(13)]), colour)

    # eight arched legs: the far pair on each side first, a shade darker
    for hip, top, foot in (((14, -60), (40, -96), (50, -6)), ((-10, -60), (-36, -96), (-46, -6))):
        leg(hip, top, foot, 7, shade(leg_c, 0.3))
    for hip, top, foot in (((18, -52), (50, -82), (54, -4)), ((-14, -52), (-48, -82), (-52, -4))):
        leg(hip, top, foot, 7, shade(leg_c, 0.15))
    e_body(pen, body, body_c)
    if boss:
        hour = [(16, -76), (30, -74), (22, -64), (30, -52), (16, -54), (24, -64)]
        pen.flat(clip(hour, body), mark)
    elif mv == 1:
        for y in (-70, -58, -46):
            pen.flat(clip(rect_pts(-60, y, 120, 5), body), OUT)
    else:
        for x, y, r in ((18, -68, 5), (28, -56, 4), (16, -52, 3.5)):
            pen.flat(clip(circle_pts(x, y, r, 16), body), mark)
    for hip, top, foot in (((22, -36), (48, -56), (44, -3)), ((8, -28), (30, -44), (28, -3)),
                           ((-18, -36), (-46, -56), (-42, -3)), ((-4, -28), (-26, -44), (-24, -3))):
        leg(hip, top, foot, 8, leg_c)
    for x in (-22, -8):
        fang = quad_bezier((x - 4, -26), (x - 6, -14), (x + 1, -8), 6) + quad_bezier((x + 1, -8), (x, -16), (x + 4, -26), 6)[1:]
        pen.part(fang, "#8CD64E" if not boss else "#C9F08A")
    eye_c = DANGER if not boss else "#FFE27A"
    e_eyes(pen, "glow", -52, xs=(-8, -25), s=6.5, colour=eye_c, brow=0.6 if not boss else 1.1)
    e_eyes(pen, "glow", -66, xs=(-2, -17), s=3.5, colour=eye_c)
    if boss:
        e_eyes(pen, "glow", -40, xs=(0, -20), s=3.0, colour=eye_c)
        e_crown(pen, 2, -78, 30, 22, colour=GOLD, gem="#8CD64E", tilt=-8, points=3, style="spiky")
        pen.shape(ellipse_pts(-7, -2, 2.8, 4, 12), "#C9F08A", OUT, 1.0)


def enemy_soldier(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    steel, mail, tabard = ("#98A3B8", "#6E7890", "#B8363A") if not boss else ("#7E889E", "#565E74", "#8E1E2A")
    if mv == 1:
        tabard = "#2E5E9A"
        a_banner(pen, "#2E5E9A", GOLD)
    elif bv == 1:
        steel, mail, tabard = "#C8A040", "#8A6A2A", "#2A2436"
    e_shadow(pen, 40)
    body = e_round()
    if bv == 0 and boss:
        plume = quad_bezier((0, -86), (28, -118), (56, -90), 10) + quad_bezier((56, -90), (34, -104), (10, -80), 8)[1:]
        pen.part(plume, DANGER)
        pen.flat(clip(plume, below((0, -96), (60, -94))), shade(DANGER, 0.3))
    e_feet(pen, "#4A5266")
    e_body(pen, body, steel)
    skirt = clip(body, rect_pts(-100, -26, 200, 40))
    pen.part(skirt, mail, sil=False)
    for y in (-22, -16, -10):
        for x in range(-40, 44, 6):
            pen.flat(clip(circle_pts(x + (3 if y % 12 else 0), y, 1.3, 8), skirt), shade(mail, 0.35))
    front = clip([(-34, -44), (-2, -44), (2, -8), (-34, -8)], body)
    pen.part(ccw(front), tabard, sil=False)
    pen.flat(clip(ccw(front), left_of(-22, -24)), shade(tabard, 0.3))
    pen.stroke(e_chord(-44), shade(steel, 0.4), 2.0)
    pen.stroke(arc_pts(0, -46, 37, 35, 205, 335, 16), "#C9D1DE", 2.0)
    slit = clip([(-50, -62), (14, -64), (14, -52), (-50, -50)], body)
    pen.part(ccw(slit), "#1E1B2E", sil=False)
    for x, y in ((-34, -70), (-20, -72), (22, -70), (30, -60)):
        pen.flat(circle_pts(x, y, 1.6, 8), shade(steel, 0.4))
    pen.stroke([(-2, -84), (0, -64)], shade(steel, 0.35), 2.2)
    if bv == 1:
        moon = minus(circle_pts(0, -98, 22, 40), circle_pts(0, -107, 20, 40))
        pen.part(moon, "#F3E7CF")
        pen.part(circle_pts(0, -80, 6, 16), DANGER)
    if boss and bv == 0:
        e_horn(pen, (-10, -80), (-40, -112), 10, 10, GOLD)
        e_horn(pen, (10, -82), (30, -116), -10, 10, GOLD)
        pen.part(circle_pts(-2, -80, 6, 16), GOLD)
    if boss:
        e_eyes(pen, "glow", -57, xs=(-10, -28), s=4.5, colour="#FF5A3C", brow=1.1)
        for x in (-36, 38):
            plate = clip(circle_pts(x, -44, 16, 28), rect_pts(x - 20, -64, 40, 22))
            pen.part(plate, steel)
            pen.stroke([(x - 14, -48), (x + 14, -48)], GOLD, 1.8)
        # a long axe leaning back over the shoulder (the golden general: a great sword)
        grip, deg = (-42, -26), 10
        if bv == 1:
            w_sword(pen, grip, -4, 62, 12, blade="#C9D1DE", edge="#FFFFFF", guard=GOLD, hilt="#2A2436")
            e_hand(pen, -42, -26, 7, steel)
            return
        pen.part(held(capsule((0, 18), (0, -70), 2.6, 4), grip, deg), WOOD)
        blade = [(0, -42), (-4, -42)] + arc_pts(-6, -54, 15, 14, 90, 270, 12) + [(-4, -66), (0, -66)]
        pen.part(held(blade, grip, deg), "#C9D1DE")
        pen.flat(held(clip(blade, left_of(-14, -14, 0, -100)), grip, deg), shade("#C9D1DE", 0.25))
        pen.part(held([(0, -72), (4, -86), (-4, -86)], grip, deg), "#C9D1DE")
    else:
        e_eyes(pen, "glow", -57, xs=(-10, -28), s=4, colour="#FFF3C4", brow=0.45)
        pen.part(rrect_pts(-6, -90, 12, 8, 3), shade(steel, 0.15))
        if mv == 1:
            w_sword(pen, (-44, -26), -6, 40, 8, guard=GOLD, hilt="#2E5E9A")
        else:
            w_spear(pen, (-44, -26), -2, up=56, down=20)
    e_hand(pen, -44 if not boss else -42, -26, 7, steel)


def enemy_fox(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    fur, white, dark = ("#E8843A", "#FBF3E6", "#5A2E2A") if not boss else ("#F6EEE2", "#FFFFFF", "#B8323A")
    if mv == 1:
        fur, white, dark = "#6A4A9A", "#EDE4FA", "#2A2040"
    elif bv == 1:
        fur, white, dark = "#3A3450", "#C8BEE0", "#FF7AC8"
    if boss:
        # the nine tails are the crown here: drawn smaller so that they fan out well past the body
        pen = pen.rescaled(ENEMY_BOSS_K * 0.86)
    e_shadow(pen, 40)
    body = e_round()
    fire = "#7FD8FF" if mv == 0 and bv == 0 else "#FF7AC8"
    if boss:
        for i in range(9):
            a = math.radians(-160 + 144 * i / 8)
            tip = (10 + math.cos(a) * 60, -44 + math.sin(a) * 82)
            mid = (10 + math.cos(a) * 40 + 8, -44 + math.sin(a) * 46 - 4)
            e_tail(pen, quad_bezier((12, -30), mid, tip, 12), 9, 1, ("#F7D79A" if i % 2 else "#F2B860") if bv == 0 else ("#5A4A7A" if i % 2 else "#4A3A6A"),
                   tipc="#FFF3C4" if bv == 0 else "#FF9AD8",
                   bulge=13, tip=0.4)
    else:
        tails = (((26, -22), (54, -24), (48, -68)), ((24, -24), (40, -50), (30, -88)), ((28, -20), (52, -8), (50, -36)))
        if mv == 1:
            tails = (((26, -22), (54, -30), (44, -84)), ((28, -20), (52, -6), (48, -44)))
        for base, ctrl, tip in tails:
            e_tail(pen, quad_bezier(base, ctrl, tip, 10), 8, 3, fur, tipc=white, bulge=9 if mv else 7)
    inner = dark if not boss else "#F2A9C8"
    e_ear(pen, (8, -80), (32, -68), (30, -104), fur, inner=inner, tipc=dark if not boss else None)
    e_ear(pen, (-26, -76), (-2, -82), (-18, -106), fur, inner=inner, tipc=dark if not boss else None)
    e_feet(pen, dark if not boss else "#E8DCCB")
    e_body(pen, body, fur)
    e_belly(pen, -8, -24, 22, 15, white, body)
    muzzle = rotate(egg_pts(-36, -40, 17, 9, 32), -6, -36, -40)
    pen.part(muzzle, white)
    pen.flat(minus(muzzle, translate(muzzle, 4, -5)), shade(white, 0.2))
    pen.part(ellipse_pts(-52, -43, 3.8, 3.2, 14), OUT)
    pen.stroke(quad_bezier((-48, -36), (-40, -33), (-32, -35), 6), OUT, 1.5)
    e_eyes(pen, "slit", -58, xs=(-10, -26), s=5.5, colour=GOLD if not boss else DANGER, brow=0.55 if not boss else 1.1)
    for x, y in ((-4, -48), (-22, -48)):
        pen.stroke([(x - 3, y), (x + 3, y + 3)], DANGER, 1.6)
    if boss:
        pen.part(e_flame(-14, -70, 4, 12), DANGER, sil=False)
        e_crown(pen, -6, -84, 22, 14, points=3, gem=DANGER, tilt=-6, style="spiky")
        orbs = ((-50, -90, 7), (-54, -20, 6))
    else:
        orbs = ((-46, -86, 6.5),)
    for x, y, r in orbs:
        f = e_flame(x, y + r, r * 0.9, r * 2.6, lean=r * 0.4)
        pen.part(f, fire)
        pen.flat(e_flame(x, y + r * 0.8, r * 0.5, r * 1.5, lean=r * 0.2), "#E8FAFF")


def enemy_oni(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    skin, horn = ("#D2463A", "#EFE2C0") if not boss else ("#A3262E", "#F4E8C8")
    if mv == 1:
        skin = "#3A6ACF"
    elif bv == 1:
        skin = "#2E4AAA"
    e_shadow(pen, 40)
    body = e_round()
    e_feet(pen, shade(skin, 0.4), claws=BONE)
    e_body(pen, body, skin)
    cloth = clip(body, rect_pts(-100, -24, 200, 40))
    pen.part(cloth, GOLD, sil=False)
    for x in (-30, -14, 2, 18, 32):
        pen.flat(clip([(x - 2, -24), (x + 3, -24), (x + 1, -8), (x - 3, -12)], cloth), OUT)
    hair = []
    for i in range(15):
        a = math.radians(196 + 148 * i / 14)
        r = 46 if i % 2 else 36
        hair.append((math.cos(a) * r * 1.02, -46 + math.sin(a) * r))
    hair = hair + [(30, -62), (0, -70), (-30, -62)]
    if boss:
        e_horn(pen, (-20, -74), (-46, -116), 16, 16, horn, rings=4)
        e_horn(pen, (18, -76), (42, -118), -16, 16, horn, rings=4)
    elif mv == 1:
        e_horn(pen, (-2, -80), (-8, -108), 6, 18, horn, rings=3)
    else:
        e_horn(pen, (-18, -76), (-32, -106), 7, 12, horn, rings=2)
        e_horn(pen, (16, -78), (28, -108), -7, 12, horn, rings=2)
    pen.part(hair, "#2A2436", sil=False)
    if boss:
        band = clip(e_round(), rect_pts(-100, -74, 200, 8))
        pen.part(band, GOLD, sil=False)
        pen.shape(ellipse_pts(-12, -70, 3.5, 3.5, 12), DANGER, OUT, 1.0)
    e_eyes(pen, "glow", -56, xs=(-10, -27), s=6, colour="#FFE27A", brow=0.9 if not boss else 1.3)
    mouth_y = -34
    e_mouth(pen, "grin" if not boss else "roar", -18, mouth_y, 20, teeth="#F4E8C8")
    for x in (-28, -8):
        pen.shape([(x - 3, mouth_y + 2), (x + 3, mouth_y + 2), (x + 0.5, mouth_y - 10)], "#F4E8C8", OUT, 1.2)
    if bv == 1:
        e_horn(pen, (-2, -82), (-6, -118), 4, 14, GOLD, rings=3)
        w_axe(pen, (-40, -24), 12, length=76)
    else:
        w_club(pen, (-40, -24), 0, colour=IRON, length=60 if boss else 50, head=12 if boss else 10,
               studs=7 if boss else 5, stud_c=GOLD if boss else STEEL)
    pen.part(rrect_pts(-46, -18, 12, 5, 2), GOLD)
    e_hand(pen, -40, -24, 7.5, skin)


def golem_body(cx=0.0, top=-90.0, w=78.0, h=82.0):
    pts = rrect_pts(cx - w / 2, top, w, h, 22, 6)
    return [(cx + (x - cx) * (1 - 0.1 * (y - top) / h), y) for x, y in pts]


def enemy_golem(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    stone, moss, rune = ("#8E8A86", "#6E9A4E", "#7FF0FF") if not boss else ("#6E6A78", "#5A7A4E", "#FF9F43")
    if mv == 1:
        stone, moss, rune = "#B8704A", "#C8885A", "#8CFF9A"
    elif bv == 1:
        stone, moss, rune = "#D8D4CC", "#C4BEB2", GOLD
        a_mane(pen, 0, -60, 60, GOLD_SHADE, n=24, inner=0.9)
    e_shadow(pen, 46)
    body = golem_body()
    pen.part(capsule((28, -52), (40, -42), 10, 6), shade(stone, 0.25))
    e_hand(pen, 42, -36, 12.5, shade(stone, 0.2))
    for x in (-18, 16):
        f = rrect_pts(x - 13, -16, 26, 16, 6)
        pen.part(f, shade(stone, 0.3))
    pen.part(body, stone)
    pen.flat(clip(body, left_of(-22, -28)), shade(stone, 0.32))
    for cx, cy, rx in ((-18, -90, 14), (12, -91, 11), (30, -84, 7)):
        pen.flat(clip(ellipse_pts(cx, cy, rx, 6, 20), body), moss)
    pen.stroke([(-28, -80), (-20, -74), (-24, -68)], shade(stone, 0.5), 1.6)
    pen.stroke([(28, -62), (20, -54), (26, -44), (20, -36)], shade(stone, 0.5), 1.6)
    pen.stroke([(-34, -24), (34, -26)], shade(stone, 0.45), 1.4)
    # eyes deep in a carved slot
    slot = rrect_pts(-40, -66, 44, 14, 5)
    pen.part(slot, shade(stone, 0.6), sil=False)
    e_eyes(pen, "glow", -58, xs=(-12, -30), s=4.4, colour=rune, brow=0.7 if not boss else 1.1)
    glyph = [(6, -50), (14, -39), (6, -28), (-2, -39), (6, -50)]
    pen.stroke(glyph, rune, 3.2, op=0.45, full=True)
    pen.stroke(glyph, rune, 1.6)
    pen.stroke([(6, -45), (6, -33)], rune, 1.6)
    if boss:
        for x, y, h, a in ((-26, -88, 24, -18), (-6, -92, 28, -4), (16, -90, 24, 12), (31, -82, 16, 24)):
            shard = rotate([(x - 6, y + 4), (x - 4, y - h * 0.7), (x, y - h), (x + 4, y - h * 0.7), (x + 6, y + 4)], a, x, y)
            pen.part(shard, rune)
            pen.flat(rotate([(x, y + 4), (x, y - h), (x + 4, y - h * 0.7), (x + 6, y + 4)], a, x, y), shade(rune, 0.3))
        for pts in (((14, -72), (24, -62), (20, -50)), ((-30, -18), (-20, -12), (-6, -16))):
            pen.stroke(list(pts), rune, 2.0)
    if mv == 1:
        pen.part(capsule((-2, -88), (-4, -100), 2.2, 4), "#6A4A2A")
        a_leaf(pen, -4, -98, colour="#5DAA48", size=0.6, deg=-50)
        a_leaf(pen, -4, -98, colour="#7FC85A", size=0.55, deg=45)
    pen.part(capsule((-24, -38), (-36, -28), 9, 6), stone)
    e_hand(pen, -40, -24, 13 if not boss else 14.5, stone)
    pen.stroke([(-48, -26), (-36, -24)], shade(stone, 0.45), 1.4)


def enemy_sea(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    skin, spot, belly, fin = ("#3C9A98", "#7FD0C0", "#BFE8D8", "#2E7C8C") if not boss else \
        ("#8A3A6E", "#C06AA0", "#F0C8DC", "#5E2450")
    if mv == 1:
        skin, spot, belly, fin = "#2E4E9A", "#6A9AE8", "#C8D8F8", "#1E3A7A"
    elif bv == 1:
        skin, spot, belly, fin = "#D8782A", "#F2B860", "#FBE0C0", "#A84A1A"
    e_shadow(pen, 46)
    body = e_round(cy=-50, ry=36)
    if boss:
        # two arms reach up behind, curling in at the tips
        e_tentacle(pen, (30, -36), 46, 12, shade(skin, 0.2), a0=-30, curl=-0.9, suckers=belly)
        e_tentacle(pen, (-28, -36), 44, 12, shade(skin, 0.2), a0=-150, curl=0.9, suckers=belly)
        legs = ((-30, -20, 110, 1.8), (-16, -16, 100, 1.4), (-2, -16, 92, 0.8), (12, -16, 84, -1.4), (26, -20, 72, -1.8))
    else:
        legs = ((-24, -20, 105, 1.6), (-8, -16, 95, 1.2), (8, -16, 85, -1.2), (24, -20, 75, -1.6))
    for x, y, a0, curl in legs:
        e_tentacle(pen, (x, y), 26, 12, skin, a0=a0, curl=curl * 2.2, suckers=belly)
    spines = [(-18, -80)]
    for i in range(5):
        spines += [(-10 + i * 10, -100 + i * 4 - (6 if boss else 0)), (-6 + i * 10, -84 + i * 3)]
    spines += [(40, -66), (30, -70)]
    pen.part(spines, fin)
    for i in range(5):
        pen.stroke([(-8 + i * 10, -84 + i * 3), (-10 + i * 10, -98 + i * 4)], shade(fin, 0.35), 1.2)
    e_body(pen, body, skin)
    e_belly(pen, -6, -28, 24, 14, belly, body)
    for x, y, r in ((20, -74, 4), (30, -60, 3), (12, -62, 2.5), (32, -40, 3)):
        pen.flat(clip(circle_pts(x, y, r, 12), body), spot)
    side = [(30, -56), (54, -70), (50, -54), (56, -46), (32, -42)]
    pen.part(side, fin)
    e_eyes(pen, "slit", -62, xs=(-10, -28), s=7, colour="#E8E05A", brow=0.5 if not boss else 1.1)
    e_mouth(pen, "grin" if not boss else "roar", -18, -42, 24, inside="#2A2436")
    if mv == 1:
        a_lure(pen, (-16, -82), (-44, -94))
    if boss:
        e_crown(pen, 2, -86, 34, 20, colour=GOLD, gem="#FFFFFF", tilt=-6)
        if bv == 1:
            w_trident(pen, (-44, -30), 4, up=60, down=20)
            e_hand(pen, -44, -30, 7, skin)


def fire_body(cx, cy, r, licks, reach, phase=0.0):
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        up = max(0.0, -math.sin(t))
        lick = reach * up ** 1.3 * (0.5 + 0.5 * math.cos(licks * (t + math.pi / 2) + phase)) ** 3
        pts.append((cx + r * math.cos(t) * (1 - 0.15 * up), cy + r * math.sin(t) - lick))
    return pts


def enemy_fire(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    outer, mid, core = ("#E8462E", "#FF9F43", "#FFE27A") if not boss else ("#C62828", "#FF7043", "#FFD54F")
    if mv == 1:
        outer, mid, core = "#2E6AE8", "#6AB8FF", "#E8FAFF"
    elif bv == 1:
        outer, mid, core = "#2E9A4A", "#7CE87A", "#E8FFD8"
    pen.under(ellipse_pts(0, -1, 40, 4.5, 32), "#FF9F43", op=0.35)
    e_shadow(pen, 28)
    if boss:
        e_glow(pen, 0, -56, 60, "#FF7043" if bv == 0 else "#5AD88A", "#FFD54F" if bv == 0 else "#C8FFB0", rays=12)
    licks = 5 if not boss else 7
    reach = 34 if not boss else 38
    if mv == 1:
        licks, reach = 3, 35
    body = fire_body(0, -44, 31, licks, reach)
    pen.part(body, outer)
    pen.flat(scale_pts(body, 0.74, 0.7, 2, -30), mid)
    pen.flat(scale_pts(body, 0.46, 0.4, 4, -22), core)
    embers = ((-44, -84, 4), (42, -92, 3.5), (-48, -46, 3), (46, -40, 3.2))
    if boss:
        embers += ((-30, -104, 4), (34, -12, 3))
    for x, y, r in embers:
        pen.part(e_flame(x, y, r, r * 2.6), mid)
    if boss:
        if bv == 1:
            e_horn(pen, (-18, -70), (-44, -104), 10, 12, "#2A2436", tipc=GOLD, rings=2)
            e_horn(pen, (16, -72), (40, -108), -10, 12, "#2A2436", tipc=GOLD, rings=2)
        else:
            e_crown(pen, 2, -78, 32, 22, tilt=-6, gem="#FFFFFF", style="flame")
        e_eyes(pen, "glow", -52, xs=(-8, -26), s=6.5, colour="#FFFFFF", brow=1.3)
        e_mouth(pen, "roar", -16, -34, 20, inside="#7A1A1A", teeth="#FFF3C4")
    else:
        e_eyes(pen, "dot", -52, xs=(-8, -25), s=6, brow=0.5)
        e_mouth(pen, "grin", -16, -36, 16, inside="#7A1A1A", teeth="#FFF3C4")


def enemy_frost(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    ice, pale, deep = ("#A9DDF4", "#E3F6FF", "#5FA8D8") if not boss else ("#8CCBEE", "#F0FAFF", "#3F7FC0")
    if mv == 1:
        ice, pale, deep = "#C8B0F0", "#F4EEFF", "#7A5AC8"
    elif bv == 1:
        ice, pale, deep = "#4A6ABA", "#BFD8FF", "#1E3A7A"
        a_mane(pen, 0, -62, 56, "#DFF2FF", n=6, inner=0.3, a0=0.0)
    pen.under(ellipse_pts(0, -1, 36, 4.5, 32), "#BFE8FF", op=0.3)
    e_shadow(pen, 26)
    if boss:
        e_glow(pen, 0, -58, 58, "#BFE8FF", "#FFFFFF", rays=12)
        # frozen hair streaming back (the ice king wears a snowflake instead)
        for tip, w in () if bv == 1 else (((54, -34), 12), ((50, -12), 10), ((46, -58), 10)):
            pen.part(ribbon(quad_bezier((16, -78), (42, -74), tip, 10), [w - (w - 2) * j / 10 for j in range(11)]), pale)
    body = e_round(cy=-54, ry=34, rx=36)
    for x, h in ((-24, 14), (-12, 20), (0, 16), (12, 22), (24, 14)):
        pen.part([(x - 5, -26), (x + 5, -26), (x + 0.5, -26 + h)], pale)
    e_body(pen, body, ice)
    for tri in (((-20, -70), (-6, -78), (-12, -62)), ((14, -44), (28, -56), (26, -36))):
        pen.flat(list(tri), pale, op=0.7)
    if boss:
        for x, h, a in ((-26, 22, -20), (-12, 30, -8), (2, 36, 0), (16, 30, 8), (28, 22, 20)) if bv == 0 else ():
            y = -84 + abs(x) * 0.12
            c = rotate([(x - 5, y + 2), (x - 5, y - h * 0.75), (x, y - h), (x + 5, y - h * 0.75), (x + 5, y + 2)], a, x, y)
            pen.part(c, pale)
            pen.flat(rotate([(x, y + 2), (x, y - h), (x + 5, y - h * 0.75), (x + 5, y + 2)], a, x, y), "#9CCBEA")
        if bv == 1:
            e_crown(pen, 2, -84, 40, 26, colour=GOLD, gem=DIAMOND, tilt=-4)
        else:
            pen.part(rrect_pts(-30, -88, 60, 8, 4), "#BFE8FF")
            pen.shape(ellipse_pts(2, -84, 4, 5, 14), DIAMOND, OUT, 1.2)
        e_eyes(pen, "glow", -58, xs=(-8, -26), s=6, colour="#DFF8FF", brow=1.1)
        e_mouth(pen, "frown", -18, -40, 12)
        pen.part(held(capsule((0, 16), (0, -54), 2.4, 4), (-44, -30), -4), "#DFF2FF")
        (sx, sy), = held([(0, -60)], (-44, -30), -4)
        pen.part(star_pts(sx, sy, 11, 4, 6), pale)
        e_hand(pen, -44, -30, 6.5, ice)
    else:
        for x, h, a in ((-18, 18, -26), (0, 26, -4), (18, 20, 22)):
            y = -84 + abs(x) * 0.25
            c = rotate([(x - 5, y + 4), (x - 5, y - h * 0.7), (x, y - h), (x + 5, y - h * 0.7), (x + 5, y + 4)], a, x, y)
            pen.part(c, pale)
            pen.flat(rotate([(x, y + 4), (x, y - h), (x + 5, y - h * 0.7), (x + 5, y + 4)], a, x, y), "#9CCBEA")
        if mv == 1:
            a_scarf(pen, body, -30, DANGER, length=22)
        e_eyes(pen, "white", -58, xs=(-8, -26), s=6, pupil=deep, brow=0.3)
        pen.part(ellipse_pts(-18, -40, 4, 3.5, 14), "#2A4E7A", sil=False)
    for x, y, r in ((-50, -90, 5), (48, -96, 4), (-52, -30, 4)):
        e_snowflake(pen, x, y, r)


def bell_body(cx=0.0, cy=-58.0, r=34.0, hem_y=-8.0, hem=46.0, tatters=0, peak=None):
    pts = arc_pts(cx, cy, r, r, 180, 360, 20)
    if peak:
        # a hood drawn up to a point that leans back
        a = (cx - r * 0.3, cy - r * 0.95)
        b = (cx + r * 0.92, cy - r * 0.4)
        pts = [p for p in pts if p[0] < a[0] or p[0] > b[0]]
        i = next(k for k, p in enumerate(pts) if p[0] > cx)
        pts = pts[:i] + quad_bezier(a, (cx + r * 0.3, cy - r * 1.35), peak, 8) + \
            quad_bezier(peak, (cx + r * 0.7, cy - r * 0.85), b, 6)[1:] + pts[i:]
    pts += quad_bezier((cx + r, cy), (cx + r + 2, (cy + hem_y) / 2 + 6), (cx + hem, hem_y), 8)[1:]
    if tatters:
        n = tatters
        for i in range(1, 2 * n):
            t = i / (2 * n)
            x = cx + hem - 2 * hem * t
            y = hem_y + (6 if i % 2 else -6)
            pts.append((x, y))
    pts += [(cx - hem, hem_y)] + quad_bezier((cx - hem, hem_y), (cx - r - 2, (cy + hem_y) / 2 + 6), (cx - r, cy), 8)[1:-1]
    return pts


def enemy_shadow(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    cloak, face, eye = ("#3B3152", "#17141F", "#C89BFF") if not boss else ("#2E2640", "#120F1A", "#FF4A4A")
    if mv == 1:
        cloak, eye = "#2E4A44", "#7CFF9A"
    elif bv == 1:
        cloak, eye = "#4A1E2A", GOLD
        a_banner(pen, "#8E1E2A", GOLD, pole="#2A2436", top=-116)
    e_shadow(pen, 44)
    if boss:
        e_glow(pen, 0, -58, 58, "#8A5ACF", "#C89BFF", rays=10)
        e_cape(pen, "#4A2E66" if bv == 0 else "#2A2436", "#C89BFF" if bv == 0 else GOLD, top=-60, spread=52, hem=-2)
    body = bell_body(hem_y=-10, hem=42, tatters=5, peak=None if mv == 1 else (48, -90) if not boss else (40, -96))
    pen.part(body, cloak)
    pen.flat(clip(body, left_of(-16, -26)), shade(cloak, 0.35))
    opening = ellipse_pts(-14, -58, 22, 17, 32)
    pen.part(opening, face, sil=False)
    sash = clip(body, [(-60, -40), (60, -46), (60, -38), (-60, -32)])
    pen.part(ccw(sash), "#6A3A8A" if not boss else "#8E1E2A", sil=False)
    e_eyes(pen, "glow", -58, xs=(-8, -25), s=5, colour=eye, brow=0.8 if not boss else 1.3)
    for x, y in ((42, -26), (40, -10), (-46, -22)):
        d = 1 if x > 0 else -1
        pen.part(ribbon([(x, y), (x + 5 * d, y - 5), (x + 10 * d, y - 7)], [4, 3, 1]), cloak)
    if boss:
        e_horn(pen, (-18, -84), (-46, -116), 12, 12, "#2A2436", tipc="#C89BFF", rings=2)
        e_horn(pen, (10, -88), (28, -118), -10, 12, "#2A2436", tipc="#C89BFF", rings=2)
        for x in (-34, 36):
            plate = clip(circle_pts(x, -42, 15, 28), rect_pts(x - 20, -62, 40, 22))
            pen.part(plate, "#4A4260")
            pen.part([(x - 4, -56), (x + 4, -56), (x, -72)], "#4A4260")
        w_sword(pen, (-42, -26), -8, 56, 11, blade="#4A3E66", edge="#FF6A6A", guard="#2A2436", hilt="#2A2436", curve=0.3)
    else:
        if mv == 1:
            a_kasa(pen, 0, -84, 92, 26, colour="#B8A070", tilt=-4)
        w_sword(pen, (-40, -26), -8, 36, 8, blade="#4A3E66", edge="#C89BFF", guard="#2A2436", hilt="#2A2436", curve=0.3)
    e_hand(pen, -40 if not boss else -42, -26, 6.5, shade(cloak, 0.2))


def enemy_thunder(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    blue, belly, beak = ("#3F62C4", "#FFE27A", "#F2A33A") if not boss else ("#2C3F98", "#F2C14E", "#F28A2A")
    if mv == 1:
        blue, belly, beak = "#34324A", "#A8A8C0", GOLD
    elif bv == 1:
        blue, belly, beak = "#E8ECF2", "#4FC3F7", GOLD
        a_mane(pen, 0, -62, 56, GOLD, n=10, inner=0.55)
    e_shadow(pen, 40)
    if boss and bv == 0:
        # the ring of drums behind the storm god
        ring = circle_pts(0, -62, 50, 64)
        pen.shape(ring, None, OUT, 7)
        pen.shape(ring, None, GOLD, 3)
        for i in range(8):
            a = math.radians(-90 + 45 * i)
            x, y = math.cos(a) * 50, -62 + math.sin(a) * 50
            pen.part(circle_pts(x, y, 7.5, 20), "#C8383A")
            pen.part(circle_pts(x, y, 4, 16), "#F3E7CF", sil=False)
    feathers = 5 if boss else 4
    e_birdwing(pen, (22, -62), 40, 1.0, blue, stripe=belly, side=1, feathers=feathers)
    e_birdwing(pen, (-16, -64), 38, 1.0, shade(blue, 0.15), stripe=belly, side=-1, feathers=feathers)
    for a in (0, 15, 30):
        f = ribbon(quad_bezier((24, -20), (40, -24 + a * 0.2), (50, -26 + a * 0.5), 8), [12, 12, 11, 10, 9, 8, 6, 4, 1])
        pen.part(f, shade(blue, 0.1))
    e_feet(pen, beak, rx=9, ry=5, claws=OUT)
    body = e_body(pen, e_round(rx=38, ry=37), blue)
    e_belly(pen, -8, -26, 22, 16, belly, body)
    pen.flat(e_bolt(-12, -38, 20, 8), "#F28A2A")
    if not boss:
        for x, h in ((-8, 22), (6, 20), (18, 14)):
            pen.part(e_bolt(x, -78 - h, h + 4, 7), belly)
    top = [(-26, -62)] + quad_bezier((-38, -66), (-56, -62), (-55, -44), 8) + [(-49, -48), (-28, -46)]
    pen.part(top, beak)
    pen.part([(-28, -46), (-48, -46), (-30, -37)], shade(beak, 0.2))
    e_eyes(pen, "white" if not boss else "glow", -64, xs=(-6, -20), s=6, colour=WHITE if not boss else "#FFF3C4",
           brow=0.9 if not boss else 1.3)
    if mv == 1:
        cap = [(-14, -80), (14, -82), (10, -98), (-8, -98)]
        pen.part(cap, DANGER)
        pen.part(rrect_pts(-16, -84, 32, 6, 2), shade(DANGER, 0.3))
    if boss:
        e_crown(pen, 2, -84, 28, 16, points=5, gem=DIAMOND, tilt=-4, style="spiky")
        for x, y in ((-56, -100), (50, -44)):
            pen.part(e_bolt(x, y, 24, 8), GOLD)


def enemy_mage(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    robe, hat, trim, orb, eye = ("#4A3486", "#35245F", GOLD, "#C48BFF", "#FFE27A") if not boss else \
        ("#2E2060", "#221650", GOLD, "#FF4A6A", "#FF6A5A")
    if mv == 1:
        robe, hat, trim, orb, eye = "#2E6A4A", "#1E4A34", "#C8E87A", "#7CFF9A", "#FFE27A"
    elif bv == 1:
        robe, hat, trim, orb, eye = "#8A1E2A", "#5A1020", GOLD, "#FFB74D", "#FFE27A"
        a_mane(pen, 0, -62, 56, GOLD, n=8, inner=0.86)
    e_shadow(pen, 42)
    if boss:
        e_glow(pen, 0, -58, 58, "#8A5ACF" if bv == 0 else "#FF7043", "#C48BFF" if bv == 0 else "#FFB74D", rays=10)
    e_feet(pen, "#2A2436", xs=(-14, 12), y=-5, rx=9, ry=5)
    body = bell_body(cy=-54, r=32, hem_y=-7, hem=40)
    pen.part(body, robe)
    pen.flat(clip(body, left_of(-14, -24)), shade(robe, 0.35))
    pen.stroke([(-38, -9), (38, -9)], trim, 3.0)
    pen.stroke([(-4, -60), (-8, -10)], trim, 2.4)
    pen.part(ellipse_pts(-12, -58, 22, 17, 32), "#1E1B2E", sil=False)
    if boss:
        beard = [(-32, -54), (-2, -50)] + quad_bezier((-2, -50), (-4, -30), (-20, -12), 8)[1:] + \
            quad_bezier((-20, -12), (-28, -30), (-32, -54), 8)[1:-1]
        pen.part(beard, "#E6E2F0", sil=False)
        pen.flat(clip(beard, left_of(-22, -22)), "#C9C4D8")
    e_eyes(pen, "glow", -62, xs=(-6, -22), s=4.8, colour=eye, brow=0.7 if not boss else 1.2)
    brim = ellipse_pts(-2, -76, 44, 9, 40)
    tip = (30, -108) if not boss else (34, -118)
    cone = [(-30, -78), (26, -80)] + quad_bezier((26, -80), (14, -98), tip, 8)[1:] + \
        quad_bezier(tip, (4, -108), (-30, -78), 8)[1:-1]
    pen.part(brim, hat)
    pen.part(cone, hat)
    pen.flat(clip(cone, left_of(-10, 0)), shade(hat, 0.35))
    band = clip(cone, rect_pts(-100, -90, 200, 8))
    pen.part(band, trim, sil=False)
    if boss:
        e_crown(pen, -2, -82, 40, 14, points=5, gem=orb, style="spiky")
        for x, y, r in ((-52, -100, 6), (48, -100, 6), (-50, -10, 5), (50, -40, 5)):
            pen.part(star_pts(x, y, r, r * 0.4, 4), "#E8D6FF")
    else:
        pen.flat(star_pts(6, -96, 4.5, 1.8, 5), trim)
    if mv == 1:
        book = rotate(rrect_pts(-52, -46, 26, 20, 3), -12, -39, -36)
        pen.part(book, "#8A3A2A")
        pen.part(clip(rotate(rrect_pts(-50, -44, 22, 16, 2), -12, -39, -36), book), "#F3E7CF", sil=False)
        pen.stroke(rotate([(-39, -44), (-39, -28)], -12, -39, -36), "#8A3A2A", 1.6)
        pen.shape(circle_pts(-42, -64, 9, 20), orb, op=0.35)
        pen.part(star_pts(-42, -64, 6, 2.5, 4), orb)
    else:
        w_staff(pen, (-42, -30), 0, orb, up=62 if boss else 56, down=24, r=8.5 if boss else 7)
    e_hand(pen, -42, -30, 6.5, shade(robe, 0.15))


def enemy_drake(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    scale_c, belly, horn, wing = ("#2F7E6A", "#E8D08A", "#E8DDC0", "#5AA890") if not boss else \
        ("#8C2E2E", GOLD, "#F4E8C8", "#C8503A")
    if mv == 1:
        scale_c, belly, wing = "#2E5E9A", "#BFE8FF", "#5A8AD8"
    elif bv == 1:
        scale_c, belly, wing = "#3A2A5A", "#C89BFF", "#6A4A9A"
    e_shadow(pen, 42)
    if boss:
        e_glow(pen, 0, -58, 58, "#FF7043" if bv == 0 else "#8A5ACF", "#FFD54F" if bv == 0 else "#C89BFF", rays=12)
        e_batwing(pen, (18, -64), 42, 50, shade(scale_c, 0.3), wing, side=1, fingers=4)
        e_batwing(pen, (-14, -66), 38, 46, shade(scale_c, 0.3), shade(wing, 0.15), side=-1, fingers=4)
    else:
        e_batwing(pen, (18, -64), 34, 30, shade(scale_c, 0.3), wing, side=1, fingers=3)
    tail = quad_bezier((24, -20), (52, -12), (48, -42), 12)
    e_tail(pen, tail, 12, 3, scale_c)
    for i in (4, 7, 10):
        x, y = tail[i]
        pen.part([(x - 3, y - 2), (x + 4, y - 8), (x + 3, y + 2)], horn)
    e_feet(pen, shade(scale_c, 0.35), claws=BONE)
    body = e_body(pen, e_round(), scale_c)
    b = clip(ellipse_pts(-8, -26, 22, 18, 36), body)
    pen.part(b, belly, sil=False)
    for y in (-34, -26, -18):
        pen.stroke([(-28, y), (12, y + 1)], shade(belly, 0.35), 1.3)
    for x, y in ((12, -74), (24, -64), (30, -50), (18, -56)):
        pen.stroke(arc_pts(x, y, 4, 3, 20, 160, 6), shade(scale_c, 0.35), 1.3)
    if boss:
        for base, tip, bend in (((-10, -78), (6, -116), -6), ((6, -80), (36, -112), -8), ((18, -74), (50, -92), -6)):
            e_horn(pen, base, tip, bend, 11, horn, rings=3)
    else:
        e_horn(pen, (-6, -78), (18, -106), -8, 10, horn, rings=2)
        e_horn(pen, (10, -78), (38, -98), -8, 9, horn, rings=2)
    snout = rotate(egg_pts(-36, -46, 18, 12, 32), -6, -36, -46)
    pen.part(snout, scale_c)
    pen.flat(minus(snout, translate(snout, 4, -5)), shade(scale_c, 0.32))
    for x in (-48, -42):
        pen.flat(ellipse_pts(x, -50, 1.6, 1.2, 8), OUT)
    pen.stroke([(-51, -40), (-28, -38)], OUT, 1.6)
    for x in (-44, -35):
        pen.shape([(x - 2.5, -39.5), (x + 2.5, -39.5), (x, -33)], WHITE, OUT, 1.0)
    if boss:
        flame = rotate(e_flame(-50, -40, 5, 10), -90, -50, -40)
        pen.part(flame, "#FF9F43" if bv == 0 else "#C48BFF")
        pen.flat(rotate(e_flame(-50.5, -40, 3, 6.5), -90, -50, -40), "#FFE27A" if bv == 0 else "#F4E8FF")
        if bv == 1:
            e_crown(pen, -4, -80, 28, 18, colour=GOLD, gem="#C89BFF", tilt=-8, style="spiky")
        e_eyes(pen, "glow", -62, xs=(-10, -26), s=5.5, colour="#FFE27A", brow=1.3)
    else:
        e_eyes(pen, "slit", -62, xs=(-10, -26), s=5.5, colour="#FF9F43", brow=0.8)
        if mv == 1:
            w_sword(pen, (-44, -24), -4, 40, 9, guard=GOLD, hilt="#2A2436")
            e_hand(pen, -44, -24, 6.5, scale_c)
            a_shield(pen, -20, -22, 18, "#C8383A", GOLD, mark=GOLD)
        else:
            w_spear(pen, (-44, -24), 0, up=58, down=18, tassel=None)
            e_hand(pen, -44, -24, 6.5, scale_c)


def enemy_wraith(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    ghost, hood, face, eye = ("#A8B6CE", "#6E7A98", "#1E1B2E", "#9FFFD8") if not boss else \
        ("#4A3E66", "#2A2040", "#1E1B2E", "#7CFF9A")
    if mv == 1:
        ghost, hood, eye = "#B8E8C8", "#5A8A6A", "#FFE27A"
    elif bv == 1:
        ghost, hood, eye = "#E8E4F4", "#8A82A8", "#4FC3F7"
    pen.under(ellipse_pts(0, -1, 30, 4, 32), OUT, op=0.25)
    if boss:
        e_glow(pen, 0, -58, 58, "#5AD88A" if bv == 0 else "#4FC3F7", "#9FFFD8" if bv == 0 else "#BFE8FF", rays=10)
    body = bell_body(cy=-58, r=32, hem_y=-16, hem=42, tatters=4)
    pen.part(ribbon([(30, -60), (44, -50), (50, -36)], [10, 8, 3]), ghost)
    pen.part(body, ghost)
    pen.flat(clip(body, left_of(-14, -22)), shade(ghost, 0.3))
    pen.part(clip(circle_pts(0, -58, 34, 40), rect_pts(-100, -200, 200, 158)), hood, sil=False)
    pen.part(ellipse_pts(-12, -56, 19, 17, 32), face, sil=False)
    if boss:
        skull = ellipse_pts(-13, -56, 14, 14, 32)
        pen.part(skull, BONE, sil=False)
        pen.flat(clip(skull, rect_pts(-100, -48, 200, 20)), shade(BONE, 0.15))
        for x in (-22, -16, -10, -4):
            pen.stroke([(x, -48), (x, -43)], OUT, 1.1)
        e_eyes(pen, "socket", -58, xs=(-7, -20), s=4.2, colour=eye, brow=1.0)
        e_crown(pen, -2, -86, 34, 22, colour=GOLD, gem="#7CFF9A", tilt=-6, style="spiky")
        if bv == 1:
            w_scythe(pen, (-42, -34), 24, length=64, blade="#BFE8FF")
            e_hand(pen, -42, -34, 6, BONE)
            return
        pen.part(held(capsule((0, 20), (0, -52), 2.4, 4), (-42, -34), 0), "#4A3A5A")
        (sx, sy), = held([(0, -60)], (-42, -34), 0)
        pen.shape(circle_pts(sx, sy, 14, 24), eye, op=0.3)
        sk = circle_pts(sx, sy, 8, 20)
        pen.part(sk, BONE)
        pen.flat(circle_pts(sx - 3, sy - 1, 2, 8), OUT)
        pen.flat(circle_pts(sx + 3, sy - 1, 2, 8), OUT)
        e_hand(pen, -42, -34, 6, BONE)
    else:
        e_eyes(pen, "glow", -58, xs=(-6, -20), s=4.5, colour=eye, brow=0.6)
        pen.stroke(quad_bezier((-20, -44), (-12, -50), (-4, -45), 6), eye, 1.4)
        arm = ribbon(quad_bezier((-20, -36), (-34, -30), (-46, -36), 8), [11, 10, 9, 8, 7, 6, 6, 6, 6])
        pen.part(arm, ghost)
        for dx, dy in ((-5, -6), (-6, 0), (-4, 5)):
            pen.part([(-46, -38), (-46 + dx, -36 + dy - 2), (-44, -33)], ghost)
        if mv == 1:
            a_lantern(pen, (-44, -34), colour="#5AAA6A", glow="#FFE27A", rise=68)
        else:
            pen.shape(ellipse_pts(-40, -34, 3, 6.5, 16), None, "#8A93A8", 2.6)
            for i in range(3):
                pen.shape(ellipse_pts(-40 + i * 1.5, -24 + i * 8, 2.5, 4, 12), None, "#8A93A8", 2.2)


def enemy_knight(pen, boss, v=0):
    mv, bv = (0, v) if boss else (v, 0)   # the minion's and the boss's look
    armour, edge, cape, eye = ("#3A3548", "#6A6680", "#9A1E2E", "#FF3B3B") if not boss else \
        ("#2A2636", GOLD, "#5A1E6A", "#FF3B3B")
    if mv == 1:
        armour, edge, cape, eye = "#D8D4CC", "#8A93A8", "#2E5E9A", "#4FC3F7"
    elif bv == 1:
        armour, edge, cape, eye = "#6A1E2A", GOLD, "#1E1B2E", "#FFE27A"
    e_shadow(pen, 42)
    if boss:
        e_glow(pen, 0, -58, 60, "#C8283A", "#FF6A4F", rays=14)
    e_cape(pen, cape, "#C8283A" if not boss else GOLD, top=-62, spread=50, hem=-2)
    e_feet(pen, shade(armour, 0.2), rx=12)
    body = e_body(pen, e_round(), armour, t=0.35)
    pen.stroke(arc_pts(0, -46, 37, 35, 210, 330, 16), edge, 2.2)
    pen.stroke(e_chord(-40), edge, 2.0)
    for y in (-30, -20):
        pen.stroke(e_chord(y), shade(armour, 0.45), 1.4)
    visor = clip([(-52, -64), (12, -67), (14, -56), (-52, -50)], body)
    pen.part(ccw(visor), "#120F1A", sil=False)
    e_eyes(pen, "glow", -58, xs=(-10, -28), s=4.5 if not boss else 5.2, colour=eye, brow=1.0 if not boss else 1.3)
    pen.stroke([(-2, -84), (0, -67)], edge, 2.2)
    tipc = BONE if not boss else GOLD
    if boss:
        e_horn(pen, (-20, -76), (-56, -104), 18, 14, "#2A2636", tipc=tipc, rings=2)
        e_horn(pen, (18, -78), (54, -110), -18, 14, "#2A2636", tipc=tipc, rings=2)
        e_crown(pen, 0, -82, 34, 22, colour=GOLD, gem=DANGER, style="spiky")
    elif mv == 1:
        plume = quad_bezier((0, -84), (26, -114), (54, -86), 10) + quad_bezier((54, -86), (32, -98), (10, -78), 8)[1:]
        pen.part(plume, DIAMOND)
        pen.flat(clip(plume, below((0, -94), (60, -92))), shade(DIAMOND, 0.3))
    else:
        e_horn(pen, (-20, -76), (-48, -96), 14, 12, "#2A2636", tipc=tipc, rings=2)
        e_horn(pen, (18, -78), (44, -102), -14, 12, "#2A2636", tipc=tipc, rings=2)
    plate = clip(circle_pts(-30, -32, 15, 28), rect_pts(-60, -50, 60, 20))
    pen.part(plate, shade(armour, 0.1))
    for x in (-38, -26):
        pen.part([(x - 4, -45), (x + 4, -46), (x - 3, -58)], edge)
    if bv == 1:
        w_axe(pen, (-42, -24), 10, length=78, blade="#4A4660", shaft="#2A2436")
    else:
        w_sword(pen, (-42, -24), -2, 60 if boss else 48, 12 if boss else 10, blade="#4A4660",
                edge="#FF6A6A", guard=edge if boss else "#6A6680", hilt="#2A2636")
    e_hand(pen, -42, -24, 7, shade(armour, 0.1) if not boss else edge)


ENEMIES = [  # the book order: family 1 meets a new player, family 20 ends the road
    enemy_rat, enemy_bandit, enemy_ronin, enemy_wolf, enemy_skeleton, enemy_goblin, enemy_spider,
    enemy_soldier, enemy_fox, enemy_oni, enemy_golem, enemy_sea, enemy_fire, enemy_frost, enemy_shadow,
    enemy_thunder, enemy_mage, enemy_drake, enemy_wraith, enemy_knight,
]
# Which look each level shows. Family f owns levels 12(f-1)+1 .. 12f (its names in the enemy table);
# inside those twelve levels, look v of the family starts at offset FROM[f-1][v] (0-11) and lasts
# until the next one starts. The same table is in src/content/EnemyContent.cpp, and a test checks
# the shipped enemy table against it; `--prefabs` writes it into the table's Prefab column.
MINION_FROM = [[0, 2, 4, 6, 8, 10], [0, 2, 4, 6, 10], [0, 4, 8]] + [[0, 8]] * 17
BOSS_FROM = [[0, 1, 3, 5, 7, 9, 11], [0, 1, 3, 5, 8], [0, 2, 6]] + [[0, 4]] * 17
MINION_LOOKS = [len(f) for f in MINION_FROM]
BOSS_LOOKS = [len(f) for f in BOSS_FROM]
LEVELS_PER_FAMILY = 12


def look_of_level(lv, boss):
    """The template path the enemy table gives level lv (from 1): "Prefabs/Enemy/Boss_07b"."""
    family = (lv - 1) // LEVELS_PER_FAMILY + 1
    offset = (lv - 1) % LEVELS_PER_FAMILY
    starts = (BOSS_FROM if boss else MINION_FROM)[family - 1]
    v = max(i for i, o in enumerate(starts) if o <= offset)
    return "Prefabs/Enemy/%s_%02d%s" % ("Boss" if boss else "Enemy", family, look_suffix(v))


def write_prefabs(path):
    """Rewrites only the Prefab column of the enemy table from look_of_level, every other byte as it
    was (the BOM, the line ends, the other columns), so that tuning the numbers and the looks can
    go on side by side."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    header = lines[0].lstrip(b"\xef\xbb\xbf").rstrip(b"\r").split(b",")
    col, lv_col, boss_col = header.index(b"Prefab"), header.index(b"Level"), header.index(b"Boss")
    for i in range(1, len(lines)):
        line = lines[i]
        end = b"\r" if line.endswith(b"\r") else b""
        cells = line[:len(line) - len(end)].split(b",")
        if len(cells) <= col or not cells[lv_col].strip().isdigit():
            continue
        look = look_of_level(int(cells[lv_col]), cells[boss_col].strip() == b"1")
        cells[col] = look.encode()
        lines[i] = b",".join(cells) + end
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))


def check_fit(fig, size, what, loose=()):
    """The rasteriser cuts whatever leaves the viewBox, and a cut horn or blade looks like a bug, so a
    picture that spills out (outline included) stops the script instead of being written."""
    worst = 0.0
    shapes = [(pts, fig.outer / 2) for pts in fig.sil]
    shapes += [(op[1], op[4] / 2) for op in fig.ops if op[0] == "poly"]
    shapes += [(op[1], op[3] / 2) for op in fig.ops if op[0] == "line"]
    shapes += list(loose)
    for pts, pad in shapes:
        for x, y in pts:
            worst = max(worst, pad - x, x + pad - size, pad - y, y + pad - size)
    if worst > 0.05:
        raise ValueError("%s spills %.1f units out of its %g box" % (what, worst, size))


def look_suffix(v):
    """Variant v of a family is file enemy_07 (v = 0), enemy_07b, enemy_07c ..."""
    return "" if v == 0 else chr(ord("a") + v)


def enemy_svg(family, boss, v=0):
    size = 220 if boss else 120
    k = ENEMY_BOSS_K if boss else ENEMY_MINION_K
    svg = Svg(size, size)
    fig = Figure(svg, outer=8.5 if boss else 7.5, inner=2.2 if not boss else 2.6)
    pen = Pen(fig, size / 2, size - 5 * k, k)
    ENEMIES[family - 1](pen, boss, v)
    check_fit(fig, size, "%s %d%s" % ("boss" if boss else "enemy", family, look_suffix(v)), pen.loose)
    fig.flush()
    return svg.text()


def thief_svg():
    """The thief: a round sneak in a patterned head cloth and a black eye mask, carrying a sack of loot
    over its shoulder, dropping coins."""
    svg = Svg(120, 120)
    fig = Figure(svg, outer=7.5, inner=2.2)
    pen = Pen(fig, 60, 115, 1.0)
    skin, cloth, sack = "#4A5878", "#3FA56A", "#D9C08A"
    cx = -6.0
    e_shadow(pen, 46)
    # the sack hangs behind the back, its gathered neck pulled over the shoulder to the hand
    bag = egg_pts(30, -58, 23, 27, 48)
    pen.part(bag, sack)
    pen.flat(minus(bag, translate(bag, 6, -6)), shade(sack, 0.3))
    patch = rrect_pts(36, -46, 11, 11, 2)
    pen.part(patch, "#B89A62", sil=False)
    pen.stroke([(38, -44), (45, -37)], "#8A6A3A", 1.2)
    pen.stroke([(45, -44), (38, -37)], "#8A6A3A", 1.2)
    pen.part([(30, -82), (38, -98), (44, -82)], DIAMOND)
    pen.flat([(38, -98), (44, -82), (38, -83)], "#2A9BD8")
    neck = ribbon(quad_bezier((24, -78), (18, -86), (10, -90), 8), [12, 11.5, 11, 10, 9, 8.5, 8, 8, 8])
    pen.part(neck, shade(sack, 0.12))
    for tuft in (((6, -90), (-6, -98), (4, -84)), ((6, -92), (0, -104), (12, -94))):
        pen.part(list(tuft), sack)
    e_feet(pen, "#2A2436", xs=(-20, 8), rx=10, ry=5.5)
    body = e_body(pen, e_round(cx=cx, rx=37, ry=36, cy=-44), skin)
    hood = clip(body, rect_pts(-100, -200, 200, 140))
    pen.part(hood, cloth, sil=False)
    pen.flat(clip(hood, left_of(cx - 10, cx - 22)), shade(cloth, 0.3))
    for x, y in ((cx - 14, -69), (cx + 4, -73), (cx + 20, -68)):
        spiral = [(x + 3.4 * (1 - 0.8 * t) * math.cos(math.radians(180 + 520 * t)),
                   y + 3.2 * (1 - 0.8 * t) * math.sin(math.radians(180 + 520 * t))) for t in (i / 18 for i in range(19))]
        pen.stroke(spiral, "#FFFFFF", 1.3)
    mask = clip([(-60, -62), (40, -64), (40, -48), (-60, -46)], body)
    pen.part(ccw(mask), "#1E1B2E", sil=False)
    e_eyes(pen, "white", -55, xs=(cx - 8, cx - 25), s=5.5, brow=0.3, look=1.0)
    e_mouth(pen, "smirk", cx - 16, -32, 12)
    e_hand(pen, 10, -88, 6.5, skin)
    e_hand(pen, cx - 38, -24, 6, skin)
    for x, y, r in ((48, -22, 5.5), (42, -9, 4.5)):
        c = circle_pts(x, y, r, 20)
        pen.part(c, GOLD)
        pen.flat(minus(c, circle_pts(x + r * 0.2, y - r * 0.2, r, 20)), GOLD_SHADE)
    check_fit(fig, 120, "thief", pen.loose)
    fig.flush()
    return svg.text()


# ---------------------------------------------------------------- main

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "art"))
    ap.add_argument("--prefabs", metavar="TABLE_ENEMY_CSV",
                    help="only rewrite the Prefab column of this enemy table from the look schedule")
    args = ap.parse_args()
    if args.prefabs:
        write_prefabs(args.prefabs)
        return
    out = os.path.normpath(args.out)
    for lv in range(1, 31):
        write(os.path.join(out, "ninja", "ninja_%02d.svg" % lv), ninja_svg(lv))
        write(os.path.join(out, "ninja", "ninja_%02d_body.svg" % lv), ninja_svg(lv, with_numeral=False))
        write(os.path.join(out, "ninja", "numeral_%02d.svg" % lv), numeral_svg(lv))
    for k in range(1, 11):
        write(os.path.join(out, "shuriken", "shuriken_%02d.svg" % k), shuriken_svg(k))
        write(os.path.join(out, "seed", "seed_%02d.svg" % k), seed_svg(k))
    for name in ("hit_spark", "critical_burst", "fusion_flash", "gold_burst", "diamond_burst", "fire_aura",
                 "speed_lines", "coin", "diamond"):
        write(os.path.join(out, "effect", name + ".svg"), effect_svg(name))
    write(os.path.join(out, "bg", "field.svg"), field_svg())
    ui = os.path.join(out, "ui")
    write(os.path.join(ui, "panel.svg"), ui_panel())
    write(os.path.join(ui, "button.svg"), ui_button(360, 130))
    write(os.path.join(ui, "button_round.svg"), ui_button(160, 160, round_=True))
    write(os.path.join(ui, "gauge_bg.svg"), ui_gauge(False))
    write(os.path.join(ui, "gauge_fill.svg"), ui_gauge(True))
    write(os.path.join(ui, "badge.svg"), ui_badge())
    write(os.path.join(ui, "arrow.svg"), ui_arrow())
    for name in ("gold", "diamond", "population", "upgrade", "shop", "book", "achieve"):
        write(os.path.join(ui, "icon_%s.svg" % name), icon_svg(name))
    write(os.path.join(ui, "title_logo.svg"), title_logo())
    write(os.path.join(ui, "seed_button.svg"), seed_button())
    for family in range(1, len(ENEMIES) + 1):
        for v in range(MINION_LOOKS[family - 1]):
            write(os.path.join(out, "enemy", "enemy_%02d%s.svg" % (family, look_suffix(v))), enemy_svg(family, False, v))
        for v in range(BOSS_LOOKS[family - 1]):
            write(os.path.join(out, "enemy", "boss_%02d%s.svg" % (family, look_suffix(v))), enemy_svg(family, True, v))
    write(os.path.join(out, "enemy", "thief.svg"), thief_svg())


if __name__ == "__main__":
    main()
