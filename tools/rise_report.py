#!/usr/bin/env python3
"""The report of a bot that rises again: the time of each run to the highest boss and the shadow
marks over days, drawn and judged run by run.

    rise_report.py --rises runs.csv [--rise-rows rise.csv] --out docs/balance [--doc docs/balance.md]
                   [--profile engaged] [--seed 1]

--rises takes the bot's table of runs (a row per run, `--bot-rise FILE`) and --rise-rows the same
run's minute rows (`--bot-csv FILE`), for the wallet's figures. Several bots (one a seed) are
judged side by side: give --rises, --rise-rows and --seed once for each, in the same order. Writes
PNG plots into --out and, with --doc, replaces the block between the rise markers of that file.
Exits 1 when a target is missed on any of them.
"""
import argparse
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from balance_report import replace_block, save  # noqa: E402

# Rising again: the second run to the first run's last level in this share of the first run's time,
# every later one in this share of the one before, through this many runs; the wallet's 32-bit top.
RISE_SECOND_SHARE = 0.60
RISE_LATER_SHARE = 0.85
RISE_RUNS = 10
WALLET_TOP = 2147483647


def read(path):
    with open(path, newline="") as f:
        rows = [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]
    if not rows:
        sys.exit(f"rise_report: {path} has no rows; run the bot first")
    return rows


def read_runs(path):
    """The runs of a rising bot: number, start, highest boss beaten, rise (play seconds), marks."""
    with open(path, newline="") as f:
        return [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]


def run_limits(hours):
    """The most hours each run may take: none for the first, then its share of the run before."""
    return [None] + [h * (RISE_SECOND_SHARE if i == 0 else RISE_LATER_SHARE) for i, h in enumerate(hours[:-1])]


def rise_analyse(runs, rows=None):
    """Hours of each run to its highest boss, the share of the one before, each run's limit and
    verdict, and the wallet's figures over the first RISE_RUNS runs (from the minute rows)."""
    hours = [(r["top_s"] - r["start_s"]) / 3600 for r in runs if r["top_s"] >= 0]
    shares = [b / a if a > 0 else float("inf") for a, b in zip(hours, hours[1:])]
    limits = run_limits(hours)
    end = runs[RISE_RUNS - 1]["rise_s"] if len(runs) >= RISE_RUNS else float("inf")
    window = [r for r in rows or [] if r["time_s"] <= end]
    return {"hours": hours, "shares": shares, "limits": limits,
            # Run 1 sets the pace; runs 2..RISE_RUNS are judged against the one before.
            "met": [None] + [h <= lim for h, lim in zip(hours[1:], limits[1:])],
            "marks": [(r["rise_s"] / 86400, r["marks_earned"]) for r in runs],
            "paid": [r["marks_paid"] for r in runs],
            "top_gold": max((r["gold"] for r in window), default=0),
            # A minute at the top counts while a gold upgrade is left unbought (the bot's since-spend
            # clock runs only then): with everything bought, a full wallet stops nothing.
            "ceiling_min": sum(1 for r in window if r["gold"] >= WALLET_TOP and r.get("since_gold_spend_s", 1) > 0),
            "top_marks": max((r["marks_earned"] for r in runs[:RISE_RUNS]), default=0)}


def rise_verdict(a):
    h, s, met = a["hours"], a["shares"], a["met"]
    later = list(zip(range(3, RISE_RUNS + 1), s[1:RISE_RUNS - 1], met[2:RISE_RUNS]))
    missed = [str(run) for run, _, ok in later if not ok]
    return [
        (f"the second run reaches the first run's last level in at most {RISE_SECOND_SHARE:.0%} of its time",
         f"{s[0]:.0%} ({h[1]:.2f} h after {h[0]:.2f} h)" if s else "no second run", bool(s) and s[0] <= RISE_SECOND_SHARE),
        (f"every later run in at most {RISE_LATER_SHARE:.0%} of the one before, runs 3–{RISE_RUNS}",
         (f"{len(h)} runs; worst {max(x for _, x, _ in later):.0%}" if later else f"{len(h)} runs") +
         (f"; missed by run {', '.join(missed)}" if missed else ""),
         len(h) >= RISE_RUNS and not missed),
        (f"gold and marks within 32 bits through {RISE_RUNS} runs, the wallet's top never reached while a gold "
         "upgrade is left",
         f"most gold {a['top_gold']:.0f}, {a['ceiling_min']} minutes at the top with an upgrade left, "
         f"{a['top_marks']:.0f} marks",
         a["ceiling_min"] == 0 and a["top_marks"] <= WALLET_TOP),
    ]


