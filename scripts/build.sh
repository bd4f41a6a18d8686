#!/usr/bin/env bash
# build.sh [PRESET...]: configures and builds the given presets (default: all four).
# Prints a line as each preset starts; on failure the build log is printed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win32 win64 native native-asan)
mkdir -p build
for p in "${presets[@]}"; do
  log="build/$p.log"
  echo "building $p"
  if ! { cmake --preset "$p" && cmake --build --preset "$p" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "build.sh: the $p build failed (log: $log)" >&2
    exit 1
  fi
done
