#!/usr/bin/python3
"""Prints a grid with a covered block and floating texts under Wine to PostScript and reads the
page back as a person would see it. Grid lines print grey and texts black, so a line is told from
a letter crossing it by its grey. Each cell is found where the printing test says it printed
("cell-pt" lines: row, column and the cell's rectangle in points).
- Row 2: a long text floats over the empty columns 2 and 3 (no line between them, its letters in
  both) and stops at the full column 4, whose line stays and which shows only its own "x".
- Row 4: a text one and a half columns wide floats over column 2 only.
- Rows 5..7, columns 1..3: one covered cell, no line inside, its text running on past column 1.
- Plain cells around them keep their lines."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printout  # noqa: E402

emulator, exe = sys.argv[1], sys.argv[2]
work, ps, stdout = printout.run_printing_test(emulator, exe, "QEL_SPANS_OUT", "PrintSpansTest.ACoveredBlock*")
cell = printout.cell_boxes(stdout)
if len(cell) != 40:
    sys.exit("the printing test reported %d cells, not 40" % len(cell))
pdf = printout.to_pdf(ps)

checks = printout.Checks(work)
check = checks.check


check(printout.page_count(pdf) == 1, "not one page")
page = printout.Page(pdf, 1, 192, work)
GREY = range(64, 192)   # the grid lines' grey; texts are black (below 64), paper white
BLACK = 64


def line_share(x0, y0, x1, y1):
    """Grey share of the line along the band: near 1 where a grid line runs."""
    return page.line_share(x0, y0, x1, y1, lambda v: v in GREY)


def left_line(row, col):
    """Grey share of the line along the left edge of cell (row, col), within the row."""
    l, t, r, b = cell[(row, col)]
    return line_share(l - 1.5, t + 2, l + 1.5, b - 2)


def top_line(row, col):
    """Grey share of the line along the top edge of cell (row, col), within the column."""
    l, t, r, b = cell[(row, col)]
    return line_share(l + 2, t - 1.5, r - 2, t + 1.5)


def ink_columns(row, col):
    """The pixel columns inside cell (row, col), its edges left out, that hold black."""
    l, t, r, b = (page.to_px(v) for v in cell[(row, col)])
    return [x for x in range(l + 3, r - 2) if any(page.px(x, y) < BLACK for y in range(t + 3, b - 2))]


EDGES = {"left": left_line, "top": top_line}
# (edge, row, column, a line there?, what it shows)
LINES = [
    ("left", 3, 2, True, "a plain cell"),
    ("left", 8, 3, True, "a plain cell"),
    ("top", 8, 2, True, "the covered block's bottom edge"),
    ("top", 5, 2, True, "the covered block's top edge"),
    ("left", 6, 4, True, "the covered block's right edge"),
    ("left", 2, 2, False, "inside the floating text"),
    ("left", 2, 3, False, "inside the floating text"),
    ("left", 2, 4, True, "the floating text's end at the full cell"),
    ("left", 4, 2, False, "inside the shorter floating text"),
    ("left", 4, 3, True, "the shorter floating text's end"),
] + [("left", r, c, False, "inside the covered block") for r in (5, 6, 7) for c in (2, 3)] \
  + [("top", r, c, False, "inside the covered block") for r in (6, 7) for c in (1, 2, 3)]
for edge, row, col, wanted, what in LINES:
    share = EDGES[edge](row, col)
    if wanted:
        check(share > 0.8, "no line at the %s of (%d, %d), %s (grey share %.2f)" % (edge, row, col, what, share))
    else:
        check(share < 0.2, "a line at the %s of (%d, %d), %s (grey share %.2f)" % (edge, row, col, what, share))

# Letters where the texts run, none where they must not reach.
# (row, column, at least this many inked pixel columns (0: none at all), what it shows)
INK = [
    (2, 2, 40, "the floating text runs on into column 2"),
    (2, 3, 40, "the floating text runs on into column 3"),
    (4, 2, 5, "the shorter floating text reaches column 2"),
    (4, 3, 0, "the shorter floating text ends in column 2"),
    (3, 2, 0, "a text that fits stays in its cell"),
    (5, 2, 40, "the covered text runs on past column 1"),
    (6, 2, 0, "the covered text keeps to its first line"),
]
for row, col, least, what in INK:
    n = len(ink_columns(row, col))
    check(n >= least if least else n == 0, "%s: %d inked pixel columns in (%d, %d)" % (what, n, row, col))
# The full cell shows its own "x" near its left edge and nothing of the floating text beside it.
x = ink_columns(2, 4)
left = page.to_px(cell[(2, 4)][0])
check(x and x[0] - left < page.to_px(8) and x[-1] - x[0] < page.to_px(8),
      "the full cell shows more than its 'x' (inked pixel columns %s)" % (x[:3] + ["..."] + x[-3:] if x else x))

text = printout.page_text(pdf, 1)
check(re.search(r"Covered\s+words", text) is not None, "the page lacks the covered text")

checks.finish("spans printout: the covered block and the floating texts print as one cell each")
