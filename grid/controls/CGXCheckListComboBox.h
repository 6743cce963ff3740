// The check-list combo cell: a combo cell whose drop-down list is a check list. The first line of
// the choice list is the caption the cell always shows; lines 1 to n are the items, and item i
// (from 0, the caption not counted) is bit i of the stored value, a 32-bit mask written as a
// decimal number (empty when nothing is checked). Only the first 32 items are listed: the mask
// holds no more. The cell takes no typed text; Alt+Down or the arrow drops the list.
#pragma once

#include "CGXComboBox.h"

class CGXCheckListComboBox : public CGXComboBox {
    GX_DECLARE_CONTROL(CGXCheckListComboBox)
public:
    enum { idControl = 52542 };
    // Items a mask can hold.
    enum { nMaxItems = 32 };

    explicit CGXCheckListComboBox(CGXGridCore* pGrid, UINT nID = 0, UINT nListBoxID = 0);

    // The caption (the choice list's first line), whatever the value.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // A pasted or stored text is a mask of checks (decimal, at most 32 bits), stored as
    // MaskToValue writes it; an empty text checks nothing. Any other text (the caption a copy of
    // the cell gives, an item's text) is refused: it would read as no checks.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // Ctrl+V in the edited cell reads the text as TextToValue does: a mask is stored, any other
    // text is refused with a beep (FALSE). The edit window shows the caption, which read as the
    // cell's text would empty the checks.
    BOOL Paste() override;
    // A copy holds the mask (the caption says nothing of the checks), which pastes back.
    BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult) override;
    // The caption as static text; the active cell hides its edit window and gets the frame.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // Only system keys reach the cell (Alt+Down drops the list); the rest is the grid's.
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;

    BOOL ProcessCharacter(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    DWORD CalcEditStyle(CRect& rect, int& nLineHeight) override;
    CWnd* CreateListWindow(CGXGridCombo* pPopup, UINT nID) override;
    void FillListWindow(CWnd* pList) override;
    void ApplyListSelection(CWnd* pList) override;
    BOOL OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;

    // The mask of a stored value: its leading decimal number cut to 32 bits; 0 for an empty or
    // non-numeric value.
    static DWORD PASCAL ValueToMask(LPCTSTR pszValue);
    // The value of a mask: decimal digits, or empty for no checks.
    static CString PASCAL MaskToValue(DWORD dwMask);

    int GetItemCount() const { return m_nItemCount; }

protected:
#ifdef _WIN32
    void OnCheckListClose();
#endif
    int m_nItemCount = 0;
};
