#!/usr/bin/env bash
# engine-port-free.sh: succeeds when the native tests can have the face-beauty engine to
# themselves. The library's engine port is fixed and its start ends any running process with the
# engine's executable name, so a listener on that port or someone else's engine would make the
# tests fail or would be ended by them. This script only looks; it never ends a process.
# Prints one line naming what is in the way and fails otherwise.
set -uo pipefail

port=56565
engine=Belvisahost.exe

# "pid (command line)" of a process, for the user to recognise it.
describe() {
  local cmd
  cmd=$(tr '\0\n' '  ' <"/proc/$1/cmdline" 2>/dev/null | head -c 200)
  echo "process $1${cmd:+ ($cmd)}"
}

# The processes that hold a socket of the given inode.
socket_owners() {
  find /proc/[0-9]*/fd -maxdepth 1 -lname "socket:\\[$1\\]" 2>/dev/null | cut -d/ -f3 | sort -un
}

# A listening TCP socket on the port, IPv4 or IPv6: state 0A in /proc/net/tcp{,6}.
hex_port=$(printf '%04X' "$port")
inodes=$(awk -v p=":$hex_port" '$2 ~ p"$" && $4 == "0A" { print $10 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null)
if [ -n "$inodes" ]; then
  owners=""
  for inode in $inodes; do
    for pid in $(socket_owners "$inode"); do
      owners+="${owners:+, }$(describe "$pid")"
    done
  done
  echo "native tests not run: 127.0.0.1:$port, the face-beauty engine's port, is in use${owners:+ by $owners}; end it and run the tests again" >&2
  exit 1
fi

for exe in /proc/[0-9]*/exe; do
  target=$(readlink "$exe" 2>/dev/null) || continue
  if [ "${target##*/}" = "$engine" ]; then
    pid=${exe#/proc/}
    pid=${pid%%/*}
    echo "native tests not run: $engine is already running ($(describe "$pid")) and the tests would end it; end it and run the tests again" >&2
    exit 1
  fi
done
exit 0
