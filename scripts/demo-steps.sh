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
pieces=("$ROOT"/scripts/demo.d/*.sh)
echo "running the demonstration (${#pieces[@]} parts)"
for piece in "${pieces[@]}"; do
  bash "$piece"
done

# The shipped 32-bit build, for reference (it cannot run on this machine).
ls -l "$ROOT/build/win32/dist" >"$out/win32-dist.txt"

cat "$summary"
echo "pictures to open:"
# Under Xvfb Clearvo's message box shows as a black rectangle on a raw screenshot (no compositor
# draws its layered windows): such a picture says so beside its name.
(cd "$ROOT" && find demo-out -name '*.png' -not -path 'demo-out/dawnelo-frames/*' | sort) | while read -r picture; do
  case $picture in
    */clearvo-uninstall-messagebox.png | */clearvo-messagebox.png)
      echo "  $picture (raw screen: the box is a black rectangle; see demo-out/clearvo-messagebox-composited.png)" ;;
    *) echo "  $picture" ;;
  esac
done
