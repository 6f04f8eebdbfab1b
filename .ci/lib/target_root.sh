#!/bin/bash
# target_root.sh ARCH DIR: makes DIR a root of the Debian architecture ARCH's
# own C and C++ libraries (libc6 with iconv's modules, libstdc++6,
# libgcc-s1), for QEMU's -L.  The packages are downloaded and unpacked, not
# installed beside the host's: a multiarch libc6 must have exactly the host's
# version, which the archive may not yet carry for ARCH, while a download
# takes whichever it has.  Every absolute symbolic link is made to point
# inside DIR (QEMU would follow it on the host).  The C.UTF-8 locale is added
# in the target's byte order, as the host's localedef (package locales)
# writes it: the host's own is unreadable to a big-endian C library.  A root
# already made is kept.
set -euo pipefail
arch=${1:?usage: target_root.sh ARCH DIR}
root=$(realpath -m "${2:?usage: target_root.sh ARCH DIR}")
[[ -f $root/.complete ]] && exit 0

packages=(libc6:"$arch" libstdc++6:"$arch" libgcc-s1:"$arch")
download() { apt-get download -qq -o APT::Sandbox::User=root "${packages[@]}"; }
# The archive's index for ARCH, with the architecture added first; apt's
# lists may be locked for a while by another apt-get.
update() {
  dpkg --print-foreign-architectures | grep -qx "$arch" || dpkg --add-architecture "$arch"
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    apt-get update -qq && return 0
    sleep 30
  done
  return 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$root.partial"' EXIT
cd "$scratch"
download 2>/dev/null || { update && download; }
rm -rf "$root.partial"
mkdir -p "$root.partial"
for package in ./*.deb; do dpkg-deb -x "$package" "$root.partial"; done
find "$root.partial" -type l -lname '/*' -print0 |
  while IFS= read -r -d '' link; do
    ln -sfnr "$root.partial$(readlink "$link")" "$link"
  done
libc=$(find "$root.partial" -name libc.so.6 -print -quit)
byte_order=--little-endian
[[ $(od -An -tu1 -j5 -N1 "$libc") -eq 2 ]] && byte_order=--big-endian  # the ELF header's data encoding
mkdir -p "$root.partial/usr/lib/locale"
localedef --no-archive -c "$byte_order" -i C -f UTF-8 "$root.partial/usr/lib/locale/C.utf8"
rm -rf "$root"
mv "$root.partial" "$root"
touch "$root/.complete"
