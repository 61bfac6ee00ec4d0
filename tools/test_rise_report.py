#!/usr/bin/env python3
"""The rise report's verdict on hand-made tables of runs."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rise_report as br  # noqa: E402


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

    def test_each_run_is_judged_against_the_one_before_and_a_miss_names_its_run(self):
        hours = [10.0, 5.8, 4.9, 3.0, 2.7, 2.2, 1.8, 1.5, 1.2, 1.0, 1.0]
        a = br.rise_analyse(rising(hours))
        self.assertEqual(a["met"][:10], [None, True, True, True, False, True, True, True, True, True])
        self.assertAlmostEqual(a["limits"][1], 6.0)
        self.assertAlmostEqual(a["limits"][4], 3.0 * 0.85)
        _, measured, ok = br.rise_verdict(a)[1]
        self.assertFalse(ok)
        self.assertTrue(measured.endswith("missed by run 5"), "run 11 (100 %) is shown, not judged: " + measured)
        table = "\n".join(br.run_table(a))
        self.assertIn("| 5 | 2.70 | 90% | 2.55 h | 40 | **no** |", table)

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
