#!/usr/bin/env python3
"""Reads what scripts/soak.sh left in its folder and prints the soak's figures against its goals.

Exit status 0 when the run ended cleanly with no sanitizer report, no broken invariant and resident
memory within 5 % of its level at the end of the first simulated hour. The sanitizer count is only
meaningful for the sanitizer build; the Release pass is there for its memory figure."""
import csv
import glob
import os
import sys


def main():
    out, hours, code, wall = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    label = sys.argv[5] if len(sys.argv) > 5 else "soak"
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
        samples = list(csv.DictReader(f))
    # (wall seconds, game seconds or None, resident kB)
    rss = [(int(r["wall_seconds"]), int(r["game_seconds"]) if r.get("game_seconds") else None, int(r["rss_kb"]))
           for r in samples]
    growth = None
    if rss:
        # The first simulated hour ends at the first sample whose game time has passed it; without
        # game times, at the first 1/hours of the run's wall time.
        after = [kb for _, g, kb in rss if g is not None and g >= 3600]
        if not any(g for _, g, _ in rss):
            mark = wall / max(hours, 1.0)
            after = [kb for t, _, kb in rss if t >= mark]
        after = after or [rss[-1][2]]
        base = after[0]
        growth = 100.0 * (max(after) - base) / base
    # The live heap as the allocator counts it, from the watch's lines (first hour's end, last).
    heap = [(int(r["game_seconds"]), int(r["heap_live_kb"])) for r in rows if r.get("heap_live_kb")]
    heap_after = [kb for g, kb in heap if g >= 3600]
    ok = code == 0 and sanitizer == 0 and not broken and growth is not None and growth <= 5.0
    print("%s: %s" % (label, out))
    print("| what | figure | goal |")
    print("|---|---|---|")
    print("| simulated time | %.1f h (%d invariant checks) in %d s of wall time | %.0f h |"
          % (last_game_s / 3600.0, checks, wall, hours))
    print("| exit code | %d | 0 |" % code)
    print("| sanitizer reports | %d | 0 |" % sanitizer)
    print("| broken invariants | %d | 0 |" % len(broken))
    if rss:
        print("| resident memory | %.1f MB at the first hour's end, %.1f MB peak, %.1f MB at the end: %+.1f %% after "
              "the first hour | within 5 %% |"
              % (base / 1024.0, max(kb for _, _, kb in rss) / 1024.0, rss[-1][2] / 1024.0, growth))
    if heap_after:
        print("| live heap (allocator) | %.1f MB at the first hour's end, %.1f MB peak, %.1f MB at the end | - |"
              % (heap_after[0] / 1024.0, max(heap_after) / 1024.0, heap_after[-1] / 1024.0))
    for line in broken[:10]:
        print("  " + line)
    print("soak (%s): %s" % (label, "passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
