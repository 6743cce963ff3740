// Geometry of the sheet tabs and of the tab window's bottom strip as pure functions, so that hit
// tests, scrolling limits, the splitter and proportional resizing are tested without a window.
// Tab widths are the label widths; each tab also takes one slant on the left.
#pragma once

#include <vector>

namespace GXTabLayout {

struct Beam {
    std::vector<int> widths;   // label width of each tab
    int nFirst = 0;            // first visible tab
    int nSlant = 7;
    int nButtonWidth = 17;     // each scroll button is square
    int nButtons = 2;          // 2: previous, next; else first, previous, next, last
    bool bShowButtons = true;
    int nHeight = 17;
    int nClientWidth = 0;

    int Count() const { return (int)widths.size(); }
    int ButtonsArea() const { return bShowButtons ? nButtons * nButtonWidth : 0; }
    // x where the tab area starts (right of the buttons).
    int AreaLeft() const { return bShowButtons ? ButtonsArea() + 1 : 0; }
};

// Scroll button codes.
enum { btnFirst = 0, btnPrevious = 1, btnNext = 2, btnLast = 3, btnNone = -1 };

// x of the tab's left end (negative for tabs before the first visible one).
int TabOffset(const Beam& b, int nTab);
// The tab under x, -1 when none.
int TabFromX(const Beam& b, int x);
// The tab a click at x selects: the first slant of the tab area belongs to the tab before the
// first visible one; -1 left of the tab area or past the last tab.
int TabForClick(const Beam& b, int x);
// The last tab whose trapezoid ends inside the client width (at least the first visible one), -1
// without tabs.
int LastVisibleTab(const Beam& b);
// The smallest first index from which all remaining tabs fit beside the buttons.
int MaxFirstTab(const Beam& b);
// The first visible index after scroll code nCode, limited to 0 .. MaxFirstTab.
int ScrollTarget(const Beam& b, int nCode);
// The first visible index that shows tab nTab (unchanged when it is already shown).
int FirstToShow(const Beam& b, int nTab);
// The scroll button at (x, y) that can act, btnNone otherwise.
int ButtonFromPoint(const Beam& b, int x, int y);
// Whether scroll code nCode could move the tabs now.
bool CanScroll(const Beam& b, int nCode);
// x of button nCode's left edge.
int ButtonLeft(const Beam& b, int nCode);

// Tab window: the beam width, in hundredths of a pixel, after the window width changes from
// nOldWidth to nNewWidth (half the new width without an old one); nButtonsArea is the beam's
// scroll buttons' width.
long BeamWidthAfterResize(long nBeam100, int nOldWidth, int nNewWidth, int nButtonsArea);
// Whether the splitter may put the beam's right end at x, and the nearest x that it may: from the
// scroll buttons plus 20 pixels to the client width less twice the strip height.
bool SplitterAccepts(int x, int nButtonsArea, int nClientWidth, int nStripHeight);
int ClampSplitter(int x, int nButtonsArea, int nClientWidth, int nStripHeight);

struct Rect {
    int left, top, right, bottom;
};
// The label editor over a tab at nTabLeft (beam coordinates = tab window coordinates), for a
// character cell of cx by cy, dialog-frame size f, inside the usable rectangle.
Rect LabelEditorRect(int nTabLeft, int cx, int cy, int f, const Rect& usable);

} // namespace GXTabLayout
