#!/usr/bin/env python3
"""Plants single faults in a scratch copy of the tree and runs tests on each.

    python3 tests/mutation/mutate.py LIST.py [--jobs N] [--only NAME...] [--keep]

LIST.py is a list of mutants (program_mutants.py, software_real_mutants.py):

    DESCRIPTION = "one line"
    CONFIGURE = ["-DODECOMPARE_SOFTWARE_REAL=ON"]   # extra cmake arguments
    TARGETS = ["unit_tests"]                        # rebuilt for each mutant
    TEST = ["ctest", "-R", "..."]                   # run in the build folder
    MUTANTS = [(name, file, find, replace), ...]    # file relative to the tree

The tracked files (git ls-files) are copied into a scratch folder, a build is
configured there once and its TARGETS built, and TEST must pass on it.  Then
each mutant in turn: its `find` text, which must occur exactly once in its
file, is replaced; TARGETS are rebuilt; TEST runs, and a non-zero exit
status (or a test run beyond --timeout) kills the mutant; the file is
restored.  A mutant whose text does not occur exactly once, or that does not
build, is a fault of the list, reported loudly, so that the list is mended
when the code moves.  At the end each mutant is listed as killed (with the
tests that failed, when TEST is ctest) or SURVIVED, with the time taken.

--jobs N tests N mutants at the same time, each in a copy of its own; the
builds share 4 compiler processes between them.  --keep leaves the scratch
folder, with a log of every mutant's build and test, in place.

Exit status 0 when every mutant was killed, 1 when one survived, 2 when the
list has faults.
"""

import argparse
import concurrent.futures
import importlib.util
import os
import queue
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_PROCESSES = 4
# A line of ctest's closing list: "  12 - Suite.Name  # GetParam() = ... (Failed)".
FAILED_TEST = re.compile(r"^\s*\d+ - (\S+).* \([^()]*\)\s*$")


class ListFault(Exception):
    """A mutant the list must mend: its text is not there once, or it does not build."""


def load_list(path):
    module_spec = importlib.util.spec_from_file_location("mutant_list", path)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    for field in ("DESCRIPTION", "CONFIGURE", "TARGETS", "TEST", "MUTANTS"):
        if not hasattr(module, field):
            raise SystemExit("%s: no %s" % (path, field))
    names = [mutant[0] for mutant in module.MUTANTS]
    repeated = sorted({name for name in names if names.count(name) > 1})
    if repeated:
        raise SystemExit("%s: mutants named twice: %s" % (path, ", ".join(repeated)))
    return module


def tracked_files():
    listing = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], check=True, stdout=subprocess.PIPE).stdout
    return [name for name in listing.decode().split("\0") if name and os.path.isfile(os.path.join(ROOT, name))]


def copy_tree(files, tree):
    for name in files:
        target = os.path.join(tree, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, name), target)


# No file a build or a test writes comes near this; a mutant that writes
# without end is stopped here (SIGXFSZ) instead of filling the disk.
FILE_SIZE_LIMIT = 4 << 30


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def end_strays(folder):
    """Ends every process still running a program built in `folder`: a test
    may start the program in a session of its own, which outlives the test
    when the test is ended (a mutant that loops, or writes without end)."""
    prefix = os.path.realpath(folder) + os.sep
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            program = os.readlink("/proc/%s/exe" % entry)
        except OSError:
            continue
        if program.startswith(prefix):
            try:
                os.kill(int(entry), signal.SIGKILL)
            except OSError:
                pass


def run_logged(command, cwd, log, timeout=None):
    """Runs `command`, appending its output to `log`; returns (exit status or
    None on a timeout, output).  On a timeout the command and everything it
    started are ended; so is what it left running of the programs built in
    `cwd`."""
    with open(log, "ab") as out:
        out.write(("$ %s\n" % " ".join(command)).encode())
        out.flush()
        start = out.tell()
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True,
                                   preexec_fn=limit_file_size)
        try:
            status = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            status = None
        end_strays(cwd)
    with open(log, "rb") as out:
        out.seek(start)
        return status, out.read().decode(errors="replace")


class Worker(object):
    """A copy of the tree with a build folder of its own."""

    def __init__(self, scratch, number, files, mutants_list, build_processes):
        self.tree = os.path.join(scratch, "tree%d" % number)
        self.build = os.path.join(scratch, "build%d" % number)
        self.logs = os.path.join(scratch, "logs")
        self.list = mutants_list
        self.build_processes = build_processes
        copy_tree(files, self.tree)
        os.makedirs(self.logs, exist_ok=True)

    def configure_and_build(self, log):
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        status, output = run_logged(["cmake", "-S", self.tree, "-B", self.build] + generator + self.list.CONFIGURE,
                                    self.tree, log)
        if status == 0:
            status, output = self.build_targets(log)
        if status != 0:
            raise SystemExit("the unchanged tree does not configure and build:\n" + output[-3000:])

    def build_targets(self, log):
        return run_logged(["cmake", "--build", self.build, "-j", str(self.build_processes), "--target"]
                          + self.list.TARGETS, self.build, log)

    def test(self, log, timeout):
        return run_logged(self.list.TEST, self.build, log, timeout)

    def try_mutant(self, mutant, timeout):
        """(killed, detail) for one mutant; the file is restored afterwards."""
        name, file, find, replace = mutant
        path = os.path.join(self.tree, file)
        log = os.path.join(self.logs, name + ".log")
        with open(path, encoding="utf-8", newline="") as f:
            original = f.read()
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(original.replace(find, replace))
        try:
            status, output = self.build_targets(log)
            if status != 0:
                raise ListFault("does not build: " + compiler_error(output))
            status, output = self.test(log, timeout)
        finally:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(original)
        if status is None:
            return True, "the tests ran beyond %d s" % timeout
        if status == 0:
            return False, ""
        failed = failed_tests(output)
        return True, ("by " + ", ".join(failed)) if failed else "exit status %d" % status


