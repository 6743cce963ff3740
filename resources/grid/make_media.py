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


def write_bmp4(path, width, height, index_of, palette=PALETTE):
    """A 4-bit bottom-up BMP with the colour table given (the four-colour table above by default)."""
    row_bytes = ((width * 4 + 31) // 32) * 4
    rows = b""
    for y in range(height - 1, -1, -1):
        nibbles = [index_of(x, y) for x in range(width)] + [0]
        row = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, width, 2))
        rows += row + b"\0" * (row_bytes - len(row))
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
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


# Check boxes and radio buttons: 4-bit bitmaps with the standard 16-colour palette.
# checkbox3d.bmp (20024) and checkbox.bmp (20026) are strips of five 13 x 13 boxes: unchecked,
# checked, unchecked grey, checked grey, undetermined. Pure red inside the box, pure green (the
# inner dark edge), light grey and black are placeholders the check-box cell replaces by the
# current system colours when it loads the strip. radio3d.bmp (20019) is a grid of 5 x 3 images
# of 14 x 13; its second row holds the unselected and the selected 3-D button, used unchanged.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
V_BLACK, V_SILVER, V_GREY, V_RED, V_GREEN, V_WHITE = 0, 7, 8, 9, 10, 15
BOX = 13
# The tick: columns 3..9 of the box, each three pixels high from the row given.
TICK = {3: 5, 4: 6, 5: 7, 6: 6, 7: 5, 8: 4, 9: 3}


def tick(x, y):
    return x in TICK and TICK[x] <= y < TICK[x] + 3


def cross(x, y):
    i, j = x - 3, y - 3
    return 0 <= i <= 6 and 0 <= j <= 6 and (i == j or i == 6 - j)


def box_3d(index, x, y):
    if y == 0 and x < 12 or x == 0 and y < 12:
        return V_GREY
    if y == 12 or x == 12:
        return V_WHITE
    if y == 1 and x < 11 or x == 1 and y < 11:
        return V_GREEN
    if y == 11 or x == 11:
        return V_SILVER
    inside = V_RED if index in (0, 1) else V_SILVER
    if index in (1, 3) and tick(x, y):
        return V_BLACK
    if index == 4:
        if tick(x, y):
            return V_GREY
        if tick(x - 1, y - 1):
            return V_WHITE
    return inside


def box_flat(index, x, y):
    if x in (0, 12) or y in (0, 12):
        return V_BLACK
    if index == 4:
        return V_BLACK if (x + y) % 2 else V_WHITE
    if index in (1, 3) and cross(x, y):
        return V_BLACK
    return V_RED if index in (0, 1) else V_SILVER


def strip(box):
    return lambda x, y: box(x // BOX, x % BOX, y)


def radio(x, y):
    col, row = x // 14, y // 13
    px, py = x % 14, y % 13
    if row != 1 or col > 1:
        return V_SILVER
    d2 = (px - 5.5) ** 2 + (py - 5.5) ** 2
    upper_left = px + py < 11
    if d2 <= 16:
        return V_BLACK if col == 1 and d2 <= 4 else V_WHITE
    if d2 <= 25:
        return V_BLACK if upper_left else V_SILVER
    if d2 <= 36:
        return V_GREY if upper_left else V_WHITE
    return V_SILVER


write_bmp4(os.path.join(out, "checkbox3d.bmp"), 5 * BOX, BOX, strip(box_3d), VGA)
write_bmp4(os.path.join(out, "checkbox.bmp"), 5 * BOX, BOX, strip(box_flat), VGA)
write_bmp4(os.path.join(out, "radio3d.bmp"), 70, 39, radio, VGA)


# calculator.bmp (20036): the face of the currency edit's calculator button, a small calculator in
# the four mapped colours: a black case, a white display on top and three rows of black keys.
def calculator(x, y):
    if x in (0, 8) or y in (0, 10):
        return BLACK
    if 2 <= y <= 3 and 2 <= x <= 6:
        return WHITE
    if y in (5, 7, 9) and x in (2, 4, 6):
        return BLACK
    return SILVER


write_bmp4(os.path.join(out, "calculator.bmp"), 9, 11, calculator)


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
