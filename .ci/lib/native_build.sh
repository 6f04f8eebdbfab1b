# The native build of the README's test command (build/), for the steps that
# use its program or its tests.  Sourced; the caller is in the repository's
# top directory.
#
# native_packages: the Debian packages that the build and its whole test
# suite need.  native_build TARGET...: installs what of them is missing,
# configures build/ unless it is configured already, and builds TARGETs, so
# that a step run alone builds what it needs (and in CI, after the test
# command, finds it built).
source .ci/lib/install_missing.sh

native_packages=(cmake g++ googletest libgtest-dev locales gnuplot-nox python3 mandoc gettext)

native_build() {
  install_missing "${native_packages[@]}"
  [[ -f build/CMakeCache.txt ]] || cmake -S . -B build >/dev/null
  cmake --build build -j"$(nproc)" --target "$@" >/dev/null
}
