#!/usr/bin/env bash
# compare.sh [BUILD_DIR]: the reader benchmark under Wine beside 7zz testing the same archive
# natively on one thread, both in MB/s of unpacked bytes. Run inside scripts/wine-session.sh.
set -euo pipefail
build=${1:-build/win64}
archive="$build/bench/skin-20mb.7z"
/usr/lib/wine/wine64 "$build/bench/clearvo_skinpackage_bench.exe"
unpacked=$(7zz l -slt "$archive" | awk '/^Size = / { total += $3 } END { print total }')
best=""
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  7zz t -mmt1 -bso0 -bsp0 "$archive"
  elapsed=$(( $(date +%s%N) - start ))
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
awk -v bytes="$unpacked" -v ns="$best" 'BEGIN { printf "7zz t -mmt1 (native): %.1f MB in %.0f ms (best of 5): %.1f MB/s\n", bytes / 1e6, ns / 1e6, bytes / 1e6 / (ns / 1e9) }'
