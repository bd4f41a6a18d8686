# Progress inside a long stage (sourced, not run). The stage's own output goes to a log; a watcher
# reads how far it has come from that log and shows it: on a terminal as one line rewritten in
# place and cleared when the stage ends, elsewhere (a pipe, a file, CI) as a line every
# LUMETRA_PROGRESS_SECONDS (30) when the figure has moved since the last one, so that a long
# stage is never silent for minutes and a log stays short.

# with_progress LABEL PROBE LOG COMMAND...: runs COMMAND in the foreground (Ctrl-C reaches it as
# usual; its output must go to LOG) while `PROBE LOG`, which prints one short line of how far the
# stage has come (or nothing yet), is asked once a second. Returns COMMAND's status.
with_progress() {
  local label=$1 probe=$2 log=$3
  shift 3
  local tty=""
  if [ -t 1 ]; then tty=1; elif [ -t 2 ]; then tty=2; fi
  _progress_watch "$label" "$probe" "$log" "$tty" &
  _progress_watcher=$!
  local rc=0
  "$@" || rc=$?
  _progress_stop
  return $rc
}

_progress_stop() {
  [ -n "${_progress_watcher:-}" ] || return 0
  kill "$_progress_watcher" 2>/dev/null || true
  wait "$_progress_watcher" 2>/dev/null || true
  _progress_watcher=""
}

_progress_watch() {
  local label=$1 probe=$2 log=$3 tty=$4
  local every=${LUMETRA_PROGRESS_SECONDS:-30}
  local shown="" last=$SECONDS status
  # A terminal line is cleared however the watcher is stopped, so later output starts clean.
  [ -z "$tty" ] || trap 'printf "\r\033[K" >&"$tty"; exit 0' TERM
  # The pause is waited for, not run in the foreground, so that a stop is taken at once; the
  # watcher also ends with the script ($$) that started it, however that one ends.
  while { sleep 1 & wait $!; } && kill -0 $$ 2>/dev/null; do
    status=$("$probe" "$log" 2>/dev/null || true)
    [ -n "$status" ] || continue
    if [ -n "$tty" ]; then
      # Cut to one line of a narrow terminal: a wrapped line cannot be rewritten in place.
      printf '\r\033[K%.76s' "$label: $status" >&"$tty"
    elif [ $((SECONDS - last)) -ge "$every" ] && [ "$status" != "$shown" ]; then
      echo "$label: $status"
      shown=$status
      last=$SECONDS
    fi
  done
  [ -z "$tty" ] || printf '\r\033[K' >&"$tty"
}

# "N of M" with its share in per cent, from two numbers.
_progress_share() {
  [ "$2" -gt 0 ] 2>/dev/null || return 0
  echo "$(($1 * 100 / $2))% ($1 of $2 $3)"
}

# Probes. Each reads only the end of its log, which grows for minutes.
#
# ninja writes "[N/M] ..." for each build step it finishes.
progress_of_ninja() {
  local last
  last=$(tail -c 4096 "$1" 2>/dev/null | grep -aoE '^\[[0-9]+/[0-9]+\]' | tail -n1 | tr -d '[]')
  if [ -z "$last" ]; then echo "configuring"; return; fi
  _progress_share "${last%/*}" "${last#*/}" "build steps"
}

# ctest writes " N/M Test #K: name ... Passed" as each test ends.
progress_of_ctest() {
  local last
  last=$(tail -c 4096 "$1" 2>/dev/null | grep -aoE '^ *[0-9]+/[0-9]+ Test' | tail -n1 | tr -dc '0-9/')
  if [ -z "$last" ]; then echo "listing the tests"; return; fi
  _progress_share "${last%/*}" "${last#*/}" "tests run"
}

# apt-get with APT::Status-Fd writes "dlstatus:..." while downloading and
# "pmstatus:PACKAGE:PERCENT:WHAT" while unpacking and setting up.
progress_of_apt() {
  local last kind package percent what
  last=$(tail -c 4096 "$1" 2>/dev/null | grep -aE '^(dl|pm)status:' | tail -n1)
  [ -n "$last" ] || return 0
  IFS=: read -r kind package percent what <<<"$last"
  percent=${percent%%.*}
  if [ "$kind" = dlstatus ]; then
    echo "downloading, ${percent}%"
  else
    echo "${percent}%, ${what:0:50}"
  fi
}
