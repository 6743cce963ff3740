// A display-only cell that shows its integer value as a horizontal bar between a lower and an
// upper bound (user attributes 51025, 51026), with a caption centred over it (51027, a format
// text with one integer conversion, such as "%d%%"). The caption takes the interior colour over
// the bar and the text colour beside it. Values stored into the cell are kept within the bounds.
#pragma once

#include "CGXControl.h"

class CGXProgressCtrl : public CGXControl {
    GX_DECLARE_CONTROL(CGXProgressCtrl)
public:
    enum { idControl = 52536 };
    enum { idLowerBound = 51025, idUpperBound = 51026, idCaption = 51027 };

    explicit CGXProgressCtrl(CGXGridCore* pGrid);

    // The bar, the rest of the cell, the bar's 3-D edge and the two-coloured caption.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // A value outside the bounds (the new style's, else the cell's) is stored clamped, as decimal
    // integer text; with no bound stored, or inverted bounds, the value is kept.
    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                          const CGXStyle* pOldStyle) override;

    virtual void FormatCaption(CString& strResult, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);
    // The bar's colour (TRUE) and the background's (FALSE).
    virtual COLORREF GetBarColor(BOOL bFirst, const CGXStyle& style);
    // The caption's colour over the bar (TRUE) and over the background (FALSE).
    virtual COLORREF GetCaptionColor(BOOL bFirst, const CGXStyle& style);

    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

    // ---- the rules, without a device ----
    // An attribute or value text as an integer: an optional sign and the leading decimal digits
    // (0 without digits), held within the int range.
    static int AFXAPI ReadInteger(LPCTSTR pszText);
    static int AFXAPI ReadAttribute(const CGXStyle& style, WORD nId);
    // The caption: the format with the value put in for its first integer conversion (d, i, u, x,
    // X or o with flags, width and precision); "%%" is one percent sign, and any other conversion,
    // or a second one, stays literal text.
    static CString AFXAPI FormatCaptionText(const CString& strFormat, int nValue);
    // The bar's width in a cell nWidth wide: 0 when the bounds are equal or inverted, never more
    // than the cell.
    static int AFXAPI BarWidth(int nValue, int nLower, int nUpper, int nWidth);
    // The value stored for v: held within the bounds, kept when they are inverted.
    static int AFXAPI ClampValue(int nValue, int nLower, int nUpper);

    double GetUnitsPerPixel() const { return m_dUnitsPerPixel; }

private:
    double m_dUnitsPerPixel = 1.0;
};
