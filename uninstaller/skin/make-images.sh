#!/usr/bin/env bash
# Draws the skin's images with ImageMagick. The PNGs are committed; run this again only to
# change them: uninstaller/skin/make-images.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
mkdir -p res/common

# png32 keeps the alpha channel; no date chunks, so a redraw of the same image gives the same bytes.
write() { convert "${@:1:$#-1}" +set date:create +set date:modify -define png:exclude-chunks=date,time "${@: -1}"; }

# The message box's 24 x 24 close button: a thin cross, on a soft red tile when hot or pushed.
# $1 file, $2 tile colour ("none" for no tile), $3 cross colour
close_button() {
  write -size 24x24 xc:none \
    -fill "$2" -stroke none -draw "roundrectangle 1,1 22,22 4,4" \
    -fill none -stroke "$3" -strokewidth 1.6 -draw "line 8,8 16,16" -draw "line 16,8 8,16" \
    "png32:res/common/$1"
}
close_button closebtnM_1.png none '#8A94A6'     # normal
close_button closebtnM_2.png '#F04B4B' '#FFFFFF' # hot
close_button closebtnM_3.png '#D63A3A' '#FFFFFF' # pushed
close_button closebtnM_4.png none '#D3D8E0'     # disabled
