#!/usr/bin/env python3
"""Derives mutants mechanically from the C++ sources and runs the tests on each.

    python3 tests/mutation/generate_mutants.py [--only PATH...] [--sample N --seed S]
        [--jobs N] [--report FILE [--resume | --only-survivors]] [--build NAME]
        [--list] [--timeout SECONDS] [--quick-timeout SECONDS] [--survivors FILE]

Each mutant is one change at one place of one source, found from its text
(comments, strings, character literals, preprocessor lines and
static_assert are left alone):

    rel        < <= > >= == != by its neighbour (< and <=, > and >=, == and !=)
    arith      + and -, * and /, % by *
    bit        & and |, ^ by |, << and >>
    assign     the compound assignments likewise (+= and -=, <<= and >>=, ...)
    logic      && and ||
    const+1    an integer constant plus one, const-1 minus one
    negate     the condition of an if, a while or a ?: negated
    remove     a whole simple statement on its line removed
    return     a returned true and false swapped, 0 and 1 swapped, a
               comparison negated, another value by its type's default {}

A mutant's id is PATH:LINE:COLUMN:OPERATOR, stable while its line is
unchanged; --sample N --seed S picks the same N ids for the same sources.
--only takes files or folders (console, platform/linux, study/plots.cpp).

Each job has a copy of the tracked files and a build folder of its own
(configured once); tests/mutation/targets.py says, per folder, how the tree
is built and which quick tests cover it.  For each mutant the build's
targets are rebuilt; a mutant that does not build made no code and is not
counted; one whose rebuilt objects are byte for byte the unchanged ones is
identical (equivalent by build) and is not run; otherwise its folder's
quick tests run and, if they all pass, the whole suite.  A quick test run
beyond --quick-timeout, or the suite beyond --timeout, is ended and kills
the mutant (the quick tests take seconds: a mutant that loops should not
hold a job for long).  Mutants on the list of
equivalent mutants (equivalent_mutants.txt) are not run.

--report FILE writes each result as it comes, a JSON object per line, and a
summary per folder at the end; --resume skips the mutants already in it,
--only-survivors runs again only those that survived in it.  --survivors
FILE writes each survivor as PATH:LINE: ORIGINAL -> REPLACEMENT, then the
summary, to FILE.

Exit status 0 when no mutant survived, 1 otherwise.
"""

import argparse
import bisect
import concurrent.futures
import fnmatch
import hashlib
import json
import os
import queue
import re
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mutate  # noqa: E402
import targets  # noqa: E402

ROOT = mutate.ROOT
EQUIVALENT_LIST = os.path.join(HERE, "equivalent_mutants.txt")


# ---------------------------------------------------------------- the text

def code_mask(text):
    """The text with every character that is not code (comments, string and
    character literals, preprocessor lines, static_assert(...)) made a
    blank; line ends are kept, so offsets and lines stay the same."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if line_start and c in " \t":
            i += 1
            continue
        if line_start and c == "#":
            end = i
            while end < n and (text[end] != "\n" or text[end - 1] == "\\"):
                end += 1
            blank(i, end)
            i = end
            continue
        line_start = c == "\n"
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i, end)
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1  # a digit separator: 1'000'000
                continue
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(n, end + 1)
            blank(i, end)
            i = end
        else:
            i += 1
    masked = "".join(out)
    for match in re.finditer(r"\bstatic_assert\s*\(", masked):
        end = matching_close(masked, match.end() - 1)
        if end is not None:
            blank(match.start(), end + 1)
    return "".join(out)


def matching_close(code, open_at):
    """The offset of the bracket that closes the one at `open_at`, or None."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    opener = code[open_at]
    closer = pairs[opener]
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] == opener:
            depth += 1
        elif code[k] == closer:
            depth -= 1
            if depth == 0:
                return k
    return None


class Mutant(object):
    __slots__ = ("path", "line", "column", "operator", "start", "end", "original", "replacement")

    def __init__(self, path, line, column, operator, start, end, original, replacement):
        self.path, self.line, self.column, self.operator = path, line, column, operator
        self.start, self.end, self.original, self.replacement = start, end, original, replacement

    @property
    def id(self):
        return "%s:%d:%d:%s" % (self.path, self.line, self.column, self.operator)

    @property
    def folder(self):
        return targets.folder_of(self.path)

    def describe(self):
        def one_line(part):
            part = " ".join(part.split())
            return part if len(part) <= 100 else part[:97] + "..."
        return "%s:%d: %s -> %s" % (self.path, self.line, one_line(self.original),
                                    "(removed)" if self.operator == "remove" else one_line(self.replacement))

    def apply(self, text):
        return text[:self.start] + self.replacement + text[self.end:]


