#!/usr/bin/env python3
"""Draws the balance report from the bot's event logs (one JSON line per event at its game time).

    balance_report.py --events build/balance --out docs/balance [--doc docs/balance.md]
                      [--tuned 1,2,3,4] [--enemies assets/Table/Table_Enemy.csv]

--events names a folder of logs named PROFILE-seedN.jsonl (casual, engaged, max), as `make
balance` writes them. Every target of the log's profile is checked on every log; --tuned names
the seeds the tables were tuned on, and a miss on any other seed is a miss like any other (the
table says which seeds were never tuned on). Writes PNG plots into --out, the profiles side by
side, and, with --doc, replaces the block between the report markers of that file with the figures
and the verdict. Exits 1 when a target is missed.
"""
import argparse
import csv
import glob
import json
import os
import re
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PROFILES = ("casual", "engaged", "max")
# Targets, by profile.
HORIZON_H = {"casual": 2, "engaged": 10, "max": None}  # None: the whole run
FIRST_BOSS_S = 90           # casual: the first boss beaten within
MEDIAN_ATTEMPTS = 3         # casual: median boss fights per level at most
MOST_ATTEMPTS = 8           # casual: boss fights at one level never more than
STAY_MIN = {"casual": 15, "engaged": 20}   # no stay on one level longer than
LOOK_GAP_MIN = {"casual": 20, "engaged": 30}  # a new enemy look at least every
STEP_GAP_MIN = 15           # engaged: a purchase or fusion worth 5 % at least every
STEP_SHARE = 0.05
GAIN_PRECISION = 1e-6       # the game sums damage in single precision: a step of exactly 5 % can read 4.99999 %
LAST_LEVEL_H = 10           # max: the last level no sooner than


def read(path):
    with open(path) as f:
        events = [json.loads(line) for line in f if line.strip()]
    if not events or events[0].get("e") != "start":
        sys.exit(f"balance_report: {path} is no bot event log (no start event); run the bot with --bot-events")
    return events


def last_table_level(path):
    if not path or not os.path.exists(path):
        return None
    with open(path, newline="", encoding="utf-8-sig") as f:
        return max(int(r["Level"]) for r in csv.DictReader(f))


def longest_gap(times, begin, end):
    """The longest stretch in [begin, end] without one of `times`: (start, minutes)."""
    marks = [begin] + sorted(t for t in times if begin <= t <= end) + [end]
    return max(((a, (b - a) / 60) for a, b in zip(marks, marks[1:])), key=lambda g: g[1])


def analyse(events, last_level=None):
    """The figures of one run; last_level is the table's highest level (None: not known)."""
    profile = events[0].get("profile", "max")
    stop = [e["t"] for e in events if e["e"] == "end"]  # a run that breaks off writes none
    ended = bool(stop)
    end = stop[0] if stop else events[-1]["t"]
    horizon_h = HORIZON_H.get(profile)
    horizon = horizon_h * 3600 if horizon_h else end
    within = [e for e in events if e["t"] <= horizon]
    reach = {}
    for e in events:
        if e["e"] == "level":
            reach.setdefault(e["level"], e["t"])
    kills = [e["t"] for e in events if e["e"] == "boss_kill"]
    attempts = {}
    for e in within:
        if e["e"] == "boss_start":
            attempts[e["level"]] = attempts.get(e["level"], 0) + 1
    # The stay at each level up to the horizon; the last level of the table lasts for good.
    stays = {}
    levels = sorted(reach)
    for i, lv in enumerate(levels):
        if reach[lv] > horizon:
            break
        if lv == last_level:
            continue
        leave = reach[levels[i + 1]] if i + 1 < len(levels) else end
        stays[lv] = (min(leave, horizon) - reach[lv]) / 60
    worst_stay = max(stays.items(), key=lambda s: s[1]) if stays else (1, 0)
    looks = [e["t"] for e in events if e["e"] == "new_look"]
    steps = [e["t"] for e in events if e["e"] in ("purchase", "fusion")
             and max(e.get("power_gain", 0), e.get("gold_gain", 0)) >= STEP_SHARE - GAIN_PRECISION]
    return dict(profile=profile, end=end, ended=ended, horizon=horizon, reach=reach, levels=levels,
                first_boss=kills[0] if kills else None, attempts=attempts, stays=stays, worst_stay=worst_stay,
                look_gap=longest_gap(looks, 0, min(horizon, end)), looks=len(looks),
                step_gap=longest_gap(steps, 0, min(horizon, end)),
                last_level=last_level, last_at=reach.get(last_level),
                videos=sum(e["e"] == "video_watched" for e in within),
                failures=sum(e["e"] == "boss_fail" for e in within))


