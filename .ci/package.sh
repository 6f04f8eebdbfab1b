#!/bin/bash
# The packages, as a user gets them.  The .deb is built (build-package/),
# its manual pages checked, and the package checked with lintian; then it is
# installed: with dpkg -i in CI (as root on a throw-away machine), elsewhere
# into a scratch root with dpkg -x, so that a developer's system is left
# alone.  The installed odecompare is run from the PATH on the README's
# example and its pages are shown with man -l.  `cmake --install` goes into
# a temporary prefix, and the Windows zip is built (build-win32/) and listed.
# Runs on its own; a minute or two once the tools are there.
#
# lintian: no error and no warning (either fails the step).  It notes three
# things, shown as "I:", none of them a fault: the binary keeps a .comment
# section (CPack strips symbols only), and it is built without -Wl,-z,now and
# _FORTIFY_SOURCE, Debian's hardening flags, which the project's build does
# not set.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
# man-db formats pages in a sandbox that some containers do not allow.
export MAN_DISABLE_SECCOMP=1

# --- What a fresh Debian 12 machine lacks.  (man-db brings groff-base.)
source .ci/install_missing.sh
install_missing cmake g++ dpkg-dev lintian mandoc man-db file unzip g++-mingw-w64-i686

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: $*" >&2
  exit 1
}

# --- The README's example session, as a terminal shows it.  The dialogue is
# made from it: the answers are what follows the prompts, and the expected
# output is the session without them, with CR LF line ends.
cat >"$work/session" <<'EOF'
Введите граничные точки:
a = 0
b = 1
Введите начальное значение функции:
y0 = y(a) = 1
Введите число значений функции на промежутке [a,b]:
m = 4
|-------|--------------------------------------------------|
|       |                         Y                        |
|   X   |----------------|----------------|----------------|
|       |  Метод Эйлера  |  Метод Э.-Коши | Метод Р.-Кутта |
|-------|----------------|----------------|----------------|
| 0.000 |    1.000000    |    1.000000    |    1.000000    |
|-------|----------------|----------------|----------------|
| 0.250 |    1.000000    |    1.031250    |    1.031743    |
|-------|----------------|----------------|----------------|
| 0.500 |    1.062500    |    1.131958    |    1.133148    |
|-------|----------------|----------------|----------------|
| 0.750 |    1.195313    |    1.322092    |    1.324782    |
|-------|----------------|----------------|----------------|
| 1.000 |    1.419434    |    1.642286    |    1.648710    |
|-------|----------------|----------------|----------------|
Сделать еще проверку (Y/N) N
EOF
: >"$work/answers"
: >"$work/expected"
while IFS= read -r line; do
  if [[ $line =~ ^(.*(= |\(Y/N\) ))([^[:space:]]+)$ ]]; then
    printf '%s' "${BASH_REMATCH[1]}" >>"$work/expected"
    printf '%s\n' "${BASH_REMATCH[3]}" >>"$work/answers"
  else
    printf '%s\r\n' "$line" >>"$work/expected"
  fi
done <"$work/session"

# Runs the odecompare that the PATH finds on the example and compares.
check_program_on_path() {
  local want=$1 found
  found=$(command -v odecompare) || fail "odecompare is not on the PATH"
  [[ $found == "$want" ]] || fail "the PATH finds $found, not $want"
  LC_ALL=C.UTF-8 odecompare <"$work/answers" >"$work/output" || fail "odecompare ended with status $?"
  if ! cmp -s "$work/expected" "$work/output"; then
    diff <(tr -d '\r' <"$work/expected") <(tr -d '\r' <"$work/output") || true
    fail "$found: the output differs from the README's example"
  fi
  echo "$found: the README's example, byte for byte"
  # The companion finds the odecompare beside it.
  found=$(command -v odecompare-study) || fail "odecompare-study is not on the PATH"
  odecompare-study --no-plot 0 2 1000 8 16 >"$work/study" || fail "$found ended with status $?"
  grep -q 'Runge-Kutta' "$work/study" || fail "$found: no report"
  echo "$found: a report from the odecompare beside it"
}

