// A check-box cell with a modify state: while the cell is current, clicks and the space key change
// a private copy of the cell's style, and the value reaches the cell only when the grid asks the
// control to store (for example when the current cell moves on), as an edit cell's text does.
// Delete empties the edited value while the control is active.
#pragma once

#include "CGXCheckBox.h"

class CGXCheckBoxEx : public CGXCheckBox {
    GX_DECLARE_CONTROL(CGXCheckBoxEx)
public:
    enum { idControl = 20130, idControl3d = 20131 };

    CGXCheckBoxEx(CGXGridCore* pGrid, BOOL bDraw3d = FALSE, UINT nScreenBitmapId = 0, UINT nPrintBitmapId = 0);

    // Turning active starts the edit from a fresh copy of the cell's style.
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The edited value goes into the cell when it was changed.
    BOOL Store() override;
    // The own cell shows the edited value while active.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The toggle changes the edited value only.
    void OnClickedButton(CGXChild* pChild) override;

private:
    // The edited value changed: redrawn at once and reported to the grid.
    void EditedValueChanged();

    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
};
