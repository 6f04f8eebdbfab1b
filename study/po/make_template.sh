#!/bin/sh
# Makes the template of odecompare-study's messages, odecompare-study.pot,
# from the sources with xgettext (Debian's gettext):
#
#   make_template.sh            writes it beside this script
#   make_template.sh --check    fails when the committed one is not what the
#                               sources give (its creation date aside)
#
# After a change of messages: run it, then `msgmerge --update ru.po
# odecompare-study.pot` and translate what is new or fuzzy.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
template=$here/odecompare-study.pot
made=$(mktemp)
trap 'rm -f "$made"' EXIT
cd "$here/.."
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr:1 --keyword=Tr:1,2 --keyword=NoTr:1 \
  --flag=Fill:1:c-format --package-name=odecompare-study \
  --msgid-bugs-address=odecompare --no-location --sort-output -o "$made" ./*.cpp
if [ "${1:-}" = --check ]; then
  if ! diff -I '^"POT-Creation-Date:' "$template" "$made" >&2; then
    echo "odecompare-study.pot differs from what the sources give: run study/po/make_template.sh" >&2
    exit 1
  fi
else
  cp "$made" "$template"
fi
