// The edit cell: every cell that names no other control is shown and edited through it. An inactive
// cell is drawn as static text; the current cell, while being edited, gets a real edit window laid
// over its text area. One object serves all cells of its id in a grid: Init binds it to a cell, the
// text moves from the cell's style into the window there, and back into the grid only through Store.
// The window (CGXEditWnd, a child of the grid window) is created at the first Init, moved from cell
// to cell and hidden, never destroyed, between cells.
#pragma once

#include "CGXStatic.h"
#include "GXCellWindow.h"

class CGXEditWnd;

class CGXEditControl : public CGXStatic {
    GX_DECLARE_CONTROL(CGXEditControl)
public:
    enum { idControl = 52512 };

    CGXEditControl(CGXGridCore* pGrid, UINT nID = idControl);
    ~CGXEditControl() override;

    CRuntimeClass* GetWndRuntimeClass() override;
    CWnd* GetWndPtr() const override;
    // Becoming active (re)loads the cell's style; only a control with a window can be active.
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;

    // Binds the cell and puts its value into the window, all of it selected, not modified.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // A modified text goes into the cell through the grid's value store; TRUE when there was
    // nothing to store.
    BOOL Store() override;
    // A pasted text is read as a typed one: one field pasted into a number cell that reads as its
    // format shows numbers is stored as that number.
    BOOL StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags, const CGXStyle* pStyle) override;
    // A text longer than the cell's maximum length is refused with a beep.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    BOOL OnEndEditing() override;
    // Asked with TRUE whether the cell's text may float: only a cell with text does. Asked with
    // FALSE whether it may be floated over: only an empty cell may.
    BOOL CanFloatCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, BOOL bFloat) override;
    // Any cell but the active one is drawn as static text; the active one gets its window there.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;

    void GetCurrentText(CString& strResult) override;
    BOOL SetCurrentText(const CString& str) override;
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    void Hide() override;

    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // While the grid has the keyboard: Home and End start editing with the caret there, Delete
    // empties the cell (when the grid does not delete directly).
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A printable character starts editing with that character.
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override;

    // pFindState is a GXFindRecord.
    BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect) override;
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;
    void GetSelectedText(CString& strResult) override;
    // While editing, the selected text (the whole text when nothing is selected).
    BOOL Copy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The text a paste into the selection would leave must pass ValidateString.
    BOOL ValidatePaste(const CString& sPaste) override;

    // ---- the window part ----

    // Decides what a character typed into the window does: TRUE lets the window (and then the
    // grid) process it; FALSE means it was dealt with, leaving text to insert pending.
    virtual BOOL ProcessCharacter(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Creates the window, child of the grid window, with an empty rectangle.
    virtual BOOL CreateControl(DWORD dwStyle);
    // The style the window needs for the current cell and text; rect and nLineHeight are the
    // window's client rectangle (bottom at least one line) and line height.
    virtual DWORD CalcEditStyle(CRect& rect, int& nLineHeight);
    // Re-creates the window when its style no longer fits the text, then keeps the caret's line
    // visible.
    void UpdateEditWindow();
    // Every message of the window; TRUE when the control took it (the answer in lResult).
    BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    HWND GetEditHwnd() const;
    UINT GetWindowId() const { return m_nID; }
    UINT GetMaxLength() const { return m_nMaxLength; }

    // Set while an input-method composition is open: the active cell is not redrawn meanwhile.
    static BOOL imeComposing;

protected:
    // A number cell edits its number as shown ("1,234.50", "12.5%", "12.12.2026"): a text that
    // reads back as its format shows numbers is that number, so the cell stays a number; so is it
    // in any cell whose format shows numbers, empty or holding a text.
    static BOOL ReadShownNumber(const CString& sText, const CGXStyle& style, double& d);
    // Whether a number format prints the value as a number (a date, a time): 1-11, 13, 14, 16-18, 23-28.
    static BOOL FormatShowsNumbers(unsigned nFormat);
    BOOL StoreNumber(ROWCOL nRow, ROWCOL nCol, double d, UINT nFlags);
    LRESULT SendEdit(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CString GetWndText() const;
    void SetWndText(const CString& s);
    void GetSel(int& nStart, int& nEnd) const;
    void SetSel(int nStart, int nEnd);
    BOOL IsWndVisible() const;
    // The grid scrolls the cell into view (or refreshes it when no scroll was needed).
    void ScrollCellInView();
    // Starts editing from the grid's side: bound, active, caret at nCaret (-1: the end).
    BOOL StartEditing(int nCaret);
    // The character position under a point of the grid window, -1 when none is hit; the text laid
    // out is pText, else the current text.
    int CharFromPoint(CPoint pt, const CString* pText = nullptr);
    // Where a click at pt puts the caret (-1: no character hit, the whole text is selected);
    // bClamp keeps a single click's caret inside the text. The character under the point here.
    virtual int ClickTarget(CPoint pt, BOOL bClamp);
    void ApplyClickSelection(int nPos);
    BOOL WndKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL WndChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL WndKeyToGrid(UINT nMessage, WPARAM wParam, LPARAM lParam);
    // Empties the clipboard, opened with the grid window.
    void EmptyClipboardOfGrid();
    void WndLButtonDown(WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    void WndStyleChanged(WPARAM wParam, LPARAM lParam);
    void InsertPendingText();
    void RecreateWindow(DWORD dwStyle);
    // The last line the window shows whole, counted from the first visible line nFirst.
    int CalcLastVisibleLine(int nFirst, int nLineHeight) const;

    CGXEditWnd* m_pWnd = nullptr;
    BOOL m_bAutoSize = FALSE;
    BOOL m_bVertScroll = FALSE;
    BOOL m_bNoAlign = FALSE;
    UINT m_nID;
    BOOL m_bActive = FALSE;
    // The window's font at the grid's zoom (derived controls measure with m_window.GetFont()).
    GXCellWindow m_window;
    COLORREF m_rgbHighlight = 0;
    DWORD m_dwEditStyle = 0;
    DWORD m_dwEditAlign = 0;
    BOOL m_bUpdateEditWindow = FALSE;
    int m_nLineHeight = 0;
    int m_nWidestChar = 0;
    COLORREF m_rgbBackground = 0xFFFFFF;
    BOOL m_bAllowEnter = FALSE;
    BOOL m_bWrap = FALSE;
    BOOL m_bRtl = FALSE;
    CString m_sPendingInsert;
    BOOL m_bInserting = FALSE;
    UINT m_nMaxLength = 0;
    BYTE m_nLeadByte = 0;
};
