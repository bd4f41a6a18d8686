#!/usr/bin/env bash
# wine-session.sh COMMAND [ARGS...]
# Runs COMMAND with a private Xvfb display and one persistent wineserver for the project's
# prefix (made once), and stops both, by process id, on every way out.
#
# One session a prefix: two sessions on one prefix would share its wineserver, its named objects
# (a program's single-instance mutex among them) and its desktop, and the first to end would end
# the other's programs. A second session on a busy prefix stops with a line saying so.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
if ! flock -n 9; then
  echo "wine-session: another session is using the Wine prefix $WINEPREFIX; run again when it has ended" >&2
  exit 1
fi

# The prefix is made here once. A mark written before making it tells a prefix of ours that was
# cut short (made again) from a folder that someone else made (never touched): LUMETRA_WINEPREFIX
# may name any folder.
ready="$WINEPREFIX/.lumetra-prefix-ready"
making="$WINEPREFIX/.lumetra-prefix-making"
if [ ! -f "$ready" ] && [ ! -f "$making" ] && [ -n "$(ls -A "$WINEPREFIX" 2>/dev/null)" ]; then
  echo "wine-session: $WINEPREFIX is not empty and was not made by this script, so it is left as it is; name a new folder in LUMETRA_WINEPREFIX or empty this one" >&2
  exit 1
fi

xvfb_pid=""
server_pid=""
reg=""
cleanup() {
  [ -z "$reg" ] || rm -f "$reg"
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

# Our own server's pid in a display's lock file: another session that started a server on the
# same number at the same moment owns the display when the lock names its server.
owns_display() {
  [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock")" = "$xvfb_pid" ] && [ -e "/tmp/.X11-unix/X$1" ]
}

# A free display: the first number without a lock file whose server stays up.
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 9>&- &
  xvfb_pid=$!
  for _ in $(seq 50); do
    owns_display "$n" && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && owns_display "$n"; then
    export DISPLAY=":$n"
    break
  fi
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "wine-session: no free X display" >&2; exit 1; }

if [ ! -f "$ready" ]; then
  echo "making the Wine prefix $WINEPREFIX (once, about a minute and a half)" >&2
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  touch "$making"
  WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE64" wineboot -i >/dev/null 2>&1 9>&-
  "$WINESERVER" -w
  touch "$ready"
  rm -f "$making"
fi

# The session's settings, applied to a new prefix and to one made before they changed:
# - the skins name their font in Chinese and in English; both map to WenQuanYi Micro Hei;
# - windows are not handed to a window manager: there is none under Xvfb, and Wine would wait up
#   to two seconds for one whenever a shown window is hidden or destroyed. Wine itself then keeps
#   the stacking (topmost), the position and the foreground window.
settings_version=2
settings="$WINEPREFIX/.lumetra-settings"
if [ "$(cat "$settings" 2>/dev/null)" != "$settings_version" ]; then
  reg=$(mktemp --suffix=.reg)
  printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"微软雅黑"="WenQuanYi Micro Hei"' \
    '"Microsoft YaHei"="WenQuanYi Micro Hei"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
    '"Managed"="N"' \
    | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
  "$WINE64" regedit /S "Z:$reg" >/dev/null 2>&1 9>&-
  rm -f "$reg"
  reg=""
  "$WINESERVER" -w
  echo "$settings_version" > "$settings"
fi

"$WINESERVER" -f -p >/dev/null 2>&1 9>&- &
server_pid=$!
# Start Wine's background services now, detached from any output the tests will read.
"$WINE64" wineboot >/dev/null 2>&1 </dev/null 9>&- || true

"$@"
