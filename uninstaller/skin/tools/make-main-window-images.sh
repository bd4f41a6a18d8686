#!/usr/bin/env bash
# Draws the main window's images with ImageMagick: light backgrounds, the product mark, buttons,
# the progress bar and the title-bar buttons. The PNGs are committed; run this again only to
# change them: uninstaller/skin/tools/make-main-window-images.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mkdir -p res/mainWnd res/common

blue='#057CFF'
blue_hot='#2B91FF'
blue_pushed='#0066D6'
ink='#282A43'
bold_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# png32 keeps the alpha channel; no date chunks, so a redraw of the same image gives the same bytes.
write() { convert "${@:1:$#-1}" +set date:create +set date:modify -define png:exclude-chunks=date,time "png32:${@: -1}"; }

# Window backgrounds, 600 x 400: a soft tint fading down into white, two faint circles for
# depth, and a hairline frame. $1 file, $2 tint, $3 circle colour
background() {
  write -size 600x400 xc:white \
    \( -size 600x220 "gradient:$2-white" \) -gravity north -composite \
    -fill "$3" -stroke none -draw "circle 540,40 540,170" -draw "circle 610,190 610,260" \
    -fill none -stroke '#D5E1EE' -strokewidth 1 -draw "rectangle 0,0 599,399" \
    "res/mainWnd/$1"
}
background bg1.png '#E8F2FF' '#EEF5FF80'
background bg2.png '#EDF5FF' '#F2F8FF80'
background bg3.png '#E6F8EF' '#EEFAF380'

# The product mark: a rounded tile in the brand blue with a white "L". $1 size, $2 output
mark() {
  local size=$1 radius=$(($1 / 5)) point=$(($1 * 5 / 8))
  convert -size "${size}x${size}" xc:none \
    \( -size "${size}x${size}" gradient:'#3DA0FF'-"$blue_pushed" \) \
    \( -size "${size}x${size}" xc:none -fill white -draw "roundrectangle 0,0 $((size - 1)),$((size - 1)) $radius,$radius" \) \
    -delete 0 -alpha off -compose CopyOpacity -composite -compose over \
    -font "$bold_font" -pointsize "$point" -fill white -gravity center -annotate +1+0 'L' \
    "png32:$2"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Title-bar logo, 115 x 40: the small mark and the product name.
mark 24 "$tmp/mark24.png"
write -size 115x40 xc:none "$tmp/mark24.png" -geometry +4+8 -composite \
  -font "$bold_font" -pointsize 15 -fill "$ink" -gravity west -annotate +34+0 'Lumetra' \
  res/mainWnd/ilogo.png

# Confirm picture, 200 x 170: the mark on a pale disc with a soft shadow and a removal badge.
mark 84 "$tmp/mark84.png"
write -size 200x170 xc:none \
  -fill '#E3EFFF' -draw "circle 100,85 100,10" \
  \( -size 200x170 xc:none -fill '#0050A040' -draw "roundrectangle 60,51 140,131 16,16" -blur 0x6 \) -composite \
  "$tmp/mark84.png" -geometry +58+43 -composite \
  -fill white -draw "circle 136,121 136,102" \
  -fill '#FF6B6B' -draw "circle 136,121 136,105" \
  -fill white -draw "roundrectangle 127,119 145,123 2,2" \
  res/mainWnd/blogo.png

# Progress and finish picture, 151 x 116: the mark on a pale disc inside a thin ring with a
# brand-blue segment (the full ring cut to a wedge from the upper left to the right).
wedge="75,58 $(awk 'BEGIN { for (a = 250; a <= 380; a += 10) { r = a * 3.14159265 / 180; printf "%.1f,%.1f ", 75 + 90 * cos(r), 58 + 90 * sin(r) } }')"
mark 60 "$tmp/mark60.png"
write -size 151x116 xc:none \
  -fill '#E3EFFF' -draw "circle 75,58 75,14" \
  -fill none -stroke '#CFE3FF' -strokewidth 2 -draw "circle 75,58 75,6" -stroke none \
  \( -size 151x116 xc:none -fill none -stroke "$blue" -strokewidth 3 -draw "circle 75,58 75,6" \
     \( -size 151x116 xc:none -fill white -draw "polygon $wedge" \) -compose DstIn -composite \) \
  -compose over -composite \
  "$tmp/mark60.png" -geometry +45+28 -composite \
  res/mainWnd/logo2.png

# Buttons with rounded corners. $1 file, $2 size, $3 fill, $4 border ("none" for none)
button() {
  local w=${2%x*} h=${2#*x}
  write -size "$2" xc:none -fill "$3" -stroke "$4" -strokewidth 1 \
    -draw "roundrectangle 0.5,0.5 $((w - 1)).5,$((h - 1)).5 5,5" "res/mainWnd/$1"
}
button okbtn1.png 160x46 white "$blue"
button okbtn2.png 160x46 "$blue" "$blue"
button okbtn3.png 160x46 "$blue_pushed" "$blue_pushed"
button thinkBtn1.png 160x46 "$blue" none
button thinkBtn2.png 160x46 "$blue_hot" none
button thinkBtn3.png 160x46 "$blue_pushed" none
button getNewestBtn1.png 200x46 '#14B86A' none
button getNewestBtn2.png 200x46 '#26C97B' none
button getNewestBtn3.png 200x46 '#0E9A57' none

# Progress bar, 520 x 8: a pale track and a blue fill, both with 2-pixel rounded ends.
write -size 520x8 xc:none -fill '#E4EBF5' -draw "roundrectangle 0,0 519,7 2,2" res/mainWnd/installPrg1.png
convert -size 520x8 xc:none \
  \( -size 8x520 gradient:'#4FA6FF'-"$blue" -rotate -90 \) \
  \( -size 520x8 xc:none -fill white -draw "roundrectangle 0,0 519,7 2,2" \) \
  -delete 0 -alpha off -compose CopyOpacity -composite \
  +set date:create +set date:modify -define png:exclude-chunks=date,time png32:res/mainWnd/installPrg2.png

# Title-bar buttons, 24 x 24, for normal, hot, pushed and disabled: a thin glyph, on a tile when
# hot or pushed. $1 file, $2 tile colour ("none" for no tile), $3 glyph colour, $4 glyph
title_button() {
  local glyph
  case $4 in
    minus) glyph=(-draw "line 7,12 17,12") ;;
    cross) glyph=(-draw "line 8,8 16,16" -draw "line 16,8 8,16") ;;
  esac
  write -size 24x24 xc:none \
    -fill "$2" -stroke none -draw "roundrectangle 1,1 22,22 4,4" \
    -fill none -stroke "$3" -strokewidth 1.6 "${glyph[@]}" \
    "res/common/$1"
}
title_button minbtn1.png none '#8A94A6' minus
title_button minbtn2.png '#E6ECF5' '#4A5568' minus
title_button minbtn3.png '#D5DEEA' '#2D3748' minus
title_button minbtn4.png none '#D3D8E0' minus
title_button closebtn1.png none '#8A94A6' cross
title_button closebtn2.png '#F04B4B' '#FFFFFF' cross
title_button closebtn3.png '#D63A3A' '#FFFFFF' cross
title_button closebtn4.png none '#D3D8E0' cross

# The program icon (resource 133): the mark at the sizes Windows asks for.
mark 256 "$tmp/mark256.png"
convert "$tmp/mark256.png" -define icon:auto-resize=256,48,32,16 ../res/Clearvo.ico
