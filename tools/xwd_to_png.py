#!/usr/bin/env python3
"""Writes a PNG from an X window dump (XWD, as Xvfb -fbdir keeps its screen), optionally only a
rectangle of it. Standard library only, so that no image tool needs installing.

Usage: xwd_to_png.py SCREEN.xwd OUT.png [X Y WIDTH HEIGHT]
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_per_rgb, _entries, colours) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit(f"{path}: not a 24- or 32-bit ZPixmap dump")
    start = header_size + colours * 12
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    masks = (red_mask, green_mask, blue_mask)

    def rgb_row(y, left, count):
        row = data[start + y * bytes_per_line:start + (y + 1) * bytes_per_line]
        if step == 4 and order == "<" and masks == (0xFF0000, 0xFF00, 0xFF):
            # The usual 24-bit screen: bytes B, G, R, unused.
            part = row[left * 4:(left + count) * 4]
            out = bytearray(count * 3)
            out[0::3], out[1::3], out[2::3] = part[2::4], part[1::4], part[0::4]
            return bytes(out)
        out = bytearray()
        for x in range(left, left + count):
            chunk = row[x * step:(x + 1) * step]
            value = struct.unpack(order + "I", chunk + b"\0" * (4 - step))[0]
            out += bytes((value & m) >> s for m, s in zip(masks, shifts))
        return bytes(out)

    return width, height, rgb_row


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) not in (3, 7):
        raise SystemExit(__doc__)
    width, height, rgb_row = read_xwd(sys.argv[1])
    left, top, w, h = 0, 0, width, height
    if len(sys.argv) == 7:
        left, top, w, h = (int(v) for v in sys.argv[3:7])
        left, top = max(0, left), max(0, top)
        w, h = min(w, width - left), min(h, height - top)
    write_png(sys.argv[2], w, h, (rgb_row(y, left, w) for y in range(top, top + h)))


if __name__ == "__main__":
    main()