def compiler_error(output):
    for line in output.splitlines():
        if "error" in line:
            return line.strip()[:300]
    return output.strip().splitlines()[-1][:300] if output.strip() else "no output"


def failed_tests(output):
    if "The following tests FAILED:" not in output:
        return []
    tail = output.split("The following tests FAILED:", 1)[1]
    names = []
    for line in tail.splitlines():
        match = FAILED_TEST.match(line)
        if match:
            names.append(match.group(1))
    if len(names) > 6:
        names = names[:6] + ["%d more" % (len(names) - 6)]
    return names


def check_texts(root, files, mutants):
    """The mutants whose text does not occur exactly once in the tracked
    `files` below `root`, with why."""
    faults = {}
    for name, file, find, replace in mutants:
        if file not in files:
            faults[name] = "%s is not a tracked file" % file
            continue
        if find == replace:
            faults[name] = "its replacement is its text"
            continue
        with open(os.path.join(root, file), encoding="utf-8", newline="") as f:
            count = f.read().count(find)
        if count != 1:
            faults[name] = "its text occurs %d times in %s: %r" % (count, file, find)
    return faults


def main(argv=None):
    ap = argparse.ArgumentParser(description="Run the tests against planted single faults.")
    ap.add_argument("list", help="the mutant list, a Python file")
    ap.add_argument("--jobs", type=int, default=1, help="mutants tested at the same time")
    ap.add_argument("--only", nargs="+", metavar="NAME", help="only these mutants")
    ap.add_argument("--timeout", type=int, default=900, help="seconds a test run may take")
    ap.add_argument("--keep", action="store_true", help="keep the scratch folder and its logs")
    args = ap.parse_args(argv)

    started = time.monotonic()
    mutant_list = load_list(args.list)
    mutants = list(mutant_list.MUTANTS)
    if args.only:
        unknown = sorted(set(args.only) - {mutant[0] for mutant in mutants})
        if unknown:
            raise SystemExit("no mutant named %s" % ", ".join(unknown))
        mutants = [mutant for mutant in mutants if mutant[0] in args.only]
    print("%s: %s, %d mutants" % (os.path.basename(args.list), mutant_list.DESCRIPTION, len(mutants)), flush=True)

    files = tracked_files()
    faults = check_texts(ROOT, set(files), mutants)
    for name, why in faults.items():
        print("LIST FAULT %s: %s" % (name, why), flush=True)
    runnable = [mutant for mutant in mutants if mutant[0] not in faults]

    scratch = tempfile.mkdtemp(prefix="odecompare-mutants-")
    results = {}
    try:
        jobs = max(1, min(args.jobs, len(runnable)))
        workers = [Worker(scratch, number, files, mutant_list, max(1, BUILD_PROCESSES // jobs))
                   for number in range(jobs)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            list(pool.map(lambda worker: worker.configure_and_build(
                os.path.join(worker.logs, "unchanged-%s.log" % os.path.basename(worker.build))), workers))
        status, output = workers[0].test(os.path.join(scratch, "logs", "unchanged.log"), args.timeout)
        if status != 0:
            raise SystemExit("the tests fail on the unchanged tree:\n" + output[-3000:])
        print("unchanged tree built and tested in %.0f s" % (time.monotonic() - started), flush=True)

        idle = queue.Queue()
        for worker in workers:
            idle.put(worker)

        def try_one(mutant):
            worker = idle.get()
            begun = time.monotonic()
            try:
                killed, detail = worker.try_mutant(mutant, args.timeout)
                outcome = ("killed", detail) if killed else ("SURVIVED", "")
            except ListFault as fault:
                outcome = ("LIST FAULT", str(fault))
            finally:
                idle.put(worker)
            print("%-10s %s (%.0f s) %s" % (outcome[0], mutant[0], time.monotonic() - begun, outcome[1]),
                  flush=True)
            return outcome

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for mutant, outcome in zip(runnable, pool.map(try_one, runnable)):
                results[mutant[0]] = outcome
    finally:
        if args.keep:
            print("scratch folder kept: %s" % scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)

    for name, why in faults.items():
        results[name] = ("LIST FAULT", why)
    survivors = [name for name, _, _, _ in mutants if results[name][0] == "SURVIVED"]
    listed = [name for name, _, _, _ in mutants if results[name][0] == "LIST FAULT"]
    killed = len(mutants) - len(survivors) - len(listed)
    print("\n%d mutants: %d killed, %d SURVIVED, %d faults of the list; %.0f s"
          % (len(mutants), killed, len(survivors), len(listed), time.monotonic() - started))
    for name in survivors:
        print("  SURVIVED   " + name)
    for name in listed:
        print("  LIST FAULT %s: %s" % (name, results[name][1]))
    return 2 if listed else 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
