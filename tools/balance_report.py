#!/usr/bin/env python3
"""Draws the balance report from the bot's tables (one row per simulated minute).

    balance_report.py --csv long.csv [--quick quick.csv] [--spread a.csv,b.csv,...] --out docs/balance
                      [--rises runs.csv --rise-rows rise.csv] [--doc docs/balance.md]

Writes PNG plots into --out and, with --doc, replaces the block between the report markers of
that file with the figures and the verdict on every target. --spread takes the tables of runs on
other seeds: the verdict must hold on each of them too, and a plot shows how far the time at each
level moves from seed to seed. --rises takes the table of runs of a bot that rises again (a row per
run, `--bot-rise`) and --rise-rows that run's minute rows: the time of each run to the highest boss
and the marks over days are drawn and judged. Exits 1 when a target is missed.
"""
import argparse
import csv
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

UPGRADES = {1: "seed level", 2: "seed storage", 3: "capacity", 5: "rage s", 6: "haste s", 7: "critical",
            8: "attack speed", 9: "gold bonus", 10: "diamond chance", 11: "seed boost", 12: "attack power",
            13: "boss time"}
# Targets.
FIRST_BOSS_MIN = 3
LEVEL_GAP_MIN = 15
LEVEL_GAP_HOURS = 10
WALL_MIN = 20
UNSPENT_MIN = 10
DEAD_MIN = 10
# Rising again: the second run to the first run's last level in this share of the first run's time,
# every later one in this share of the one before, for this many runs; the wallet's 32-bit top.
RISE_SECOND_SHARE = 0.60
RISE_LATER_SHARE = 0.85
RISE_RUNS = 10
WALLET_TOP = 2147483647


def read(path):
    with open(path, newline="") as f:
        rows = [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]
    if not rows:
        sys.exit(f"balance_report: {path} has no rows; run the bot first")
    return rows


def analyse(rows, last_level=None):
    """The figures of one run; last_level is the table's highest level (None: not known)."""
    hours = [r["time_s"] / 3600 for r in rows]
    first_boss = next((r["time_s"] / 60 for r in rows if r["enemy_level"] >= 2), None)
    # Level reach times and the longest stretch without a new level.
    reach = {1: 0.0}
    for r in rows:
        lv = int(r["enemy_level"])
        for passed in range(max(reach) + 1, lv + 1):  # a minute can pass more than one level
            reach[passed] = r["time_s"]
    last_time = rows[-1]["time_s"]
    horizon = min(LEVEL_GAP_HOURS * 3600, last_time)
    gaps = []  # (start_s, minutes, level)
    levels = sorted(reach)
    for i, lv in enumerate(levels):
        end = reach[levels[i + 1]] if i + 1 < len(levels) else last_time
        start = reach[lv]
        if start >= horizon:
            break
        gaps.append((start, (min(end, horizon) - start) / 60, lv))
    worst_gap = max(gaps, key=lambda g: g[1]) if gaps else (0, 0, 1)
    # Walls (the same boss failed 3 times in a row) as the bot measured them.
    walls = []
    cur = None
    for r in rows:
        if r["wall_min"] > 0:
            cur = (r["time_s"], r["wall_min"], int(r["enemy_level"])) if cur is None or r["wall_min"] >= cur[1] else cur
        elif cur is not None:
            walls.append(cur)
            cur = None
    if cur is not None:
        walls.append(cur)
    worst_wall = max((w[1] for w in walls), default=0)
    # Gold left unspent while a gold upgrade is still to buy.
    unspent = max(r["since_gold_spend_s"] for r in rows) / 60
    # Dead time: minutes in a row with nothing bought and nothing fused.
    dead = []
    run = 0
    for r in rows:
        if r["bought"] == 0 and r["fused"] == 0:
            run += 1
            if run == DEAD_MIN:
                dead.append(r["time_s"] - (DEAD_MIN - 1) * 60)
        else:
            run = 0
    return dict(last_level=last_level, hours=hours, first_boss=first_boss, reach=reach, worst_gap=worst_gap, walls=walls,
                worst_wall=worst_wall, unspent=unspent, dead=dead, last_time=last_time)


