"""How each folder's generated mutants are built and tested, as data, for
tests/mutation/generate_mutants.py.

BUILDS names a build of the tree:

    "configure": extra cmake arguments (the build folder is configured once
                 per job, in a copy of the tree of its own);
    "targets":   what is rebuilt after a mutant is planted (with Ninja,
                 "all" rebuilds only what the changed file reaches);
    "full":      the whole suite, a command run in the build folder; it runs
                 only when a mutant survives its folder's quick tests;
    "cross":     optional, the command that runs a program built for another
                 processor or system (such as ["wine"]), put before each
                 quick command that names a program of the build.

FOLDERS maps the sources to the build and the quick tests that cover them:
each entry is (pattern, build, quick), the first whose fnmatch pattern
matches a source's path (relative to the tree) wins.  "quick" is a list of
commands, run in the build folder one after another; the first that fails
(or runs beyond the time limit) kills the mutant without running the whole
suite.  A source that no pattern matches is not mutated.

A build can be chosen for a run with --build NAME (software_real_table is
only used that way), so another profile, such as a cross build, is a new
entry in both tables.
"""

# The native build; on x86 its reals are the x87's.
NATIVE_FULL = ["ctest", "-j2", "--timeout", "300"]

BUILDS = {
    "native": {
        "configure": [],
        "targets": ["all"],
        "full": NATIVE_FULL,
    },
    # The software real's table of exact cases alone, in both forms of its
    # wide arithmetic (the compiler's 128-bit integer and standard C++): on
    # a processor without the x87 it is the software real's only check.
    "software_real_table": {
        "configure": [],
        "targets": ["unit_tests", "software_real_portable_tests"],
        "full": ["ctest", "-R",
                 r"^(portable\.)?SoftwareReal\.(OperationsAreRoundedOnceToNearestEven|IntegersConvertExactly|ComparisonsAndSignsFollowTheTable)$"],
    },
}

# The unit tests run the run-time and the dialogue on the in-memory
# platform in a few milliseconds; the end-to-end tests run the built
# program in about a second.
UNIT_THEN_END_TO_END = [["tests/unit_tests"], ["tests/end_to_end_tests"]]

FOLDERS = [
    ("console/*", "native", UNIT_THEN_END_TO_END),
    ("solution/*", "native", UNIT_THEN_END_TO_END),
    ("dialogue/*", "native", UNIT_THEN_END_TO_END),
    ("charset/*", "native", UNIT_THEN_END_TO_END),
    ("platform/linux/*", "native", [["tests/end_to_end_tests"]]),
    ("study/tests/*", None, None),
    ("study/*", "native", [["study/tests/study_tests"]]),
]

# The quick tests of a build chosen with --build, whatever the folder.
QUICK_OF_BUILD = {
    "software_real_table": [],
}

SOURCE_SUFFIXES = (".cpp", ".h")


def folder_of(path):
    """The folder a source's figures are summed under: platform/NAME or the
    top folder."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]
