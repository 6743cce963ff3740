#!/usr/bin/python3
"""Prints a small grid under Wine whose print settings differ from the screen's and reads the page
back as a person would see it:
- no row or column headers: the first cell sits at the print rectangle's corner and no header
  label ("A", "1", ...) is on the page;
- no horizontal grid lines between the rows, while the vertical ones print;
- black and white only: the half-full progress bar, yellow on the screen, prints black on white,
  and so does the yellow text of a rich text cell.
Each cell is found where the printing test says it printed ("cell-pt" lines, and "print-pt" for
the print rectangle, in points of the paper)."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printout  # noqa: E402

emulator, exe = sys.argv[1], sys.argv[2]
work, ps, stdout = printout.run_printing_test(emulator, exe, "QEL_SETTINGS_OUT", "PrintSettingsTest.*")
cell = printout.cell_boxes(stdout)
rect = re.search(r"print-pt ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)", stdout)
if len(cell) != 12 or rect is None:
    sys.exit("the printing test reported %d cells and %s print rectangle" % (len(cell), "a" if rect else "no"))
left, top = float(rect.group(1)), float(rect.group(2))
pdf = printout.to_pdf(ps)

checks = printout.Checks(work)
check = checks.check


check(printout.page_count(pdf) == 1, "not one page")
page = printout.Page(pdf, 1, 192, work)


def inked(v):
    return v < 200


# Headers: none on paper.
l, t, r, b = cell[(1, 1)]
check(abs(l - left) < 2 and abs(t - top) < 2,
      "the first cell is at (%.1f, %.1f), not at the print rectangle's corner (%.1f, %.1f): headers printed"
      % (l, t, left, top))
labels = [w[4] for w in printout.words(pdf, 1) if w[4] in ("A", "B", "C", "1", "2", "3", "4")]
check(not labels, "header labels on the page: %s" % labels)

# Grid lines: the vertical ones print, the horizontal ones do not (text columns 1 and 2).
for row in range(1, 5):
    l, t, r, b = cell[(row, 2)]
    share = page.line_share(l - 1.5, t + 2, l + 1.5, b - 2, inked)
    check(share > 0.8, "no vertical line left of (%d, 2) (share %.2f)" % (row, share))
for row in range(2, 5):
    for col in (1, 2):
        l, t, r, b = cell[(row, col)]
        share = page.line_share(l + 2, t - 1.5, r - 2, t + 1.5, inked)
        check(share < 0.2, "a horizontal line above (%d, %d) (share %.2f)" % (row, col, share))

# The progress bar: black where the bar runs, white beside it.
l, t, r, b = cell[(2, 3)]
w = r - l
bar = page.share(l + 3, t + 3, l + w / 4, b - 3, lambda v: v < 64)
rest = page.share(r - w / 4, t + 3, r - 3, b - 3, lambda v: v > 200)
check(bar > 0.9, "the progress bar is not black (black share %.2f)" % bar)
check(rest > 0.9, "beside the progress bar is not white (white share %.2f)" % rest)

# The rich text cell: its yellow text is on the page, in black.
l, t, r, b = cell[(3, 3)]
ink = page.share(l + 2, t + 2, r - 2, b - 2, lambda v: v < 64)
check(ink > 0.03, "the rich text cell printed no black text (black share %.3f)" % ink)

checks.finish("settings printout: no headers, no horizontal lines, the progress bar and the rich text in black")