def markers(ax, a):
    for w in a["walls"]:
        ax.axvline(w[0] / 3600, color="red", alpha=0.5, lw=1)
    for d in a["dead"]:
        ax.axvline(d / 3600, color="grey", ls="--", alpha=0.6, lw=1)


def boss_needs(path):
    """Damage per second that beats each level's boss within its countdown, unaided."""
    if not path or not os.path.exists(path):
        return None
    with open(path, newline="", encoding="utf-8-sig") as f:
        return {int(r["Level"]): float(r["HP"]) / max(float(r["Time"]), 1)
                for r in csv.DictReader(f) if r["Boss"] == "1"}


def over_hours(ax, a, title, ylabel=None, log=False, legend_loc="best", legend_size=8, ncol=1):
    """The common frame of a plot over simulated hours: markers, axes, title, grid and legend."""
    markers(ax, a)
    if log:
        ax.set_yscale("log")
    ax.set_xlabel("simulated hours")
    if ylabel:
        ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(alpha=0.3)
    ax.legend(loc=legend_loc, fontsize=legend_size, ncol=ncol)


def plots(rows, a, out, tag, needs=None):
    h = a["hours"]
    files = []

    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.plot(h, [r["enemy_level"] for r in rows], label="enemy level")
    ax.plot(h, [r["top_ninja"] for r in rows], label="highest ninja level")
    ax.plot([], [], color="red", label="wall (boss failed 3× in a row)")
    ax.plot([], [], color="grey", ls="--", label="dead time (10 min nothing to buy or fuse)")
    over_hours(ax, a, "Enemy level by hour", ylabel="level", legend_loc="lower right")
    files.append(save(fig, out, f"{tag}_level.png"))

    fig, ax = plt.subplots(figsize=(9, 4.5))
    per = stays(a)
    top = max(a["reach"])
    if top != a["last_level"]:  # still at it when the run ended (the last boss repeats for good)
        per[top] = (a["last_time"] - a["reach"][top]) / 60
    levels = sorted(per)
    spent = [per[lv] for lv in levels]
    ax.bar(levels, spent, color=["#c0392b" if s > LEVEL_GAP_MIN else "#2e86c1" for s in spent])
    ax.axhline(LEVEL_GAP_MIN, color="black", ls=":", lw=1, label=f"target: {LEVEL_GAP_MIN} min")
    ax.set_xlabel("enemy level")
    ax.set_ylabel("minutes at the level (to its boss kill)")
    ax.set_title("Time per boss level")
    ax.legend(fontsize=8)
    ax.grid(alpha=0.3, axis="y")
    files.append(save(fig, out, f"{tag}_boss_time.png"))

    fig, ax = plt.subplots(figsize=(9, 4.5))
    def mean10(key):  # ten-minute means: a purchase is one minute's spike otherwise
        vals = [r[key] for r in rows]
        return [max(sum(vals[max(0, i - 9):i + 1]) / len(vals[max(0, i - 9):i + 1]), 1) for i in range(len(vals))]
    ax.plot(h, mean10("gold_per_min"), label="gold earned per minute (10-min mean)", lw=0.8)
    ax.plot(h, mean10("gold_spent_per_min"), label="gold spent per minute (10-min mean)", lw=0.8, alpha=0.8)
    ax.plot(h, [max(r["gold"], 1) for r in rows], label="gold held", lw=0.8, alpha=0.8)
    over_hours(ax, a, "Gold income and spending", log=True)
    files.append(save(fig, out, f"{tag}_gold.png"))

    fig, ax = plt.subplots(figsize=(9, 5))
    for k, name in UPGRADES.items():
        ax.plot(h, [r[f"up_{k}"] for r in rows], label=name)
    over_hours(ax, a, "Upgrade levels over time", ylabel="upgrade level", legend_size=7, ncol=3)
    files.append(save(fig, out, f"{tag}_upgrades.png"))

    if needs and "power" in rows[0]:
        fig, ax = plt.subplots(figsize=(9, 4.5))
        ax.plot(h, [max(r["power"], 1) for r in rows], label="field power (damage per second, skills aside)", lw=0.8)
        ax.plot(h, [needs.get(int(r["enemy_level"]), float("nan")) for r in rows],
                label="the current boss's HP over its countdown", lw=0.8, drawstyle="steps-post")
        over_hours(ax, a, "Field power against the boss's need", log=True)
        files.append(save(fig, out, f"{tag}_power.png"))
    return files


