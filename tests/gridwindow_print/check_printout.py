#!/usr/bin/python3
"""Prints a grid under Wine to a PostScript file and reads the pages back as a person would see
them: five pages, the footer "Page 2 of 5" on page 2, the header on every page, the rows of each
page, nothing of the grid inside the margins (one inch left, two inches top, 1.5 inches bottom),
header above and footer below the grid, and the frame line at the left margin in the rendered
pixels."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

emulator, exe = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="qel-print-")
ps = os.path.join(work, "grid.ps")
env = dict(os.environ, QEL_PRINT_OUT="Z:" + ps.replace("/", "\\"))
run = subprocess.run([emulator, exe, "--gtest_brief=1"], env=env, timeout=120, stdout=subprocess.PIPE, text=True)
sys.stdout.write(run.stdout)
if run.returncode != 0:
    sys.exit("the printing test failed: %d" % run.returncode)
# The grid's logical origin is the printable area's corner; margins are measured from it.
area = re.search(r"printable-area-pt ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)", run.stdout)
if area is None:
    sys.exit("the printing test did not report the printable area")
ox, oy, aw, ah = (float(v) for v in area.groups())
if not os.path.exists(ps) or not os.path.getsize(ps):
    sys.exit("no PostScript was written")
pdf = os.path.join(work, "grid.pdf")
subprocess.run(["ps2pdf", ps, pdf], check=True, timeout=120)

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
check(pages == 5, "pages: %d, not 5" % pages)

def page_text(n):
    return subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"],
                          capture_output=True, text=True, check=True).stdout

year = None
for n in range(1, pages + 1):
    text = page_text(n)
    check("Page %d of 5" % n in text, "page %d has no 'Page %d of 5'" % (n, n))
    check("Left Machines" in text, "page %d has no header" % n)
    first, last = 20 * (n - 1) + 1, 20 * n
    check("R%dC1" % first in text and "R%dC4" % last in text, "page %d lacks rows %d..%d" % (n, first, last))
    check("R%dC1" % (last + 1) not in text, "page %d shows row %d" % (n, last + 1))
    m = re.search(r"\b(20\d\d)\b", text)
    check(m is not None, "page %d has no year in its footer" % n)

# Word boxes in points: the grid's cells lie inside the margins (one inch left, two at the top,
# 1.5 at the bottom; 72 pt an inch).
bbox = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"],
                      capture_output=True, text=True, check=True).stdout
cells = [(float(m.group(1)), float(m.group(2)), float(m.group(3)), m.group(4)) for m in
         re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>', bbox)]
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
subprocess.run(["pdftoppm", "-r", "72", "-gray", "-f", "1", "-l", "1", pdf, os.path.join(work, "p")], check=True)
pgm = [f for f in os.listdir(work) if f.startswith("p") and f.endswith(".pgm")][0]
with open(os.path.join(work, pgm), "rb") as f:
    data = f.read()
m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
w, h = int(m.group(1)), int(m.group(2))
pixels = data[m.end():]
def px(x, y):
    return pixels[y * w + x]
y = int(oy + 300)
margin = int(ox + 72)
check(min(px(x, y) for x in range(margin - 3, margin + 2)) < 128, "no frame line at the left margin")
check(all(px(x, y) > 200 for x in range(0, margin - 4)), "the left margin is not white")

if failures:
    sys.exit("\n".join(failures) + "\n(files in %s)" % work)
shutil.rmtree(work, ignore_errors=True)
print("printout: 5 pages, footers, header, rows and margins as printed")
