// A radio-button cell with an active state: buttons one under the other or side by side (user
// attribute 51057 "1"), each text left of its button unless 52568 is "1". While the cell is
// current, clicks and the space key change a private copy of the cell's style, stored into the
// cell when the grid asks the control to store. Delete clears the choice while active.
#pragma once

#include "CGXRadioButton.h"

class CGXRadioButtonEx : public CGXRadioButton {
    GX_DECLARE_CONTROL(CGXRadioButtonEx)
public:
    enum { idControl = 20137, idControl3d = 20136 };
    enum { idAlignment = 51057, idTextAlignment = 52568 };

    CGXRadioButtonEx(CGXGridCore* pGrid, BOOL bDraw3d = FALSE);

    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    BOOL Store() override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A click into a covered block counts for its top-left cell.
    BOOL IsCoveredCellTarget() override;

    // Registers 51057 and 52568, each edited as a zero-based drop-down of its choices.
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

protected:
    BOOL IsHorizontal(const CGXStyle& style) override;
    BOOL IsTextRight(const CGXStyle& style) override;
    void Choose(int nIndex) override;

private:
    // Becomes active for an edit when the grid allows it.
    BOOL BeginEdit();

    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
};
