#!/bin/bash
# README.md's set-up and install commands, each as written, in a fresh copy
# of the tree:
# - the first set-up command on a machine without GoogleTest and gettext's
#   msgfmt (no installed GoogleTest for find_package, and its sources' folder
#   and msgfmt hidden in a mount namespace of its own): configure says the
#   tests are off and warns of nothing, the program builds and answers the
#   README's example; asking for the tests fails;
# - the `apt install` line names what the test command needs (all of it
#   installed here) and CI runs the README's test command itself;
# - the install line into ~/.local (a scratch HOME): the files it installs
#   are those the README lists, all under the prefix, and the installed
#   programs and pages work from the PATH.
# The Debian package's and the Windows zip's lines are run by package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
# man-db formats pages in a sandbox that some containers do not allow.
export MAN_DISABLE_SECCOMP=1

source .ci/lib/install_missing.sh
install_missing cmake g++ dpkg-dev gettext mandoc man-db util-linux

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source .ci/lib/readme.sh

# --- The first set-up command without GoogleTest.
echo "== the first set-up command without GoogleTest"
first=$(readme_line '--target odecompare && ./build/odecompare')
setup=${first% && ./build/odecompare}
[[ $setup != "$first" ]] || fail "the first set-up command does not end by running ./build/odecompare"
setup=${setup/cmake -S . -B build /cmake -S . -B build -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON }
fresh_tree "$work/no-gtest"
mkdir "$work/empty"
# Runs a command with GoogleTest's sources' folder hidden under an empty one,
# and msgfmt under /dev/null, which is no program.
without_googletest() {
  unshare --mount --map-root-user bash -c '
    if [[ -d /usr/src/googletest ]]; then mount --bind "$0" /usr/src/googletest; fi
    if [[ -e /usr/src/googletest/CMakeLists.txt ]]; then echo "GoogleTest still seen" >&2; exit 1; fi
    msgfmt=$(command -v msgfmt) && mount --bind /dev/null "$msgfmt"
    if [[ -x $(command -v msgfmt) ]]; then echo "msgfmt still seen" >&2; exit 1; fi
    cd "$1" && bash -c "$2"' "$work/empty" "$@"
}
echo "\$ $setup"
without_googletest "$work/no-gtest" "$setup" >"$work/no-gtest.log" 2>&1 || {
  tail -n 30 "$work/no-gtest.log"
  fail "the first set-up command failed without GoogleTest"
}
said=$(grep -c 'odecompare: tests off' "$work/no-gtest.log") || true
[[ $said -eq 1 ]] || fail "configure without GoogleTest does not say once that the tests are off"
grep 'odecompare: tests off' "$work/no-gtest.log"
! grep -B2 -A6 'CMake Warning' "$work/no-gtest.log" || fail "the first set-up command warns"
check_example "$work/no-gtest/build/odecompare"
echo "\$ cmake -S . -B build-tests -DODECOMPARE_TESTS=ON"
if without_googletest "$work/no-gtest" "cmake -S . -B build-tests -DODECOMPARE_TESTS=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON" \
  >"$work/tests-on.log" 2>&1; then
  fail "configure with -DODECOMPARE_TESTS=ON but without GoogleTest succeeded"
fi
grep -A2 'CMake Error' "$work/tests-on.log"
grep -q 'The tests need GoogleTest' "$work/tests-on.log" || fail "no clear report of the missing GoogleTest"

# --- What the test command needs: one apt line, every package of it here.
echo "== the test command's packages"
line=$(readme_line 'apt install g++ cmake')
for package in ${line#apt install }; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "$package, named by README.md for the tests, is not installed by .ci/install.sh"
done
echo "$line: every package installed"
line=$(readme_line 'ctest --test-dir build --output-on-failure')
grep -qF -- "$line" .ci/run || fail ".ci/run does not run the README's test command"

# --- The install line into ~/.local.
echo "== the install into ~/.local"
line=$(readme_line '--prefix ~/.local')
fresh_tree "$work/local"
export HOME=$work/home
mkdir "$HOME"
run_line "$work/local" "$line" >"$work/local.log" 2>&1 || {
  tail -n 30 "$work/local.log"
  fail "the install line failed"
}
# What the README says it installs.
cat >"$work/listed" <<'EOF'
bin/odecompare
bin/odecompare-study
share/doc/odecompare/README
share/locale/ru/LC_MESSAGES/odecompare-study.mo
share/man/man1/odecompare-study.1.gz
share/man/man1/odecompare.1.gz
share/man/ru/man1/odecompare-study.1.gz
share/man/ru/man1/odecompare.1.gz
EOF
prefix=$HOME/.local
(cd "$prefix" && find . ! -type d | sed 's,^\./,,' | LC_ALL=C sort) >"$work/installed"
diff "$work/listed" "$work/installed" || fail "the files installed in ~/.local are not those README.md lists"
while IFS= read -r file; do
  [[ $file == "$prefix"/* ]] || fail "cmake --install wrote $file, outside the prefix"
done <"$work/local/build/install_manifest.txt"
sed "s,^,~/.local/," "$work/installed"
(
  export PATH="$prefix/bin:$PATH"
  [[ $(command -v odecompare) == "$prefix/bin/odecompare" ]] || fail "the PATH does not find ~/.local/bin/odecompare"
  check_example odecompare
  check_study
  check_found_pages $(sed -n "s,^share/man/,$prefix/&,p" "$work/installed")
)
