#!/usr/bin/env python3
"""The report of a bot that rises again: the time of each run to the highest boss and the shadow
marks over days, drawn and judged.

    rise_report.py --rises runs.csv [--rise-rows rise.csv] --out docs/balance [--doc docs/balance.md]

--rises takes the bot's table of runs (a row per run, `--bot-rise FILE`) and --rise-rows the same
run's minute rows (`--bot-csv FILE`), for the wallet's figures. Writes PNG plots into --out and,
with --doc, replaces the block between the rise markers of that file. Exits 1 when a target is
missed.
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
# every later one in this share of the one before, for this many runs; the wallet's 32-bit top.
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
    p.add_argument("--rises", required=True, help="the table of runs of a bot that rises again")
    p.add_argument("--rise-rows", help="that bot's minute rows")
    p.add_argument("--out", required=True, help="folder of the plots")
    p.add_argument("--doc", help="markdown file whose rise block is replaced")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    out_rel = os.path.relpath(args.out, os.path.dirname(args.doc) if args.doc else ".")
    a = rise_analyse(read_runs(args.rises), read(args.rise_rows) if args.rise_rows else None)
    lines, ok = rise_block(a, rise_plots(a, args.out), out_rel)
    text = "\n".join(["<!-- rise:begin (written by make balance) -->"] + lines + ["<!-- rise:end -->"])
    print(text)
    if args.doc:
        replace_block(args.doc, "rise", text)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
