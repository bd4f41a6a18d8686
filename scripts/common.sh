# Shared settings of the project's scripts (sourced, not run).
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export DEPS_DIR=${LUMETRA_DEPS_DIR:-/var/cache/lumetra-deps}
export LUMETRA_DEPS_DIR=$DEPS_DIR
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
export WINEPREFIX=${LUMETRA_WINEPREFIX:-$ROOT/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
