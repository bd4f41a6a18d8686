#!/usr/bin/env bash
# Belvisa (native build): a small host loads the library, which starts the engine stand-in;
# the host calls every export once and prints what came back. The engine's journal shows what
# reached it, and the start call's trace file lands in "d:/log.txt" below the host's folder.
set -euo pipefail
source "$ROOT/scripts/common.sh"
native="$ROOT/build/native"
work="$out/belvisa"
rm -rf "$work"
mkdir -p "$work/d:"
ln -s "$native/dist/player" "$work/player"
(cd "$work" &&
  QT_QPA_PLATFORM=offscreen BELVISAHOST_JOURNAL="$work/engine-journal.txt" \
    "$native/demo/BelvisaDemoHost" "$native/dist/libBelvisa.so" >"$out/belvisa.txt" 2>"$work/library-debug.txt")
cp "$work/d:/log.txt" "$work/start-trace.txt"
echo "Belvisa: a host loaded the library, which started the engine stand-in, and called every export;" \
  "answers in demo-out/belvisa.txt, the engine's journal in demo-out/belvisa/engine-journal.txt" >>"$summary"
