// The text cell tip of the text cells (edit, password, hot-spot, spin, static, header and push
// button): a cell needs a tip when its text (or the bitmap its "#BMP" text names) does not fit its
// room or reaches out of the grid window or the screen; the tip window is then laid over the cell
// so that the whole text shows exactly over the cell's own, inside the screen.
#pragma once

#include "CGXCellTipBase.h"

class CGXControl;

class CGXCellTipStatic : public CGXCellTipBase {
public:
    // What does not fit or lies outside (NeedsTip's flags).
    enum {
        fitWidth = 1,
        fitHeight = 2,
        outsideWindowX = 4,
        outsideWindowY = 8,
        outsideScreenX = 16,
        outsideScreenY = 32,
    };

    explicit CGXCellTipStatic(CGXControl* pOwner) : m_pOwner(pOwner) {}

    UINT NeedsTip(DWORD nRow, DWORD nCol, const CGXStyle& style) override;
    int GetTipKind(DWORD nRow, DWORD nCol, const CGXStyle& style) override;
    void ShowTip(DWORD nRow, DWORD nCol, const CGXStyle& style, CWnd* pTipWnd) override;

    CGXControl* GetOwner() const { return m_pOwner; }

    // The window-free rules, in grid-window client coordinates placed at ptOrigin on a screen of
    // sizeScreen:
    // the outside flags of a rectangle;
    static UINT PASCAL VisibilityFlags(const CRect& rect, const CRect& rectClient, CPoint ptOrigin, CSize sizeScreen);
    // where a text of the extent lies in its rectangle by the alignments (DT_ values);
    static CPoint PASCAL AlignIn(const CRect& rect, CSize size, DWORD dtHorz, DWORD dtVert);
    // the screen rectangle of a text tip over a cell (content rectangle and text in screen
    // coordinates, flags from NeedsTip): from the cell to the end of the text (6 by 2 pixels of
    // room; 3 by 1 before a text that starts left of or above the cell), no larger than the screen where the text leaves it, moved back inside the screen.
    // pTextInWnd, when given, receives the text's rectangle in the window: the text moves with
    // the window, so one pushed back inside the screen at any edge shows the text from its start.
    static CRect PASCAL PlaceTextTip(const CRect& rectContent, const CRect& rectText, UINT nFlags, CSize sizeScreen,
                                     CRect* pTextInWnd = NULL);

    static BOOL PASCAL IsBitmapText(const CString& sText) { return sText.Left(4) == "#BMP"; }

private:
    BOOL IsWindowless() const;
    CSize MeasureText(const CString& sText, const CGXStyle& style) const;
    CRect ClientRect() const;
    CPoint ClientOrigin() const;

    CGXControl* m_pOwner; // not owned
};
