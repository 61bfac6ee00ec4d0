#!/usr/bin/env python3
"""Prints each headline figure of `make bench` next to the baseline it is measured against.

Reads the JSON files the benchmark programs wrote (one per program) and, when the game binary is
given, times its start-up to the first frame and samples its resident memory in a window.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def load(folder):
    results = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            try:
                doc = json.load(f)
            except json.JSONDecodeError:
                continue
        for b in doc.get("benchmarks", []):
            results[b["name"].split("/")[0]] = b
    return results


def micros(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def startup_ms(game, runs=7):
    script = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
    script.write("frames 1\nquit\n")
    script.close()
    times = []
    for _ in range(runs):
        data = tempfile.mkdtemp(prefix="sr-startup-")
        start = time.perf_counter()
        subprocess.run([game, "--headless", "--scene", "1", "--data-dir", data, "--script", script.name],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        times.append((time.perf_counter() - start) * 1e3)
        shutil.rmtree(data, ignore_errors=True)
    os.unlink(script.name)
    return statistics.median(times)


def window_rss_mb(game, seconds=6):
    if not shutil.which("xvfb-run"):
        return None
    data = tempfile.mkdtemp(prefix="sr-rss-")
    probe = ("%s --scene 1 --data-dir %s & pid=$!; sleep %d; grep VmRSS /proc/$pid/status; kill $pid; wait $pid"
             % (game, data, seconds))
    out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 600x1000x24", "sh", "-c", probe],
                         capture_output=True, text=True, check=False).stdout
    shutil.rmtree(data, ignore_errors=True)
    for line in out.splitlines():
        if line.startswith("VmRSS"):
            return int(line.split()[1]) / 1024.0
    return None


def bot_minutes(game, hours):
    """Wall minutes the balance bot takes for HOURS simulated hours (one core, the balance step)."""
    data = tempfile.mkdtemp(prefix="sr-bot-")
    try:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SR_LOG_QUIET="1")
        start = time.monotonic()
        subprocess.run([game, "--headless", "--bot", str(hours), "--seed", "1", "--step", "0.0333333",
                        "--bot-wall", "0", "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        return (time.monotonic() - start) / 60
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    folder = sys.argv[1]
    game = sys.argv[2] if len(sys.argv) > 2 else None
    r = load(folder)
    rows = []

    def add(what, figure, baseline, ratio, goal):
        rows.append((what, figure, baseline, ratio, goal))

    if "BM_SetIntSave" in r and "BM_BaselineBareWalCommit" in r:
        save, bare = r["BM_SetIntSave"], r["BM_BaselineBareWalCommit"]
        add("preference save p50", "%.1f us" % save["p50_us"], "bare WAL commit %.1f us" % bare["p50_us"],
            "%.2fx" % (save["p50_us"] / bare["p50_us"]), "within 2x")
        add("preference save p99", "%.1f us" % save["p99_us"], "bare WAL commit %.1f us" % bare["p99_us"],
            "%.2fx" % (save["p99_us"] / bare["p99_us"]), "under 100 us")
    if "BM_LoadGameTables" in r and "BM_BaselineReadAndDecodeTables" in r:
        load_us, read_us = micros(r["BM_LoadGameTables"]), micros(r["BM_BaselineReadAndDecodeTables"])
        add("table load", "%.0f us" % load_us, "read + decode %.0f us" % read_us, "%.2fx" % (load_us / read_us),
            "within 3x")
    if "BM_BattleFrame100NinjasAttacking" in r:
        frame = micros(r["BM_BattleFrame100NinjasAttacking"])
        add("logic frame (100 ninjas, 5 enemies)", "%.0f us" % frame, "60 Hz frame 16667 us",
            "%.2f %%" % (100 * frame / 16667.0), "under 1.5 %")
    if "BM_BossFightFirstMinionToKill" in r:
        speed = r["BM_BossFightFirstMinionToKill"].get("game_s_per_wall_s", 0)
        add("headless speed, a fight", "%.0f game s / wall s" % speed, "real time 1", "%.0fx" % speed,
            "at least 1000x")
    if game:
        add("start-up to first frame (headless)", "%.0f ms" % startup_ms(game), "-", "-", "under 100 ms")
        rss = window_rss_mb(game)
        if rss is not None:
            add("resident memory in a window", "%.0f MB" % rss, "-", "-", "under 150 MB")
        hours = float(os.environ.get("BENCH_BOT_HOURS", "24"))
        if hours > 0:
            minutes = bot_minutes(game, hours)
            add("balance bot, %g simulated hours" % hours, "%.1f wall min" % minutes,
                "%.1f simulated h per wall min" % (hours / minutes), "-", "24 h in under 2 min")

    width = [max(len(str(row[i])) for row in rows + [("what", "figure", "baseline", "ratio", "goal")])
             for i in range(5)]
    line = "| " + " | ".join("%-*s" % (width[i], h) for i, h in enumerate(("what", "figure", "baseline", "ratio", "goal"))) + " |"
    print(line)
    print("|" + "|".join("-" * (w + 2) for w in width) + "|")
    for row in rows:
        print("| " + " | ".join("%-*s" % (width[i], str(v)) for i, v in enumerate(row)) + " |")


if __name__ == "__main__":
    main()
