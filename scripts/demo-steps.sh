#!/usr/bin/env bash
# The demonstration itself, run inside a Wine session (scripts/wine-session.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
out="$ROOT/demo-out"
dist="$ROOT/build/win64/dist"
rm -rf "$out"
mkdir -p "$out"

# One piece per deliverable; each writes its outputs under $out and one line of what it did to
# $summary, which ends the demonstration.
summary="$out/summary.txt"
export ROOT out dist summary
for piece in "$ROOT"/scripts/demo.d/*.sh; do
  bash "$piece"
done

# The shipped 32-bit build, for reference (it cannot run on this machine).
ls -l "$ROOT/build/win32/dist" >"$out/win32-dist.txt"

cat "$summary"
echo "pictures to open:"
(cd "$ROOT" && find demo-out -name '*.png' -not -path 'demo-out/dawnelo-frames/*' | sort | sed 's/^/  /')
