// Text layout of cell texts over a measuring interface, so that line breaking, fitting and hit
// testing run without a device context (the drawing helpers measure with the DC's font).
#pragma once

#include <afx.h>

#include "qelafx/rect.h"

// Width in pixels of a run of bytes in the font being drawn.
class GXTextMeasure {
public:
    virtual ~GXTextMeasure() {}
    virtual int TextWidth(LPCTSTR pszText, int nCount) const = 0;
};

// Format bits the layout reads (the DrawText values).
enum {
    GX_DT_CENTER = 0x0001,
    GX_DT_RIGHT = 0x0002,
    GX_DT_VCENTER = 0x0004,
    GX_DT_BOTTOM = 0x0008,
    GX_DT_WORDBREAK = 0x0010,
    GX_DT_SINGLELINE = 0x0020,
};

// Breaks the first nLen bytes of the text into lines: a new line at CR, LF or CR LF (a final line
// end opens an empty last line, as in an edit control). With GX_DT_WORDBREAK a line wider than
// nWidth breaks at the last blank that fits (the blank is dropped), else after the last character
// that fits (at least one character a line); GX_DT_SINGLELINE keeps the text on one line. Line i
// is [pnStarts[i], pnEnds[i]); at most nMax lines are made. Returns the number of lines.
int AFXAPI GXBreakLines(const GXTextMeasure& measure, LPCTSTR pszText, int nLen, int nWidth, UINT nFormat,
                        int* pnStarts, int* pnEnds, int nMax);

// Top of the first of nLines lines of height nLineHeight placed in the rectangle by the vertical
// format bits.
int AFXAPI GXFirstLineTop(const CRect& rect, int nLines, int nLineHeight, UINT nFormat);
// Left edge of a line of width nLineWidth placed by the horizontal format bits.
int AFXAPI GXLineLeft(const CRect& rect, int nLineWidth, UINT nFormat);

// Index in the text of the character under the point, for the text laid out in the rectangle: a
// point above or below the lines takes the first or last line, one before or after a line its
// start or end. bRightToLeft reads the characters from the line's right edge. -1 for no text.
int AFXAPI GXCharIndexAtPoint(const GXTextMeasure& measure, LPCTSTR pszText, int nLen, const CRect& rect,
                              CPoint point, UINT nFormat, int nLineHeight, BOOL bRightToLeft);

// The same for lines already broken (line i is [pnStarts[i], pnEnds[i])).
int AFXAPI GXCharIndexInLines(const GXTextMeasure& measure, LPCTSTR pszText, const int* pnStarts, const int* pnEnds,
                              int nLines, const CRect& rect, CPoint point, UINT nFormat, int nLineHeight,
                              BOOL bRightToLeft);

// Ellipsis modes of a text that does not fit its width.
enum { GX_ELLIPSIS_NONE = 0, GX_ELLIPSIS_DOTS = 1, GX_ELLIPSIS_POUND = 2 };

// The text to draw in nWidth pixels: unchanged when it fits or nMode is GX_ELLIPSIS_NONE; with
// GX_ELLIPSIS_POUND a number (bNumber) becomes as many '#' as fit; otherwise the longest start
// followed by ".." that fits, else "." when that fits, else nothing.
CString AFXAPI GXFitText(const GXTextMeasure& measure, LPCTSTR pszText, int nLen, int nWidth, int nMode,
                         BOOL bNumber);
