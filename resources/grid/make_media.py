#!/usr/bin/env python3
"""Makes the grid library's bitmaps: dropdown.bmp (20028), the arrow of drop-down buttons, and
button.bmp (20211), a small raised button face. Both are 4-bit bitmaps painted only in black,
dark grey, light grey and white, the four colours the grid's loader replaces by the current
system colours (button text, shadow, face and highlight)."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)

# Colour table: the loader maps these four entries; the rest stay unused black.
PALETTE = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255)] + [(0, 0, 0)] * 12
BLACK, GREY, SILVER, WHITE = 0, 1, 2, 3


def write_bmp4(path, width, height, index_of):
    """A 4-bit bottom-up BMP with the colour table above."""
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = b""
    for y in range(height - 1, -1, -1):
        nibbles = [index_of(x, y) for x in range(width)] + [0]
        row = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, width, 2))
        rows += row + b"\0" * (row_bytes - len(row))
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + table + rows)


def dropdown(x, y):
    # A downward triangle of 7, 5, 3 and 1 pixels on the button face.
    top = 1
    if top <= y < top + 4 and y - top <= x < 7 - (y - top):
        return BLACK
    return SILVER


def button(x, y):
    if x == 0 or y == 0:
        return WHITE
    if x == 15 or y == 15:
        return BLACK
    if x == 14 or y == 14:
        return GREY
    return SILVER


write_bmp4(os.path.join(out, "dropdown.bmp"), 7, 6, dropdown)
write_bmp4(os.path.join(out, "button.bmp"), 16, 16, button)
