#!/usr/bin/env python3
"""HUD pictures: skill-button faces, the button frame, its stroke, cool-down dial and lock, the option
button, and the thirteen upgrade icons. Uses the shapes and palette of make_art.py.

    python3 tools/art/make_hud_art.py              # writes into assets/art/ui/
    python3 tools/art/make_hud_art.py --out /tmp/a # elsewhere, to compare first
"""
import argparse
import math
import os

from make_art import (DANGER, DIAMOND, GOLD, GOLD_SHADE, OUT, PANEL, PANEL_BORDER, SKIN, WHITE, Figure, Svg,
                      arc_pts, circle_pts, clip, coin, gem, minus, rect_pts, rrect_pts, shade, star_pts, write)

FIRE, FIRE_HI, FIRE_CORE = "#E53935", "#FF9F43", "#FFE27A"
SPEED, SPEED_HI = "#4FC3F7", "#B8ECFF"
FOCUS, FOCUS_HI = "#B07CFF", "#E2CCFF"
LEAF, LEAF_SHADE = "#66C25A", "#518D51"
SEED_SKIN = "#C89A6A"


def flame_pts(cx, by, w, h, lean=0.0):
    """A flame standing on (cx, by) with its tip h above, leaning right by `lean` (SVG y grows down)."""
    r = w / 2
    base_y = by - r
    bottom = [(cx + r * math.cos(a), base_y + r * math.sin(a)) for a in [math.pi * k / 20 for k in range(21)]]
    # from the left side up to the tip and down the right side
    up = [(cx - r * 0.9 + lean * 0.3, base_y - h * 0.25), (cx - r * 0.45 + lean * 0.7, base_y - h * 0.55),
          (cx + lean, by - h), (cx + r * 0.55 + lean * 0.6, base_y - h * 0.45), (cx + r * 0.95 + lean * 0.2,
                                                                             base_y - h * 0.18)]
    return bottom + up


def face_rage():
    svg = Svg(120, 120)
    fig = Figure(svg, outer=7.0, inner=2.2)
    fig.part(flame_pts(60, 104, 74, 96, lean=6), FIRE)
    fig.flat(flame_pts(66, 104, 36, 92, lean=2), shade(FIRE))
    fig.part(flame_pts(58, 104, 50, 66, lean=-4), FIRE_HI, sil=False)
    fig.part(flame_pts(58, 104, 26, 38, lean=2), FIRE_CORE, sil=False)
    # angry brows on the flame: rage, not a campfire
    fig.stroke([(40, 62), (54, 70)], OUT, 6)
    fig.stroke([(80, 62), (66, 70)], OUT, 6)
    fig.flush()
    return svg.text()


def face_acc():
    svg = Svg(120, 120)
    fig = Figure(svg, outer=7.0, inner=2.2)
    for y, x0, w in ((34, 8, 30), (60, 2, 36), (86, 10, 28)):
        fig.part(rrect_pts(x0, y - 5, w, 10, 5), SPEED_HI)
    # a shuriken in flight
    star = star_pts(74, 60, 40, 13, 4, -45)
    fig.part(star, SPEED)
    fig.flat(clip(star, rect_pts(74, 0, 60, 120)), shade(SPEED))
    fig.part(circle_pts(74, 60, 9, 24), OUT, sil=False)
    fig.part(circle_pts(74, 60, 4.5, 16), SPEED_HI, sil=False)
    fig.flush()
    return svg.text()


def face_focus():
    svg = Svg(120, 120)
    fig = Figure(svg, outer=7.0, inner=2.2)
    ring = [circle_pts(60, 60, 46, 64), list(reversed(circle_pts(60, 60, 34, 64)))]
    fig.raw(lambda s: s.path(ring, OUT))
    fig.raw(lambda s: s.path([circle_pts(60, 60, 43, 64), list(reversed(circle_pts(60, 60, 37, 64)))], FOCUS))
    for (x, y, w, h) in ((56, 6, 8, 26), (56, 88, 8, 26), (6, 56, 26, 8), (88, 56, 26, 8)):
        fig.part(rect_pts(x, y, w, h), FOCUS_HI)
    # the eye in the middle
    eye = [(30, 60)] + arc_pts(60, 60, 30, 18, 180, 360, 16)[1:-1] + [(90, 60)] + arc_pts(60, 60, 30, 18, 0, 180, 16)[1:-1]
    fig.part(eye, WHITE)
    fig.part(circle_pts(60, 60, 11, 32), FOCUS, sil=False)
    fig.part(circle_pts(60, 60, 5, 20), OUT, sil=False)
    fig.flush()
    return svg.text()


