#!/usr/bin/env bash
# Mattivo: a one-second green-screen clip keyed over a background picture; the composite's
# middle frame is saved as PNG beside the progress file.
set -euo pipefail
source "$ROOT/scripts/common.sh"
work="$out/mattivo"
mkdir -p "$work/frames"
width=320
height=180
frames=25

# BT.601 video range, as YUV4MPEG2 carries it (RGB -> YCbCr and back).
to_yuv='6x3: 0.2568 0.5041 0.0979 0 0 0.0627
 -0.1482 -0.2910 0.4392 0 0 0.5020
 0.4392 -0.3678 -0.0714 0 0 0.5020'
to_rgb='6x3: 1.1644 0 1.5960 0 0 -0.8742
 1.1644 -0.3918 -0.8130 0 0 0.5318
 1.1644 2.0172 0 0 0 -1.0856'

# The background: an evening sky with a sun over dark hills.
convert -size ${width}x${height} gradient:'#ffb347-#5b2a86' \
  -fill '#fff2a8' -draw "circle 230,70 230,40" \
  -fill '#2b1b3f' -draw "ellipse 80,200 160,70 0,360" -draw "ellipse 260,210 140,60 0,360" \
  "$work/background.png"

# The green-screen clip: a presenter (a figure in orange and white) walking across green.
clip="$work/greenscreen.y4m"
printf 'YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C444\n' $width $height >"$clip"
for i in $(seq 0 $((frames - 1))); do
  x=$((60 + i * 8))
  convert -size ${width}x${height} xc:'rgb(0,177,64)' \
    -fill '#f4a460' -draw "circle $x,55 $((x + 18)),55" \
    -fill '#f5f5f5' -draw "roundrectangle $((x - 28)),78 $((x + 28)),150 10,10" \
    -fill '#e8602c' -draw "rectangle $((x - 22)),150 $((x + 22)),175" \
    -alpha off "$work/frames/$i.png"
  convert "$work/frames/$i.png" -color-matrix "$to_yuv" -depth 8 -separate gray:"$work/frames/plane%d.raw"
  printf 'FRAME\n' >>"$clip"
  cat "$work/frames/plane0.raw" "$work/frames/plane1.raw" "$work/frames/plane2.raw" >>"$clip"
done
cp "$work/frames/$((frames / 2)).png" "$work/greenscreen-middle.png"

# The run: the key colour is found in the clip itself.
winpath() { echo "Z:${1//\//\\}"; }
result=0
"$WINE64" "$dist/Mattivo.exe" -imp "$(winpath "$work/background.png")" -vp "$(winpath "$clip")" \
  -threshold 0.25 -out "$(winpath "$work/composite.y4m")" -progress "$(winpath "$work/progress.txt")" \
  >"$work/console.txt" 2>&1 || result=$?
echo "exit code $result" >>"$work/console.txt"
[ "$result" -eq 0 ] || { cat "$work/console.txt" >&2; exit 1; }

# The composite's middle frame, back to RGB.
header=$(head -1 "$work/composite.y4m" | wc -c)
out_w=$(head -1 "$work/composite.y4m" | sed -n 's/.* W\([0-9]*\) .*/\1/p')
out_h=$(head -1 "$work/composite.y4m" | sed -n 's/.* H\([0-9]*\) .*/\1/p')
plane=$((out_w * out_h))
frame_bytes=$((6 + 3 * plane))
count=$((($(stat -c %s "$work/composite.y4m") - header) / frame_bytes))
start=$((header + (count / 2) * frame_bytes + 6))
for p in 0 1 2; do
  dd if="$work/composite.y4m" of="$work/frames/out$p.raw" iflag=skip_bytes,count_bytes \
    skip=$((start + p * plane)) count=$plane status=none
done
convert -size ${out_w}x${out_h} -depth 8 gray:"$work/frames/out0.raw" gray:"$work/frames/out1.raw" \
  gray:"$work/frames/out2.raw" -set colorspace sRGB -combine -color-matrix "$to_rgb" "$work/composite-middle.png"
rm -rf "$work/frames" "$clip" "$work/composite.y4m"
echo "Mattivo: keyed a ${frames}-frame green-screen clip over a picture and ended with 0; middle frames" \
  "demo-out/mattivo/greenscreen-middle.png and demo-out/mattivo/composite-middle.png" >>"$summary"
