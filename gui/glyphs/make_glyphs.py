#!/usr/bin/env python3
"""Writes the six operator glyphs as 4-bit Windows BMP files.

Each file is a 14-byte file header followed by the device-independent bitmap:
a 40-byte BITMAPINFOHEADER, the standard 16-colour palette (index 0 black,
index 15 white) and the pixels, uncompressed, bottom row first, each row
padded to 4 bytes. Run it from anywhere; it writes next to itself:

    python3 gui/glyphs/make_glyphs.py
"""

import os
import struct

# Top row first; "#" is black, "." white.
GLYPHS = {
    "AND": [
        ".....", ".....", "..#..", "..#..", ".###.",
        ".###.", "##.##", "##.##", "#...#", "#...#",
    ],
    "OR": [
        ".....", ".....", "#...#", "#...#", "##.##",
        "##.##", ".###.", ".###.", "..#..", "..#..",
    ],
    "NOT": [
        ".....", ".....", ".....", ".....", ".....",
        "####.", "...#.", "...#.", "...#.", "...#.",
    ],
    "XOR": [
        "......", "......", "..##..", "..##..", "######",
        "######", "..##..", "..##..", "......", "......",
    ],
    "IMPLICATION": [
        "....................",
        "....................",
        "............#.......",
        ".............##.....",
        "..###############...",
        ".................#..",
        "..###############...",
        ".............##.....",
        "............#.......",
        "....................",
    ],
    "EQUIVALENCE": [
        "....................",
        "....................",
        "......#......#......",
        "....##........##....",
        "..################..",
        ".#................#.",
        "..################..",
        "....##........##....",
        "......#......#......",
        "....................",
    ],
}

# The standard 16-colour palette as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, WHITE = 0, 15


def pixel_row(row):
    """One picture row as packed nibbles, left pixel in the high nibble,
    padded with zero bits to a multiple of 4 bytes."""
    indices = [BLACK if ch == "#" else WHITE for ch in row]
    if len(indices) % 2:
        indices.append(0)
    data = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))
    return data + bytes(-len(data) % 4)


def bmp(picture):
    width, height = len(picture[0]), len(picture)
    pixels = b"".join(pixel_row(row) for row in reversed(picture))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 0, 0, 0, 0)
    dib = info + palette + pixels
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, offset)
    return header + dib


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, picture in GLYPHS.items():
        with open(os.path.join(here, name + ".bmp"), "wb") as f:
            f.write(bmp(picture))


if __name__ == "__main__":
    main()
