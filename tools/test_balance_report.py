#!/usr/bin/env python3
"""The balance report's verdict on small hand-made event logs: it is what says whether the tables
meet their targets, so its reading of the bot's events is checked here."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_report as br  # noqa: E402

LAST = 60  # the hand-made runs' tables have 60 levels
MIN = 60.0


def log(profile, stays, hours, attempts=1, looks=(), steps=(), first_boss=40.0):
    """Events of a run: level k lasts stays[k - 1] minutes (its boss killed at the end, after
    `attempts` fights; the first boss in one fight at `first_boss` s), the level after the last stay lasts for good;
    new looks at the given minutes; steps are (minute, power gain) purchases."""
    ev = [{"t": 0.0, "e": "start", "profile": profile}, {"t": 0.0, "e": "level", "level": 1}]
    t = 0.0
    for level, minutes in enumerate(stays, start=1):
        kill = first_boss if level == 1 else t + minutes * MIN
        fights = 1 if level == 1 else attempts
        for k in range(fights):
            at = kill - (fights - k) * 31
            ev.append({"t": at, "e": "boss_start", "level": level})
            ev.append({"t": at + 30, "e": "boss_kill" if k == fights - 1 else "boss_fail", "level": level})
        ev.append({"t": kill, "e": "level", "level": level + 1})
        t = kill
    ev += [{"t": m * MIN, "e": "new_look", "look": f"look{i}", "level": 1, "boss": False} for i, m in enumerate(looks)]
    ev += [{"t": m * MIN, "e": "purchase", "what": "upgrade 12", "currency": "gold", "price": 10, "power_gain": g,
            "gold_gain": 0} for m, g in steps]
    ev.append({"t": hours * 3600.0, "e": "end"})
    return ev[:1] + sorted(ev[1:], key=lambda e: e["t"])


def verdict(a, starts):
    """The verdict of the target whose text starts with `starts`."""
    return next(ok for text, _, ok in br.verdict(a) if text.startswith(starts))


class Casual(unittest.TestCase):
    looks = [0, 15, 30, 45, 60, 75, 90, 105]

    def test_a_run_that_meets_every_target(self):
        a = br.analyse(log("casual", [1] + [10] * 11, 2, attempts=3, looks=self.looks), LAST)
        self.assertTrue(br.met(a), br.verdict(a))

    def test_each_target_misses_on_its_own(self):
        # (what, the run, the target that misses)
        cases = [
            ("first boss at 95 s", log("casual", [2] + [10] * 11, 2, looks=self.looks, first_boss=95), "first boss"),
            ("four fights a level", log("casual", [1] + [10] * 11, 2, attempts=4, looks=self.looks), "median"),
            ("a stay of 15.5 min", log("casual", [1, 15.5] + [10] * 10, 2, looks=self.looks), "no stay"),
            ("a stay that runs into the horizon", log("casual", [1] + [10] * 9 + [16], 3, looks=self.looks), "no stay"),
            ("a look gap of 20.5 min, read to the second", log("casual", [1] + [10] * 11, 2,
                                                                looks=[0, 20.5, 40, 60, 80, 100, 115]), "a new enemy look"),
            ("no new look after 100 min", log("casual", [1] + [10] * 11, 2, looks=[0, 20, 40, 60, 80, 99]), "a new enemy look"),
            ("a run cut short", log("casual", [1] + [10] * 8, 1.5, looks=self.looks[:6]), "the run lasts"),
        ]
        for what, events, target in cases:
            with self.subTest(what):
                a = br.analyse(events, LAST)
                self.assertFalse(verdict(a, target), br.verdict(a))
                self.assertEqual(sum(1 for _, _, ok in br.verdict(a) if not ok), 1, br.verdict(a))

    def test_nine_fights_at_one_level_miss_even_with_a_low_median(self):
        events = log("casual", [1] + [10] * 11, 2, looks=self.looks)
        events += [{"t": 600.0 + k, "e": "boss_start", "level": 3} for k in range(8)]
        a = br.analyse(events[:1] + sorted(events[1:], key=lambda e: e["t"]), LAST)
        self.assertEqual(a["attempts"][3], 9)
        self.assertTrue(verdict(a, "median"))
        self.assertFalse(verdict(a, "boss fights at one level"))

    def test_only_fights_within_the_horizon_count(self):
        a = br.analyse(log("casual", [1] + [10] * 11 + [20] + [1] * 5, 3, attempts=2, looks=self.looks), LAST)
        self.assertEqual(max(a["attempts"]), 12)
        self.assertEqual(a["attempts"][12], 2)


class Engaged(unittest.TestCase):
    def test_only_a_step_of_five_percent_resets_the_clock(self):
        looks = list(range(0, 600, 25))
        small = [(m, 0.04) for m in range(0, 600, 5)]
        big = [(m, 0.05) for m in range(0, 600, 14)]
        a = br.analyse(log("engaged", [1] + [15] * 39, 10, looks=looks, steps=small), LAST)
        self.assertFalse(verdict(a, "a purchase or fusion"))
        self.assertTrue(verdict(a, "no stay"))
        a = br.analyse(log("engaged", [1] + [15] * 39, 10, looks=looks, steps=small + big), LAST)
        self.assertTrue(br.met(a), br.verdict(a))
        # A step of exactly 5 % summed in single precision reads 4.99999 % and still counts; 4.99 % does not.
        for gain, counts in ((0.0499999, True), (0.0499, False), (0.04999, False)):
            with self.subTest(gain=gain):
                steps = [(m, gain) for m in range(0, 600, 14)]
                a = br.analyse(log("engaged", [1] + [15] * 39, 10, looks=looks, steps=small + steps), LAST)
                self.assertEqual(verdict(a, "a purchase or fusion"), counts, br.verdict(a))

    def test_the_last_levels_stay_is_not_a_stay(self):
        a = br.analyse(log("engaged", [1] + [10] * (LAST - 2), 10, looks=range(0, 600, 25),
                           steps=[(m, 0.1) for m in range(0, 600, 10)]), LAST)
        self.assertNotIn(LAST, a["stays"])
        self.assertTrue(verdict(a, "no stay"))


class Max(unittest.TestCase):
    def test_the_last_level(self):
        # (what, stays, hours run, met)
        cases = [
            ("reached at 9.9 h", [1] + [10] * 57 + [9.9 * 60 - 1 - 570], 11, False),
            ("reached at 10.1 h", [1] + [10] * 57 + [10.1 * 60 - 1 - 570], 11, True),
            ("not reached in 11 h", [1] + [12] * 50, 11, True),
            ("not reached in a run of 5 h", [1] + [12] * 20, 5, False),
        ]
        for what, stays, hours, ok in cases:
            with self.subTest(what):
                a = br.analyse(log("max", stays, hours), LAST)
                self.assertEqual(br.met(a), ok, br.verdict(a))


class Report(unittest.TestCase):
    def test_a_miss_on_an_untuned_seed_fails_the_report_and_says_so(self):
        good = log("casual", [1] + [10] * 11, 2, looks=Casual.looks)
        bad = log("casual", [1, 30] + [10] * 9, 2, looks=Casual.looks)
        with tempfile.TemporaryDirectory() as folder:
            for name, events in (("casual-seed1", good), ("casual-seed5", bad), ("max-seed1", log("max", [1], 11))):
                with open(os.path.join(folder, name + ".jsonl"), "w") as f:
                    f.writelines(json.dumps(e) + "\n" for e in events)
            runs = br.collect(folder, {1}, LAST)
            self.assertEqual([(s, t, a["profile"]) for s, t, a in runs], [(1, True, "casual"), (5, False, "casual"),
                                                                         (1, True, "max")])
            files = br.plots(runs, folder)
            self.assertTrue(all(os.path.exists(f) for f in files))
            text, ok = br.block(runs, files, ".")
            self.assertFalse(ok)
            row = next(line for line in text.splitlines() if line.startswith("| 5 (untuned)"))
            self.assertIn("**no**", row)
            self.assertIn("| 1 | ", text)
            _, ok = br.block(runs[:1] + runs[2:], files, ".")
            self.assertTrue(ok)


if __name__ == "__main__":
    unittest.main()
