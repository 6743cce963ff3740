"""What the print checkers share: running a printing test under Wine with the PostScript file it
writes named in its environment, turning that file into PDF, reading a page's text and word
boxes with Poppler, and rendering a page to grey pixels with the positions in points."""
import os
import re
import shutil
import subprocess
import sys
import tempfile


class Checks:
    """The failed checks of a checker: `check` notes one, `finish` exits with them (keeping the
    files) or removes the files and prints what was seen."""

    def __init__(self, work):
        self.work = work
        self.failures = []

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)

    def finish(self, seen):
        if self.failures:
            sys.exit("\n".join(self.failures) + "\n(files in %s)" % self.work)
        shutil.rmtree(self.work, ignore_errors=True)
        print(seen)


def run_printing_test(emulator, exe, variable, gtest_filter=None):
    """Runs the test with `variable` naming its output file; returns (work folder, PostScript
    path, the test's standard output). Exits when the test fails or writes nothing."""
    work = tempfile.mkdtemp(prefix="qel-print-")
    ps = os.path.join(work, "grid.ps")
    env = dict(os.environ)
    env[variable] = "Z:" + ps.replace("/", "\\")
    args = [emulator, exe, "--gtest_brief=1"]
    if gtest_filter:
        args.append("--gtest_filter=" + gtest_filter)
    run = subprocess.run(args, env=env, timeout=120, stdout=subprocess.PIPE, text=True)
    sys.stdout.write(run.stdout)
    if run.returncode != 0:
        sys.exit("the printing test failed: %d" % run.returncode)
    if not os.path.exists(ps) or not os.path.getsize(ps):
        sys.exit("no PostScript was written")
    return work, ps, run.stdout


def to_pdf(ps):
    pdf = os.path.splitext(ps)[0] + ".pdf"
    subprocess.run(["ps2pdf", ps, pdf], check=True, timeout=120)
    return pdf


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def page_text(pdf, n):
    return subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"],
                          capture_output=True, text=True, check=True).stdout


def words(pdf, n):
    """The words of page n with their boxes in points: (xMin, yMin, xMax, yMax, text)."""
    bbox = subprocess.run(["pdftotext", "-bbox", "-f", str(n), "-l", str(n), pdf, "-"],
                          capture_output=True, text=True, check=True).stdout
    pattern = r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>'
    return [(float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4)), m.group(5))
            for m in re.finditer(pattern, bbox)]


class Page:
    """Page n rendered in grey at `dpi` without smoothing, so that a colour prints as one grey
    value; positions are taken in points."""

    def __init__(self, pdf, n, dpi, work):
        prefix = os.path.join(work, "page%d-%d" % (n, dpi))
        subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", "-aa", "no", "-aaVector", "no",
                        "-f", str(n), "-l", str(n), pdf, prefix], check=True)
        name = [f for f in os.listdir(work) if f.startswith(os.path.basename(prefix)) and f.endswith(".pgm")][0]
        with open(os.path.join(work, name), "rb") as f:
            data = f.read()
        m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self.pixels = data[m.end():]
        self.scale = dpi / 72.0

    def px(self, x, y):
        """The grey value at pixel (x, y)."""
        return self.pixels[y * self.width + x]

    def at(self, x_pt, y_pt):
        return self.px(int(x_pt * self.scale), int(y_pt * self.scale))

    def to_px(self, v_pt):
        return int(round(v_pt * self.scale))

    def line_share(self, x0, y0, x1, y1, inked):
        """The largest share of pixels that `inked` accepts along one pixel line parallel to the
        longer side of the band (x0, y0)-(x1, y1) in points: near 1 where a line runs, near 0
        where none does."""
        X0, Y0, X1, Y1 = (self.to_px(v) for v in (x0, y0, x1, y1))
        best = 0.0
        if X1 - X0 < Y1 - Y0:   # a vertical band: one column of pixels at a time
            for x in range(X0, X1 + 1):
                best = max(best, sum(1 for y in range(Y0, Y1) if inked(self.px(x, y))) / float(Y1 - Y0))
        else:
            for y in range(Y0, Y1 + 1):
                best = max(best, sum(1 for x in range(X0, X1) if inked(self.px(x, y))) / float(X1 - X0))
        return best

    def share(self, x0, y0, x1, y1, wanted):
        """The share of the pixels of the rectangle (x0, y0)-(x1, y1) in points that `wanted`
        accepts."""
        X0, Y0, X1, Y1 = (self.to_px(v) for v in (x0, y0, x1, y1))
        n = max((X1 - X0) * (Y1 - Y0), 1)
        return sum(1 for x in range(X0, X1) for y in range(Y0, Y1) if wanted(self.px(x, y))) / float(n)


def cell_boxes(stdout):
    """The "cell-pt row col left top right bottom" lines a printing test wrote: {(row, col): box}."""
    return {(int(m.group(1)), int(m.group(2))): tuple(float(v) for v in m.group(3, 4, 5, 6))
            for m in re.finditer(r"cell-pt (\d+) (\d+) ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)", stdout)}