def face_seedboost():
    svg = Svg(120, 120)
    fig = Figure(svg, outer=7.0, inner=2.2)
    seed = [(60 + 30 * math.cos(a), 70 + 36 * math.sin(a) * (1.0 if math.sin(a) > 0 else 1.18))
            for a in [2 * math.pi * k / 48 for k in range(48)]]
    fig.part(seed, SEED_SKIN)
    fig.flat(minus(seed, [(x - 8, y - 6) for x, y in seed]), shade(SEED_SKIN))
    for x, y in ((50, 62), (66, 74), (56, 88), (70, 58)):
        fig.flat(circle_pts(x, y, 3.5, 12), shade(SEED_SKIN))
    fig.part([(58, 30), (52, 12), (66, 22)], LEAF)
    fig.part([(62, 30), (80, 14), (74, 32)], LEAF_SHADE)
    # the boost: two rising chevrons
    for y in (58, 80):
        fig.part([(96, y), (108, y + 12), (102, y + 12), (96, y + 6), (90, y + 12), (84, y + 12)], GOLD)
    fig.flush()
    return svg.text()


def ui_lock():
    svg = Svg(80, 96)
    fig = Figure(svg, outer=7.0, inner=2.2)
    fig.raw(lambda s: s.line(arc_pts(40, 40, 20, 24, 180, 360, 16), OUT, 16))
    fig.raw(lambda s: s.line(arc_pts(40, 40, 20, 24, 180, 360, 16), "#B4BFCF", 7))
    fig.part(rrect_pts(8, 40, 64, 50, 10), GOLD)
    fig.flat(rrect_pts(40, 40, 32, 50, 10), GOLD_SHADE)
    fig.part(circle_pts(40, 60, 7, 16), OUT, sil=False)
    fig.part(rect_pts(37, 62, 6, 16), OUT, sil=False)
    fig.flush()
    return svg.text()


def ui_stroke():
    """The ring around a running skill's button."""
    svg = Svg(160, 160)
    svg.path([circle_pts(80, 80, 79, 96), list(reversed(circle_pts(80, 80, 66, 96)))], GOLD)
    svg.path([circle_pts(80, 80, 75, 96), list(reversed(circle_pts(80, 80, 70, 96)))], "#FFF3C4", op=0.9)
    for k in range(8):
        a = math.radians(45 * k)
        svg.poly(star_pts(80 + 73 * math.cos(a), 80 + 73 * math.sin(a), 9, 3, 4), WHITE, op=0.9)
    return svg.text()


def ui_dial():
    """The cool-down cover: a dark disc the engine fills radially."""
    svg = Svg(160, 160)
    svg.circle(80, 80, 66, "#0E0C18", op=0.72)
    return svg.text()


def ui_mini_frame():
    svg = Svg(160, 160)
    svg.circle(80, 80, 77, OUT)
    svg.circle(80, 83, 69, "#25233A")
    svg.circle(80, 78, 66, PANEL_BORDER)
    svg.ellipse(80, 40, 40, 11, "#5A5880", op=0.7)
    return svg.text()