# A template's argument list: only names, ::, numbers, commas, blanks, *, &
# and nested lists between the angle brackets.
TEMPLATE_ARGUMENTS = re.compile(r"<[\w:\s,*&]*(<[\w:\s,*&]*>[\w:\s,*&]*)*>")
OPERAND_END = re.compile(r"[\w)\]]\s*$")

RELATIONAL = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
ARITHMETIC = {"+": "-", "-": "+", "*": "/", "/": "*", "%": "*"}
BITWISE = {"&": "|", "|": "&", "^": "|", "<<": ">>", ">>": "<<"}
ASSIGNMENT = {"+=": "-=", "-=": "+=", "*=": "/=", "/=": "*=", "%=": "*=", "&=": "|=", "|=": "&=",
              "^=": "|=", "<<=": ">>=", ">>=": "<<="}
LOGICAL = {"&&": "||", "||": "&&"}
# Longest first, so that "<<=" is not read as "<<" and "=".
OPERATOR_TOKEN = re.compile(r"<=>|->\*?|::|\+\+|--|<<=|>>=|&&|\|\||[-+*/%&|^!=<>]=|<<|>>|[-+*/%&|^<>=!~?:]")
INTEGER = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F']+|0[bB][01']+|\d[\d']*)([uUlL]*)(?![\w.'])")
DECLARATION_START = re.compile(
    r"^(?:(?:const|constexpr|static|inline|extern|thread_local|volatile|unsigned|signed|mutable)\s+)*"
    r"(?:[A-Za-z_][\w:]*(?:<[^;=]*>)?[\s*&]+)+[*&]*[A-Za-z_]\w*\s*(?:\[[^\]]*\]\s*)*[=({;\[]")
NOT_STATEMENT_START = re.compile(
    r"^(?:return|case|default|using|typedef|namespace|enum|struct|class|union|template|extern|"
    r"static_assert|friend|public|private|protected|if|else|for|while|do|switch|goto|try|catch)\b")


def line_and_column(text, offset, line_starts):
    line = bisect.bisect_right(line_starts, offset)
    return line, offset - line_starts[line - 1] + 1


def template_brackets(code):
    """Offsets of the angle brackets that open or close template arguments."""
    spans = set()
    for match in re.finditer(r"(?<=[\w\s])<", code):
        found = TEMPLATE_ARGUMENTS.match(code, match.start())
        if not found or "\n" in found.group(0):
            continue
        before = code[:match.start()].rstrip()
        if not re.search(r"[A-Za-z_]\w*$", before) and not before.endswith("template"):
            continue
        inner = found.group(0)
        # a < b && c > d and the like are not template arguments.
        if re.search(r"\b\d+\s*[a-zA-Z_]", inner):
            continue
        for k, ch in enumerate(inner):
            if ch in "<>":
                spans.add(match.start() + k)
    return spans


