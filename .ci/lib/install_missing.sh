# install_missing PACKAGE...: installs with apt-get those of the Debian
# packages that are not installed yet.  A package of another architecture
# (name:arch, such as wine32:i386) adds that architecture to dpkg first.
# Sourced by the CI scripts.
install_missing() {
  local package missing=() architecture
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  for package in "${missing[@]}"; do
    [[ $package == *:* ]] || continue
    architecture=${package#*:}
    [[ $architecture == "$(dpkg --print-architecture)" ]] && continue
    dpkg --print-foreign-architectures | grep -qx "$architecture" || dpkg --add-architecture "$architecture"
  done
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
}
