// The base of the cell tips a cell control may carry: the three questions the grid asks a
// control's tip about a cell (does it need a tip, which kind of tip window, fill and place that
// window). The base needs no tip and does nothing; the text tip of the cell controls answers them.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXGridCore;
class CGXStyle;

class CGXCellTipBase {
public:
    CGXCellTipBase() {}
    virtual ~CGXCellTipBase();

    // Flags of what does not fit or lies outside the window or screen; 0: no tip.
    virtual UINT NeedsTip(DWORD nRow, DWORD nCol, const CGXStyle& style);
    // The kind of tip window the cell takes (1 text, 2 bitmap).
    virtual int GetTipKind(DWORD nRow, DWORD nCol, const CGXStyle& style);
    // Fills and places the tip window of that kind.
    virtual void ShowTip(DWORD nRow, DWORD nCol, const CGXStyle& style, CWnd* pTipWnd);

    // The rectangle a cell's content is drawn in: its covered block, or the cell widened by the
    // merged and floated cells around it.
    static CRect PASCAL CellRect(CGXGridCore* pGrid, DWORD nRow, DWORD nCol);

private:
    CGXCellTipBase(const CGXCellTipBase&) = delete;
    CGXCellTipBase& operator=(const CGXCellTipBase&) = delete;
};
