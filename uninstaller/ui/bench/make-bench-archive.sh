#!/usr/bin/env bash
# make-bench-archive.sh ARCHIVE: a 20 MB skin-like package, LZMA2 in solid blocks of at most
# 8 MiB: images that hardly compress beside skin text that compresses well. The reader refuses a
# block of more than 16 MiB, so a package of one 20 MiB block would time a refusal; the blocks
# are checked once the package is made.
set -euo pipefail
archive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/res/images" "$work/res/skins"
for i in $(seq 1 10); do
  perl -e 'my ($n, $x) = @ARGV; my $out = ""; for (1..$n/4) { $x = ($x * 1103515245 + 12345) % 4294967296; $out .= pack("N", $x) } print $out' 1048576 "$i" >"$work/res/images/image$i.png"
  perl -e 'my ($n, $s) = @ARGV; my $out = ""; for (my $i = 1; length($out) < $n; ++$i) { $out .= sprintf "<Control name=\"c%d_%d\" pos=\"%d,%d,%d,%d\" text=\"item %d\" bkimage=\"res\\images\\image%d.png\"/>\n", $s, $i, $i % 640, $i % 480, ($i * 7) % 640, ($i * 13) % 480, $i * $s, $i % 10 } print substr($out, 0, $n)' 1048576 "$i" >"$work/res/skins/skin$i.xml"
done
rm -f "$archive"
max_block=$((8 * 1024 * 1024))
(cd "$work" && 7zz a -bd -bso0 -bsp0 -m0=LZMA2 -ms=8m -mx5 "$archive" res)
7zz l -slt "$archive" | awk -v max="$max_block" '
  /^Size = / { size = $3 }
  /^Block = / { block[$3] += size }
  END {
    for (b in block) if (block[b] > max) { printf "solid block %s holds %d bytes, more than %d\n", b, block[b], max; bad = 1 }
    if (length(block) == 0) { print "the package has no solid block"; bad = 1 }
    exit bad
  }' >&2 || { rm -f "$archive"; exit 1; }
