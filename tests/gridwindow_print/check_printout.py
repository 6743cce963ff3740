#!/usr/bin/python3
"""Prints a grid under Wine to a PostScript file and reads the pages back as a person would see
them: five pages, the footer "Page 2 of 5" on page 2, the header on every page, the rows of each
page, nothing of the grid inside the margins (one inch left, two inches top, 1.5 inches bottom),
header above and footer below the grid, and the frame line at the left margin in the rendered
pixels."""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printout  # noqa: E402

emulator, exe = sys.argv[1], sys.argv[2]
work, ps, stdout = printout.run_printing_test(emulator, exe, "QEL_PRINT_OUT")
# The grid's logical origin is the printable area's corner; margins are measured from it.
area = re.search(r"printable-area-pt ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)", stdout)
if area is None:
    sys.exit("the printing test did not report the printable area")
ox, oy, aw, ah = (float(v) for v in area.groups())
pdf = printout.to_pdf(ps)

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

pages = printout.page_count(pdf)
check(pages == 5, "pages: %d, not 5" % pages)

year = None
for n in range(1, pages + 1):
    text = printout.page_text(pdf, n)
    check("Page %d of 5" % n in text, "page %d has no 'Page %d of 5'" % (n, n))
    check("Left Machines" in text, "page %d has no header" % n)
    first, last = 20 * (n - 1) + 1, 20 * n
    check("R%dC1" % first in text and "R%dC4" % last in text, "page %d lacks rows %d..%d" % (n, first, last))
    check("R%dC1" % (last + 1) not in text, "page %d shows row %d" % (n, last + 1))
    m = re.search(r"\b(20\d\d)\b", text)
    check(m is not None, "page %d has no year in its footer" % n)

# Word boxes in points: the grid's cells lie inside the margins (one inch left, two at the top,
# 1.5 at the bottom; 72 pt an inch).
cells = [(x, y, b, t) for x, y, _, b, t in printout.words(pdf, 1)]
body = [c for c in cells if re.fullmatch(r"R\d+C\d+", c[3])]
check(len(body) == 80, "page 1 shows %d cells, not 80" % len(body))
check(all(x >= ox + 72 for x, _, _, _ in body), "a cell starts left of the one-inch margin")
check(all(y >= oy + 144 for _, y, _, _ in body), "a cell starts above the two-inch margin")
check(all(b <= oy + ah - 108 for _, _, b, _ in body), "a cell reaches into the bottom margin")
r1 = [c for c in body if c[3] == "R1C1"]
check(r1 and r1[0][0] < ox + 72 + 100, "R1C1 is not near the left margin")
header = [c for c in cells if c[3] == "Left"]
check(header and header[0][2] <= oy + 144, "the header is not above the grid")
footer = [c for c in cells if c[3] == "Page"]
check(footer and footer[0][1] >= oy + ah - 108, "the footer is not in the bottom margin")

# Pixels at 72 dpi: the frame's left line is dark at the margin, the margin itself is white.
page = printout.Page(pdf, 1, 72, work)
px = page.px
y = int(oy + 300)
margin = int(ox + 72)
check(min(px(x, y) for x in range(margin - 3, margin + 2)) < 128, "no frame line at the left margin")
check(all(px(x, y) > 200 for x in range(0, margin - 4)), "the left margin is not white")

if failures:
    sys.exit("\n".join(failures) + "\n(files in %s)" % work)
shutil.rmtree(work, ignore_errors=True)
print("printout: 5 pages, footers, header, rows and margins as printed")