# Shows an installed page with man -l (no warning allowed) and checks that
# `man` finds it by its name, in its language (share/man/<language>/man1).
check_page() {
  local page=$1 name language found
  name=$(basename "$page" .1.gz)
  language=$(basename "$(dirname "$(dirname "$page")")")
  [[ $language == man ]] && language=
  echo "-- man -l $page"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/rendered" 2>"$work/warnings" ||
    fail "man -l $page failed"
  if [[ -s $work/warnings ]]; then
    cat "$work/warnings" >&2
    fail "man -l $page warns"
  fi
  head -n 12 "$work/rendered"
  echo "[... $(wc -l <"$work/rendered") lines]"
  found=$(man ${language:+-L "$language"} -w "$name") || fail "man ${language:+-L $language }cannot find $name"
  [[ $found == "$page" ]] || fail "man ${language:+-L $language }$name finds $found, not $page"
}

# --- The Debian package.
build=build-package
rm -f "$build"/odecompare_*.deb
cmake -S . -B "$build" -DODECOMPARE_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j"$(nproc)" --target package
debs=("$build"/odecompare_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "expected one .deb in $build, found: ${debs[*]}"
deb=${debs[0]}
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

# The manual pages in it are clean for mandoc and groff.
mkdir "$work/contents"
dpkg-deb --extract "$deb" "$work/contents"
while IFS= read -r -d '' page; do
  zcat "$page" >"$work/page"
  cmake -DPAGE="$work/page" -DMANDOC="$(command -v mandoc)" -DGROFF="$(command -v groff)" \
    -P cmake/check_manual_page.cmake >/dev/null || fail "${page#"$work/contents"} has errors"
  echo "${page#"$work/contents"}: clean for mandoc and groff"
done < <(find "$work/contents/usr/share/man" -type f -print0)

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"

# --- Installed.
if [[ ${CI:-} == true && $(id -u) -eq 0 ]]; then
  echo "== dpkg -i"
  # A minimal image may keep dpkg from installing any manual page or
  # documentation; this package's are what is checked here.
  dpkg --path-include='/usr/share/man/*' --path-include='/usr/share/doc/odecompare/*' -i "$deb"
  root=
else
  echo "== dpkg -x (not CI as root: into a scratch root)"
  root=$work/root
  dpkg -x "$deb" "$root"
  export PATH="$root/usr/bin:$PATH"
fi
check_program_on_path "$root/usr/bin/odecompare"
pages=$(cd "$work/contents" && find usr/share/man -type f | sort)
[[ $pages == *usr/share/man/man1/odecompare.1.gz*usr/share/man/ru/man1/odecompare.1.gz* ]] ||
  fail "the package lacks odecompare's manual pages: $pages"
for page in $pages; do
  check_page "$root/$page"
done

# --- cmake --install into a prefix of the user's own, such as ~/.local:
# every file lands under the prefix, so it needs no root.
echo "== cmake --install --prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix"
while IFS= read -r file; do
  [[ $file == "$prefix"/* ]] || fail "cmake --install wrote $file, outside the prefix"
done <"$build/install_manifest.txt"
(
  export PATH="$prefix/bin:$PATH"
  check_program_on_path "$prefix/bin/odecompare"
  man -w odecompare | grep -qx "$prefix/share/man/man1/odecompare.1.gz" || fail "man does not find the page under $prefix"
  echo "man finds $(man -w odecompare)"
)

# --- The Windows zip.
echo "== Windows zip"
rm -f build-win32/odecompare-*-win32.zip
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
cmake --build build-win32 -j"$(nproc)" --target package
zips=(build-win32/odecompare-*-win32.zip)
((${#zips[@]} == 1)) && [[ -f ${zips[0]} ]] || fail "expected one zip in build-win32, found: ${zips[*]}"
zip=${zips[0]}
unzip -l "$zip"
top=$(basename "$zip" .zip)
unzip -q "$zip" -d "$work/zip"
for file in odecompare.exe README.txt LICENSE.txt; do
  [[ -f $work/zip/$top/$file ]] || fail "$zip lacks $top/$file"
done
for program in "$work/zip/$top"/*.exe; do
  file "$program" | grep -q 'PE32 executable (console) Intel 80386' || fail "$(basename "$program") is not a 32-bit console program"
done
for text in "$work/zip/$top"/*.txt; do
  file "$text" | grep -q 'CRLF' || fail "$(basename "$text") lacks Windows line ends"
done
echo "$zip: odecompare.exe, README.txt and LICENSE.txt in $top/"
