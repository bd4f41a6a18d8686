#!/usr/bin/env bash
# Dawnelo: twelve frames of a glowing disc, played for 2.5 seconds; a screenshot that shows the
# disc, or says that none did.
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
# The splash is centred on the screen: the disc covers the middle 40 x 40 pixels of every frame,
# and a black middle means no frame is shown. Screenshots are taken while Dawnelo runs (its start
# under Wine takes a varying time) until one shows the disc; the last one taken is kept.
middle_grey() {
  convert "$1" -gravity center -crop 40x40+0+0 +repage -colorspace gray -format '%[fx:mean]' info:
}
centre=0
while kill -0 "$dawnelo" 2>/dev/null; do
  xwd -root -silent | convert xwd:- "$out/dawnelo-shot.png"
  kill -0 "$dawnelo" 2>/dev/null || break  # a screenshot taken after the end shows nothing of it
  mv "$out/dawnelo-shot.png" "$out/dawnelo.png"
  centre=$(middle_grey "$out/dawnelo.png")
  awk -v m="$centre" 'BEGIN { exit !(m > 0.1) }' && break
  sleep 0.2
done
rm -f "$out/dawnelo-shot.png"
rc=0
wait "$dawnelo" || rc=$?
if awk -v m="$centre" 'BEGIN { exit !(m > 0.1) }'; then
  shown="shows the disc (mean grey $centre in the middle of the screen)"
else
  shown="does NOT show the disc: the middle of the screen stayed black (mean grey $centre)"
fi
echo "Dawnelo: played twelve frames for 2.5 s and ended with $rc; screenshot demo-out/dawnelo.png $shown" \
  | tee "$out/dawnelo.txt" >>"$summary"
