#!/bin/bash
# The packages, as users get them, each built by README.md's own command in a
# fresh copy of the tree (build-package/, kept for a look afterwards):
# - the upstream tarball by DEVELOPING.md's command, then the Debian source
#   package and binary packages, with the tests run by dh_auto_test
#   (dpkg-buildpackage -us -uc), with no locale set at all; no compiler
#   warning in the build's log; CTest's names there are those of build/, the
#   README's test command's build;
# - lintian on the .dsc, the .changes and the .debs: no error, no warning;
# - the README's binary build again in another directory, with its tests,
#   under LANG=ru_RU.UTF-8: the same .deb bytes (the changelog's date is
#   SOURCE_DATE_EPOCH);
# - the manual pages in the package: the changelog's date and the project's
#   version, clean for mandoc, groff and man;
# - installed and removed by the README's apt lines in CI (as root on a
#   throw-away machine), elsewhere unpacked into a scratch root, so that a
#   developer's system is left alone; the installed odecompare answers the
#   README's example from the PATH, and removing leaves no file behind;
# - in CI as root, the packages' own tests (debian/tests) by autopkgtest on
#   this machine (its null runner), against the packages just built;
# - the arm64 packages, cross-built by the README's line (-a arm64
#   -Pcross,nocheck) and unpacked into a scratch directory: its odecompare
#   answers the example under QEMU;
# - the Windows zip by the README's line, listed, and by it again in another
#   fresh tree: the same bytes.
#
# lintian's notes ("I:"), none of them a fault:
# - hardening-no-fortify-functions (odecompare): the program's calls of the
#   C library's functions that have checked forms (read, readlink, poll,
#   memcpy, memmove, memset) are all of a size the compiler cannot know at
#   the call (a buffer passed in) or knows to fit, where _FORTIFY_SOURCE
#   keeps the plain call; blhc checks below that every compilation had
#   -D_FORTIFY_SOURCE=2 all the same.
# - unpack-message-for-source: dpkg-source's own notes while lintian unpacks
#   (a file newer than the build, should there be one).
# - no-homepage-field (pedantic), and the upstream metadata's missing
#   repository and bug tracker: the project has no home page nor public
#   repository to name yet; debian/watch says the same of a release site.
# The warning initial-upload-closes-no-bugs is overridden
# (debian/<package>.lintian-overrides say why).
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
export MAN_DISABLE_SECCOMP=1

# --- What a fresh Debian 12 machine lacks: the build dependencies
# (debian/control), the packaging tools, the arm64 cross compiler with the
# arm64 libraries and QEMU, and for the zip the Windows cross compiler.
source .ci/lib/install_missing.sh
install_missing build-essential debhelper cmake gettext gnuplot-nox googletest locales mandoc python3 \
  dpkg-dev lintian blhc man-db file unzip xz-utils autopkgtest \
  crossbuild-essential-arm64 libc6:arm64 libstdc++6:arm64 qemu-user g++-mingw-w64-i686

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source .ci/lib/readme.sh
source .ci/lib/russian_locale.sh
russian_locale

# Runs dpkg-buildpackage (LINE, the README's or another) in DIRECTORY with
# the build's log in DIRECTORY.log, with no locale set at all, or with
# LANG alone when given.
package_build() {
  local directory=$1 line=$2 lang=${3:-}
  echo "\$ $line  (in $(dirname "$directory"), $([[ -n $lang ]] && echo "LANG=$lang" || echo "no locale"))"
  (
    unset LANG LANGUAGE $(compgen -e | grep '^LC_' || true)
    [[ -z $lang ]] || export LANG=$lang
    run_line "$directory" "$line"
  ) >"$directory.log" 2>&1 || {
    tail -n 40 "$directory.log"
    fail "$line failed (the whole log: $directory.log)"
  }
}

# One maintainer: debian/control's, who also signs the latest changelog entry.
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
[[ $(dpkg-parsechangelog -S Maintainer) == "$maintainer" ]] ||
  fail "the latest changelog entry is signed by $(dpkg-parsechangelog -S Maintainer), not by the maintainer, $maintainer"

