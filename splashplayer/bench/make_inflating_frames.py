#!/usr/bin/env python3
"""make_inflating_frames.py FOLDER: writes three 16 x 16 grey PNG frames whose image data inflate
far past the 272 bytes the picture needs (too large to keep in the repository):

  1-gib.png    about 1.1 MB, inflating to 1.14 GB  (zlib's best compression of zeros)
  8-gib.png    about 8.4 MB, inflating to 8.66 GB  (the same)
  64-mib.png   67,108,849 bytes, inflating to 10.65 GB (fixed codes, as simple encoders write)

Time how long the splash takes to refuse them with
  dawnelo_decode_bench FOLDER\\1-gib.png FOLDER\\8-gib.png FOLDER\\64-mib.png
"""
import os
import struct
import sys
import zlib

SEGMENT_ZEROS = 16 << 20


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def zero_stream(inflated, strategy):
    """A zlib stream of `inflated` zeros, built from one flushed deflate segment repeated."""
    segment_compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9, strategy)
    segment = segment_compressor.compress(bytes(SEGMENT_ZEROS)) + segment_compressor.flush(zlib.Z_FULL_FLUSH)
    count, rest = divmod(inflated, SEGMENT_ZEROS)
    tail_compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9, strategy)
    tail = tail_compressor.compress(bytes(rest)) + tail_compressor.flush(zlib.Z_FINISH)
    adler = (inflated % 65521) << 16 | 1  # of zeros: the sum stays 1
    return b"\x78\xda", segment, count, tail + struct.pack(">I", adler)


def write_frame(path, inflated, strategy):
    header = struct.pack(">IIBBBBB", 16, 16, 8, 0, 0, 0, 0)
    start, segment, count, end = zero_stream(inflated, strategy)
    length = len(start) + len(segment) * count + len(end)
    crc = zlib.crc32(b"IDAT" + start)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header))
        out.write(struct.pack(">I", length) + b"IDAT" + start)
        for _ in range(count):
            out.write(segment)
            crc = zlib.crc32(segment, crc)
        out.write(end + struct.pack(">I", zlib.crc32(end, crc)))
        out.write(chunk(b"IEND", b""))
    print(f"{path}: {os.path.getsize(path):,} bytes, inflating to {inflated:,}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_frame(os.path.join(folder, "1-gib.png"), 1_140_000_000, zlib.Z_DEFAULT_STRATEGY)
    write_frame(os.path.join(folder, "8-gib.png"), 8_660_000_000, zlib.Z_DEFAULT_STRATEGY)
    write_frame(os.path.join(folder, "64-mib.png"), 10_650_000_000, zlib.Z_FIXED)


if __name__ == "__main__":
    main()
