#!/usr/bin/env python3
"""The tests of a Windows or web build of the tree, for the generated
mutants of platform/win32/ and platform/web/ (tests/mutation/targets.py):

    python3 tests/mutation/platform_tests.py win32|web quick|full

run in the build folder of that platform (build-win32/, build-web/).  The
tests are the native build's end-to-end tests run against the platform's
program, as .ci/windows.sh and .ci/web.sh run them: under Wine in a Russian
locale, or through the command-line host under node.  They come from a
native build of the same tree beside the build folder (FOLDER.native/),
configured and built on first use, and rebuilt each time (it compiles the
web build's TextToOem too, for web_text_to_oem_tests).

quick  the end-to-end tests (win32: with the launcher of Windows handles);
       for web first web_text_to_oem_tests.
full   quick, then the model comparison on 300 random dialogues (win32 and
       web), and for web the command-line host's own tests.
"""

import os
import re
import shutil
import subprocess
import sys


def tree_of(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", line.strip())
            if match:
                return match.group(1)
    raise SystemExit("%s: not a configured build" % build)


def run(command, env=None, cwd=None):
    print("+ " + " ".join(command), flush=True)
    status = subprocess.call(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL)
    if status != 0:
        raise SystemExit(status)


def native_build(tree, build, targets):
    native = build.rstrip("/") + ".native"
    if not os.path.exists(os.path.join(native, "CMakeCache.txt")):
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        run(["cmake", "-S", tree, "-B", native] + generator)
    run(["cmake", "--build", native, "-j", "2", "--target"] + targets)
    return native


def wine_environment(build):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"):
        env.pop(name, None)
    env.update(WINEPREFIX=os.path.join(build, "wine-prefix"), WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", LANG="ru_RU.UTF-8")
    if not os.path.isdir(env["WINEPREFIX"]):
        run(["timeout", "600", "wineboot", "-i"], env=env)
        subprocess.call(["timeout", "120", "wineserver", "-w"], env=env)
    return env


def win32(tree, build, full):
    native = native_build(tree, build, ["end_to_end_tests"])
    env = wine_environment(build)
    launcher = os.path.join(build, "start_with_handles.exe")
    if not os.path.exists(launcher):
        run(["i686-w64-mingw32-g++", "-std=c++20", "-O2", "-static", "-o", launcher,
             os.path.join(tree, "tests/windows/start_with_handles.cpp")])
    program = os.path.join(build, "odecompare.exe")
    env.update(ODECOMPARE_PROGRAM=program, ODECOMPARE_RUNNER="wine", ODECOMPARE_CONSOLE_CHARSET="cp866",
               ODECOMPARE_WINDOWS_LAUNCHER=launcher)
    run([os.path.join(native, "tests/end_to_end_tests")], env=env)
    if full:
        run([sys.executable, os.path.join(tree, "tests/model/differential.py"), program, "--runner", "wine",
             "--charset", "cp866", "--locale", "ru_RU.UTF-8", "--count", "300", "--seed", "20261222"], env=env)


def web(tree, build, full):
    native = native_build(tree, build, ["end_to_end_tests", "web_text_to_oem_tests", "odecompare"])
    run([os.path.join(native, "tests/web_text_to_oem_tests")])
    program = os.path.join(build, "odecompare")
    env = dict(os.environ, ODECOMPARE_PROGRAM=program, ODECOMPARE_CONSOLE_CHARSET="utf8")
    run([os.path.join(native, "tests/end_to_end_tests")], env=env)
    if full:
        run([sys.executable, os.path.join(tree, "tests/model/differential.py"), program, "--count", "300",
             "--seed", "20261222"])
        host_env = dict(os.environ, ODECOMPARE_HOST=program, ODECOMPARE_NATIVE=os.path.join(native, "odecompare"))
        run(["node", "--test", os.path.join(tree, "web/tests/node_host.test.mjs")], env=host_env, cwd=tree)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("win32", "web") or argv[2] not in ("quick", "full"):
        raise SystemExit(__doc__)
    build = os.getcwd()
    (win32 if argv[1] == "win32" else web)(tree_of(build), build, argv[2] == "full")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
