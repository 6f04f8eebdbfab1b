#!/bin/sh
# Writes the template of odecompare-study's messages,
# study/po/odecompare-study.pot, from the sources with xgettext (Debian's
# gettext), without its creation date, so that the same sources always give
# the same template:
#
#   sh tools/generate_study_template.sh > study/po/odecompare-study.pot
#
# After a change of messages: run it, then `msgmerge --update
# study/po/ru.po study/po/odecompare-study.pot` and translate what is new or
# fuzzy.
set -eu
cd "$(dirname "$0")/../study"
xgettext --from-code=UTF-8 --language=C++ --keyword=Tr:1 --keyword=Tr:1,2 --keyword=NoTr:1 \
  --flag=Fill:1:c-format --package-name=odecompare-study \
  --msgid-bugs-address=odecompare --no-location --sort-output -o - ./*.cpp |
  grep -v '^"POT-Creation-Date: '