version=$(dpkg-parsechangelog -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
architecture=$(dpkg --print-architecture)
out=build-package
rm -rf "$out"
mkdir -p "$out"/first "$out"/second "$out"/arm64
chmod 755 "$out" "$out"/*
# README.md's lines, each run as written.
build_dep_line=$(readme_line 'apt build-dep')
binary_line=$(readme_line 'dpkg-buildpackage -us -uc -b')
install_line=$(readme_line 'apt install ../odecompare_')
remove_line=$(readme_line 'apt remove odecompare')
arm64_line=$(readme_line 'dpkg-buildpackage -a arm64')
zip_line=$(readme_line 'mingw-w64-i686.cmake && cmake --build build-win32 --target package')
tarball_line=$(readme_line '.orig.tar.xz')
jobs=parallel=$(nproc)

# In CI, as root on a throw-away machine, the build dependencies come by the
# README's `apt build-dep` line and the package is installed and removed by
# its apt lines.  apt asks nothing, waits for a lock that others hold, and
# (should the image keep dpkg from installing documentation) installs this
# package's.
install=no
if [[ ${CI:-} == true && $(id -u) -eq 0 ]]; then
  install=yes
  cat >"$work/apt.conf" <<'EOF'
APT::Get::Assume-Yes "true";
DPkg::Lock::Timeout "600";
DPkg::Options { "--path-include=/usr/share/man/*"; "--path-include=/usr/share/doc/odecompare*"; };
EOF
  export APT_CONFIG=$work/apt.conf
fi

# --- The source package and the binary packages, with the tests, in no
# locale at all (as a bare system, a container or LC_ALL=C gives).  3.0
# (quilt) wants the upstream tarball beside the tree: DEVELOPING.md's
# command makes it of the tree without debian/, in a fixed order and with
# fixed times.
echo "== source and binary packages"
source_tree=$out/first/odecompare-$upstream
fresh_tree "$source_tree"
if [[ $install == yes ]]; then
  run_line "$source_tree" "$build_dep_line" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "the README's apt build-dep line failed"
  }
fi
run_line "$source_tree" "$tarball_line" || fail "DEVELOPING.md's upstream tarball command failed"
tarball=$out/first/odecompare_$upstream.orig.tar.xz
[[ -f $tarball ]] || fail "DEVELOPING.md's command did not make $tarball"
! tar -tJf "$tarball" | grep -q -v "^odecompare-$upstream/" || fail "$tarball holds files outside odecompare-$upstream/"
! tar -tJf "$tarball" | grep -q "^odecompare-$upstream/debian/" || fail "$tarball holds debian/"
DEB_BUILD_OPTIONS="$jobs" package_build "$source_tree" "dpkg-buildpackage -us -uc"
grep -E '^[0-9]+% tests passed' "$source_tree.log" || fail "dh_auto_test ran no test"
# Not a word from the compilers and the linker under Debian's flags.
if grep -E ':[0-9]+(:[0-9]+)?: warning: |ld: warning: ' "$source_tree.log"; then
  fail "the package's build has warnings (the whole log: $source_tree.log)"
fi
echo "the build's log: no compiler or linker warning"
# Every compilation and link with the hardening flags, -z now too.  (PIE is
# Debian's compiler's default, so no flag asks for it; lintian checks the
# programs themselves for it.)  CMake's progress lines are left aside: in a
# parallel build they stand too far from their commands for blhc to pair
# them, and the commands themselves are all in the log.
blhc --bindnow --ignore-line '\[ *[0-9]+%\] Building .*' "$source_tree.log" || fail "blhc: the build did not use Debian's hardening flags everywhere"
echo "blhc: every compilation and link with the hardening flags"

# The same CTest names as in build/.
if [[ -d build ]]; then
  names() { ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p'; }
  names build >"$work/names-build"
  names "$source_tree/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" >"$work/names-package"
  diff "$work/names-build" "$work/names-package" || fail "CTest's names differ between build/ and the package's build"
  ! grep -q 'object <' "$work/names-build" || fail "CTest's names hold parameter bytes"
  echo "ctest -N: $(wc -l <"$work/names-build") names, the same in build/ and the package's build"
else
  echo "(no build/: CTest's names not compared)"
fi

debs=("$out/first"/*.deb)
echo "== built: $(cd "$out/first" && echo *)"
# Each package's files, as the README tells them.
cat >"$work/listed-odecompare" <<'EOF'
/usr/bin/odecompare
/usr/share/doc/odecompare/README
/usr/share/doc/odecompare/changelog.Debian.gz
/usr/share/doc/odecompare/copyright
/usr/share/lintian/overrides/odecompare
/usr/share/man/man1/odecompare.1.gz
/usr/share/man/ru/man1/odecompare.1.gz
EOF
cat >"$work/listed-odecompare-study" <<'EOF'
/usr/bin/odecompare-study
/usr/share/doc/odecompare-study/changelog.Debian.gz
/usr/share/doc/odecompare-study/copyright
/usr/share/lintian/overrides/odecompare-study
/usr/share/locale/ru/LC_MESSAGES/odecompare-study.mo
/usr/share/man/man1/odecompare-study.1.gz
/usr/share/man/ru/man1/odecompare-study.1.gz
EOF
mkdir "$work/contents"
for package in odecompare odecompare-study; do
  deb=$out/first/${package}_${version}_$architecture.deb
  [[ -f $deb ]] || fail "no $(basename "$deb")"
  echo "-- $deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Suggests
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}' | LC_ALL=C sort >"$work/files-$package"
  cat "$work/files-$package"
  diff "$work/listed-$package" "$work/files-$package" || fail "$package's files are not those listed"
  dpkg-deb --extract "$deb" "$work/contents"
done

# lintian FILE...: no error and no warning; its tags are shown (the whole
# report, with the tags' explanations, when it fails).
lintian_check() {
  echo "\$ lintian --pedantic -EviIL +pedantic $*"
  if ! lintian --pedantic -EviIL +pedantic --fail-on error,warning "$@" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    fail "lintian: errors or warnings"
  fi
  grep -E '^[A-MO-Z]: ' "$work/lintian.log" || echo "(no tag)"
}
echo "== lintian"
lintian_check "$out/first"/*.dsc "$out/first"/*.changes

# --- Reproducible: the README's binary build, in another directory and a
# Russian teacher's locale, with its tests, gives the same bytes.
echo "== reproducible, in another directory and locale"
second_tree=$out/second/odecompare-$upstream
fresh_tree "$second_tree"
DEB_BUILD_OPTIONS="$jobs" package_build "$second_tree" "$binary_line" ru_RU.UTF-8
grep -E '^[0-9]+% tests passed' "$second_tree.log" || fail "dh_auto_test ran no test under LANG=ru_RU.UTF-8"
for deb in "${debs[@]}"; do
  cmp "$deb" "$out/second/$(basename "$deb")" || fail "$(basename "$deb") differs between two builds"
  echo "$(basename "$deb"): the same bytes in two builds"
done

# --- Installed.
if [[ $install == yes ]]; then
  echo "== installed by the README's apt line"
  run_line "$second_tree" "$install_line" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "the README's apt install line failed"
  }
  root=
else
  echo "== unpacked into a scratch root (not CI as root)"
  root=$work/contents
  export PATH="$root/usr/bin:$PATH"
fi
[[ $(command -v odecompare) == "$root/usr/bin/odecompare" ]] || fail "the PATH does not find $root/usr/bin/odecompare"
check_example odecompare
check_study
[[ -f $root/usr/share/doc/odecompare/README ]] || fail "no read-me in /usr/share/doc/odecompare"
! grep -q 'QEMU\|benchmark' "$root/usr/share/doc/odecompare/README" || fail "the package's read-me is the developers'"
check_found_pages $(sed -n "s,^/usr/share/man/,$root&,p" "$work"/files-*)
if [[ -z $root ]]; then
  run_line "$second_tree" "$remove_line" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "the README's apt remove line failed"
  }
  cat "$work"/files-* >"$work/files"
  while IFS= read -r file; do
    [[ ! -e $file && ! -L $file ]] || fail "apt remove left $file behind"
  done <"$work/files"
  for package in odecompare odecompare-study; do
    [[ ! -e /usr/share/doc/$package ]] || fail "apt remove left /usr/share/doc/$package behind"
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) || true
    [[ -z $status || $status == not-installed ]] || fail "after apt remove, $package is $status"
  done
  echo "apt remove: none of the packages' $(wc -l <"$work/files") files left, nor their folders"

  # The packages' own tests, on this machine, against the packages just
  # built (installed for them, and removed afterwards).
  echo "== autopkgtest"
  fresh_tree "$work/autopkgtest-tree"
  if ! autopkgtest --no-built-binaries "${debs[@]}" "$work/autopkgtest-tree/" -- null >"$work/autopkgtest.log" 2>&1; then
    cat "$work/autopkgtest.log"
    fail "autopkgtest failed"
  fi
  grep -E '^[[:alnum:]-]+ +(PASS|SKIP)' "$work/autopkgtest.log"
  apt-get remove -qq odecompare odecompare-study >/dev/null
fi

# --- arm64: cross-built, unpacked into a scratch directory, and run there
# under QEMU with the arm64 C and C++ libraries of the machine's multiarch
# (which dpkg-shlibdeps also reads for the packages' dependencies).
echo "== arm64"
arm64_tree=$out/arm64/odecompare-$upstream
fresh_tree "$arm64_tree"
DEB_BUILD_OPTIONS="$jobs" package_build "$arm64_tree" "$arm64_line"
arm64_deb=$out/arm64/odecompare_${version}_arm64.deb
[[ -f $arm64_deb ]] || fail "no $(basename "$arm64_deb")"
dpkg-deb --field "$arm64_deb" Package Architecture Depends
lintian_check "$out/arm64"/*.changes
mkdir "$work/arm64"
dpkg-deb --extract "$arm64_deb" "$work/arm64"
file "$work/arm64/usr/bin/odecompare" | grep -q 'ARM aarch64' || fail "the arm64 package's odecompare is not an arm64 program"
check_example "$work/arm64/usr/bin/odecompare" qemu-aarch64 -L /

# --- The Windows zip, by the README's line in a fresh tree.
echo "== Windows zip"
zip_tree=$work/zip-tree
fresh_tree "$zip_tree"
run_line "$zip_tree" "$zip_line" >"$work/zip.log" 2>&1 || {
  tail -n 30 "$work/zip.log"
  fail "the README's zip line failed"
}
zips=("$zip_tree"/build-win32/odecompare-*-win32.zip)
((${#zips[@]} == 1)) && [[ -f ${zips[0]} ]] || fail "expected one zip in build-win32, found: ${zips[*]}"
zip=${zips[0]}
unzip -l "$zip"
top=$(basename "$zip" .zip)
[[ $top == "odecompare-$upstream-win32" ]] || fail "the zip is $top, not of version $upstream"
unzip -q "$zip" -d "$work/zip"
for file in odecompare.exe odecompare.cmd README.txt LICENSE.txt; do
  [[ -f $work/zip/$top/$file ]] || fail "$zip lacks $top/$file"
done
for program in "$work/zip/$top"/*.exe; do
  file "$program" | grep -q 'PE32 executable (console) Intel 80386' || fail "$(basename "$program") is not a 32-bit console program"
done
for text in "$work/zip/$top"/*.txt "$work/zip/$top"/*.cmd; do
  file "$text" | grep -q 'CRLF' || fail "$(basename "$text") lacks Windows line ends"
done
# The read-me as Notepad shows it: UTF-8 that says so with its byte order
# mark, in Russian and in English.
readme=$work/zip/$top/README.txt
[[ $(head -c 3 "$readme" | od -An -tx1) == " ef bb bf" ]] || fail "README.txt does not begin with UTF-8's byte order mark"
iconv -f utf-8 -t utf-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
grep -q 'Дважды щёлкните odecompare.cmd' "$readme" && grep -q 'Double-click odecompare.cmd' "$readme" ||
  fail "README.txt does not tell, in Russian and in English, to double-click odecompare.cmd"
echo "$(basename "$zip"): odecompare.exe, odecompare.cmd, README.txt (Russian and English) and LICENSE.txt in $top/"
# The same bytes from another fresh tree.
zip_again=$work/zip-again
fresh_tree "$zip_again"
run_line "$zip_again" "$zip_line" >"$work/zip-again.log" 2>&1 || {
  tail -n 30 "$work/zip-again.log"
  fail "the README's zip line failed the second time"
}
cmp "$zip" "$zip_again/build-win32/$(basename "$zip")" || fail "$(basename "$zip") differs between two builds"
echo "$(basename "$zip"): the same bytes in two builds"
