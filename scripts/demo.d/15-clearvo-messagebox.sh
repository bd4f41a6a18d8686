#!/usr/bin/env bash
# Clearvo's own message box with its computed shadow over a plain owner window. Under Xvfb
# without a compositor the layered shadow popup, which lies above the box, shows black where it
# is transparent, so beside the raw screenshot the demo program writes the composited view from
# the windows' own pixels and the shadow's computed picture.
set -euo pipefail
source "$ROOT/scripts/common.sh"
demo="$dist/../tests/clearvo_messagebox_demo.exe"
composite="$out/clearvo-messagebox-composited.png"
rm -f "$composite"
"$WINE64" "$demo" 4000 "Z:${composite//\//\\}" >/dev/null 2>&1 &
box=$!
sleep 2.5
xwd -root -silent | convert xwd:- "$out/clearvo-messagebox.png"
set +e
wait "$box"
result=$?
set -e
# Closed by the system's close command: the box's result is 1.
if [ "$result" -ne 1 ]; then
  echo "Clearvo message box demo: unexpected result $result" >&2
  exit 1
fi
[ -s "$composite" ] || { echo "Clearvo message box demo: no composited view" >&2; exit 1; }
echo "Clearvo message box: closed with result 1; screenshot demo-out/clearvo-messagebox.png," \
  "composited view demo-out/clearvo-messagebox-composited.png" | tee "$out/clearvo-messagebox.txt" >>"$summary"
