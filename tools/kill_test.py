#!/usr/bin/env python3
"""Kills the game with SIGKILL while it plays, again and again, and checks what survives.

Each round starts the real game headless on one data folder with a script that plays (plants
seeds, lets the ninjas fight, merges), kills it at a seeded random moment, then
  1. reads the data folder with `shadow-riser --check-save`: the store must open (and not have been
     set aside as unreadable) and every key must pass the game's own readers;
  2. compares every stored key with the save journal ($SR_SAVE_JOURNAL, which the preference store
     appends before and after each commit): the store must hold exactly what the last returned save
     left, or that plus the one save in flight when the kill landed, never anything older or mixed;
  3. starts the game on the folder and runs a few frames: it must exit cleanly.

The same seed gives the same kill moments and game seeds (the wall-clock landing point of each
kill still varies with the machine's speed). Exit status 0 when every round passed.

    tools/kill_test.py --game build/shadow-riser --kills 500 --seed 16

With --rise the game plays quick tables (two enemy levels that fall at once, written into the work
folder from --assets) and rises again every time the highest boss falls, so that kills land in and
around the rise's one transaction: the store must hold the old run or the new one, never half.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Plays from the first frame: plant seeds, fight, tap the field, with long waits in game time so
# the gold of every kill, the enemy level and the ninja list are saved many times a second of wall
# time. (Ninja ids differ from run to run, so the script merges nothing by id.)
PLAY_SCRIPT = """\
wait 1
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
wait 5
tap 300 900
tap-object OnCreateNinja
wait 30
tap-object OnCreateNinja
tap-object OnCreateNinja
wait 120
tap 700 1100
tap-object OnCreateNinja
wait 100000
"""

START_SCRIPT = "frames 3\nquit\n"

# Plays the quick tables to the highest boss and rises again, over and over.
RISE_ROUND = """\
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
tap-object OnCreateNinja
wait 40
tap 1005 1575
wait 0.3
tap 540 405
wait 2
"""
# The rise control and the popup's rise control by their place on screen: a kill may have left the
# run before or after its rise, and a tap on a control that is not there does nothing.
RISE_SCRIPT = "wait 2\ntap-object Logo/GameStart\nwait 1.5\n" + RISE_ROUND * 400

QUICK_ENEMIES = (
    "\ufeffLevel,Boss,Name_KOR,Name_ENG,Prefab,HP,GoldMin,GoldMax,Diamond,DiamondProb,CreateCount,UI_PosX,UI_PosY,"
    "UI_ScaleX,UI_ScaleY,Time,HitMove\n"
    "1,0,들쥐,Field Rat,Prefabs/Enemy/Enemy_01,5,3,4,1,3,2,0,1.2,1,1,0,0\n"
    "1,1,쥐 대장,Rat King,Prefabs/Enemy/Boss_01,20,44,53,2,100,0,0,2.1,1.6,1.3,30,20\n"
    "2,0,들쥐 II,Field Rat II,Prefabs/Enemy/Enemy_01,5,3,5,1,3,2,0,1.2,1,1,0,0\n"
    "2,1,쥐 대장 II,Rat King II,Prefabs/Enemy/Boss_01,20,53,64,2,100,0,0,2.1,1.6,1.3,30,20\n")


def quick_assets(shipped, where):
    """A copy of the data folder whose enemy table is QUICK_ENEMIES (pictures and fonts linked)."""
    os.makedirs(os.path.join(where, "Table"))
    for name in os.listdir(shipped):
        if name != "Table":
            os.symlink(os.path.abspath(os.path.join(shipped, name)), os.path.join(where, name))
    for name in os.listdir(os.path.join(shipped, "Table")):
        shutil.copy(os.path.join(shipped, "Table", name), os.path.join(where, "Table", name))
    with open(os.path.join(where, "Table", "Table_Enemy.csv"), "w", encoding="utf-8") as f:
        f.write(QUICK_ENEMIES)


def unhex(text):
    return "" if text == "-" else bytes.fromhex(text).decode("utf-8", errors="replace")


class Journal:
    """The committed state the journal proves, and the save in flight at its end (if any)."""

    def __init__(self):
        self.committed = {}

    @staticmethod
    def records(text):
        """Complete records in order: (changes, wipe, committed?). A record cut off by the kill is dropped."""
        out = []
        lines = text.split("\n")
        i = 0
        while i < len(lines):
            if lines[i] == "B":
                changes, wipe, j = [], False, i + 1
                while j < len(lines) and lines[j] not in ("E", "B", "C"):
                    changes.append(lines[j])
                    j += 1
                if j >= len(lines) or lines[j] != "E":
                    break  # cut short: the commit never started
                done = j + 1 < len(lines) and lines[j + 1] == "C"
                parsed = []
                for c in changes:
                    parts = c.split(" ")
                    if parts[0] == "W":
                        wipe = True
                    elif parts[0] == "D":
                        parsed.append((unhex(parts[1]), None))
                    elif parts[0] == "I":
                        parsed.append((unhex(parts[1]), int(parts[2])))
                    elif parts[0] == "S":
                        parsed.append((unhex(parts[1]), unhex(parts[2])))
                    else:
                        raise ValueError("journal line not understood: " + c)
                out.append((parsed, wipe, done))
                i = j + (2 if done else 1)
            else:
                i += 1
        return out

    @staticmethod
    def apply(state, changes, wipe):
        state = {} if wipe else dict(state)
        for key, value in changes:
            if value is None:
                state.pop(key, None)
            else:
                state[key] = value
        return state

    def take(self, text):
        """Applies the committed records; returns the state with the uncommitted last one, or None."""
        records = self.records(text)
        in_flight = None
        for n, (changes, wipe, done) in enumerate(records):
            if done:
                self.committed = self.apply(self.committed, changes, wipe)
            elif n == len(records) - 1:
                in_flight = self.apply(self.committed, changes, wipe)
            # An uncommitted record followed by more is a save that failed: its changes stayed
            # pending and are part of the next record.
        return in_flight


def drain(path):
    try:
        with open(path) as f:
            text = f.read()
    except FileNotFoundError:
        return ""
    open(path, "w").close()
    return text


def differences(stored, expected):
    out = []
    for key in sorted(set(stored) | set(expected)):
        if stored.get(key) != expected.get(key):
            out.append(f"{key}: stored {stored.get(key)!r}, saved {expected.get(key)!r}")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True, help="the shadow-riser binary")
    ap.add_argument("--kills", type=int, default=500)
    ap.add_argument("--seed", type=int, default=16)
    ap.add_argument("--max-delay", type=float, default=1.5, help="latest kill moment after start, seconds")
    ap.add_argument("--work", help="folder for the data folder and scripts (default: a fresh temporary one)")
    ap.add_argument("--keep", action="store_true", help="keep the work folder")
    ap.add_argument("--rise", action="store_true", help="rise again over and over on quick tables")
    ap.add_argument("--assets", help="the packaged data folder the quick tables are made from (with --rise)")
    args = ap.parse_args()

    work = args.work or tempfile.mkdtemp(prefix="sr-kill-")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    journal_path = os.path.join(work, "journal")
    play = os.path.join(work, "play.txt")
    start = os.path.join(work, "start.txt")
    game_flags = []
    if args.rise:
        if not args.assets:
            ap.error("--rise needs --assets")
        quick = os.path.join(work, "assets")
        quick_assets(args.assets, quick)
        game_flags = ["--assets", quick]
    with open(play, "w") as f:
        f.write(RISE_SCRIPT if args.rise else PLAY_SCRIPT)
    with open(start, "w") as f:
        f.write(START_SCRIPT)
    env = dict(os.environ, SR_SAVE_JOURNAL=journal_path, SR_LOG_QUIET="1", SDL_AUDIODRIVER="dummy")

    rng = random.Random(args.seed)
    journal = Journal()
    failures = []
    saves = 0
    in_flight_kept = 0
    rises = []
    began = time.monotonic()

    def fail(round_no, text):
        failures.append(f"kill {round_no}: {text}")
        print(f"kill {round_no}: FAIL {text}", file=sys.stderr)

    for k in range(1, args.kills + 1):
        delay = rng.uniform(0.0, args.max_delay)
        game_seed = rng.randrange(1 << 31)
        proc = subprocess.Popen(
            [args.game, "--headless", "--scene", "1", "--script", play, "--data-dir", data, "--seed", str(game_seed)]
            + game_flags, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        if proc.poll() is not None:
            fail(k, f"the game ended by itself (exit {proc.returncode}) before the kill")
        else:
            proc.send_signal(signal.SIGKILL)
        proc.wait()

        text = drain(journal_path)
        saves += text.count("\nC\n") + text.startswith("C\n")
        in_flight = journal.take(text)

        check = subprocess.run([args.game, "--check-save", "--data-dir", data], env=env,
                               capture_output=True, text=True)
        try:
            report = json.loads(check.stdout)
        except json.JSONDecodeError:
            report = {"prefs": {}, "problems": ["--check-save printed no report: " + check.stderr[-500:]]}
        if check.returncode != 0:
            fail(k, f"--check-save exit {check.returncode}: {report.get('problems')}")
        stored = report.get("prefs", {})
        if stored == journal.committed:
            pass
        elif in_flight is not None and stored == in_flight:
            journal.committed = in_flight  # the kill landed after the commit, before its "C"
            in_flight_kept += 1
        else:
            fail(k, "the store differs from the last returned save: " + "; ".join(differences(stored, journal.committed)[:8]))
            journal.committed = stored  # go on from what is there
        rises.append(int(stored.get("RiseCount", 0)))
        journal.take(drain(journal_path))  # the check's own reads may save (e.g. the device language)

        started = subprocess.run([args.game, "--headless", "--scene", "1", "--script", start, "--data-dir", data,
                                  "--seed", str(game_seed)] + game_flags, env=env, capture_output=True, text=True)
        if started.returncode != 0:
            fail(k, f"the game did not start after the kill (exit {started.returncode}): {started.stderr[-500:]}")
        journal.take(drain(journal_path))
        if k % 50 == 0 or k == args.kills:
            print(f"{k} kills, {saves} saves seen, {len(journal.committed)} keys, {len(failures)} failures, "
                  f"{time.monotonic() - began:.0f} s", flush=True)

    print(f"kill test: {args.kills} kills (seed {args.seed}), {saves} returned saves, "
          f"{in_flight_kept} kills between a commit and its return, "
          f"{len(failures)} unreadable stores or lost values")
    if args.rise:
        print(f"kill test: the store held {max(rises, default=0)} rises at the last kill; "
              f"{sum(1 for a, b in zip(rises, rises[1:]) if b > a)} rounds rose between two kills")
        if max(rises, default=0) == 0:
            print("kill test: no rise was seen: the rise script did not rise", file=sys.stderr)
            return 1
    if not args.keep and not args.work:
        shutil.rmtree(work, ignore_errors=True)
    if saves == 0:
        print("kill test: no save was seen: the play script did not play", file=sys.stderr)
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
