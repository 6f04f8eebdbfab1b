#!/usr/bin/env python3
"""Checks of the mutant generator: which changes it derives from a source,
what it leaves alone, and that its ids and samples stay the same.  (The
generated run itself is not part of the test suite; see DEVELOPING.md.)"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import generate_mutants as gm  # noqa: E402

SOURCE = """\
#include <cstdint>
#define LIMIT (a < b)
// if (a < b) x = a + 1;
/* while (a == b) { y -= 2; } */
static_assert(sizeof(int) >= 4, "a < b");
bool Less(int a, int b) {
    const char* text = "a <= b && c";
    char c = '+';
    std::array<int, 3> values{};
    int total = a + b * 2;
    total += a << 3;
    if (a < b && b != 0) Log(text);
    while (total >= 7) total -= a;
    int chosen = a > 0 ? a : b;
    Write(total | 1);
    return a == b;
}
"""


def changes(source=SOURCE):
    return {(m.line, m.operator, m.original, m.replacement) for m in gm.generate("f.cpp", source)}


class Operators(unittest.TestCase):
    def test_each_kind_of_change_is_derived(self):
        found = changes()
        expected = [
            (10, "arith", "+", "-"), (10, "arith", "*", "/"), (10, "const+1", "2", "3"),
            (10, "const-1", "2", "1"), (11, "assign", "+=", "-="), (11, "bit", "<<", ">>"),
            (12, "rel", "<", "<="), (12, "rel", "!=", "=="), (12, "logic", "&&", "||"),
            (12, "negate", "a < b && b != 0", "!(a < b && b != 0)"), (12, "const+1", "0", "1"),
            (13, "rel", ">=", ">"),
            (13, "negate", "total >= 7", "!(total >= 7)"), (13, "assign", "-=", "+="),
            (14, "rel", ">", ">="), (14, "negate", "a > 0", "!(a > 0)"),
            (15, "bit", "|", "&"), (15, "remove", "Write(total | 1);", "{}"),
            (16, "return", "a == b", "!(a == b)"), (16, "rel", "==", "!="),
        ]
        for change in expected:
            self.assertIn(change, found)

    def test_no_negative_constant_and_each_constant_both_ways(self):
        found = {(m.original, m.replacement) for m in gm.generate("f.cpp", "int f() { return g(0, 0x1F); }\n")}
        self.assertIn(("0x1F", "0x20"), found)
        self.assertIn(("0x1F", "0x1E"), found)
        self.assertNotIn(("0", "-1"), found)

    def test_returned_values(self):
        found = {(m.original, m.replacement) for m in gm.generate(
            "f.cpp", "bool T() { return true; }\nint Z() { return 0; }\nWide W() { return Shift(w, 1); }\n")
            if m.operator == "return"}
        self.assertEqual(found, {("true", "false"), ("0", "1"), ("Shift(w, 1)", "{}")})

    def test_a_planted_mutant_changes_only_its_place(self):
        source = "int f(int a) { return a + 1; }\n"
        (plus,) = [m for m in gm.generate("f.cpp", source) if m.operator == "arith"]
        self.assertEqual(plus.apply(source), "int f(int a) { return a - 1; }\n")
        self.assertEqual(plus.id, "f.cpp:1:25:arith")
        self.assertEqual(plus.describe(), "f.cpp:1: + -> -")


class LeftAlone(unittest.TestCase):
    def test_comments_strings_characters_preprocessor_and_static_assert(self):
        for line, _, original, _ in changes():
            self.assertGreaterEqual(line, 6, original)
        for line in (7, 8):
            self.assertEqual([c for c in changes() if c[0] == line and c[1] != "remove"], [])

    def test_template_arguments_declarations_and_braces(self):
        found = changes()
        self.assertEqual([c for c in found if c[0] == 9 and c[1] not in ("const+1", "const-1")], [])
        removed = {c[2] for c in found if c[1] == "remove"}
        self.assertNotIn("int total = a + b * 2;", removed)
        self.assertNotIn("return a == b;", removed)
        self.assertNotIn("}", removed)

    def test_a_digit_separator_is_no_character_literal(self):
        found = {(m.original, m.replacement) for m in gm.generate("f.cpp", "long n = 1'000 + x;\n")}
        self.assertIn(("1'000", "1001"), found)
        self.assertIn(("+", "-"), found)


class Determinism(unittest.TestCase):
    def test_ids_are_unique_and_the_same_from_run_to_run(self):
        first = [m.id for m in gm.generate("f.cpp", SOURCE)]
        self.assertEqual(first, [m.id for m in gm.generate("f.cpp", SOURCE)])
        self.assertEqual(len(first), len(set(first)))

    def test_a_sample_depends_on_its_seed_only(self):
        mutants = gm.generate("f.cpp", SOURCE)
        picked = [m.id for m in gm.sample(mutants, 5, 3)]
        self.assertEqual(len(picked), 5)
        self.assertEqual(picked, [m.id for m in gm.sample(list(reversed(mutants)), 5, 3)])
        self.assertNotEqual(picked, [m.id for m in gm.sample(mutants, 5, 4)])
        self.assertEqual(picked, [m.id for m in gm.sample(mutants, 8, 3)][:5])

    def test_a_mutant_added_elsewhere_leaves_the_others_order(self):
        mutants = gm.generate("f.cpp", SOURCE)
        whole = [m.id for m in gm.sample(mutants, len(mutants), 3)]
        for left_out in (0, len(mutants) // 2, len(mutants) - 1):
            fewer = mutants[:left_out] + mutants[left_out + 1:]
            order = [m.id for m in gm.sample(fewer, len(fewer), 3)]
            self.assertEqual(order, [i for i in whole if i != mutants[left_out].id])

    def test_the_equivalent_list_names_generated_mutants_with_a_reason(self):
        listed = gm.read_equivalents()
        # The sources as they lie, so that a tree without git checks too.
        files = []
        for top in ("console", "solution", "dialogue", "charset", "platform", "study"):
            for folder, _, names in os.walk(os.path.join(gm.ROOT, top)):
                files += [os.path.relpath(os.path.join(folder, n), gm.ROOT).replace(os.sep, "/") for n in names]
        generated = {m.id for m in gm.all_mutants(gm.ROOT, gm.source_files(files))}
        self.assertEqual(sorted(set(listed) - generated), [])


class Outcomes(unittest.TestCase):
    def test_only_a_tests_static_assert_kills_a_build(self):
        self.assertTrue(gm.TEST_STATIC_ASSERT.search(
            "ninja: ...\n/s/tree3/tests/software_real_test.cpp:171:76: error: static assertion failed\n"))
        self.assertTrue(gm.TEST_STATIC_ASSERT.search(
            "/s/tree0/study/tests/plots_test.cpp:9:1: error: static assertion failed: width\n"))
        self.assertFalse(gm.TEST_STATIC_ASSERT.search(
            "/s/tree0/console/real.h:17:7: error: static assertion failed\n"))


class Summary(unittest.TestCase):
    def test_score_counts_only_killed_and_survived(self):
        mutants = gm.generate("console/f.cpp", "int f(int a) { return a + 1; }\n")
        results = {m.id: {"status": s} for m, s in zip(mutants, ("killed", "survived", "no code", "identical"))}
        row = gm.summary(mutants, results)["console"]
        self.assertEqual((row["generated"], row["killed"], row["survived"], row["no code"]), (len(mutants), 1, 1, 1))
        self.assertEqual(gm.score(row), 50.0)


if __name__ == "__main__":
    unittest.main()
