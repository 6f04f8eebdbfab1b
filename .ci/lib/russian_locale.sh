# russian_locale: makes the locale ru_RU.UTF-8 known to glibc where it is not
# yet: as root into the system's locale archive (a throw-away CI machine);
# otherwise into a folder of its own, which LOCPATH then names.  Sourced;
# needs the package locales (its sources and charmaps).
russian_locale() {
  locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' && return 0
  if [[ $(id -u) -eq 0 ]]; then
    localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  else
    export LOCPATH="${TMPDIR:-/tmp}/odecompare-locales"
    mkdir -p "$LOCPATH"
    [[ -f $LOCPATH/ru_RU.UTF-8/LC_CTYPE ]] || localedef --no-archive -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8"
  fi
}
