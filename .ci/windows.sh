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
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  if [[ $(id -u) -eq 0 ]]; then
    localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  else
    export LOCPATH="${TMPDIR:-/tmp}/odecompare-locales"
    mkdir -p "$LOCPATH"
    localedef --no-archive -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8"
  fi
fi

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
ODECOMPARE_PROGRAM="$program" ODECOMPARE_RUNNER=wine ODECOMPARE_CONSOLE_CHARSET=cp866 \
  "$tests" </dev/null

# --- The .exe against the independent model on random dialogues.
python3 tests/model/differential.py "$program" --runner wine --charset cp866 --locale ru_RU.UTF-8 \
  --count 300 --seed 20261222 </dev/null
