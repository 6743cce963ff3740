#!/usr/bin/env python3
"""Makes the grid library's bitmaps and cursors. dropdown.bmp (20028), the arrow of drop-down
buttons, and button.bmp (20211), a small raised button face, are 4-bit bitmaps painted only in
black, dark grey, light grey and white, the four colours the grid's loader replaces by the current
system colours (button text, shadow, face and highlight). The cursors 20190-20196 and 20209 (the
mouse over a boundary, a hidden column or row, a selection's edge, a header, the fill handle) are
monochrome pictures drawn at the end of this script."""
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


# Cursors: 32 x 32 monochrome, drawn below as pictures ('X' black, 'o' white, anything else
# transparent) with their hot spots. The row cursors are the column cursors turned a quarter.
CURSOR_SIZE = 32


def write_cur(path, art, hotspot):
    """A .cur file holding one 32 x 32 monochrome image: colour table black and white, the XOR
    mask (white pixels) and the AND mask (transparent pixels), both bottom-up."""
    height = len(art)
    top = (CURSOR_SIZE - height) // 2
    rows = [" " * CURSOR_SIZE] * top + [line.ljust(CURSOR_SIZE) for line in art]
    rows += [" " * CURSOR_SIZE] * (CURSOR_SIZE - len(rows))
    width = max(len(line) for line in art)
    left = (CURSOR_SIZE - width) // 2
    rows = [(" " * left + line)[:CURSOR_SIZE].ljust(CURSOR_SIZE) for line in rows]

    def mask(bit_of):
        out = b""
        for line in reversed(rows):
            bits = 0
            for ch in line:
                bits = (bits << 1) | bit_of(ch)
            out += bits.to_bytes(CURSOR_SIZE // 8, "big")
        return out

    xor = mask(lambda ch: 1 if ch == "o" else 0)
    and_ = mask(lambda ch: 0 if ch in "Xo" else 1)
    info = struct.pack("<IiiHHIIiiII", 40, CURSOR_SIZE, CURSOR_SIZE * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    image = info + bytes((0, 0, 0, 0, 255, 255, 255, 0)) + xor + and_
    hot_x, hot_y = hotspot[0] + left, hotspot[1] + top
    entry = struct.pack("<BBBBHHII", CURSOR_SIZE, CURSOR_SIZE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + image)


def turned(art):
    """The picture turned so that left-right becomes up-down."""
    width = max(len(line) for line in art)
    art = [line.ljust(width) for line in art]
    return ["".join(art[y][x] for y in range(len(art))) for x in range(width)]


# A bar with arrows to both sides: the boundary may be dragged left or right.
COL_RESIZE = [
    "        oXXo        ",
    "        oXXo        ",
    "    o   oXXo   o    ",
    "   oXo  oXXo  oXo   ",
    "  oXXooooXXooooXXo  ",
    " oXXXXXXXXXXXXXXXXo ",
    "  oXXooooXXooooXXo  ",
    "   oXo  oXXo  oXo   ",
    "    o   oXXo   o    ",
    "        oXXo        ",
    "        oXXo        ",
]
# Two thin bars with a gap, arrows to both sides: a hidden column lies between them.
HIDDEN_COL = [
    "       oXooXo       ",
    "       oXooXo       ",
    "    o  oXooXo  o    ",
    "   oXo oXooXo oXo   ",
    "  oXXoooXooXoooXXo  ",
    " oXXXXXXXooXXXXXXXo ",
    "  oXXoooXooXoooXXo  ",
    "   oXo oXooXo oXo   ",
    "    o  oXooXo  o    ",
    "       oXooXo       ",
    "       oXooXo       ",
]
# An arrow with a dotted box at its tail: the selection may be moved.
DRAG_SELECTION = [
    "Xo          ",
    "XXo         ",
    "XoXo        ",
    "XooXo       ",
    "XoooXo      ",
    "XooooXo     ",
    "XoooooXo    ",
    "XooooXXXo   ",
    "XooXoXo     ",
    "XoXoXoXo    ",
    "XXo  XoXo   ",
    "Xo   oXoXo  ",
    "     X o X  ",
    "     oXoXo  ",
]
# A thick arrow pointing down: the column below is selected.
SELECT_COL = [
    "   oXXo   ",
    "   oXXo   ",
    "   oXXo   ",
    "   oXXo   ",
    "ooooXXoooo",
    "oXXXXXXXXo",
    " oXXXXXXo ",
    "  oXXXXo  ",
    "   oXXo   ",
    "    oo    ",
]
# A thin cross: the selection may be filled by dragging.
FILL = [
    "    oXo    ",
    "    oXo    ",
    "    oXo    ",
    "    oXo    ",
    "ooooo ooooo",
    "XXXX   XXXX",
    "ooooo ooooo",
    "    oXo    ",
    "    oXo    ",
    "    oXo    ",
    "    oXo    ",
]

CURSORS = [
    ("colresize.cur", COL_RESIZE, (10, 5)),              # 20190
    ("rowresize.cur", turned(COL_RESIZE), (5, 10)),      # 20191
    ("hiddencol.cur", HIDDEN_COL, (10, 5)),              # 20192
    ("hiddenrow.cur", turned(HIDDEN_COL), (5, 10)),      # 20193
    ("dragsel.cur", DRAG_SELECTION, (0, 0)),             # 20194
    ("selcol.cur", SELECT_COL, (4, 9)),                  # 20195
    ("selrow.cur", turned(SELECT_COL), (9, 4)),          # 20196
    ("fill.cur", FILL, (5, 5)),                          # 20209
]
for name, art, hotspot in CURSORS:
    write_cur(os.path.join(out, name), art, hotspot)
