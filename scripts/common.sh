# Shared settings of the project's scripts (sourced, not run).
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export DEPS_DIR=${LUMETRA_DEPS_DIR:-/var/cache/lumetra-deps}
export LUMETRA_DEPS_DIR=$DEPS_DIR
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
export WINEPREFIX=${LUMETRA_WINEPREFIX:-$ROOT/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
# Wine spells file names on disk in the locale's character set, so names outside ASCII need a
# UTF-8 locale; the scripts set one of their own rather than rely on the caller's shell (a minimal
# system has no LANG at all). C.UTF-8 is built into Debian's C library.
export LC_ALL=C.UTF-8