def generate(path, text):
    """The mutants of one source, in the order of their place in it."""
    code = code_mask(text)
    line_starts = [0] + [m.end() for m in re.finditer("\n", text)]
    mutants = []

    def add(operator, start, end, replacement):
        line, column = line_and_column(text, start, line_starts)
        mutants.append(Mutant(path, line, column, operator, start, end, text[start:end], replacement))

    angles = template_brackets(code)
    for match in OPERATOR_TOKEN.finditer(code):
        token, start = match.group(0), match.start()
        before = code[:start]
        binary = bool(OPERAND_END.search(before[-80:]))
        if token in RELATIONAL:
            if token in "<>" and start in angles:
                continue
            if token == ">" and before.endswith("-"):
                continue
            add("rel", start, match.end(), RELATIONAL[token])
        elif token in LOGICAL:
            if binary and not re.search(r"\b(?:const|auto|[A-Z]\w*)\s*$", before[-40:]):
                add("logic", start, match.end(), LOGICAL[token])
        elif token in ASSIGNMENT:
            add("assign", start, match.end(), ASSIGNMENT[token])
        elif token in ("<<", ">>"):
            if token == ">>" and any(k in angles for k in (start, start + 1)):
                continue
            if binary:
                add("bit", start, match.end(), BITWISE[token])
        elif token in ARITHMETIC:
            if not binary:
                continue
            if token in "*" and re.search(r"\b(?:const|char|int|void|auto|[A-Z]\w*)\s*$", before[-40:]):
                continue  # a pointer's declaration
            add("arith", start, match.end(), ARITHMETIC[token])
        elif token in BITWISE:
            if not binary:
                continue
            if token == "&" and re.search(r"\b(?:const|auto|char|int|[A-Z]\w*|>)\s*$", before[-40:]):
                continue  # a reference's declaration
            add("bit", start, match.end(), BITWISE[token])

    for match in INTEGER.finditer(code):
        digits, suffix = match.group(1), match.group(2)
        value = int(digits.replace("'", ""), 0) if not re.fullmatch(r"0\d+", digits.replace("'", "")) \
            else int(digits.replace("'", ""), 8)
        hexadecimal = digits[:2].lower() == "0x"
        for operator, changed in (("const+1", value + 1), ("const-1", value - 1)):
            if changed < 0:
                continue
            spelled = ("0x%X" % changed if hexadecimal else str(changed)) + suffix
            add(operator, match.start(), match.end(), spelled)

    for match in re.finditer(r"\b(if|while)\s*\(", code):
        if re.match(r"\s*constexpr", code[match.end() - 1:]):
            continue
        open_at = match.end() - 1
        close = matching_close(code, open_at)
        if close is None:
            continue
        condition = text[open_at + 1:close]
        if not condition.strip() or ";" in code[open_at:close]:
            continue
        add("negate", open_at + 1, close, "!(" + condition + ")")

    for match in re.finditer(r"\?", code):
        start = ternary_condition_start(code, match.start())
        if start is None:
            continue
        condition = text[start:match.start()]
        lead = len(condition) - len(condition.lstrip())
        trail = len(condition) - len(condition.rstrip())
        if not condition.strip():
            continue
        add("negate", start + lead, match.start() - trail, "!(" + condition.strip() + ")")

    for match in re.finditer(r"\breturn\b([^;]*);", code):
        # Blanked literals count as the value's text, not as blanks.
        spelled = text[match.start(1):match.end(1)]
        value_start = match.start(1) + len(spelled) - len(spelled.lstrip())
        value_end = match.start(1) + len(spelled.rstrip())
        if value_start >= value_end:
            continue
        value = code[value_start:value_end].strip()
        original = text[value_start:value_end]
        if value == "true":
            add("return", value_start, value_end, "false")
        elif value == "false":
            add("return", value_start, value_end, "true")
        elif value == "0":
            add("return", value_start, value_end, "1")
        elif value == "1":
            add("return", value_start, value_end, "0")
        elif not value.startswith("{") and re.search(r"==|!=|&&|\|\||^!|\s[<>]=?\s", outside_brackets(value)):
            add("return", value_start, value_end, "!(" + original + ")")
        elif value != "{}":
            add("return", value_start, value_end, "{}")

    removable_statements(text, code, line_starts, add)

    mutants.sort(key=lambda m: (m.start, m.operator, m.replacement))
    return mutants


def outside_brackets(expression):
    """The expression without what stands between brackets."""
    previous = None
    while previous != expression:
        previous = expression
        expression = re.sub(r"\([^()]*\)|\[[^\[\]]*\]", " ", expression)
    return expression


def ternary_condition_start(code, question):
    """The offset where the condition of the ?: at `question` begins, or None."""
    depth = 0
    k = question - 1
    while k >= 0:
        ch = code[k]
        if ch in ")]":
            depth += 1
        elif ch in "([":
            if depth == 0:
                return k + 1
            depth -= 1
        elif depth == 0:
            if ch in ";{},":
                return k + 1
            if ch == "=" and code[k - 1] not in "=!<>" and code[k + 1] != "=":
                return k + 1
            if ch == ":" and code[k - 1] != ":" and code[k + 1] != ":":
                return None  # a nested ?:, left to its own
            if code[max(0, k - 6):k + 1] == "return" and (k < 6 or not code[k - 6].isalnum()):
                return k + 1
        k -= 1
    return None


