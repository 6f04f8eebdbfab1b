# Helpers for the CI steps that run the documents' commands as written (the
# user's in README.md, the developer's in DEVELOPING.md) and check what they
# make.  Sourced; the caller is in the repository's top directory
# and has set `work` to a scratch directory of its own.

fail() {
  echo "$(basename "$0" .sh): $*" >&2
  exit 1
}

# readme_line TEXT: the one command of README.md or DEVELOPING.md (an
# indented line) that contains TEXT.
readme_line() {
  local found
  found=$(sed -n 's/^    \(.*\)$/\1/p' README.md DEVELOPING.md | grep -F -- "$1") ||
    fail "neither README.md nor DEVELOPING.md has a command with: $1"
  [[ $(wc -l <<<"$found") -eq 1 ]] || fail "README.md and DEVELOPING.md have more than one command with: $1"$'\n'"$found"
  printf '%s\n' "$found"
}

# fresh_tree DIRECTORY: the repository's files as they are in the work tree
# (tracked, and new ones not ignored), without any build directory.
fresh_tree() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for file; do [ -e "$file" ] && printf "%s\0" "$file"; done' sh |
    xargs -0 cp --parents -t "$1"
}

# run_line DIRECTORY COMMAND: COMMAND in DIRECTORY, by bash as a user types it.
# As root where sudo is missing (CI), sudo is the command itself.
run_line() {
  echo "\$ $2"
  (
    cd "$1"
    if [[ $(id -u) -eq 0 ]] && ! command -v sudo >/dev/null; then
      sudo() { "$@"; }
      export -f sudo
    fi
    bash -c "$2"
  )
}

# The example session of README.md, as a terminal shows it: the answers are
# what follows the prompts (into $work/answers), the expected output is the
# session without them, with CR LF line ends ($work/expected).
: >"$work/answers"
: >"$work/expected"
while IFS= read -r line; do
  if [[ $line =~ ^(.*(= |\(Y/N\) ))([^[:space:]]+)$ ]]; then
    printf '%s' "${BASH_REMATCH[1]}" >>"$work/expected"
    printf '%s\n' "${BASH_REMATCH[3]}" >>"$work/answers"
  else
    printf '%s\r\n' "$line" >>"$work/expected"
  fi
done < <(sed -n '/^## An example session/,/^[^ ]/{s/^    //p}' README.md)
[[ -s $work/answers ]] || fail "no example session in README.md"

# check_example PROGRAM [RUNNER...]: the program answers the example session
# byte for byte (in the C.UTF-8 locale, as the README shows it).
check_example() {
  local program=$1
  shift
  LC_ALL=C.UTF-8 "$@" "$program" <"$work/answers" >"$work/output" || fail "$program ended with status $?"
  if ! cmp -s "$work/expected" "$work/output"; then
    diff <(tr -d '\r' <"$work/expected") <(tr -d '\r' <"$work/output") || true
    fail "$program: the output differs from the README's example"
  fi
  echo "$program${1:+ (under $*)}: the README's example, byte for byte"
}

# check_page PAGE: an installed manual page (gzipped) is clean for mandoc and
# groff, shows with man -l without a warning, and carries on its .TH line the
# date of the latest debian/changelog entry (as dpkg-parsechangelog reads it,
# in UTC, the date of SOURCE_DATE_EPOCH) and the project's version.
check_page() {
  local page=$1 timestamp version date th text
  timestamp=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
  version=$(dpkg-parsechangelog -l debian/changelog -S Version)
  version=${version#*:}
  version=${version%-*}
  date=$(date -u -d "@$timestamp" +%F)
  # Under its own name: mandoc takes the section from the name's ending.
  text=$work/pages/$(basename "$page" .gz)
  mkdir -p "$work/pages"
  zcat "$page" >"$text"
  th=$(grep -m1 '^\.TH ' "$text")
  [[ $th =~ ^\.TH\ [^\ ]+\ [0-9]+\ $date\ \"odecompare\ $version\"( |$) ]] ||
    fail "$page: its .TH line is not of $date and odecompare $version: $th"
  cmake -DPAGE="$text" -DMANDOC="$(command -v mandoc)" -DGROFF="$(command -v groff)" \
    -P cmake/check_manual_page.cmake >/dev/null || fail "$page has errors"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/rendered" 2>"$work/warnings" ||
    fail "man -l $page failed"
  if [[ -s $work/warnings ]]; then
    cat "$work/warnings" >&2
    fail "man -l $page warns"
  fi
  echo "$page: $th; clean for mandoc, groff and man"
}

# check_found_pages PAGE...: each installed page is clean and has the
# release on it, and `man` finds it by its name, in its language
# (share/man/<language>/man1), at its place.
check_found_pages() {
  local page name language found
  for page; do
    check_page "$page"
    name=$(basename "$page" .1.gz)
    language=$(basename "$(dirname "$(dirname "$page")")")
    [[ $language == man ]] && language=
    found=$(man ${language:+-L "$language"} -w "$name") || fail "man ${language:+-L $language }cannot find $name"
    [[ $found == "$page" ]] || fail "man ${language:+-L $language }$name finds $found, not $page"
  done
}

# check_study: the odecompare-study that the PATH finds reports on a study
# made with the odecompare beside it.
check_study() {
  local found
  found=$(command -v odecompare-study) || fail "odecompare-study is not on the PATH"
  odecompare-study --no-plot 0 2 1000 8 16 >"$work/study" || fail "$found ended with status $?"
  grep -q 'Runge-Kutta' "$work/study" || fail "$found: no report"
  echo "$found: a report from the odecompare beside it"
}