def save(fig, out, name):
    fig.tight_layout()
    path = os.path.join(out, name)
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return path


def verdict(a):
    """(text, met) per target."""
    gap_start, gap_min, gap_level = a["worst_gap"]
    # Reaching the last level before the horizon is no miss by itself: the time from it to the
    # horizon is a stretch without a new level like any other, and the gap above counts it.
    last = a["reach"].get(a["last_level"])
    fb = a["first_boss"]
    rows = [
        (f"first boss beaten within {FIRST_BOSS_MIN} min", f"by minute {fb:.0f}" if fb else "never",
         fb is not None and fb <= FIRST_BOSS_MIN),
        (f"a new enemy level at least every {LEVEL_GAP_MIN} min for the first {LEVEL_GAP_HOURS} h",
         f"longest {gap_min:.0f} min (level {gap_level} at {gap_start / 3600:.1f} h)"
         + (f"; last level reached at {last / 3600:.1f} h" if last else ""),
         gap_min <= LEVEL_GAP_MIN),
        (f"no wall longer than {WALL_MIN} min", f"{len(a['walls'])} walls, longest {a['worst_wall']:.0f} min",
         a["worst_wall"] <= WALL_MIN),
        (f"gold never unspent for more than {UNSPENT_MIN} min while an upgrade is left",
         f"longest {a['unspent']:.1f} min", a["unspent"] <= UNSPENT_MIN),
        # Dead time is drawn as a marker; it is not one of the targets (after the last level, with
        # every upgrade at its top, nothing is left to buy and that is expected).
        (f"dead time ({DEAD_MIN} min with nothing bought or fused), a marker", f"{len(a['dead'])} stretches", None),
    ]
    return rows


def stays(a):
    """Minutes at each level up to the last one reached (the last level's idle stay left out)."""
    levels = sorted(a["reach"])
    return {lv: (a["reach"][levels[i + 1]] - a["reach"][lv]) / 60 for i, lv in enumerate(levels[:-1])}


def spread_plot(named, out):
    per = {}
    for _, a in named:
        for lv, m in stays(a).items():
            per.setdefault(lv, []).append(m)
    levels = sorted(per)
    mean = [sum(per[lv]) / len(per[lv]) for lv in levels]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.fill_between(levels, [min(per[lv]) for lv in levels], [max(per[lv]) for lv in levels], alpha=0.3,
                    label=f"shortest to longest of {len(named)} seeds")
    ax.plot(levels, mean, marker=".", label="mean")
    ax.axhline(LEVEL_GAP_MIN, color="black", ls=":", lw=1, label=f"target: {LEVEL_GAP_MIN} min")
    ax.set_xlabel("enemy level")
    ax.set_ylabel("minutes at the level")
    ax.set_title("Time per boss level across seeds")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    return save(fig, out, "spread_boss_time.png")


def spread_block(named, out_rel, path):
    lines = [f"### Across seeds ({len(named)} runs)", "",
             "| seed run | hours | first boss (min) | longest without a new level (min) | last level at (h) "
             "| longest wall (min) | longest unspent (min) | targets met |",
             "|---|---|---|---|---|---|---|---|"]
    ok = True
    for name, a in named:
        met = all(m for _, _, m in verdict(a) if m is not None)
        ok &= met
        last = a["reach"].get(a["last_level"])
        lines.append(f"| {name} | {a['last_time'] / 3600:.0f} | {a['first_boss'] or 0:.0f} | {a['worst_gap'][1]:.0f} "
                     f"(level {a['worst_gap'][2]}) | {last / 3600 if last else float('nan'):.1f} | "
                     f"{a['worst_wall']:.0f} | {a['unspent']:.1f} | {'yes' if met else '**no**'} |")
    lines += ["", f"![spread_boss_time.png]({out_rel}/{os.path.basename(path)})", ""]
    return lines, ok


def milestone_levels(a):
    """Levels 2 and 10, then every eighth of the table (every tenth level without a table)."""
    top = a["last_level"]
    if not top:
        return [2, 5, 10, 20, 30, 40, 50, 60]
    return sorted({2, 10} | {max(1, round(top * k / 8)) for k in range(1, 9)})