def removable_statements(text, code, line_starts, add):
    """A whole line that is one simple statement, the previous code ending
    with ; { } or : (so the line starts a statement): not a declaration,
    nor return, case, a label or a control statement."""
    lines = code.split("\n")
    previous_end = ""
    depth_parens = 0
    for number, line in enumerate(lines):
        stripped = line.strip()
        if not stripped:
            continue
        starts_statement = previous_end in (";", "{", "}", ":") and depth_parens == 0
        previous_end = stripped[-1]
        depth_parens += stripped.count("(") - stripped.count(")")
        if not starts_statement or not stripped.endswith(";"):
            continue
        body = stripped[:-1]
        if ";" in body or "{" in body or "}" in body or body.count("(") != body.count(")"):
            continue
        if NOT_STATEMENT_START.match(stripped) or DECLARATION_START.match(stripped):
            continue
        if re.match(r"^[A-Za-z_]\w*\s*:[^:]", stripped):
            continue
        if not re.search(r"[(=]|\+\+|--|\bbreak\b|\bcontinue\b", stripped):
            continue  # a bare name: an enumerator or a member, not a statement
        start = line_starts[number] + len(line) - len(line.lstrip())
        end = start + len(stripped)
        add("remove", start, end, "{}")


# ---------------------------------------------------------------- the sources

def source_files(files, only=None):
    """The tracked sources that FOLDERS covers, in order, limited to `only`."""
    chosen = []
    for name in sorted(files):
        if not name.endswith(targets.SOURCE_SUFFIXES):
            continue
        entry = folder_entry(name)
        if entry is None or entry[1] is None:
            continue
        if only and not any(name == o.rstrip("/") or name.startswith(o.rstrip("/") + "/") for o in only):
            continue
        chosen.append(name)
    return chosen


def folder_entry(path):
    for entry in targets.FOLDERS:
        if fnmatch.fnmatch(path, entry[0]):
            return entry
    return None


def all_mutants(root, paths):
    mutants = []
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8", newline="") as f:
            mutants.extend(generate(path, f.read()))
    ids = [m.id for m in mutants]
    if len(set(ids)) != len(ids):
        raise SystemExit("two mutants with one id: %s" % sorted({i for i in ids if ids.count(i) > 1})[:5])
    return mutants


def sample(mutants, count, seed):
    """`count` of the mutants, the same for the same ids and seed, in an
    order drawn by the seed: a smaller sample is the start of a larger one,
    and a run stopped early has tested a sample of its own.  Each mutant's
    place comes from a hash of the seed and its own id alone, so that a
    mutant added or removed elsewhere leaves the others' order as it was."""
    if count is None:
        return list(mutants)

    def place(mutant):
        return hashlib.sha256(("%d:%s" % (seed, mutant.id)).encode("utf-8")).digest()

    return sorted(mutants, key=place)[:count]


def read_equivalents(path=EQUIVALENT_LIST):
    """{id: why} from the list: an id, blanks, one line on why."""
    listed = {}
    if not os.path.exists(path):
        return listed
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            mutant_id, _, why = line.partition(" ")
            if not why.strip():
                raise SystemExit("%s: %s has no reason" % (path, mutant_id))
            listed[mutant_id] = why.strip()
    return listed


# ---------------------------------------------------------------- the run

def object_hashes(build):
    hashes = {}
    for folder, _, names in os.walk(build):
        for name in names:
            if name.endswith((".o", ".obj")):  # .obj: the mingw-w64 build
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    hashes[path] = hashlib.sha256(f.read()).hexdigest()
    return hashes


