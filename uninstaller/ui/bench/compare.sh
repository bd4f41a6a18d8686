#!/usr/bin/env bash
# compare.sh [BUILD_DIR]: the reader benchmark under Wine beside 7zz testing the same package
# natively on one thread, both in MB/s of unpacked bytes, and the reader's share of 7zz's speed.
# Run inside scripts/wine-session.sh. Ends non-zero when either measured nothing.
set -euo pipefail
build=${1:-build/win64}
archive="$build/bench/skin-20mb.7z"
[ -s "$archive" ] || { echo "compare.sh: no package $archive: build the win64 preset first" >&2; exit 1; }
reader=$(/usr/lib/wine/wine64 "$build/bench/clearvo_skinpackage_bench.exe" 'Z:'"$(realpath "$archive" | tr / '\\')")
echo "reader (Wine): $reader"
unpacked=$(7zz l -slt "$archive" | awk '/^Size = / { total += $3 } END { print total + 0 }')
[ "$unpacked" -gt 0 ] || { echo "compare.sh: 7zz lists nothing unpacked in $archive" >&2; exit 1; }
best=""
for _ in 1 2 3 4 5; do
  start=$(date +%s%N)
  7zz t -mmt1 -bso0 -bsp0 "$archive"
  elapsed=$(( $(date +%s%N) - start ))
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
awk -v bytes="$unpacked" -v ns="$best" -v reader="$reader" 'BEGIN {
  native = bytes / 1e6 / (ns / 1e9)
  printf "7zz t -mmt1 (native): %.1f MB in %.0f ms (best of 5): %.1f MB/s\n", bytes / 1e6, ns / 1e6, native
  if (match(reader, /[0-9.]+ MB\/s/)) printf "reader / 7zz: %.2f\n", substr(reader, RSTART, RLENGTH - 5) / native
}'
