#!/usr/bin/env python3
"""The balance report's verdict on small hand-made runs: it is what says whether the tables meet
their targets, so its reading of the bot's rows is checked here."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_report as br  # noqa: E402

LAST = 60  # the hand-made runs' tables have 60 levels


def run(levels, minutes=None, **columns):
    """Rows of a run, one a minute: levels[i] is the enemy level in minute i + 1. Other columns are
    0 unless given as a list (one value a minute) or a number (every minute)."""
    minutes = minutes or len(levels)
    rows = []
    for i in range(minutes):
        r = {"time_s": (i + 1) * 60.0, "enemy_level": float(levels[min(i, len(levels) - 1)]),
             "wall_min": 0.0, "since_gold_spend_s": 0.0, "bought": 1.0, "fused": 1.0}
        for key, value in columns.items():
            r[key] = float(value[i] if isinstance(value, list) else value)
        rows.append(r)
    return rows


def by_stays(stays):
    """Levels a minute for a run whose level k lasts stays[k - 1] minutes (0: passed with the next);
    the level after the last stay lasts for good."""
    levels = []
    for level, minutes in enumerate(stays, start=1):
        levels += [level] * minutes
    return levels + [len(stays) + 1]


class Verdict(unittest.TestCase):
    def met(self, a):
        return {text: ok for text, _, ok in br.verdict(a)}

    def test_level_gaps(self):
        # (what, stays of levels 1, 2, ..., hours run, longest gap in minutes, its level, gap target met)
        cases = [
            # The last level at 9.85 h leaves 9 minutes to 10 h without a new one: met. At 8.9 h
            # the 68 minutes to 10 h are a gap like any other.
            ("even 10-minute stays, the last level at 9.85 h", [10] * 59, 11, 11, 1, True),
            ("even 9-minute stays, the last level at 8.9 h", [9] * 59, 11, 68, 60, False),
            ("even 11-minute stays, the last level after 10 h", [11] * 59, 12, 11, 1, True),
            ("one stay of 20 minutes", [5, 20] + [11] * 57, 12, 20, 2, False),
            ("two levels passed in one minute", [5, 0] + [11] * 57, 12, 11, 3, True),
        ]
        for what, stays, hours, gap, level, ok in cases:
            with self.subTest(what):
                a = br.analyse(run(by_stays(stays), minutes=hours * 60), LAST)
                _, minutes, at = a["worst_gap"]
                self.assertAlmostEqual(minutes, gap, delta=1)
                self.assertEqual(at, level)
                target = next(k for k in self.met(a) if k.startswith("a new enemy level"))
                self.assertEqual(self.met(a)[target], ok)

    def test_a_level_passed_in_one_minute_is_reached_with_the_next(self):
        a = br.analyse(run(by_stays([5, 0, 5, 5])))
        self.assertEqual(a["reach"][2], a["reach"][3])
        self.assertEqual(br.stays(a)[2], 0)

    def test_the_last_levels_stay_is_not_a_stay(self):
        a = br.analyse(run(by_stays([8] * 59), minutes=660), LAST)
        self.assertNotIn(LAST, br.stays(a))
        self.assertEqual(max(m for lv, m in br.stays(a).items() if lv > 1), 8)

    def test_walls_unspent_gold_and_dead_time(self):
        walls = [0] * 10 + [3, 4, 5, 0] + [0] * 20 + [21, 22, 0] + [0] * 11
        spend = [0] * 30 + [600, 660, 0] + [0] * 15
        idle = [1] * 20 + [0] * 12 + [1] * 16
        a = br.analyse(run(by_stays([1] * 47), wall_min=walls, since_gold_spend_s=spend, bought=idle, fused=0))
        self.assertEqual(len(a["walls"]), 2)
        self.assertEqual(a["worst_wall"], 22)
        self.assertEqual(a["unspent"], 11)
        self.assertEqual(len(a["dead"]), 1)
        met = self.met(a)
        self.assertFalse(met["no wall longer than 20 min"])
        self.assertFalse(next(v for k, v in met.items() if k.startswith("gold never unspent")))

    def test_one_seed_that_misses_fails_the_spread(self):
        good = br.analyse(run(by_stays([2] + [11] * 58), minutes=720))
        bad = br.analyse(run(by_stays([2, 30] + [11] * 57), minutes=720))
        with tempfile.TemporaryDirectory() as out:
            lines, ok = br.spread_block([("seed2", good), ("seed3", good)], out, os.path.join(out, "x.png"))
            self.assertTrue(ok)
            lines, ok = br.spread_block([("seed2", good), ("seed3", bad)], out, os.path.join(out, "x.png"))
            self.assertFalse(ok)
            self.assertIn("seed3", "\n".join(lines))
            self.assertTrue(os.path.exists(br.spread_plot([("seed2", good), ("seed3", bad)], out)))


def rising(hours, marks_per_run=40):
    """The runs table of a rising bot whose runs take `hours` each to the highest boss."""
    runs, t = [], 0.0
    for i, h in enumerate(hours):
        top = t + h * 3600
        runs.append({"run": i + 1.0, "start_s": t, "top_s": top, "rise_s": top, "marks_paid": marks_per_run,
                     "marks_earned": marks_per_run * (i + 1.0), "marks_held": 0.0, "damage_factor": 1.0})
        t = top
    return runs


class RiseVerdict(unittest.TestCase):
    def met(self, runs, rows=None):
        return [ok for _, _, ok in br.rise_verdict(br.rise_analyse(runs, rows))]

    def test_runs_that_shrink_enough_meet_every_target(self):
        hours = [10.0, 5.8] + [5.8 * 0.8 ** k for k in range(1, 9)]
        self.assertEqual(self.met(rising(hours)), [True, True, True])

    def test_a_slow_second_run_a_stalled_later_run_and_too_few_runs_miss(self):
        self.assertEqual(self.met(rising([10.0, 6.5] + [6.5 * 0.8 ** k for k in range(1, 9)]))[0], False)
        stalled = [10.0, 5.0, 4.0, 3.0, 2.9] + [2.9 * 0.8 ** k for k in range(1, 6)]
        self.assertEqual(self.met(rising(stalled))[1], False)
        self.assertEqual(self.met(rising([10.0, 5.0, 4.0]))[1], False)

    def test_the_wallet_top_within_the_ten_runs_misses(self):
        hours = [10.0, 5.8] + [5.8 * 0.8 ** k for k in range(1, 9)]
        rows = [{"time_s": 3600.0, "gold": 2147483647.0, "since_gold_spend_s": 120.0}]
        self.assertEqual(self.met(rising(hours), rows)[2], False)
        everything_bought = [{"time_s": 3600.0, "gold": 2147483647.0, "since_gold_spend_s": 0.0}]
        self.assertEqual(self.met(rising(hours), everything_bought)[2], True)
        late = [{"time_s": 1e9, "gold": 2147483647.0, "since_gold_spend_s": 120.0}]  # after the tenth rise
        self.assertEqual(self.met(rising(hours), late)[2], True)


if __name__ == "__main__":
    unittest.main()
