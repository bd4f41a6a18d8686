#!/usr/bin/env bash
# Clearvo's first start: it copies the two payloads and itself into the work folder under a
# temporary folder of the demo's own, starts the copy there and ends; the copy shows the main
# window, which the demo closes. The work folder's listing goes to demo-out/clearvo.txt.
set -euo pipefail
source "$ROOT/scripts/common.sh"
demo="$out/clearvo"
mkdir -p "$demo/Lumetra" "$demo/temp"
cp "$dist/Clearvo.exe" "$demo/Lumetra/"
printf 'worker payload' >"$demo/Lumetra/clearvo.ep"
printf 'installer payload' >"$demo/Lumetra/inst.ep"
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }
temp=$(windows_path "$demo/temp")
"$WINE64" cmd /c "set TMP=$temp&& set TEMP=$temp&& $(windows_path "$demo/Lumetra/Clearvo.exe")" >/dev/null 2>&1
work="$demo/temp/~TarnelTemp.92482B06FB471E17"
for _ in $(seq 50); do
  [ -f "$work/lumetra_un_asa.exe" ] && break
  sleep 0.2
done
click="$dist/../tests/clearvo_window_click.exe"
"$WINE64" "$click" close mainWnd >/dev/null 2>&1
"$WINE64" "$click" gone mainWnd >/dev/null 2>&1
{
  echo "Clearvo first start: work folder ~TarnelTemp.92482B06FB471E17 holds"
  (cd "$work" && ls -1)
} >"$out/clearvo.txt"
echo "Clearvo first start: copied itself and both payloads into ~TarnelTemp.92482B06FB471E17 and" \
  "started the copy; listing in demo-out/clearvo.txt" >>"$summary"
