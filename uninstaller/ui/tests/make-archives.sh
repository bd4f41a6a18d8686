#!/usr/bin/env bash
# make-archives.sh OUT_DIR PROGRAM: builds the reader's test archives with 7zz.
# OUT_DIR/tree holds the packed files as they are on disk; every NAME.7z has its item listing in
# NAME.txt (7zz l -slt), which the tests read for the order, sizes and kinds of the items.
set -euo pipefail
out=$1
program=$2
export LC_ALL=C.UTF-8  # item names are UTF-8 on disk

rm -rf "$out"
mkdir -p "$out"
tree="$out/tree"

# Deterministic bytes: incompressible-looking ones and repetitive text.
noise() { perl -e 'my ($n, $s) = @ARGV; my $x = $s; for (1..$n) { $x = ($x * 1103515245 + 12345) % 2147483648; print chr(($x >> 16) & 255) }' "$1" "$2"; }
text() { perl -e 'my ($n) = @ARGV; for my $i (1..$n) { print "line $i: <Label name=\"l$i\" text=\"skin text\" pos=\"0,0,100,20\"/>\n" }' "$1"; }

mkdir -p "$tree/res/common" "$tree/res/mainWnd" "$tree/res/nothing" "$tree/twin" "$tree/中文"
printf '<?xml version="1.0" encoding="utf-8"?>\n<Window size="560,400"/>\n' >"$tree/mainWnd.xml"
printf '<?xml version="1.0" encoding="utf-8"?>\n<Window size="360,200"/>\n' >"$tree/MessageBox1Wnd.xml"
noise 40000 7 >"$tree/res/mainWnd/bg1.png"
noise 5000 11 >"$tree/res/common/btn_normal.png"
: >"$tree/res/common/empty.png"
text 6000 >"$tree/res/common/long.txt"
printf 'first' >"$tree/twin/first.txt"
printf 'second!' >"$tree/twin/second.txt"
printf '皮肤' >"$tree/中文/皮肤.xml"
printf 'accents' >"$tree/res/Ünïcödé.txt"

pack() {  # pack NAME 7ZZ-OPTIONS... : the whole tree
  local name=$1
  shift
  (cd "$tree" && 7zz a -bd -bso0 -bsp0 "$@" "$out/$name.7z" res twin 中文 mainWnd.xml MessageBox1Wnd.xml)
}
list() { 7zz l -slt "$out/$1.7z" >"$out/$1.txt"; }

pack lzma2-solid -m0=LZMA2 -ms=on
# The second twin takes the first one's name: two items with one name.
7zz rn -bso0 "$out/lzma2-solid.7z" twin/second.txt twin/first.txt
list lzma2-solid
pack lzma -m0=LZMA -ms=off && list lzma
pack copy -mx0 && list copy
pack arm -mf=ARM -m0=LZMA2 && list arm
pack arm64 -mf=ARM64 -m0=LZMA2 && list arm64

# Branch filters on real x86 code.
mkdir -p "$tree/program"
cp "$program" "$tree/program/app.exe"
(cd "$tree" && 7zz a -bd -bso0 -bsp0 -mf=BCJ2 -m0=LZMA "$out/bcj2.7z" program res/common/long.txt)
list bcj2
(cd "$tree" && 7zz a -bd -bso0 -bsp0 -mf=BCJ -m0=LZMA2 "$out/bcj.7z" program res/common/long.txt)
list bcj

# Three stored items, each in its own block, whose middle one the tests damage.
mkdir -p "$out/parts"
for part in one two three; do
  printf 'begin-%s-' "$part" >"$out/parts/$part.bin"
  noise 3000 "${#part}" >>"$out/parts/$part.bin"
done
(cd "$out/parts" && 7zz a -bd -bso0 -bsp0 -mx0 -ms=off "$out/parts.7z" one.bin two.bin three.bin)
list parts