class Job(object):
    """A copy of the tree with a build folder of its own."""

    def __init__(self, scratch, number, files, build_name, build_processes):
        self.tree = os.path.join(scratch, "tree%d" % number)
        self.build = os.path.join(scratch, "build%d" % number)
        self.logs = os.path.join(scratch, "logs")
        self.build_name = build_name
        self.profile = targets.BUILDS[build_name]
        self.build_processes = build_processes
        mutate.copy_tree(files, self.tree)
        os.makedirs(self.logs, exist_ok=True)
        self.unchanged_objects = {}

    def configure_and_build(self):
        log = os.path.join(self.logs, "unchanged-%s.log" % os.path.basename(self.build))
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        status, output = mutate.run_logged(["cmake", "-S", self.tree, "-B", self.build] + generator
                                           + self.profile["configure"], self.tree, log)
        if status == 0:
            status, output = self.build_targets(log)
        if status != 0:
            raise SystemExit("the unchanged tree does not configure and build:\n" + output[-3000:])
        self.unchanged_objects = object_hashes(self.build)

    def build_targets(self, log):
        return mutate.run_logged(["cmake", "--build", self.build, "-j", str(self.build_processes), "--target"]
                                 + self.profile["targets"], self.build, log)

    def quick_tests(self, path):
        if self.build_name in targets.QUICK_OF_BUILD:
            return targets.QUICK_OF_BUILD[self.build_name]
        return folder_entry(path)[2]

    def run_tests(self, commands, log, timeout):
        """(None, "") when every command passes, else (why, tests that failed)."""
        for command in commands:
            if os.path.exists(os.path.join(self.build, command[0])):
                command = self.profile.get("cross", []) + [os.path.join(self.build, command[0])] + command[1:]
            status, output = mutate.run_logged(command, self.build, log, timeout)
            if status is None:
                return "the tests ran beyond %d s" % timeout, []
            if status != 0:
                return "exit status %d of %s" % (status, os.path.basename(command[0])), failed_gtests(output)
        return None, []

    def check_unchanged(self, paths, timeout):
        log = os.path.join(self.logs, "unchanged.log")
        commands = [self.profile["full"]]
        for path in paths:
            for command in self.quick_tests(path):
                if command not in commands:
                    commands.append(command)
        why, _ = self.run_tests(commands, log, timeout)
        if why:
            raise SystemExit("the tests fail on the unchanged tree (%s); see %s" % (why, log))

    def try_mutant(self, mutant, timeout, quick_timeout):
        """(status, detail) for one mutant; its file is restored afterwards."""
        path = os.path.join(self.tree, mutant.path)
        log = os.path.join(self.logs, mutant.id.replace("/", "_").replace(":", "_") + ".log")
        with open(path, encoding="utf-8", newline="") as f:
            original = f.read()
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(mutant.apply(original))
        try:
            status, output = self.build_targets(log)
            if status != 0:
                if TEST_STATIC_ASSERT.search(output):
                    return "killed", "a static_assert of the tests"
                return "no code", mutate.compiler_error(output)
            changed = [p for p, h in object_hashes(self.build).items() if self.unchanged_objects.get(p) != h]
            if not changed:
                return "identical", ""
            why, failed = self.run_tests(self.quick_tests(mutant.path), log, quick_timeout)
            if why:
                return "killed", "quick: " + (", ".join(failed) if failed else why)
            status, output = mutate.run_logged(self.profile["full"], self.build, log, timeout)
            if status is None:
                return "killed", "full: the suite ran beyond %d s" % timeout
            if status != 0:
                failed = mutate.failed_tests(output)
                return "killed", "full: " + (", ".join(failed) if failed else "exit status %d" % status)
            return "survived", ""
        finally:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(original)


def failed_gtests(output):
    names = re.findall(r"^\[  FAILED  \] (\S+?)(?:,| \(|$)", output, re.M)
    names = list(dict.fromkeys(names))
    if len(names) > 6:
        names = names[:6] + ["%d more" % (len(names) - 6)]
    return names


# A static_assert of a test's source that the mutant breaks is a test that
# failed; one of the program's own sources only stops the build.
TEST_STATIC_ASSERT = re.compile(r"^\S*/tests/[^:\s]*:\d+:\d+: error: static assertion failed", re.M)
COUNTED = ("killed", "survived")
COLUMNS = ("generated", "no code", "identical", "killed", "survived", "equivalent")


def summary(mutants, results):
    """{folder: {column: count}} and the score of each, over `mutants`."""
    table = {}
    for mutant in mutants:
        row = table.setdefault(mutant.folder, dict.fromkeys(COLUMNS, 0))
        row["generated"] += 1
        status = results.get(mutant.id, {}).get("status")
        if status in row:
            row[status] += 1
    return table


def score(row):
    counted = row["killed"] + row["survived"]
    return 100.0 * row["killed"] / counted if counted else None


def summary_line(folder, row):
    value = score(row)
    return ("%s: %d generated, %d no code, %d identical, %d killed, %d survived, %d listed equivalent, "
            "score %s" % (folder, row["generated"], row["no code"], row["identical"], row["killed"],
                          row["survived"], row["equivalent"], "%.1f %%" % value if value is not None else "-"))


def read_report(path):
    results = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("{"):
                    record = json.loads(line)
                    if "id" in record:
                        results[record["id"]] = record
    return results


