#!/usr/bin/env python3
"""Writes the seed pictures of seed levels 11 to 25 under assets/art/seed/ from code.

    python3 tools/art/make_seeds.py            # writes into <repo>/assets/art/seed
    python3 tools/art/make_seeds.py --out DIR  # writes elsewhere (to compare before replacing)

Levels 1 to 10 come from make_art.py; this script draws the rest of the ladder with the same egg,
sprout, outline and shade, so that the two sets sit side by side. Deterministic, standard library only.

The ladder above level 10, in three tiers of five:
  11-15  a gold girdle round the shell and a soft halo behind it;
  16-20  a gem set in the girdle, a ray halo and a bud on the sprout;
  21-25  three gems, a gold burst with sparkles and an open blossom.
Within a tier every level has its own shell colour and pattern.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import (DANGER, DIAMOND, GOLD, OUT, Figure, Svg, circle_pts, clip, egg_pts,  # noqa: E402
                      ellipse_pts, light, minus, rect_pts, rotate, rrect_pts, shade, star_pts, translate, write)

INNER = 2.4  # the thin line between parts, as on levels 1-10

# level: shell colour, pattern, pattern colour, girdle colour
SEEDS = {
    11: ("#2FB36B", "scales", "#9BE3B4", GOLD),
    12: ("#5B6EE1", "checks", "#C3CCFF", GOLD),
    13: ("#FF7A5C", "rings", "#FFE3C2", GOLD),
    14: ("#8A4FD8", "bolts", "#FFE27A", GOLD),
    15: ("#A9CF3F", "petals", "#FFFFFF", GOLD),
    16: ("#149C92", "teeth", "#F2C14E", "#F7F0E0"),
    17: ("#D0459E", "crosses", "#FFFFFF", GOLD),
    18: ("#3F9EEA", "swirls", "#FFFFFF", GOLD),
    19: ("#F39C32", "honeycomb", "#FFE0A6", "#6B3FA0"),
    20: ("#C4223A", "hearts", "#FFC2CC", GOLD),
    21: ("#3B2F63", "flames", "#FF9A3C", GOLD),
    22: ("#A9E4F7", "crystals", "#2F8FD0", GOLD),
    23: ("#6B2FA3", "sun", "#F2C14E", GOLD),
    24: ("#233064", "constellation", "#F2C14E", "#C9C7E0"),
    25: ("#F4EEFF", "rainbow", None, GOLD),
}

RAINBOW = ("#E53935", "#F2994A", "#F2C14E", "#5CC46A", "#4FA8F0", "#9B6BD6")

EGG = egg_pts(50, 56, 33, 38)
BAND_TOP, BAND_H = 49.0, 10.0


def band_y(x, y0):
    """The girdle bends down in the middle: it wraps round the shell, seen a little from above."""
    u = (x - 50) / 36.0
    return y0 + 4.0 * (1 - u * u)


def strip(y0, y1):
    xs = list(range(8, 93, 4))
    return [(x, band_y(x, y0)) for x in xs] + [(x, band_y(x, y1)) for x in reversed(xs)]


def heart(cx, cy, s):
    pts = []
    for i in range(32):
        t = 2 * math.pi * i / 32
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s, cy - y * s))
    return pts


def hexagon(cx, cy, r):
    return [(cx + r * math.cos(math.radians(60 * i)), cy + r * math.sin(math.radians(60 * i))) for i in range(6)]


def spiral(cx, cy, r, turns=1.6, n=40):
    return [(cx + r * (i / n) * math.cos(2 * math.pi * turns * i / n), cy + r * (i / n) * math.sin(2 * math.pi * turns * i / n))
            for i in range(n + 1)]


def pattern(kind, accent, colour):
    """Flat shapes on the shell, above and below the girdle: (polygons, strokes)."""
    polys, lines = [], []
    if kind == "scales":
        for row, y in enumerate((24, 32, 40, 66, 74, 82, 90)):
            for k in range(-1, 9):
                x = 12 + k * 11 + (5.5 if row % 2 else 0)
                polys.append([(x - 4.6, y)] + [(x + 4.6 * math.cos(math.radians(a)), y + 4.6 * math.sin(math.radians(a)))
                                               for a in range(0, 181, 20)][::-1])
    elif kind == "checks":
        for r, y in enumerate((20, 29, 38, 64, 73, 82, 91)):
            for c in range(10):
                if (r + c) % 2 == 0:
                    polys.append(rect_pts(5 + c * 9, y, 9, 9))
    elif kind == "rings":
        for cx, cy, r in ((50, 77, 12), (35, 37, 6.5), (63, 31, 5)):
            polys.append(("ring", circle_pts(cx, cy, r, 36), circle_pts(cx, cy, r * 0.62, 36)))
            polys.append(circle_pts(cx, cy, r * 0.28, 18))
    elif kind == "bolts":
        for cx, cy, s in ((50, 77, 1.25), (34, 36, 0.7), (62, 32, 0.6)):
            bolt = [(2, -12), (-7, 1), (-1, 1), (-4, 12), (7, -3), (1, -3), (5, -12)]
            polys.append([(cx + x * s, cy + y * s) for x, y in bolt])
    elif kind == "petals":
        for cx, cy, r in ((37, 37, 5.5), (62, 30, 4.2), (36, 76, 6), (62, 78, 6.5), (50, 89, 4)):
            for a in (0, 90, 180, 270):
                polys.append(rotate(ellipse_pts(cx + r * 0.75, cy, r * 0.75, r * 0.42, 16), a, cx, cy))
            polys.append(("dot", circle_pts(cx, cy, r * 0.36, 14)))
    elif kind == "teeth":
        xs = list(range(10, 91, 8))
        for x in xs:  # a gold crown edge on the girdle, points up and down
            polys.append([(x, band_y(x, BAND_TOP)), (x + 4, band_y(x + 4, BAND_TOP) - 7), (x + 8, band_y(x + 8, BAND_TOP))])
            yb = BAND_TOP + BAND_H
            polys.append([(x, band_y(x, yb)), (x + 4, band_y(x + 4, yb) + 7), (x + 8, band_y(x + 8, yb))])
        for cx, cy in ((40, 30), (58, 26), (38, 82), (62, 84), (50, 90)):
            polys.append(circle_pts(cx, cy, 2.6, 14))
    elif kind == "crosses":
        for i, (cx, cy) in enumerate(((38, 36), (60, 28), (27, 72), (50, 76), (71, 72), (39, 88), (61, 88))):
            s = 5.0 if i else 4.5
            polys.append(rect_pts(cx - s, cy - 1.7, 2 * s, 3.4))
            polys.append(rect_pts(cx - 1.7, cy - s, 3.4, 2 * s))
    elif kind == "swirls":
        for cx, cy, r, a in ((37, 36, 7, 0), (61, 29, 5, 90), (34, 77, 8, 200), (62, 79, 8, 30), (49, 91, 4, 120)):
            lines.append((rotate(spiral(cx, cy, r), a, cx, cy), 3.0))
    elif kind == "honeycomb":
        r = 5.2
        for row in range(9):
            y = 20 + row * r * 1.5 * 1.15
            if 45 < y < 64:
                continue
            for k in range(-1, 10):
                x = 8 + k * r * math.sqrt(3) * 1.15 + (r * math.sqrt(3) * 0.575 if row % 2 else 0)
                polys.append(rotate(hexagon(x, y, r), 30, x, y))
    elif kind == "hearts":
        for cx, cy, s in ((50, 77, 0.55), (36, 37, 0.32), (62, 30, 0.26), (29, 80, 0.24), (71, 80, 0.24)):
            polys.append(heart(cx, cy, s))
    elif kind == "flames":
        for cx, h, w in ((31, 26, 7), (50, 34, 9), (69, 26, 7)):
            base = 95
            pts = [(cx - w, base)]
            pts += [(cx - w * 0.9, base - h * 0.45), (cx - w * 0.35, base - h * 0.62), (cx - w * 0.5, base - h * 0.85),
                    (cx, base - h), (cx + w * 0.25, base - h * 0.7), (cx + w * 0.7, base - h * 0.8),
                    (cx + w * 0.9, base - h * 0.4), (cx + w, base)]
            polys.append(pts)
            polys.append(("inner", [(cx - w * 0.45, base), (cx - w * 0.3, base - h * 0.4), (cx, base - h * 0.62),
                                    (cx + w * 0.35, base - h * 0.38), (cx + w * 0.45, base)]))
        for cx, cy, r in ((38, 36, 2.4), (60, 28, 2), (55, 40, 1.6)):
            polys.append(circle_pts(cx, cy, r, 14))
    elif kind == "crystals":
        for cx, cy, h, a in ((43, 80, 15, -20), (55, 78, 19, 8), (66, 83, 11, 30), (34, 85, 9, -40),
                             (38, 35, 10, -15), (60, 29, 8, 20)):
            shard = [(cx, cy - h), (cx + 3.6, cy - h * 0.55), (cx + 3.6, cy + h * 0.2), (cx, cy + h * 0.45),
                     (cx - 3.6, cy + h * 0.2), (cx - 3.6, cy - h * 0.55)]
            polys.append(rotate(shard, a, cx, cy))
    elif kind == "sun":
        polys.append(star_pts(50, 78, 15, 9.5, 10))
        polys.append(("core", circle_pts(50, 78, 7.5, 28)))
        for cx, cy, r in ((36, 37, 4.5), (62, 29, 3.8), (29, 72, 3), (72, 74, 3)):
            polys.append(star_pts(cx, cy, r, r * 0.4, 4, a0=-90))
    elif kind == "constellation":
        stars = ((33, 72), (44, 84), (58, 76), (69, 86), (36, 36), (52, 27), (64, 38))
        for a, b in ((0, 1), (1, 2), (2, 3), (4, 5), (5, 6)):
            lines.append(([stars[a], stars[b]], 1.6))
        for i, (cx, cy) in enumerate(stars):
            r = 5.0 if i in (2, 5) else 3.6
            polys.append(star_pts(cx, cy, r, r * 0.42, 5))
    elif kind == "rainbow":
        for i, c in enumerate(RAINBOW):  # arcs over the lower shell, outermost red
            ro, ri = 30 - i * 4, 26 - i * 4
            arc = [(50 + ro * math.cos(math.radians(a)), 97 + ro * math.sin(math.radians(a))) for a in range(180, 361, 10)]
            arc += [(50 + ri * math.cos(math.radians(a)), 97 + ri * math.sin(math.radians(a))) for a in range(360, 179, -10)]
            polys.append(("colour", c, arc))
        for cx, cy, r in ((36, 36, 4.5), (62, 29, 3.6)):
            polys.append(("colour", GOLD, star_pts(cx, cy, r, r * 0.4, 4)))
    return polys, lines


def gem(fig, x, y, r, colour):
    g = [(x, y - r * 1.15), (x + r, y), (x, y + r * 1.15), (x - r, y)]
    fig.part(g, colour, sil=False)
    fig.flat([(x, y), (x + r, y), (x, y + r * 1.15)], shade(colour, 0.3))
    fig.flat(rotate(ellipse_pts(x - r * 0.35, y - r * 0.35, r * 0.28, r * 0.16, 10), -45, x - r * 0.35, y - r * 0.35), "#FFFFFF")
    fig.raw(lambda s: s.poly(g, None, OUT, INNER))


def sparkle(svg, x, y, r, colour="#FFFFFF"):
    svg.poly(star_pts(x, y, r, r * 0.3, 4), colour)


def seed_svg(lv):
    colour, kind, accent, girdle = SEEDS[lv]
    tier = (lv - 11) // 5  # 0: girdle, 1: gem, 2: crown jewels
    svg = Svg(100, 100)
    fig = Figure(svg, outer=9.0, inner=INNER)

    # what stands behind the seed
    if tier == 0:
        svg.circle(50, 54, 44.5, light(colour, 0.45), op=0.3)
        svg.circle(50, 54, 44.5, None, light(colour, 0.55), 3, op=0.8)
    elif tier == 1:
        svg.poly(star_pts(50, 55, 49, 37, 12, a0=-90 + 15), light(colour, 0.25), op=0.55)
    else:
        svg.poly(star_pts(50, 55, 50, 33, 16), GOLD, op=0.65)
        svg.poly(star_pts(50, 55, 44, 34, 8, a0=-90 + 11.25), "#FFFFFF", op=0.35)
    svg.ellipse(50, 95, 28, 4, OUT, op=0.3)

    # the sprout: two leaves grown full, a bud from level 16, a blossom from 21
    leaf = 16 + (lv - 10) * 0.2
    fig.part(rrect_pts(47.5, 4, 5, 14, 2.5), "#4E8A3A")
    fig.part(rotate(ellipse_pts(50 + leaf * 0.75, 8, leaf * 0.75, leaf * 0.36, 24), -18, 50, 8), "#7FC857")
    fig.part(rotate(ellipse_pts(50 - leaf * 0.6, 10, leaf * 0.6, leaf * 0.3, 24), 18, 50, 10), "#6AB548")
    if tier == 1:
        bud = ellipse_pts(50, 9, 4.2, 5.2, 20)
        fig.part(bud, "#F27BA8")
        fig.flat(clip(rect_pts(50, 0, 10, 20), bud), shade("#F27BA8", 0.3))
    elif tier == 2:
        petal = "#FFFFFF" if lv == 25 else "#FFB8D9"
        for k in range(5):
            fig.part(rotate(ellipse_pts(50, 4.6, 2.9, 4.2, 16), k * 72, 50, 9), petal)
        fig.part(circle_pts(50, 9, 2.6, 16), GOLD)

    fig.part(EGG, colour)
    polys, lines = pattern(kind, accent, colour)
    for p in polys:
        if isinstance(p, tuple):
            tag = p[0]
            if tag == "ring":
                outer, inner = p[1], p[2]
                fig.raw(lambda s, o=outer, i=inner: s.path([o, list(reversed(i))], accent))
            elif tag == "colour":
                fig.flat(clip(p[2], EGG), p[1])
            elif tag == "inner":  # the hot heart of a flame
                fig.flat(clip(p[1], EGG), "#FFE27A")
            elif tag == "core":  # the sun's disc, a shade of its rays
                fig.flat(p[1], shade(accent, 0.2))
            else:  # "dot": a flower's centre
                fig.flat(p[1], GOLD)
        else:
            fig.flat(clip(p, EGG), accent)
    for pts, width in lines:
        fig.stroke(pts, accent, width)
    fig.flat(minus(EGG, translate(EGG, 5, -5)), shade(colour, 0.3))  # the shade crescent of levels 1-10

    # the girdle with its own shade along the lower edge, and the gems set in it
    band = clip(strip(BAND_TOP, BAND_TOP + BAND_H), EGG)
    fig.flat(band, girdle)
    fig.flat(clip(strip(BAND_TOP + BAND_H - 3, BAND_TOP + BAND_H), EGG), shade(girdle, 0.3))
    fig.raw(lambda s: s.poly(band, None, OUT, INNER))
    mid = BAND_TOP + BAND_H / 2
    if tier >= 1:
        gem(fig, 50, band_y(50, mid), 6.2, DIAMOND)
    if tier == 2:
        for x in (33, 67):
            gem(fig, x, band_y(x, mid), 4.4, DANGER)

    fig.flat(rotate(ellipse_pts(62, 34, 7, 4.5, 20), -35, 62, 34), "#FFFFFF", op=0.55)
    # the pattern, shade and girdle are cut exactly to the shell: draw its line again on top
    fig.raw(lambda s: s.poly(EGG, None, OUT, INNER))
    fig.flush()
    if tier == 2:
        for x, y, r in ((13, 24, 5), (88, 30, 4), (10, 74, 3.6), (90, 80, 4.6)):
            sparkle(svg, x, y, r)
    return svg.text()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "art", "seed"))
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    for lv in sorted(SEEDS):
        write(os.path.join(out, "seed_%02d.svg" % lv), seed_svg(lv))


if __name__ == "__main__":
    main()
