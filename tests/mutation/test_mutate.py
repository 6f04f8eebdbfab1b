#!/usr/bin/env python3
"""Checks of the mutation runner's own logic: which mutants are faults of
their list, and which tests a ctest run names as failed.  (The mutation run
itself is not part of the test suite; see DEVELOPING.md.)"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mutate  # noqa: E402


class ListFaults(unittest.TestCase):
    def test_a_text_must_occur_exactly_once(self):
        mutants = [
            ("once", "march.cpp", "x = Add(x, h);", "x = Add(h, x);"),
            ("nowhere", "march.cpp", "x = Add(x, 2);", "x = Add(2, x);"),
            ("twice", "march.cpp", "Divide(h, 2)", "Multiply(h, 0.5)"),
            ("untracked", "table.cpp", "x", "y"),
            ("unchanged", "march.cpp", "x = Add(x, h);", "x = Add(x, h);"),
        ]
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "march.cpp"), "w") as f:
                f.write("m = Divide(h, 2);\nk = Divide(h, 2);\nx = Add(x, h);\n")
            faults = mutate.check_texts(root, {"march.cpp"}, mutants)
        self.assertEqual(sorted(faults), ["nowhere", "twice", "unchanged", "untracked"])
        self.assertIn("occurs 0 times", faults["nowhere"])
        self.assertIn("occurs 2 times", faults["twice"])

    def test_a_list_names_each_mutant_once(self):
        with tempfile.NamedTemporaryFile("w", suffix=".py", delete=False) as f:
            f.write('DESCRIPTION = ""\nCONFIGURE = []\nTARGETS = []\nTEST = []\n'
                    'MUTANTS = [("a", "f", "x", "y"), ("a", "f", "y", "z")]\n')
        try:
            with self.assertRaises(SystemExit) as raised:
                mutate.load_list(f.name)
            self.assertIn("named twice: a", str(raised.exception))
        finally:
            os.remove(f.name)


class FailedTests(unittest.TestCase):
    def test_names_from_ctests_closing_list(self):
        output = ("99% tests passed, 3 tests failed out of 520\n\n"
                  "The following tests FAILED:\n"
                  "\t 71 - Transcript.DenormalStartGrowsIntoSight (Failed)\n"
                  "\t130 - Model/ModelTranscript.CodePage866/orders_three_steps (Failed)\n"
                  "\t241 - Cases/Table.Row/2  # GetParam() = (1, 2) (Timeout)\n"
                  "Errors while running CTest\n")
        self.assertEqual(mutate.failed_tests(output),
                         ["Transcript.DenormalStartGrowsIntoSight",
                          "Model/ModelTranscript.CodePage866/orders_three_steps", "Cases/Table.Row/2"])
        self.assertEqual(mutate.failed_tests("100% tests passed\n"), [])


if __name__ == "__main__":
    unittest.main()
