#!/bin/bash
# The 32-bit Windows build: cross-compiled with mingw-w64, then the
# end-to-end tests (of the Linux build in build/, built first when missing)
# run against the .exe under Wine, in a Russian locale: ANSI code page 1251, OEM code page 866.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

# --- What a fresh Debian 12 machine lacks.
source .ci/lib/native_build.sh
install_missing g++-mingw-w64-i686 wine wine32:i386 locales
native_build end_to_end_tests

# Wine takes its code pages from the locale, which glibc must know.
source .ci/lib/russian_locale.sh
russian_locale

# --- The build.
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
cmake --build build-win32 -j"$(nproc)"
program="$PWD/build-win32/odecompare.exe"

# Statically linked: nothing but the system's own DLLs.
imports=$(i686-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
echo "imports: $(echo $imports)"
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | msvcrt.dll) ;;
    *) echo "odecompare.exe needs $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done

# --- A Wine prefix of its own, made without a display or any dialog.
tests="$PWD/build/tests/end_to_end_tests"
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
unset LC_ALL LC_CTYPE LC_MESSAGES LC_NUMERIC LANGUAGE
export LANG=ru_RU.UTF-8
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
timeout 600 wineboot -i </dev/null >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
# One server for the whole run, instead of one started by every test; it
# must not hold on to this script's output.
# (Should that fail, every test simply starts a server of its own.)
timeout 120 wineserver -w || true
wineserver -p </dev/null >/dev/null 2>&1 || true
# What Wine's console and code pages give the program, before any test.
printf '0\n1\n1\n4\nN\n' | wine "$program" >"$work/m4.out"
iconv -f cp866 -t utf-8 <"$work/m4.out"
echo

# --- The end-to-end tests against the .exe.  They know what Wine cannot
# give a program (a closed standard stream, the program's own bytes on a
# terminal) and skip those cases themselves.
# The standard handles that only a Windows parent gives come from a launcher
# (tests/windows/start_with_handles.cpp).
launcher="$PWD/build-win32/start_with_handles.exe"
i686-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -Werror -static -o "$launcher" tests/windows/start_with_handles.cpp
ODECOMPARE_PROGRAM="$program" ODECOMPARE_RUNNER=wine ODECOMPARE_CONSOLE_CHARSET=cp866 \
  ODECOMPARE_WINDOWS_LAUNCHER="$launcher" "$tests" </dev/null

# --- The .exe against the independent model on random dialogues.
python3 tests/model/differential.py "$program" --runner wine --charset cp866 --locale ru_RU.UTF-8 \
  --count 300 --seed 20261222 </dev/null

# --- The zip's launcher as a double click starts it: cmd.exe runs
# odecompare.cmd, which runs the odecompare.exe beside it and waits for a key
# at its end (pause, given the end of input here).  The README's example in
# code page 866, then a line end and pause's prompt; and odecompare's status.
source .ci/lib/readme.sh
cmake --build build-win32 --target package
unzip -q build-win32/odecompare-*-win32.zip -d "$work/zip"
folder=$(echo "$work"/zip/odecompare-*-win32)
(cd "$folder" && wine cmd /c odecompare.cmd <"$work/answers" >"$work/launcher.out") ||
  fail "odecompare.cmd ended with status $? after the README's example"
iconv -f utf-8 -t cp866 "$work/expected" >"$work/expected.cp866"
size=$(stat -c %s "$work/expected.cp866")
cmp -n "$size" "$work/expected.cp866" "$work/launcher.out" || fail "odecompare.cmd: not the README's example"
tail -c +"$((size + 1))" "$work/launcher.out" >"$work/after"
[[ $(head -c 2 "$work/after" | od -An -tx1) == " 0d 0a" && $(stat -c %s "$work/after") -gt 2 ]] ||
  fail "odecompare.cmd: no line end and pause's prompt after the example, but: $(od -An -c "$work/after")"
echo "odecompare.cmd: the README's example, then pause"
status=0
(cd "$folder" && printf '0,5\n' | wine cmd /c odecompare.cmd >/dev/null 2>&1) || status=$?
[[ $status -eq 1 ]] || fail "odecompare.cmd: status $status after an invalid answer, not odecompare's 1"
echo "odecompare.cmd: odecompare's status 1 after an invalid answer"
