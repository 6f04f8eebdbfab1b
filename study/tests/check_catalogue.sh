#!/bin/sh
# Checks odecompare-study's Russian catalogue: it has every message of the
# template (which the test study_template_generated compares with the
# sources), all of them translated and none fuzzy, and msgfmt finds no fault
# in it (its formats included).
set -eu
po=$(cd "$(dirname "$0")/../po" && pwd)
msgcmp "$po/ru.po" "$po/odecompare-study.pot"
statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po/ru.po" 2>&1)
echo "ru.po: $statistics"
case $statistics in
*fuzzy* | *untranslated*) exit 1 ;;
esac
