#!/usr/bin/env python3
"""Prints each headline figure of `make bench` as a ratio to its baseline from the same run, with
its goal and PASS or MISS; exit status 1 when a goal is missed or a figure does not measure what
its name says.

Reads the JSON files the benchmark programs wrote (one per program) and, when the game binary is
given, times the window's first frame and samples resident memory after a minute of play, both
against the bare SDL window (build/bare-window) on the same virtual display, and times the
balance bot. The window figures run under `xvfb-run -a` (this script calls itself inside it).
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_60HZ_US = 1e6 / 60
SCREEN = "-screen 0 1080x1920x24"  # room for the 540x960 window of both programs
WINDOW_PAIRS = int(os.environ.get("BENCH_WINDOW_PAIRS", "7"))
PLAY_SECONDS = float(os.environ.get("BENCH_PLAY_SECONDS", "60"))

# A minute of play in the window: start, plant the five stored seeds, plant the ones that grow
# later, enemies fight all along. The dump near the end shows the field was really played.
PLAY_SCRIPT = """wait 2
tap-object Logo/GameStart
wait 1.5
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
wait 20
tap-object OnCreateNinja
tap-object OnCreateNinja
wait 20
tap-object OnCreateNinja
tap-object OnCreateNinja
wait {rest}
dump {dump}
wait 60
quit
"""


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


def quiet_env(**extra):
    return dict(os.environ, SDL_AUDIODRIVER="dummy", SR_LOG_QUIET="1", **extra)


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


def first_frame_ms(command):
    """Process start (just before the spawn) to the first presented frame, from the line the
    program prints on the same monotonic clock."""
    start = time.monotonic_ns()
    out = subprocess.run(command, capture_output=True, text=True, env=quiet_env(), check=False).stdout
    for line in out.splitlines():
        if line.startswith("first-frame-ns "):
            return (int(line.split()[1]) - start) / 1e6
    return None


def rss_mb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def window_probe(game, bare):
    """Runs inside the virtual display; prints one JSON document of the window figures."""
    size = ["--size", "540x960"]
    result = {"game_ms": [], "bare_ms": [], "later_ms": []}
    # A player's data folder from one start to the next (the pictures it keeps rasterised).
    kept = tempfile.mkdtemp(prefix="sr-window-kept-")
    # In turn, game then bare, so a drift of the machine's speed falls on both. The game starts
    # on a new data folder each time (a first start), and once more on the kept one.
    for i in range(WINDOW_PAIRS + 1):
        data = tempfile.mkdtemp(prefix="sr-window-")
        g = first_frame_ms([game, "--scene", "1", "--data-dir", data, "--time-first-frame"] + size)
        b = first_frame_ms([bare] + size)
        later = first_frame_ms([game, "--scene", "1", "--data-dir", kept, "--time-first-frame"] + size)
        shutil.rmtree(data, ignore_errors=True)
        if i == 0:
            continue  # the warm-up pair: the first start of each reads its files from disk
        result["game_ms"].append(g)
        result["bare_ms"].append(b)
        result["later_ms"].append(later)
    shutil.rmtree(kept, ignore_errors=True)

    # A minute of play beside a bare window held open as long; both sampled at the same moment.
    data = tempfile.mkdtemp(prefix="sr-play-")
    dump = os.path.join(data, "state.json")
    script = os.path.join(data, "play.txt")
    with open(script, "w") as f:
        f.write(PLAY_SCRIPT.format(rest=max(1.0, PLAY_SECONDS - 50), dump=dump))
    game_p = subprocess.Popen([game, "--scene", "1", "--data-dir", os.path.join(data, "game"), "--script", script]
                              + size, env=quiet_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bare_p = subprocess.Popen([bare, "--stay", str(PLAY_SECONDS + 30)] + size, env=quiet_env(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(PLAY_SECONDS)
    result["game_rss_mb"] = rss_mb(game_p.pid)
    result["bare_rss_mb"] = rss_mb(bare_p.pid)
    for p in (game_p, bare_p):
        p.kill()
        p.wait()
    try:
        with open(dump) as f:
            state = json.load(f)["game"]
        count = lambda v: len(v) if isinstance(v, (list, dict)) else (v or 0)
        result["play"] = {k: count(state.get(k)) for k in ("ninjas", "enemies", "shurikens", "started")}
    except (OSError, ValueError, KeyError):
        result["play"] = None
    shutil.rmtree(data, ignore_errors=True)
    print(json.dumps(result))


def window_figures(game, bare):
    if not shutil.which("xvfb-run"):
        return None
    out = subprocess.run(["xvfb-run", "-a", "-s", SCREEN, sys.executable, os.path.abspath(__file__),
                          "--window-probe", game, bare], capture_output=True, text=True, check=False).stdout
    for line in reversed(out.splitlines()):
        if line.startswith("{"):
            return json.loads(line)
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


class Table:
    def __init__(self):
        self.rows = []
        self.missed = []

    def add(self, what, figure, baseline, ratio, goal, ok):
        verdict = "-" if ok is None else ("PASS" if ok else "MISS")
        if ok is False:
            self.missed.append(what)
        self.rows.append((what, figure, baseline, ratio, goal, verdict))

    def invalid(self, what, why, goal):
        self.missed.append(what)
        self.rows.append((what, "no figure: " + why, "-", "-", goal, "MISS"))

    def print(self):
        head = ("what", "figure", "baseline", "ratio", "goal", "verdict")
        width = [max(len(str(row[i])) for row in self.rows + [head]) for i in range(len(head))]
        print("| " + " | ".join("%-*s" % (width[i], h) for i, h in enumerate(head)) + " |")
        print("|" + "|".join("-" * (w + 2) for w in width) + "|")
        for row in self.rows:
            print("| " + " | ".join("%-*s" % (width[i], str(v)) for i, v in enumerate(row)) + " |")


def benchmark_rows(t, r):
    def usable(name, goal):
        b = r.get(name)
        if b is None:
            t.invalid(name, "the benchmark did not run", goal)
            return None
        if b.get("error_occurred"):
            t.invalid(name, b.get("error_message", "error"), goal)
            return None
        return b

    goal = "p99 at most 1.2x"
    b = usable("BM_SpacedSaveVsBareCommit", goal)
    if b:
        gap = "one every %d ms" % (2 * b["gap_ms"])
        t.add("preference save p50, %s" % gap, "%.1f us" % b["save_p50_us"], "bare commit %.1f us" % b["bare_p50_us"],
              "%.2fx" % (b["save_p50_us"] / b["bare_p50_us"]), "-", None)
        ratio = b["save_p99_us"] / b["bare_p99_us"]
        t.add("preference save p99, %s" % gap, "%.1f us" % b["save_p99_us"], "bare commit %.1f us" % b["bare_p99_us"],
              "%.2fx" % ratio, goal, ratio <= 1.2)
    if "BM_LoadGameTables" in r and "BM_BaselineReadAndDecodeTables" in r:
        load_us, read_us = micros(r["BM_LoadGameTables"]), micros(r["BM_BaselineReadAndDecodeTables"])
        t.add("table load", "%.0f us" % load_us, "read + decode %.0f us" % read_us, "%.2fx" % (load_us / read_us),
              "at most 3x", load_us / read_us <= 3)
    goal = "at most 0.6 %"
    b = usable("BM_BattleFrame100NinjasAttacking", goal)
    if b:
        frame = micros(b)
        share = 100 * frame / FRAME_60HZ_US
        t.add("logic frame (%d ninjas, %d enemies, %.0f shurikens)" % (b["ninjas"], b["enemies"], b["shurikens"]),
              "%.0f us" % frame, "60 Hz frame %.0f us" % FRAME_60HZ_US, "%.2f %%" % share, goal, share <= 0.6)
    goal = "at least 1000x"
    for name, what in (("BM_BossFightFirstMinionToKill", "headless speed, early fight (8 ninjas, level 1)"),
                       ("BM_LateGameSaved", "headless speed, late save (%s ninjas, level %s)"),
                       ("BM_LateGameFullField", "headless speed, full field (%s ninjas, level %s)")):
        b = usable(name, goal)
        if b:
            if "%s" in what:
                what = what % (int(b["ninjas"]), int(b["enemy_level"]))
            speed = b["game_s_per_wall_s"]
            t.add(what, "%.0f game s / wall s" % speed, "real time 1", "%.0fx" % speed, goal, speed >= 1000)


def game_rows(t, game):
    t.add("start-up to first frame (headless)", "%.0f ms" % startup_ms(game), "-", "-", "-", None)
    bare = os.path.join(os.path.dirname(os.path.abspath(game)), "bare-window")
    w = window_figures(game, bare) if os.access(bare, os.X_OK) else None
    goal = "at most 1.3x"
    if not w or None in w["game_ms"] or None in w["bare_ms"]:
        t.invalid("window first frame", "no virtual display or no bare-window", goal)
    else:
        ratios = [g / b for g, b in zip(w["game_ms"], w["bare_ms"])]
        ratio = statistics.median(ratios)
        t.add("window first frame (game scene, first start, %d pairs)" % len(ratios),
              "%.0f ms" % statistics.median(w["game_ms"]), "bare window %.0f ms" % statistics.median(w["bare_ms"]),
              "%.2fx" % ratio, goal, ratio <= 1.3)
        if None not in w.get("later_ms", [None]):
            later = statistics.median([g / b for g, b in zip(w["later_ms"], w["bare_ms"])])
            t.add("window first frame (game scene, a later start)", "%.0f ms" % statistics.median(w["later_ms"]),
                  "bare window %.0f ms" % statistics.median(w["bare_ms"]), "%.2fx" % later, "-", None)
    goal = "at most 1.5x"
    play = w.get("play") if w else None
    if not w or not w.get("game_rss_mb") or not w.get("bare_rss_mb"):
        t.invalid("resident memory after play", "no sample", goal)
    elif not play or not play.get("started") or (play.get("ninjas") or 0) < 5 or not play.get("enemies"):
        t.invalid("resident memory after play", "the field was not played: %s" % play, goal)
    else:
        ratio = w["game_rss_mb"] / w["bare_rss_mb"]
        t.add("resident memory after %.0f s of play (%d ninjas)" % (PLAY_SECONDS, play["ninjas"]),
              "%.0f MB" % w["game_rss_mb"], "bare window %.0f MB" % w["bare_rss_mb"], "%.2fx" % ratio, goal,
              ratio <= 1.5)
    hours = float(os.environ.get("BENCH_BOT_HOURS", "24"))
    if hours > 0:
        minutes = bot_minutes(game, hours)
        budget = hours / 24.0
        t.add("balance bot, %g simulated hours" % hours, "%.2f wall min" % minutes, "budget %.2f min" % budget,
              "%.2fx" % (minutes / budget), "under 1 min for 24 h", minutes < budget)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--window-probe":
        window_probe(sys.argv[2], sys.argv[3])
        return 0
    folder = sys.argv[1]
    game = sys.argv[2] if len(sys.argv) > 2 else None
    t = Table()
    benchmark_rows(t, load(folder))
    if game:
        game_rows(t, game)
    t.print()
    if t.missed:
        print("missed or not measured: " + "; ".join(t.missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