def rise_plots(bots, out):
    fig, ax = plt.subplots(figsize=(9, 4.5))
    width = 0.8 / len(bots)
    for k, (seed, a) in enumerate(bots):
        h = a["hours"][:2 * RISE_RUNS]  # the later runs sit at the field's pace, all alike
        x = [i + 1 + (k - (len(bots) - 1) / 2) * width for i in range(len(h))]
        ax.bar(x, h, width=width, label=f"seed {seed}: hours to the highest boss")
        ax.plot(x[1:RISE_RUNS], a["limits"][1:RISE_RUNS], "k_", markersize=12,
                label="the most the run may take" if k == 0 else None)
    ax.set_xlabel("run")
    ax.set_ylabel("simulated hours")
    ax.set_yscale("log")
    ax.set_title(f"Time per run (rising again; target through run {RISE_RUNS})")
    ax.grid(alpha=0.3, axis="y")
    ax.legend(fontsize=8)
    runs_png = save(fig, out, "rise_runs.png")
    fig, ax = plt.subplots(figsize=(9, 4.5))
    for seed, a in bots:
        days = [0] + [d for d, _ in a["marks"]]
        marks = [0] + [m for _, m in a["marks"]]
        ax.step(days, marks, where="post", marker=".", label=f"seed {seed}")
    ax.set_xlabel("simulated days")
    ax.set_ylabel("shadow marks earned")
    ax.set_title("Shadow marks over days")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    return [runs_png, save(fig, out, "rise_marks.png")]


def run_table(a):
    """A row per run through RISE_RUNS + 2: its hours, share of the one before, limit and verdict."""
    lines = ["| run | hours to the highest boss | share of the run before | the most it may take | marks paid | met |",
             "|---|---|---|---|---|---|"]
    for i, h in enumerate(a["hours"][:RISE_RUNS + 2]):
        share = f"{a['shares'][i - 1]:.0%}" if i else "—"
        limit = f"{a['limits'][i]:.2f} h" if i and i < RISE_RUNS else "—"
        met = "—" if i == 0 or i >= RISE_RUNS else ("yes" if a["met"][i] else "**no**")
        paid = f"{a['paid'][i]:.0f}" if i < len(a["paid"]) else ""
        lines.append(f"| {i + 1} | {h:.2f} | {share} | {limit} | {paid} | {met} |")
    return lines


def rise_block(bots, files, out_rel, profile):
    lines = ["### Rising again", "",
             f"The `{profile}` bot rising whenever it is worth it; runs after run {RISE_RUNS} are shown, "
             "not judged.", ""]
    ok = True
    for seed, a in bots:
        lines += [f"#### seed {seed}", "", "| target | measured | met |", "|---|---|---|"]
        for text, measured, met in rise_verdict(a):
            ok &= met
            lines.append(f"| {text} | {measured} | {'yes' if met else '**no**'} |")
        lines += [""] + run_table(a) + ["", f"{len(a['hours'])} runs in all.", ""]
    lines += [f"![{os.path.basename(f)}]({out_rel}/{os.path.basename(f)})" for f in files] + [""]
    return lines, ok


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--rises", required=True, action="append", help="the table of runs of a bot that rises again")
    p.add_argument("--rise-rows", action="append", help="that bot's minute rows")
    p.add_argument("--seed", action="append", help="that bot's seed, for the report")
    p.add_argument("--profile", default="engaged", help="the bot's profile, for the report")
    p.add_argument("--out", required=True, help="folder of the plots")
    p.add_argument("--doc", help="markdown file whose rise block is replaced")
    args = p.parse_args()
    rows = args.rise_rows or []
    seeds = args.seed or []
    if len(rows) not in (0, len(args.rises)) or len(seeds) not in (0, len(args.rises)):
        p.error("give --rise-rows and --seed once for each --rises, or not at all")
    os.makedirs(args.out, exist_ok=True)
    out_rel = os.path.relpath(args.out, os.path.dirname(args.doc) if args.doc else ".")
    bots = []
    for i, path in enumerate(args.rises):
        runs = read_runs(path)
        if not runs:
            sys.exit(f"rise_report: {path} has no runs; run the bot with --bot-rise first")
        bots.append((seeds[i] if seeds else str(i + 1), rise_analyse(runs, read(rows[i]) if rows else None)))
    lines, ok = rise_block(bots, rise_plots(bots, args.out), out_rel, args.profile)
    text = "\n".join(["<!-- rise:begin (written by make balance) -->"] + lines + ["<!-- rise:end -->"])
    print(text)
    if args.doc:
        replace_block(args.doc, "rise", text)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