def milestones(a):
    out = []
    for lv in milestone_levels(a):
        t = a["reach"].get(lv)
        out.append(f"{t / 60:.0f}" if t is not None else "—")
    return out


def block(runs, out_rel, spread=None, rise=None):
    lines = ["<!-- report:begin (written by tools/balance_report.py) -->", ""]
    ok = True
    for tag, label, a, files in runs:
        lines.append(f"### {label}")
        lines.append("")
        lines.append("| target | measured | met |")
        lines.append("|---|---|---|")
        for text, measured, met in verdict(a):
            if met is not None:
                ok &= met
            lines.append(f"| {text} | {measured} | {'—' if met is None else 'yes' if met else '**no**'} |")
        lines.append("")
        levels = milestone_levels(a)
        lines.append("| enemy level | " + " | ".join(str(lv) for lv in levels) + " |")
        lines.append("|---|" + "---|" * len(levels))
        lines.append("| reached at minute | " + " | ".join(milestones(a)) + " |")
        lines.append("")
        for f in files:
            lines.append(f"![{os.path.basename(f)}]({out_rel}/{os.path.basename(f)})")
        lines.append("")
    if spread:
        more, spread_ok = spread_block(spread[0], out_rel, spread[1])
        lines += more
        ok &= spread_ok
    if rise:
        lines += rise[0]
        ok &= rise[1]
    lines.append("<!-- report:end -->")
    return "\n".join(lines), ok


def read_runs(path):
    """The runs of a rising bot: number, start, highest boss beaten, rise (play seconds), marks."""
    with open(path, newline="") as f:
        return [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]


def rise_analyse(runs, rows=None):
    """Hours of each run to its highest boss, the share of the one before, and the wallet's figures
    over the first RISE_RUNS runs (from the minute rows)."""
    hours = [(r["top_s"] - r["start_s"]) / 3600 for r in runs if r["top_s"] >= 0]
    shares = [b / a if a > 0 else float("inf") for a, b in zip(hours, hours[1:])]
    end = runs[RISE_RUNS - 1]["rise_s"] if len(runs) >= RISE_RUNS else float("inf")
    window = [r for r in rows or [] if r["time_s"] <= end]
    return {"hours": hours, "shares": shares,
            "marks": [(r["rise_s"] / 86400, r["marks_earned"]) for r in runs],
            "top_gold": max((r["gold"] for r in window), default=0),
            # A minute at the top counts while a gold upgrade is left unbought (the bot's since-spend
            # clock runs only then): with everything bought, a full wallet stops nothing.
            "ceiling_min": sum(1 for r in window if r["gold"] >= WALLET_TOP and r.get("since_gold_spend_s", 1) > 0),
            "top_marks": max((r["marks_earned"] for r in runs), default=0)}


def rise_verdict(a):
    h, s = a["hours"], a["shares"]
    later = s[1:RISE_RUNS - 1]
    return [
        (f"the second run reaches the first run's last level in at most {RISE_SECOND_SHARE:.0%} of its time",
         f"{s[0]:.0%} ({h[1]:.1f} h after {h[0]:.1f} h)" if s else "no second run", bool(s) and s[0] <= RISE_SECOND_SHARE),
        (f"every later run in at most {RISE_LATER_SHARE:.0%} of the one before, for {RISE_RUNS} runs",
         (f"{len(h)} runs; worst {max(later):.0%}" if later else f"{len(h)} runs"),
         len(h) >= RISE_RUNS and all(x <= RISE_LATER_SHARE for x in later)),
        (f"gold and marks within 32 bits through {RISE_RUNS} runs, the wallet's top never reached while a gold "
         "upgrade is left",
         f"most gold {a['top_gold']:.0f}, {a['ceiling_min']} minutes at the top with an upgrade left, "
         f"{a['top_marks']:.0f} marks",
         a["ceiling_min"] == 0 and a["top_marks"] <= WALLET_TOP),
    ]


