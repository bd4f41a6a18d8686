#!/usr/bin/env bash
# wine-session.sh COMMAND [ARGS...]
# Runs COMMAND with a private Xvfb display and one persistent wineserver for the project's
# prefix (made once), and stops both, by process id, on every way out.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

xvfb_pid=""
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A free display: the first number without a lock file whose server stays up.
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=":$n"
    break
  fi
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "wine-session: no free X display" >&2; exit 1; }

stamp="$WINEPREFIX/.lumetra-prefix-ready"
if [ ! -f "$stamp" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE64" wineboot -i >/dev/null 2>&1
  # The skins name their font in Chinese and in English; both map to WenQuanYi Micro Hei.
  reg=$(mktemp --suffix=.reg)
  printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"微软雅黑"="WenQuanYi Micro Hei"' \
    '"Microsoft YaHei"="WenQuanYi Micro Hei"' \
    | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
  "$WINE64" regedit /S "Z:$reg" >/dev/null 2>&1
  rm -f "$reg"
  "$WINESERVER" -w
  touch "$stamp"
fi

"$WINESERVER" -f -p >/dev/null 2>&1 &
server_pid=$!
# Start Wine's background services now, detached from any output the tests will read.
"$WINE64" wineboot >/dev/null 2>&1 </dev/null || true

"$@"
