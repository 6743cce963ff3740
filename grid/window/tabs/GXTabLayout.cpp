/*
 * Computes tab positions, hit tests, scroll limits and splitter bounds from the values passed in,
 * keeping no state between calls. Tabs are laid out from AreaLeft, beginning with nFirst, each
 * step being label width plus one slant; a trapezoid ends one slant further on because it overlaps
 * its neighbour. Drawing limits and hit tests agree only while the loops here use that same step.
 */
#include "GXTabLayout.h"

#include <algorithm>

namespace GXTabLayout {

int TabOffset(const Beam& b, int nTab)
{
    int x = b.AreaLeft();
    for (int i = b.nFirst; i < nTab && i < b.Count(); i++)
        x += b.widths[(size_t)i] + b.nSlant;
    // At most one of the two loops runs. With nFirst 1, a first label of 40, slant 7 and AreaLeft
    // 35, tab 0 lies at 35 - 47 = -12.
    for (int i = std::max(nTab, 0); i < b.nFirst && i < b.Count(); i++)
        x -= b.widths[(size_t)i] + b.nSlant;
    return x;
}

int TabFromX(const Beam& b, int x)
{
    int left = b.AreaLeft();
    for (int i = std::max(b.nFirst, 0); i < b.Count() && left <= b.nClientWidth; i++) {
        const int w = b.widths[(size_t)i];
        // Neighbours share their slants: a tab answers from its bottom-left corner on.
        if (x >= left + b.nSlant && x < left + w + 2 * b.nSlant)
            return i;
        left += w + b.nSlant;
    }
    return -1;
}

int TabForClick(const Beam& b, int x)
{
    if (b.Count() == 0 || x < b.AreaLeft())
        return -1;
    if (x < b.AreaLeft() + b.nSlant)
        return std::max(b.nFirst - 1, 0);
    return TabFromX(b, x);
}

int LastVisibleTab(const Beam& b)
{
    if (b.Count() == 0)
        return -1;
    int last = std::min(std::max(b.nFirst, 0), b.Count() - 1);
    int left = b.AreaLeft();
    for (int i = last; i < b.Count(); i++) {
        const int right = left + b.widths[(size_t)i] + 2 * b.nSlant;
        if (right > b.nClientWidth)
            break;
        last = i;
        left += b.widths[(size_t)i] + b.nSlant;
    }
    return last;
}

int MaxFirstTab(const Beam& b)
{
    if (b.Count() == 0)
        return 0;
    const int nRoom = b.nClientWidth - b.AreaLeft();
    // The last tab's right slant is counted once up front. With three labels of 40, slant 7 and
    // room 115, the sum goes 7, 54, 101, 148, so the result is 1. If not even the last tab fits,
    // its index is returned.
    int nUsed = b.nSlant;
    int nFirst = b.Count() - 1;
    for (int i = b.Count() - 1; i >= 0; i--) {
        nUsed += b.widths[(size_t)i] + b.nSlant;
        if (nUsed > nRoom)
            break;
        nFirst = i;
    }
    return nFirst;
}

int ScrollTarget(const Beam& b, int nCode)
{
    int nWanted = b.nFirst;
    switch (nCode) {
    case btnFirst: nWanted = 0; break;
    case btnPrevious: nWanted = b.nFirst - 1; break;
    case btnNext: nWanted = b.nFirst + 1; break;
    case btnLast: nWanted = b.Count() - 1; break;
    default: break;
    }
    return std::max(std::min(nWanted, MaxFirstTab(b)), 0);
}

int FirstToShow(const Beam& b, int nTab)
{
    if (nTab < 0 || nTab >= b.Count())
        return b.nFirst;
    if (nTab < b.nFirst)
        return nTab;
    // Works on a copy, so the caller's beam stays put. The search stops at nTab itself, even when
    // that tab is too wide to fit.
    Beam probe = b;
    while (probe.nFirst < nTab && LastVisibleTab(probe) < nTab)
        probe.nFirst++;
    return probe.nFirst;
}

bool CanScroll(const Beam& b, int nCode)
{
    if (b.Count() < 2)
        return false;
    if (nCode == btnFirst || nCode == btnPrevious)
        return b.nFirst > 0;
    if (nCode == btnNext || nCode == btnLast)
        return LastVisibleTab(b) < b.Count() - 1;
    return false;
}

int ButtonFromPoint(const Beam& b, int x, int y)
{
    if (!b.bShowButtons || b.nButtonWidth <= 0 || y < 0 || y >= b.nHeight || x < 0 || x >= b.ButtonsArea())
        return btnNone;
    int nCode = x / b.nButtonWidth;
    // The two-button beam has no first or last button, so its positions 0 and 1 become codes 1 and
    // 2: with 17-pixel buttons, x = 20 gives btnNext.
    if (b.nButtons == 2)
        nCode += 1;
    return CanScroll(b, nCode) ? nCode : btnNone;
}

int ButtonLeft(const Beam& b, int nCode) { return (b.nButtons == 2 ? nCode - 1 : nCode) * b.nButtonWidth; }

long BeamWidthAfterResize(long nBeam100, int nOldWidth, int nNewWidth, int nButtonsArea)
{
    if (nOldWidth <= 0)
        return (long)nNewWidth * 50;
    const long long nBase100 = (long long)(nButtonsArea - 20) * 100;
    return (long)((nBeam100 - nBase100) * nNewWidth / nOldWidth + nBase100);
}

bool SplitterAccepts(int x, int nButtonsArea, int nClientWidth, int nStripHeight)
{
    return x >= nButtonsArea + 20 && x <= nClientWidth - 2 * nStripHeight;
}

// The lower limit is applied last and so wins. With buttons of 34 and a strip of 17, a client
// width of 400 allows 54 to 366, while a width of 60 gives 54.
int ClampSplitter(int x, int nButtonsArea, int nClientWidth, int nStripHeight)
{
    // A window too narrow for both limits keeps the buttons whole.
    return std::max(std::min(x, nClientWidth - 2 * nStripHeight), nButtonsArea + 20);
}

Rect LabelEditorRect(int nTabLeft, int cx, int cy, int f, const Rect& usable)
{
    const int nWidth = 15 * cx;
    Rect r;
    r.left = nTabLeft;
    r.top = std::max(usable.bottom - 2 * (cy + f), 0);
    r.right = r.left + nWidth;
    r.bottom = r.top + cy + 4 * f;
    // An editor reaching past the right edge is moved left, not narrowed: 120 wide at 350 in a
    // usable width of 400, it starts at 280.
    if (r.right > usable.right) {
        r.left = std::max(usable.right - nWidth, 0);
        r.right = r.left + nWidth;
    }
    return r;
}

} // namespace GXTabLayout