def rise_plots(a, out):
    h = a["hours"][:2 * RISE_RUNS]  # the later runs sit at the field's pace, all alike
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.bar(range(1, len(h) + 1), h, color="#8E7CF0", label="hours to the highest boss")
    limits = [None] + [h[0] * RISE_SECOND_SHARE] + [x * RISE_LATER_SHARE for x in h[1:-1]]
    ax.plot(range(2, len(h) + 1), limits[1:], "k_", markersize=18, label="target for the run")
    ax.set_xlabel("run")
    ax.set_ylabel("simulated hours")
    ax.set_title(f"Time per run (rising again; the first {len(h)} of {len(a['hours'])})")
    ax.grid(alpha=0.3, axis="y")
    ax.legend(fontsize=8)
    runs_png = save(fig, out, "rise_runs.png")
    fig, ax = plt.subplots(figsize=(9, 4.5))
    days = [0] + [d for d, _ in a["marks"]]
    marks = [0] + [m for _, m in a["marks"]]
    ax.step(days, marks, where="post", marker=".")
    ax.set_xlabel("simulated days")
    ax.set_ylabel("shadow marks earned")
    ax.set_title("Shadow marks over days")
    ax.grid(alpha=0.3)
    return [runs_png, save(fig, out, "rise_marks.png")]


def rise_block(a, files, out_rel):
    lines = ["### Rising again", "", "| target | measured | met |", "|---|---|---|"]
    ok = True
    for text, measured, met in rise_verdict(a):
        ok &= met
        lines.append(f"| {text} | {measured} | {'yes' if met else '**no**'} |")
    shown = a["hours"][:2 * RISE_RUNS]
    lines += ["", "| run | " + " | ".join(str(i + 1) for i in range(len(shown))) + " |",
              "|---|" + "---|" * len(shown),
              "| hours to the highest boss | " + " | ".join(f"{x:.2f}" for x in shown) + " |",
              "| share of the run before | — | " + " | ".join(f"{x:.0%}" for x in a["shares"][:len(shown) - 1]) + " |",
              "", f"{len(a['hours'])} runs in all; the first {len(shown)} are listed.", ""]
    lines += [f"![{os.path.basename(f)}]({out_rel}/{os.path.basename(f)})" for f in files] + [""]
    return lines, ok


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--csv", required=True, help="the long run's table")
    p.add_argument("--quick", help="the quick run's table")
    p.add_argument("--spread", help="comma-separated tables of runs on other seeds")
    p.add_argument("--enemies", default="assets/Table/Table_Enemy.csv", help="the enemy table the runs played")
    p.add_argument("--out", required=True, help="folder of the plots")
    p.add_argument("--doc", help="markdown file whose report block is replaced")
    p.add_argument("--rises", help="the table of runs of a bot that rises again")
    p.add_argument("--rise-rows", help="that bot's minute rows")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    runs = []
    needs = boss_needs(args.enemies)
    last_level = max(needs) if needs else None  # every level has a boss row
    for tag, path in (("long", args.csv), ("quick", args.quick)):
        if not path:
            continue
        rows = read(path)
        a = analyse(rows, last_level)
        hours = rows[-1]["time_s"] / 3600
        runs.append((tag, f"{'Long' if tag == 'long' else 'Quick'} run ({hours:.0f} simulated hours)", a,
                     plots(rows, a, args.out, tag, needs)))
    spread = None
    if args.spread:
        named = [(os.path.splitext(os.path.basename(path))[0], analyse(read(path), last_level)) for path in args.spread.split(",")]
        spread = (named, spread_plot(named, args.out))
    out_rel = os.path.relpath(args.out, os.path.dirname(args.doc) if args.doc else ".")
    rise = None
    if args.rises:
        ra = rise_analyse(read_runs(args.rises), read(args.rise_rows) if args.rise_rows else None)
        rise = rise_block(ra, rise_plots(ra, args.out), out_rel)
    text, ok = block(runs, out_rel, spread, rise)
    print(text)
    if args.doc:
        doc = open(args.doc).read() if os.path.exists(args.doc) else ""
        pattern = re.compile(r"<!-- report:begin.*?<!-- report:end -->", re.S)
        doc = pattern.sub(lambda _: text, doc) if pattern.search(doc) else doc + "\n" + text + "\n"
        open(args.doc, "w").write(doc)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
