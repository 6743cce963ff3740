// The grid's text measuring, breaking and drawing helpers behind one object with virtual
// operations, so that an application can replace them by installing a subclass. One instance per
// process, made on first use. Natively nothing is drawn and texts are measured as zero wide.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXControl;
class CGXStyle;
typedef DWORD ROWCOL;

// Added to GX_ELLIPSIS_POUND by a caller that knows the text shows a number.
enum { GX_ELLIPSIS_NUMBER = 0x100 };

class CGXDrawingAndFormatting {
public:
    virtual ~CGXDrawingAndFormatting() {}

    // The bitmap of pattern n (NULL for an index the grid does not define), made on first use.
    virtual CBitmap* GetPatternBitmap(int nIndex);

    // Draws the text line by line with the format's alignment and wrapping; with an ellipsis mode
    // (GX_ELLIPSIS_*) a line that does not fit is shortened and marked with ".." or ".", and in
    // pound mode a number that does not fit shows as '#'. nCount < 0: up to the terminator.
    // GX_ELLIPSIS_POUND | GX_ELLIPSIS_NUMBER says the text shows a number ("12.5%", " 1 1/2")
    // that the number reader would not take; without it the text itself is read.
    virtual void DrawFormattedText(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                   const CRect* pCellRect = NULL, int nEllipseMode = 0);
    // Draws the text as a multi-line edit shows it: lines from ComputeLineBreaks, DT_CENTER and
    // DT_RIGHT placing each line, DT_VCENTER and DT_BOTTOM the block.
    virtual void DrawMultiLineText(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                   const CRect* pCellRect = NULL);
    // Hands the text to the rotated-text feature; 0 and nothing drawn without it.
    virtual int DrawRotatedText(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                LONG nOrientation, const CRect* pClipRect = NULL);
    // Index of the character under the point (the same line breaks; a DC reading right to left is
    // honoured), or -1.
    virtual int GetMultiLineTextPosUnderPt(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                           CPoint point);
    // Number of lines ComputeLineBreaks makes of the text.
    virtual int GetMultiLineTextBreakCount(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat);
    // Lines of the text in the rectangle: a new line at CR, LF or CR LF; with DT_WORDBREAK a line
    // wider than the rectangle breaks at the last blank that fits, else after the last character
    // that fits. Line i is [pnStarts[i], pnEnds[i]); at most nMax lines. Returns the count.
    virtual int ComputeLineBreaks(CDC* pDC, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat,
                                  int* pnStarts, int* pnEnds, int nMax);
    // The display text of a value by the installed number formatting; without it the value text,
    // or the style's value when pszValue is NULL.
    virtual CString FormatText(CString& strOut, const CGXStyle& style, LPCTSTR pszValue, unsigned nValueType = 0,
                               int n1 = 0, int n2 = 0);
    // TRUE with the number when the installed number formatting reads the text as one; FALSE
    // without it.
    virtual BOOL ParseNumber(LPCTSTR pszText, double& dValue, unsigned* pnFormat = NULL, unsigned* pnPlaces = NULL);
    // TRUE with the value when the installed number formatting reads the text as the style's
    // format shows values (a percent, a date, a fraction...); FALSE without it.
    virtual BOOL ParseFormattedValue(LPCTSTR pszText, const CGXStyle& style, double& dValue);
    // nWidth nested one-pixel rings, each inside the previous: top and left edges in the first
    // colour, bottom and right in the second. A width beyond the rectangle stops where it has no
    // inside left.
    virtual void Draw3dFrame(CDC* pDC, int left, int top, int right, int bottom, int nWidth, COLORREF rgbTopLeft,
                             COLORREF rgbBottomRight);
    // The flat or monochrome outer edge, and then a sunken edge inside it.
    virtual void DrawEdgeFrame(CDC* pDC, const CRect& rect, BOOL bOuter, BOOL bSunken);
    // Button caption centred in the rectangle on a transparent background; with bFocus a frame in
    // the button shadow colour two pixels around the text.
    virtual void DrawButtonText(CDC* pDC, const CRect& rect, BOOL bFocus, LPCTSTR pszText, UINT nFormat);
    // A windowless text cell: the control's background, then its display text (or the stored
    // value when the parameter object asks for it, or the bitmap the text names) in the cell's
    // font, colours, alignment and wrapping, rotated or with ellipses as the style says, and last
    // the control's base drawing. A cell one pixel wide or high gets its background only.
    virtual void DrawStatic(CGXControl* pControl, CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol,
                            const CGXStyle& style, const CGXStyle* pStandardStyle);
};

// The single instance, made on first use.
CGXDrawingAndFormatting* AFXAPI GXDrawingAndFormattingInstance();
// Installs a replacement (the process owns it from then on); NULL returns to the standard one.
void AFXAPI GXSetDrawingAndFormatting(CGXDrawingAndFormatting* pInstance);

// FormatText of the single instance.
CString AFXAPI GXFormatText(const CGXStyle& style, LPCTSTR pszValue = NULL, unsigned nValueType = 0);
// The DrawText format a cell's text is drawn with: its alignments, and word breaks or one line.
UINT AFXAPI GXCellTextFormat(const CGXStyle& style);
