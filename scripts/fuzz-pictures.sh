#!/usr/bin/env bash
# fuzz-pictures.sh [RUNS] [-- LIBFUZZER-OPTIONS...]: builds the engine's picture check and its
# decoder natively with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (any report
# ends the run) and mutates the ordinary pictures of the corpus folder (LUMETRA_PICTURE_CORPUS, default
# testing/corpus/pictures) plus the damaged pictures of the engine's tests, RUNS inputs
# (default 1000000). Prints libFuzzer's figures, the inputs a second and the counts of inputs
# the check accepted and that decoded. Run by hand, not in CI; work files go to build/fuzz.
# fuzz-pictures.sh --replay FILE...: runs the given inputs once each through the same target.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"
src=platform/slidekernel
out=build/fuzz
mkdir -p "$out/work"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I"$src" -Iplatform/win32/include -I/usr/include/stb -D_fseeki64=fseeko -D_ftelli64=ftello)
# The decoder as the engine builds it: its int arithmetic wraps (-fwrapv).
clang++ "${flags[@]}" -fwrapv -c "$src/StbImage.cpp" -o "$out/StbImage.o"
clang++ "${flags[@]}" "$src/fuzz/picture_fuzz.cpp" "$src/PictureStructure.cpp" "$src/JpegTableCheck.cpp" \
  "$src/DecodeBudget.cpp" platform/win32/src/FileWindow.cpp "$out/StbImage.o" -o "$out/picture_fuzz"
if [ "${1:-}" = --replay ]; then
  shift
  exec "$out/picture_fuzz" -runs=1 "$@"
fi
runs=${1:-1000000}
shift || true
[ "${1:-}" != -- ] || shift
seeds="$out/seeds"
rm -rf "$seeds"; mkdir -p "$seeds"
cp "${LUMETRA_PICTURE_CORPUS:-$ROOT/testing/corpus/pictures}"/* "$seeds"/
cp "$src"/fuzz/seeds/* "$seeds"/ 2>/dev/null || true
start=$(date +%s.%N)
"$out/picture_fuzz" -runs="$runs" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$out/" "$@" "$out/work" "$seeds" 2>&1 | tee "$out/last-run.log" | grep -v '^#[0-9]*.*\(NEW\|REDUCE\|pulse\)'
status=${PIPESTATUS[0]}
end=$(date +%s.%N)
python3 - "$runs" "$start" "$end" <<'PY'
import sys
runs, start, end = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
print(f"fuzz-pictures: {runs} runs in {end - start:.0f} s, {runs / (end - start):.0f} inputs/s")
PY
exit "$status"
