#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs PNG images into one Windows .ico file: make-ico.py OUT.ico IN.png...

Each image is stored as PNG, which Windows Vista and later read at every
size; the sizes come from the PNG headers, in the order given.
"""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"make-ico: {name} is not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make-ico: {name} is {width}x{height}; an icon image is square, 1 to 256 pixels")
    return width


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: make-ico.py OUT.ico IN.png...")
    images = []
    for name in argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        images.append((png_size(data, name), data))
    # ICONDIR, then one 16-byte ICONDIRENTRY per image, then the images.
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        # A size of 256 is written as 0; 32 bits per pixel.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
