// The grid's cell tips: the pop-up that shows the whole text or bitmap of the cell under the mouse
// when the cell's control asks for it. The core hands it the mouse moves it did not capture, every
// message before dispatch, its resizes, scrolls and focus losses; the cell's control answers whether
// the cell needs a tip, which kind, and fills and places the tip window (CGXCellTipBase).
// A tip shows once the pointer has rested over one cell for the system's hover time; it stays while
// the pointer stays in that cell and goes on a move to another cell or out of the grid, a key, a
// click, a wheel turn, a scroll and a focus loss. Natively there is no pointer: nothing shows.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXCellTipWnd;
class CGXGridCore;
struct tagMSG;
typedef DWORD ROWCOL;

class CGXGridCellTips {
public:
    // The timer of the hover wait, on the grid window.
    enum { idHoverTimer = 993 };

    explicit CGXGridCellTips(CGXGridCore* pGrid);
    virtual ~CGXGridCellTips();

    // A mouse move over the grid window (client coordinates) that the grid did not capture.
    virtual void OnGridMouseMove(UINT nFlags, int x, int y);
    // After a resize of the grid: a shown tip is placed over its cell again, or goes when the cell
    // needs none any more.
    virtual void Reposition();
    // Offered each message before dispatch; takes none (the message still reaches its window).
    virtual BOOL OnGridPreTranslateMessage(const tagMSG* pMsg);
    // The hover timer: TRUE when the id was the tip's.
    virtual BOOL OnGridTimer(UINT_PTR nIDEvent);
    // Hides the tip and forgets a pending hover.
    virtual void Cancel();

    // The cell whose tip shows (FALSE when none shows).
    BOOL GetTipCell(ROWCOL& nRow, ROWCOL& nCol) const;
    // The tip window of a kind (1 text, 2 bitmap), NULL until first shown.
    CGXCellTipWnd* GetTipWnd(int nKind) const;

protected:
    // The cell under a client point whose tip would show: FALSE on no cell.
    BOOL CellAt(CPoint point, ROWCOL& nRow, ROWCOL& nCol);
    // Asks the cell's control and shows its tip; FALSE when it needs none.
    BOOL ShowTipFor(ROWCOL nRow, ROWCOL nCol);
    void HideTip();
    void StopHover();
    void StartHover(ROWCOL nRow, ROWCOL nCol, CPoint point);

    CGXGridCore* m_pGrid;
    BOOL m_bShown = FALSE;
    ROWCOL m_nTipRow = 0, m_nTipCol = 0;
    BOOL m_bHover = FALSE;              // the hover timer runs for this cell and point
    ROWCOL m_nHoverRow = 0, m_nHoverCol = 0;
    CPoint m_ptHover;
    BOOL m_bTrackingLeave = FALSE;      // the window reports the pointer's leaving
    BOOL m_bDismissed = FALSE;          // a key, click or scroll ended this cell's tip
    ROWCOL m_nDismissedRow = 0, m_nDismissedCol = 0;
    CGXCellTipWnd* m_apTipWnd[2] = {nullptr, nullptr};

private:
    CGXGridCellTips(const CGXGridCellTips&) = delete;
    CGXGridCellTips& operator=(const CGXGridCellTips&) = delete;
};
