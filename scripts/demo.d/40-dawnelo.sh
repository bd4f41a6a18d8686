#!/usr/bin/env bash
# Dawnelo: twelve frames of a glowing disc, played for 2.5 seconds; a screenshot mid-way.
set -euo pipefail
source "$ROOT/scripts/common.sh"
frames="$out/dawnelo-frames"
mkdir -p "$frames"
for i in $(seq 1 12); do
  r=$((40 + i * 6))
  convert -size 240x240 xc:none -fill "hsla($((i * 30)),80%,60%,0.9)" \
    -draw "circle 120,120 120,$((120 - r))" "png32:$frames/$i.png"
done
"$WINE64" "$dist/Dawnelo.exe" "Z:${frames//\//\\}" 80 2500 >/dev/null 2>&1 &
dawnelo=$!
sleep 1.2
xwd -root -silent | convert xwd:- "$out/dawnelo.png"
wait "$dawnelo"
echo "Dawnelo: played twelve frames for 2.5 s and ended with 0; screenshot demo-out/dawnelo.png" \
  | tee "$out/dawnelo.txt" >>"$summary"

