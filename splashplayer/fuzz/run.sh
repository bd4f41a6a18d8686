#!/usr/bin/env bash
# run.sh [ITERATIONS] [SEED] [FOLDER]: builds the frame-check fuzzer natively with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs it over mutations of the PNGs in
# FOLDER (default: the picture corpus). Not part of CI.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${TMPDIR:-/tmp}/still_png_fuzz
g++ -std=c++17 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -I"$here/.." -I"$here/../../platform/win32/include" \
  "$here/still_png_fuzz.cpp" "$here/../StillPng.cpp" "$here/../PngFrameHeader.cpp" "$here/../PngImageData.cpp" \
  -lz -o "$out"
"$out" "${3:-$here/../../testing/corpus/pictures}" "${1:-200000}" "${2:-1}"
