#!/usr/bin/env bash
# Installs what the build, the tests and the demonstration need, from Debian's packages only,
# and unpacks the LZMA SDK and pugixml source packages into the dependency cache.
# Idempotent; prints a line only for what it installs (and, while installing, the package at
# hand). Run as root.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"
source "$here/apt-sources.sh"
source "$here/progress.sh"

packages=(
  cmake ninja-build dpkg-dev g++ iproute2
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine64 xvfb xauth
  googletest libstb-dev libz-mingw-w64-dev 7zip qtbase5-dev
  fonts-wqy-microhei x11-apps imagemagick
)

# install_packages LOG STATUS PACKAGE...
install_packages() {
  local log=$1 status=$2
  shift 2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o APT::Status-Fd=3 "$@" \
    >"$log" 2>&1 3>"$status"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Source entries from the machine's own mirror, unless it has deb-src entries for bookworm of its
# own (then an entry of ours, from an earlier run, goes: apt would warn of every entry given twice).
need_update=0
sources_changed=$(sync_deb_src_entries "")
[ -z "$sources_changed" ] || need_update=1

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ] \
   || [ ! -d "$DEPS_DIR/lzma/C" ] || [ ! -f "$DEPS_DIR/pugixml/src/pugixml.cpp" ]; then
  apt-get update -qq >/dev/null
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${#missing[@]} packages: ${missing[*]}"
  # apt's notes (debconf's among them) are kept and shown only when the install fails; its
  # status lines (the package at hand) go to a file of their own, which the progress line reads.
  log=$(mktemp)
  status=$(mktemp)
  if ! with_progress "installing" progress_of_apt "$status" install_packages "$log" "$status" "${missing[@]}"; then
    cat "$log" >&2
    rm -f "$log" "$status"
    echo "setup.sh: apt-get could not install: ${missing[*]}" >&2
    exit 1
  fi
  rm -f "$log" "$status"
fi

# Unpacks one source package into $DEPS_DIR/<name>, keeping only the folder the build uses.
# The tools' output is kept and shown when one of them fails; the work folder goes on every way out.
work=""
trap '[ -z "$work" ] || rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
fetch_source() {
  local pkg=$1 dest=$2 probe=$3
  [ -e "$DEPS_DIR/$dest/$probe" ] && return 0
  echo "unpacking the $pkg source package"
  work=$(mktemp -d)
  if ! (cd "$work" && apt-get source -qq --download-only "$pkg" >log 2>&1); then
    cat "$work/log" >&2
    echo "setup.sh: apt-get could not download the $pkg source package" >&2
    exit 1
  fi
  local dsc
  dsc=$(ls "$work"/*.dsc 2>/dev/null | head -n1 || true)
  if [ -z "$dsc" ]; then
    cat "$work/log" >&2
    echo "setup.sh: apt-get downloaded no $pkg source description (.dsc)" >&2
    exit 1
  fi
  if ! (cd "$work" && dpkg-source --no-check -x "$dsc" unpacked >log 2>&1); then
    cat "$work/log" >&2
    echo "setup.sh: dpkg-source could not unpack the $pkg source package" >&2
    exit 1
  fi
  rm -rf "${DEPS_DIR:?}/$dest"
  mkdir -p "$DEPS_DIR"
  mv "$work/unpacked" "$DEPS_DIR/$dest"
  rm -rf "$work"
  work=""
}

fetch_source 7zip lzma C/LzmaDec.c
fetch_source pugixml pugixml src/pugixml.cpp
