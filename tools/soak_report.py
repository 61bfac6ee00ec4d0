#!/usr/bin/env python3
"""Reads what scripts/soak.sh left in its folder and prints the soak's figures against its goals.

Exit status 0 when the run ended cleanly with no sanitizer report, no broken invariant and resident
memory within 5 % of its level at the end of the first simulated hour."""
import csv
import glob
import os
import sys


def main():
    out, hours, code, wall = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    reports = [f for f in glob.glob(os.path.join(out, "asan*")) + glob.glob(os.path.join(out, "ubsan*"))
               if os.path.getsize(f) > 0]
    log = ""
    for name in ("stderr.txt", "data/shadow-riser.log"):
        try:
            with open(os.path.join(out, name), errors="replace") as f:
                log += f.read()
        except FileNotFoundError:
            pass
    sanitizer = len(reports) + log.count("runtime error:") + log.count("ERROR: AddressSanitizer")
    broken = [l for l in log.splitlines() if "Invariant broken" in l]
    checks = 0
    last_game_s = 0
    try:
        with open(os.path.join(out, "invariants.csv")) as f:
            rows = list(csv.DictReader(f))
        checks = len(rows)
        last_game_s = int(rows[-1]["game_seconds"]) if rows else 0
    except FileNotFoundError:
        rows = []
    with open(os.path.join(out, "rss.csv")) as f:
        rss = [(int(r["wall_seconds"]), int(r["rss_kb"])) for r in csv.DictReader(f)]
    growth = None
    if rss:
        # The first simulated hour is the first 1/hours of the run's wall time.
        mark = wall / max(hours, 1.0)
        after = [kb for t, kb in rss if t >= mark] or [rss[-1][1]]
        base = after[0]
        growth = 100.0 * (max(after) - base) / base
    ok = code == 0 and sanitizer == 0 and not broken and growth is not None and growth <= 5.0
    print("| what | figure | goal |")
    print("|---|---|---|")
    print("| simulated time | %.1f h (%d invariant checks) in %d s of wall time | %.0f h |"
          % (last_game_s / 3600.0, checks, wall, hours))
    print("| exit code | %d | 0 |" % code)
    print("| sanitizer reports | %d | 0 |" % sanitizer)
    print("| broken invariants | %d | 0 |" % len(broken))
    if rss:
        print("| resident memory | %.0f MB peak, %+.1f %% after the first hour | within 5 %% |"
              % (max(kb for _, kb in rss) / 1024.0, growth))
    for line in broken[:10]:
        print("  " + line)
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
