#!/usr/bin/env bash
# Clearvo's whole uninstall of a sample installed product in the Wine prefix: install folder
# with both ini files and a scripted stand-in worker, an analytics settings file, the product's
# registry key. The first start relaunches from the work folder; the demo clicks through the
# confirm, progress and finish pages, then runs the copy once more with a program named
# "lumetra.exe" running to show the own message box. Screenshots go to demo-out/, the result
# to demo-out/clearvo-uninstall.txt; any leftover of the clean-up fails the demo.
set -euo pipefail
source "$ROOT/scripts/common.sh"
tests="$dist/../tests"
click="$tests/clearvo_window_click.exe"
demo="$out/clearvo-uninstall"
rm -rf "$demo"
mkdir -p "$demo/Lumetra" "$demo/data/sa" "$demo/temp" "$demo/running"
windows_path() { local p="Z:$1"; echo "${p//\//\\}"; }
shot() { "$WINE64" "$click" unshade mainWnd >/dev/null 2>&1; xwd -root -silent | convert xwd:- -crop 700x500+290+262 +repage "$out/$1"; }
fail() { echo "Clearvo uninstall demo: $*" >&2; exit 1; }

install="$demo/Lumetra"
cp "$dist/Clearvo.exe" "$install/"
cp "$tests/clearvo_test_worker.exe" "$install/clearvo.ep"
printf 'installer payload' >"$install/inst.ep"
printf 'uninstall data' >"$install/unins.ep"
printf '[UnInstall]\r\nUninstallName=clearvo.ep\r\nInstallName=inst.ep\r\n' >"$install/clearvo.ini"
sensors=$(windows_path "$demo/data/sa/sensors.ini")
printf '[Install]\r\nTNSensorsAnalyticsIni=%s\r\n' "$sensors" >"$install/set.ini"
printf '[sensors]\r\nid=1\r\n' >"$demo/data/sa/sensors.ini"
printf 'kept' >"$demo/data/other.txt"
printf 'out Progress=0.15\\n\nsleep 1200\nout Progress=0.42\\n\nsleep 2500\nout Progress=0.9\\n\nsleep 500\nout State=Success\\n\n' \
  >"$install/script.txt"
"$WINE64" reg add 'HKCU\Software\TarnelSoft\lumetra\Settings\Recent' /v last /d demo /f >/dev/null 2>&1

temp=$(windows_path "$demo/temp")
"$WINE64" cmd /c "set TMP=$temp&& set TEMP=$temp&& $(windows_path "$install/Clearvo.exe")" >/dev/null 2>&1
"$WINE64" "$click" wait mainWnd >/dev/null 2>&1 || fail "no main window"
shot clearvo-uninstall-confirm.png
"$WINE64" "$click" click mainWnd 195 312 >/dev/null 2>&1
sleep 2.5
shot clearvo-uninstall-progress.png
for _ in $(seq 100); do [ -e "$install/inst.ep" ] || break; sleep 0.2; done
sleep 2
shot clearvo-uninstall-finish.png
"$WINE64" "$click" click mainWnd 300 278 >/dev/null 2>&1
"$WINE64" "$click" gone mainWnd >/dev/null 2>&1 || fail "the finish button did not close the window"

[ -e "$install/inst.ep" ] && fail "inst.ep is left"
[ -e "$install/unins.ep" ] && fail "unins.ep is left"
[ -e "$demo/data/sa" ] && fail "the analytics folder is left"
[ -e "$demo/data/other.txt" ] || fail "the analytics folder's parent lost its other file"
if "$WINE64" reg query 'HKCU\Software\TarnelSoft\lumetra' >/dev/null 2>&1; then fail "the registry key is left"; fi

# Once more with the product running: the own message box, and nothing removed.
printf 'again' >"$install/inst.ep"
cp "$tests/clearvo_test_worker.exe" "$demo/running/lumetra.exe"
printf 'sleep 15000\n' >"$demo/running/script.txt"
"$WINE64" "$(windows_path "$demo/running/lumetra.exe")" /S "_?=$(windows_path "$demo/running")" >/dev/null 2>&1 &
running=$!
work="$demo/temp/~TarnelTemp.92482B06FB471E17"
"$WINE64" "$(windows_path "$work/lumetra_un_asa.exe")" "-instdir=$(windows_path "$install")" >/dev/null 2>&1 &
copy=$!
"$WINE64" "$click" click mainWnd 195 312 >/dev/null 2>&1 || fail "no main window for the second run"
"$WINE64" "$click" wait MessageBox1Wnd >/dev/null 2>&1 || fail "no message box"
shot clearvo-uninstall-messagebox.png
"$WINE64" "$click" close MessageBox1Wnd >/dev/null 2>&1
wait "$copy" || fail "the second run did not end with 0"
[ -e "$install/inst.ep" ] || fail "the running product did not stop the uninstall"
kill "$running" 2>/dev/null || true
wait "$running" 2>/dev/null || true

echo "Clearvo uninstall: inst.ep, unins.ep, the analytics file with its folder and the registry key" \
  "removed; screenshots demo-out/clearvo-uninstall-{confirm,progress,finish,messagebox}.png" \
  | tee "$out/clearvo-uninstall.txt" >>"$summary"
