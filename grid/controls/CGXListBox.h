// The list-box cell: the cell's choice list shown as a list inside the cell itself. Inactive cells
// are painted as a column of lines with the cell's value inverted; the active current cell holds
// a real list window ("GXLISTBOX", a child of the grid window) in which the user picks a line. The
// value of the cell is the text of the selected line. One object serves all cells of its id in a
// grid: Init binds it to a cell and fills the window from the cell's choices; only a change of the
// selection marks the cell modified, so visiting a cell whose value is no line keeps that value.
#pragma once

#include "CGXControl.h"
#include "GXCellWindow.h"

class CGXListBoxWnd;

class CGXListBox : public CGXControl {
    GX_DECLARE_CONTROL(CGXListBox)
public:
    enum { idControl = 52522 };

    CGXListBox(CGXGridCore* pGrid, UINT nID = idControl);
    ~CGXListBox() override;

    CRuntimeClass* GetWndRuntimeClass() override;
    CWnd* GetWndPtr() const override;
    // Becoming active (re)loads the cell's style; only a control with a window can be active, and
    // a control that stops being active hides its window.
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;

    // Binds the cell, fills the window with its choices and selects its value; not active, not
    // modified.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // A changed selection goes into the cell (empty without a selection); TRUE when there was
    // nothing to store.
    BOOL Store() override;

    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    // Wide enough for the widest choice, high enough for all of them.
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    // Inactive cells: the lines, the value's line inverted and scrolled into sight. The active
    // bound cell: the window laid over the cell.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;

    // Active: the selected line (empty without one); inactive: the cell's display text.
    void GetCurrentText(CString& strResult) override;
    // Selects the first line that begins with the text.
    BOOL SetCurrentText(const CString& str) override;
    void Hide() override;

    // A click that may activate the cell activates it and selects the clicked line at once.
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // While the grid has the keyboard: a key the list keeps (Up, Down, paging) activates the cell
    // and moves the selection; Left, Right, Tab, Enter and the like stay the grid's.
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A selection change from the window marks the cell modified (unless it is read-only).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // ---- the window part ----

    // Fills the window with the bound cell's choices and selects the line of its value.
    virtual void FillList();
    // Creates the window, child of the grid window, with an empty rectangle.
    virtual BOOL CreateControl();
    // Every message of the window; TRUE when the control took it (the answer in lResult).
    BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    HWND GetListHwnd() const;
    UINT GetWindowId() const { return m_nID; }

    // The line drawn first in an inactive cell: as many lines are skipped as needed for the
    // selected line (-1: none) to be the last that fits; at least one line always counts as
    // fitting.
    static int PASCAL FirstDrawnLine(int nSelected, int nCellHeight, int nLineHeight);
    // Whether a key pressed in the list belongs to the grid: Tab, Enter, Escape, Left, Right,
    // Delete, F1-F24, and every key with Ctrl held.
    static BOOL PASCAL KeyGoesToGrid(UINT nChar, BOOL bCtrl);
    // Frame inset m of the list: half the sizing-frame width, at least 2.
    static int PASCAL FrameInset();

protected:
    LRESULT SendList(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL IsWndVisible() const;
    // The selected line's text, empty without a selection.
    CString SelectedText() const;
    BOOL ActivateFromGrid();

    CGXListBoxWnd* m_pWnd = nullptr;
    UINT m_nID;
    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
    // The window's font at the grid's zoom.
    GXCellWindow m_window;
    COLORREF m_rgbHighlight = 0;
    COLORREF m_rgbBackground = 0;
};