def verdict(a):
    """(target, measured, met) per target of the run's profile."""
    p = a["profile"]
    rows = []
    if HORIZON_H.get(p):
        rows.append((f"the run lasts {a['horizon'] / 3600:.0f} h", f"{a['end'] / 3600:.2f} h" + ("" if a["ended"] else ", cut short"),
                     a["ended"] and a["end"] + 1 >= a["horizon"]))
    if p == "casual":
        fb = a["first_boss"]
        rows.append((f"first boss beaten within {FIRST_BOSS_S} s", f"at {fb:.0f} s" if fb is not None else "never",
                     fb is not None and fb <= FIRST_BOSS_S))
        counts = list(a["attempts"].values()) or [0]
        worst = max(a["attempts"].items(), key=lambda c: c[1]) if a["attempts"] else (0, 0)
        med = statistics.median(counts)
        rows.append((f"median boss fights per level at most {MEDIAN_ATTEMPTS}", f"{med:g}", med <= MEDIAN_ATTEMPTS))
        rows.append((f"boss fights at one level never more than {MOST_ATTEMPTS}",
                     f"most {worst[1]} (level {worst[0]})", worst[1] <= MOST_ATTEMPTS))
    if p in STAY_MIN:
        lv, m = a["worst_stay"]
        rows.append((f"no stay on one level longer than {STAY_MIN[p]} min", f"longest {m:.1f} min (level {lv})",
                     m <= STAY_MIN[p]))
        start, gap = a["look_gap"]
        rows.append((f"a new enemy look at least every {LOOK_GAP_MIN[p]} min",
                     f"longest {gap:.1f} min (from {start / 60:.0f} min; {a['looks']} looks)", gap <= LOOK_GAP_MIN[p]))
    if p == "engaged":
        start, gap = a["step_gap"]
        rows.append((f"a purchase or fusion worth {STEP_SHARE:.0%} damage or gold at least every {STEP_GAP_MIN} min",
                     f"longest {gap:.1f} min (from {start / 60:.0f} min)", gap <= STEP_GAP_MIN))
    if p == "max":
        at = a["last_at"]
        if at is not None:
            rows.append((f"the last level no sooner than {LAST_LEVEL_H} h", f"at {at / 3600:.2f} h", at >= LAST_LEVEL_H * 3600))
        else:
            rows.append((f"the last level no sooner than {LAST_LEVEL_H} h",
                         f"not reached in {a['end'] / 3600:.1f} h (level {max(a['levels'])})",
                         a["end"] >= LAST_LEVEL_H * 3600))
    return rows


def met(a):
    return all(m for _, _, m in verdict(a))


def replace_block(doc_path, marker, text):
    """Puts text in place of the block between <!-- MARKER:begin ... --> and <!-- MARKER:end -->
    of the markdown file (at its end when it has none)."""
    doc = open(doc_path).read() if os.path.exists(doc_path) else ""
    pattern = re.compile(r"<!-- " + marker + r":begin.*?<!-- " + marker + r":end -->", re.S)
    doc = pattern.sub(lambda _: text, doc) if pattern.search(doc) else doc + "\n" + text + "\n"
    open(doc_path, "w").write(doc)


def save(fig, out, name):
    fig.tight_layout()
    path = os.path.join(out, name)
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return path


def side_by_side(runs, out, name, title, draw, ylabel, log=False, targets=None):
    """One plot per profile, side by side; draw(ax, a, label, linestyle) draws one run, and
    targets[profile], where given, is drawn as the target's line."""
    profiles = [p for p in PROFILES if any(a["profile"] == p for _, _, a in runs)]
    fig, axes = plt.subplots(1, len(profiles), figsize=(5 * len(profiles), 4.2), squeeze=False)
    for ax, p in zip(axes[0], profiles):
        for seed, tuned, a in runs:
            if a["profile"] == p:
                draw(ax, a, f"seed {seed}" + ("" if tuned else " (untuned)"), "-" if tuned else "--")
        if targets and p in targets:
            ax.axhline(targets[p], color="black", ls=":", lw=1, label="target")
        ax.set_title(f"{p}: {title}")
        ax.set_ylabel(ylabel)
        if log:
            ax.set_yscale("log")
        ax.grid(alpha=0.3)
        ax.legend(fontsize=7)
    return save(fig, out, name)