def main(argv=None):
    ap = argparse.ArgumentParser(description="Generate mutants of the C++ sources and run the tests on each.")
    ap.add_argument("--only", nargs="+", metavar="PATH", help="only these files or folders")
    ap.add_argument("--sample", type=int, metavar="N", help="a sample of N mutants")
    ap.add_argument("--seed", type=int, default=1, help="the sample's seed")
    ap.add_argument("--jobs", type=int, default=1, help="mutants tested at the same time")
    ap.add_argument("--build", choices=sorted(targets.BUILDS), help="one build for every source")
    ap.add_argument("--timeout", type=int, default=300, help="seconds the whole suite may take")
    ap.add_argument("--quick-timeout", type=int, default=60, help="seconds each quick test may take")
    ap.add_argument("--report", metavar="FILE", help="write each result to FILE as it comes")
    ap.add_argument("--resume", action="store_true", help="skip the mutants already in the report")
    ap.add_argument("--only-survivors", action="store_true", help="only the report's survivors, again")
    ap.add_argument("--survivors", metavar="FILE", help="write the survivors and the summary to FILE")
    ap.add_argument("--list", action="store_true", help="print the mutants and stop")
    ap.add_argument("--keep", action="store_true", help="keep the scratch folder and its logs")
    args = ap.parse_args(argv)
    if (args.resume or args.only_survivors) and not args.report:
        ap.error("--resume and --only-survivors need --report")

    started = time.monotonic()
    files = mutate.tracked_files()
    paths = source_files(files, args.only)
    if not paths:
        raise SystemExit("no source to mutate")
    mutants = sample(all_mutants(ROOT, paths), args.sample, args.seed)
    if args.list:
        for mutant in mutants:
            print("%s  %s" % (mutant.id, mutant.describe()))
        return 0

    equivalents = read_equivalents()
    previous = read_report(args.report)
    results = {}
    for mutant in mutants:
        if mutant.id in equivalents:
            results[mutant.id] = {"id": mutant.id, "status": "equivalent"}
        elif args.resume and mutant.id in previous and previous[mutant.id]["status"] != "interrupted":
            results[mutant.id] = previous[mutant.id]
        elif args.only_survivors and previous.get(mutant.id, {}).get("status") != "survived":
            if mutant.id in previous:
                results[mutant.id] = previous[mutant.id]
    to_run = [m for m in mutants if m.id not in results]
    if args.only_survivors:
        to_run = [m for m in to_run if previous.get(m.id, {}).get("status") == "survived"]
    print("%d sources, %d mutants, %d to run" % (len(paths), len(mutants), len(to_run)), flush=True)

    report = open(args.report, "a", encoding="utf-8") if args.report else None
    lock = threading.Lock()
    scratch = tempfile.mkdtemp(prefix="odecompare-generated-mutants-")
    try:
        by_build = {}
        for mutant in to_run:
            build_name = args.build or folder_entry(mutant.path)[1]
            by_build.setdefault(build_name, []).append(mutant)
        for build_name, group in by_build.items():
            jobs = max(1, min(args.jobs, len(group)))
            workers = [Job(os.path.join(scratch, build_name), number, files, build_name,
                           max(1, mutate.BUILD_PROCESSES // jobs)) for number in range(jobs)]
            with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
                list(pool.map(lambda job: job.configure_and_build(), workers))
            workers[0].check_unchanged(sorted({m.path for m in group}), args.timeout)
            print("%s: unchanged tree built and tested (%.0f s)" % (build_name, time.monotonic() - started),
                  flush=True)
            idle = queue.Queue()
            for worker in workers:
                idle.put(worker)

            def try_one(mutant):
                worker = idle.get()
                begun = time.monotonic()
                try:
                    status, detail = worker.try_mutant(mutant, args.timeout, args.quick_timeout)
                finally:
                    idle.put(worker)
                record = {"id": mutant.id, "status": status, "detail": detail, "change": mutant.describe(),
                          "seconds": round(time.monotonic() - begun, 1)}
                with lock:
                    results[mutant.id] = record
                    if report:
                        report.write(json.dumps(record, ensure_ascii=False) + "\n")
                        report.flush()
                    print("%-9s %s (%.0f s) %s" % (status, mutant.describe(), record["seconds"], detail),
                          flush=True)

            with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
                list(pool.map(try_one, group))
    finally:
        if args.keep:
            print("scratch folder kept: %s" % scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)

    table = summary(mutants, results)
    lines = [summary_line(folder, row) for folder, row in sorted(table.items())]
    survivors = [results[m.id].get("change", m.describe()) for m in mutants
                 if results.get(m.id, {}).get("status") == "survived"]
    print("\nsurvivors:" if survivors else "\nno survivors")
    for line in survivors:
        print("  " + line)
    print("\n%.0f s" % (time.monotonic() - started))
    for line in lines:
        print(line)
    if args.survivors:
        with open(args.survivors, "w", encoding="utf-8") as f:
            f.writelines(line + "\n" for line in survivors + lines)
    if report:
        report.write(json.dumps({"summary": lines}, ensure_ascii=False) + "\n")
        report.close()
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
