#!/usr/bin/env python3
"""Writes the ninja, shuriken, seed, effect, background and UI pictures under assets/art/ from code.

    python3 tools/art/make_art.py            # writes into <repo>/assets/art
    python3 tools/art/make_art.py --out DIR  # writes elsewhere (to compare before replacing)

The output is deterministic: same script, same bytes. Only the Python standard library is used.
It overwrites its own files and leaves every other file under assets/art/ alone.

The pictures are rasterised by SDL_image's nanosvg, which ignores <text>, filters, masks, clip paths,
<use> and stylesheets, so everything here is plain polygons, circles, ellipses and stroked polylines
with presentation attributes. Clipping (a belt cut to the torso, a stripe cut to a seed) is therefore
done here, on polygons, before writing.
"""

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

    def part(self, pts, fill, sil=True, line=True):
        if len(pts) < 3:
            return
        if sil:
            self.sil.append(pts)
        self.ops.append(("poly", pts, fill, OUT if line else None, self.inner if line else 0, None))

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
        self.sil, self.ops = [], []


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


def ninja_svg(lv):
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
    px, py = 64.5, 97.5
    plate = rrect_pts(px - pw / 2, py - 12, pw, 24, 5)
    pc = plaque_colours(lv)
    fig.part(plate, pc, sil=False)
    fig.flat(clip(plate, rect_pts(0, py + 7, 200, 10)), shade(pc, 0.22))
    if lv >= 26:
        fig.stroke(plate + plate[:1], "#FFF3C4", 1.2)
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


# ---------------------------------------------------------------- main

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "art"))
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    for lv in range(1, 31):
        write(os.path.join(out, "ninja", "ninja_%02d.svg" % lv), ninja_svg(lv))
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


if __name__ == "__main__":
    main()