def icon_option():
    svg = Svg(96, 96)
    fig = Figure(svg, outer=8.0, inner=2.2)
    gear = []
    for k in range(48):
        a = 2 * math.pi * k / 48
        r = 40 if (k // 3) % 2 == 0 else 31
        gear.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    fig.part(gear, "#B4BFCF")
    fig.flat(minus(gear, [(x - 6, y - 6) for x, y in gear]), shade("#B4BFCF"))
    fig.part(circle_pts(48, 48, 14, 32), PANEL, sil=False)
    fig.flush()
    return svg.text()


def ui_badge_new():
    svg = Svg(56, 56)
    svg.circle(28, 28, 26, OUT)
    svg.circle(28, 28, 22, WHITE)
    svg.circle(28, 28, 18, GOLD)
    svg.poly(star_pts(28, 29, 13, 5.5, 5), WHITE)
    return svg.text()


# ---- the thirteen upgrade icons (Upgrade_01 .. Upgrade_13 of the upgrade table) ----

def up_arrow(fig, x, y, colour=LEAF):
    fig.part([(x, y), (x + 14, y + 14), (x + 6, y + 14), (x + 6, y + 26), (x - 6, y + 26), (x - 6, y + 14),
              (x - 14, y + 14)], colour)


def seed_shape(cx, cy, r):
    return [(cx + r * 0.82 * math.cos(a), cy + r * math.sin(a) * (1.0 if math.sin(a) > 0 else 1.2))
            for a in [2 * math.pi * k / 40 for k in range(40)]]


def upgrade_icon(n):
    svg = Svg(120, 120)
    fig = Figure(svg, outer=7.0, inner=2.2)
    if n == 1:  # seed level
        s = seed_shape(54, 66, 38)
        fig.part(s, SEED_SKIN)
        fig.flat(minus(s, [(x - 8, y - 6) for x, y in s]), shade(SEED_SKIN))
        fig.part([(52, 26), (44, 8), (60, 18)], LEAF)
        up_arrow(fig, 96, 16)
    elif n == 2:  # seed storage
        fig.part(rrect_pts(14, 50, 92, 58, 10), "#9A6A3A")
        fig.flat(rrect_pts(60, 50, 46, 58, 10), shade("#9A6A3A"))
        for x in (34, 60, 86):
            s = seed_shape(x, 44, 14)
            fig.part(s, SEED_SKIN)
        fig.part(rect_pts(14, 70, 92, 8), "#6E4A28", sil=False)
    elif n == 3:  # ninja capacity
        for x, c in ((34, "#6F80BE"), (86, "#6F80BE"), (60, "#8A4FA6")):
            fig.part(rrect_pts(x - 20, 70, 40, 38, 14), c)
            fig.part(circle_pts(x, 52, 19, 32), c)
            head = circle_pts(x, 52, 19, 32)
            fig.part(clip(rrect_pts(x - 14, 46, 28, 11, 5), head), SKIN, sil=False)
    elif n in (4, 5, 6):  # skill durations: the skill's colour and an hourglass
        colour = {4: FOCUS, 5: FIRE, 6: SPEED}[n]
        fig.part(circle_pts(52, 60, 44, 48), colour)
        fig.flat(minus(circle_pts(52, 60, 44, 48), circle_pts(46, 54, 44, 48)), shade(colour))
        glass = [(32, 30), (72, 30), (56, 60), (72, 90), (32, 90), (48, 60)]
        fig.part(glass, WHITE)
        fig.flat([(38, 86), (66, 86), (52, 70)], GOLD)
        fig.flat([(40, 36), (64, 36), (52, 50)], GOLD)
        fig.part(rect_pts(28, 24, 48, 7), OUT, sil=False)
        fig.part(rect_pts(28, 89, 48, 7), OUT, sil=False)
        up_arrow(fig, 100, 14)
    elif n == 7:  # critical chance
        burst = star_pts(60, 60, 52, 26, 8, -90)
        fig.part(burst, DANGER)
        fig.part(star_pts(60, 60, 30, 15, 8, -67.5), GOLD, sil=False)
        fig.part(circle_pts(60, 60, 9, 20), WHITE, sil=False)
    elif n == 8:  # attack speed
        for y, x0, w in ((30, 6, 34), (60, 2, 40), (90, 8, 30)):
            fig.part(rrect_pts(x0, y - 5, w, 10, 5), SPEED_HI)
        star = star_pts(76, 60, 36, 12, 4, 0)
        fig.part(star, "#B4BFCF")
        fig.part(circle_pts(76, 60, 7, 20), OUT, sil=False)
    elif n == 9:  # gold bonus
        coin(fig, 48, 64, 34)
        coin(fig, 80, 44, 24)
        up_arrow(fig, 100, 70)
    elif n == 10:  # diamond chance
        gem(fig, 54, 58, 42)
        fig.flat(star_pts(92, 26, 14, 4, 4), WHITE)
    elif n == 11:  # seed boost
        s = seed_shape(48, 68, 34)
        fig.part(s, SEED_SKIN)
        fig.part([(46, 32), (38, 14), (56, 24)], LEAF)
        for y in (40, 64, 88):
            fig.part([(92, y - 14), (108, y), (100, y), (92, y - 7), (84, y), (76, y)], GOLD)
    elif n == 12:  # attack power
        blade = [(60, 6), (70, 20), (68, 78), (52, 78), (50, 20)]
        fig.part(blade, "#C9D1DE")
        fig.flat([(60, 6), (70, 20), (68, 78), (60, 78)], shade("#C9D1DE"))
        fig.part(rrect_pts(30, 78, 60, 10, 5), GOLD)
        fig.part(rrect_pts(54, 88, 12, 26, 4), "#4A3A5A")
        up_arrow(fig, 100, 18, DANGER)
    elif n == 13:  # boss time
        fig.part(circle_pts(56, 64, 44, 48), WHITE)
        fig.part(circle_pts(56, 64, 36, 48), "#F3E7CF", sil=False)
        fig.stroke([(56, 64), (56, 38)], OUT, 6)
        fig.stroke([(56, 64), (74, 72)], OUT, 6)
        fig.part(rect_pts(48, 10, 16, 12), DANGER)
        fig.part(star_pts(98, 24, 16, 7, 5), GOLD)
    fig.flush()
    return svg.text()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "art"))
    out = os.path.normpath(ap.parse_args().out)
    ui = os.path.join(out, "ui")
    for name, fn in (("rage", face_rage), ("acc", face_acc), ("focus", face_focus), ("seedboost", face_seedboost)):
        write(os.path.join(ui, "skill_%s.svg" % name), fn())
    write(os.path.join(ui, "mini_frame.svg"), ui_mini_frame())
    write(os.path.join(ui, "mini_stroke.svg"), ui_stroke())
    write(os.path.join(ui, "mini_dial.svg"), ui_dial())
    write(os.path.join(ui, "lock.svg"), ui_lock())
    write(os.path.join(ui, "icon_option.svg"), icon_option())
    write(os.path.join(ui, "badge_new.svg"), ui_badge_new())
    for n in range(1, 14):
        write(os.path.join(ui, "upgrade", "upgrade_%02d.svg" % n), upgrade_icon(n))


if __name__ == "__main__":
    main()
