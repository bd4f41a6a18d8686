#!/usr/bin/env bash
# build.sh [PRESET...]: configures and builds the given presets (default: all four).
# Prints a line as each preset starts and the share of its build steps done while it builds; on
# failure the build log is printed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/progress.sh"
cd "$ROOT"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win32 win64 native native-asan)
mkdir -p build
build_preset() {
  { cmake --preset "$1" && cmake --build --preset "$1" -j"$(nproc)"; } >"$2" 2>&1
}
for p in "${presets[@]}"; do
  log="build/$p.log"
  echo "building $p"
  if ! with_progress "building $p" progress_of_ninja "$log" build_preset "$p" "$log"; then
    cat "$log" >&2
    echo "build.sh: the $p build failed (log: $log)" >&2
    exit 1
  fi
done
