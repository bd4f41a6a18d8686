#!/usr/bin/env bash
# Runs one Windows program of the win64 build under 64-bit Wine with the project's prefix.
# Used as the CMake emulator, so ctest sees the program's own exit code (its low 8 bits).
#
# Wine's own background processes (services, the desktop's explorer) can start during the run
# and inherit its standard handles; they live as long as the wineserver, so a reader waiting for
# end-of-file on a pipe would wait for ever. The program's output therefore goes through files
# that are copied out once the program itself has ended.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$WINE64" "$@" </dev/null >"$out" 2>"$err"
rc=$?
cat "$out"
cat "$err" >&2
exit $rc