def plots(runs, out):
    def levels(ax, a, label, ls):
        h = [a["reach"][lv] / 3600 for lv in a["levels"]] + [a["end"] / 3600]
        ax.step(h, a["levels"] + [a["levels"][-1]], where="post", ls=ls, lw=0.9, label=label)
        ax.set_xlabel("simulated hours")

    def stays(ax, a, label, ls):
        lv = sorted(a["stays"])
        ax.plot(lv, [a["stays"][x] for x in lv], ls=ls, lw=0.8, marker=".", ms=3, label=label)
        ax.set_xlabel("enemy level")

    def attempts(ax, a, label, ls):
        lv = sorted(a["attempts"])
        ax.plot(lv, [a["attempts"][x] for x in lv], ls=ls, lw=0.8, marker=".", ms=3, label=label)
        ax.set_xlabel("enemy level")

    return [side_by_side(runs, out, "levels.png", "enemy level by hour", levels, "enemy level"),
            side_by_side(runs, out, "stays.png", "minutes at each level", stays, "minutes", log=True,
                         targets=STAY_MIN),
            side_by_side(runs, out, "attempts.png", "boss fights per level", attempts, "boss fights",
                         targets={"casual": MOST_ATTEMPTS})]


def block(runs, files, out_rel):
    lines = ["<!-- report:begin (written by tools/balance_report.py) -->", ""]
    ok = True
    for p in PROFILES:
        mine = [(s, t, a) for s, t, a in runs if a["profile"] == p]
        if not mine:
            continue
        horizon = f"first {HORIZON_H[p]} h" if HORIZON_H[p] else "whole run"
        lines += [f"### {p} ({horizon})", ""]
        targets = [text for text, _, _ in verdict(mine[0][2])]
        lines.append("| seed | " + " | ".join(targets) + " | videos | boss fights lost | met |")
        lines.append("|---|" + "---|" * (len(targets) + 3))
        for seed, tuned, a in mine:
            v = verdict(a)
            good = all(m for _, _, m in v)
            ok &= good
            cells = [f"{measured}" + ("" if m else " **miss**") for _, measured, m in v]
            lines.append(f"| {seed}{'' if tuned else ' (untuned)'} | " + " | ".join(cells) +
                         f" | {a['videos']} | {a['failures']} | {'yes' if good else '**no**'} |")
        lines.append("")
    for f in files:
        lines.append(f"![{os.path.basename(f)}]({out_rel}/{os.path.basename(f)})")
    lines += ["", "<!-- report:end -->"]
    return "\n".join(lines), ok


def collect(folder, tuned, last_level):
    runs = []
    for path in sorted(glob.glob(os.path.join(folder, "*-seed*.jsonl"))):
        m = re.match(r"(\w+)-seed(\d+)\.jsonl$", os.path.basename(path))
        if not m:
            continue
        seed = int(m.group(2))
        runs.append((seed, seed in tuned, analyse(read(path), last_level)))
    runs.sort(key=lambda r: (PROFILES.index(r[2]["profile"]) if r[2]["profile"] in PROFILES else 9, r[0]))
    return runs


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--events", required=True, help="folder of PROFILE-seedN.jsonl event logs")
    p.add_argument("--tuned", default="", help="comma-separated seeds the tables were tuned on")
    p.add_argument("--enemies", default="assets/Table/Table_Enemy.csv", help="the enemy table the runs played")
    p.add_argument("--out", required=True, help="folder of the plots")
    p.add_argument("--doc", help="markdown file whose report block is replaced")
    args = p.parse_args()
    tuned = {int(s) for s in args.tuned.split(",") if s.strip()}
    runs = collect(args.events, tuned, last_table_level(args.enemies))
    if not runs:
        sys.exit(f"balance_report: no PROFILE-seedN.jsonl logs in {args.events}; run `make balance`")
    os.makedirs(args.out, exist_ok=True)
    files = plots(runs, args.out)
    text, ok = block(runs, files, os.path.relpath(args.out, os.path.dirname(args.doc) if args.doc else "."))
    print(text)
    if args.doc:
        replace_block(args.doc, "report", text)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
