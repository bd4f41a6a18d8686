#!/usr/bin/env bash
# Runs one Windows program of the win64 build under 64-bit Wine with the project's prefix.
# Used as the CMake emulator, so ctest sees the program's own exit code (its low 8 bits).
#
# Wine's own background processes (services, the desktop's explorer) can start during the run
# and inherit its standard handles; they live as long as the wineserver, so a reader waiting for
# end-of-file on a pipe would wait for ever. The program's output therefore goes through files
# that are copied out once the program itself has ended.
#
# Under a full parallel run the Wine loader now and then ends a start within milliseconds,
# before the program has run at all: a non-zero code with no output whatever. Every program run
# here prints something (a GoogleTest program at least its banner), so such a start is made once
# more; each one is recorded in build/wine-run-retries.log.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  started=$(date +%s%N)
  "$WINE64" "$@" </dev/null >"$out" 2>"$err"
  rc=$?
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  if [ $rc -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ $elapsed_ms -ge 1000 ] || [ $attempt -eq 2 ]; then
    break
  fi
  mkdir -p "$ROOT/build"
  echo "$(date -u +%FT%T) exit $rc after $elapsed_ms ms with no output, started again: $*" \
    >>"$ROOT/build/wine-run-retries.log"
done
cat "$out"
cat "$err" >&2
exit $rc
