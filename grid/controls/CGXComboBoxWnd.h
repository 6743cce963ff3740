// The combo-box cell over a system combo box: while the current cell is edited a real combo-box
// window ("GXCOMBOBOX", a child of the grid window) lies over it and the system's own drop-down
// list is used; every other cell is drawn as static text. One object serves all cells of its id
// in a grid: Init binds it to a cell and fills the window from the cell's choices, the window moves
// from cell to cell, and the value goes back into the grid only through Store. Two styles are made
// by the factory: an editable drop-down (52528) and a drop-down list (52529). The dropped list
// shows at most 8 items.
#pragma once

#include "CGXStatic.h"
#include "GXCellWindow.h"

class CGXChild;
class CGXComboBoxWndPart;
class CGXComboEditPart;

class CGXComboBoxWnd : public CGXStatic {
    GX_DECLARE_CONTROL(CGXComboBoxWnd)
public:
    enum { idDropDown = 52528, idDropDownList = 52529 };
    // The window styles of the two factory ids: WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWN, and
    // WS_VSCROLL | CBS_DROPDOWNLIST.
    enum : DWORD { styleDropDown = 0x00200042, styleDropDownList = 0x00200003 };
    // Items the dropped list shows at most before it scrolls.
    enum { nMaxDroppedItems = 8 };

    explicit CGXComboBoxWnd(CGXGridCore* pGrid);
    ~CGXComboBoxWnd() override;

    // Creates the window with the style and id (later, at the first Init, when the grid has no
    // window yet).
    void CreateControlWindows(DWORD dwStyle, UINT nID);
    // The factory's two controls.
    static CGXControl* PASCAL CreateDropDown(CGXGridCore* pGrid);
    static CGXControl* PASCAL CreateDropDownList(CGXGridCore* pGrid);

    CRuntimeClass* GetWndRuntimeClass() override;
    CWnd* GetWndPtr() const override;
    // Becoming active (re)loads the cell's style; only a control with a window can be active, and
    // a control that stops being active hides its window.
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;

    // Binds the cell, fills the list with its choices and selects its value; not modified.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // A modified value goes into the cell; TRUE when there was nothing to store.
    BOOL Store() override;

    // The active current cell's window covers the whole text area; other cells keep room for the
    // arrow where it is drawn.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;

    // Editable: the window text; drop-down list: the selected item (empty without one).
    void GetCurrentText(CString& strResult) override;
    BOOL SetCurrentText(const CString& str) override;
    // The current text, or with an index base the selected position plus the base.
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    // With an index base and display choice the item a stored position names (its whole number:
    // a position past the list names none).
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // A drop-down list stores no empty text.
    BOOL StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags, const CGXStyle* pStyle) override;
    // With an index base or display choice a text is stored as the choice it fits; one that fits
    // none is refused.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    void Hide() override;

    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // Home and End start editing with the caret at the start or the end.
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Typing: a drop-down list selects the next item that begins with the text (the same letter
    // again cycles through the matches); an editable combo takes the text.
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override;
    // Alt+Down (and F4) starts editing and drops the list.
    BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The dropped list moves to the cell's item once, as it first paints (ItemOnDrop).
    HBRUSH OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    // pFindState is a GXFindRecord.
    BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect) override;
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;
    void GetSelectedText(CString& strResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL ValidateString(const CString& sEdit) override;
    // The arrow of an inactive cell: activates the cell and drops its list.
    void OnClickedButton(CGXChild* pChild) override;
    // The arrow at the cell's right edge, 15 pixels wide.
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    CGXChild* GetButton() const { return m_pButton; }

    // ---- the window part ----

    // The window rectangle for a cell's text area (a copy; derived classes widen it).
    virtual void CalcComboRect(CRect& rectCombo, const CRect& rectCell);
    // A key pressed in the window: TRUE when it went to the grid and the grid took it.
    virtual BOOL FilterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Opens a list whose opening waited for the focus; answers whether the list is dropped.
    virtual BOOL ShowPendingDropDown();
    // Every message of the combo window (bEdit: of its edit part); TRUE when the control took it.
    virtual BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult, BOOL bEdit);
    // WM_MEASUREITEM, WM_DRAWITEM, WM_COMPAREITEM and WM_DELETEITEM of an owner-drawn style, which
    // the combo box sends to its parent, the grid window, and the grid hands back to the window:
    // TRUE when answered (lResult). Plain styles answer nothing.
    virtual BOOL OnOwnerDrawMessage(UINT nMessage, LPARAM lParam, LRESULT& lResult);
    HWND GetComboHwnd() const;
    BOOL IsDropDownList() const;

    // Where a key pressed in the window goes (window-free rule of FilterKeyDown): FALSE keeps it in
    // the window. nSelStart/nSelEnd/nTextLen describe an editable combo's edit selection.
    static BOOL PASCAL KeyGoesToGrid(UINT nChar, BOOL bCtrl, BOOL bKeepKeys, BOOL bDropped, BOOL bEditable,
                                     int nSelStart, int nSelEnd, int nTextLen);
    // The window height that shows nItems list items of nItemHeight below a field of nFieldHeight,
    // at most nMaxDroppedItems of them (with half an item to spare: the list keeps whole items).
    static int PASCAL DroppedWindowHeight(int nFieldHeight, int nItemHeight, int nItems);

protected:
    // Fills the window's list from the style's choices (Init, with the fill switch): one item per line.
    virtual void FillComboWindow(const CGXStyle& style);
    // The edit part that takes over an editable combo's edit child.
    virtual CGXComboEditPart* CreateEditPart();
    // The active cell's window got its font (text height nTextHeight) and field height: item
    // heights may follow before the dropped list's room is measured.
    virtual void OnComboFontSet(int nTextHeight);
    // The window height that leaves room below a field of nFieldHeight for the dropped list.
    virtual int CalcDroppedWindowHeight(int nFieldHeight);

    LRESULT SendCombo(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL IsWndVisible() const;
    BOOL IsDropped() const;
    CString WndText() const;
    CString ItemText(int nIndex) const;
    void SetEditSel(int nStart, int nEnd);
    void GetEditSel(int& nStart, int& nEnd) const;
    // Selects the next item after the current one that begins with the text, from the top again
    // after the last; TRUE when one was found.
    BOOL SelectNextMatch(const CString& sText);
    // The text rectangle r cut to the text's height (plus 2) where the style's vertical alignment
    // puts the text; answers that height.
    static int FitToText(CRect& r, int nTextHeight, const CGXStyle& style);
    // A cell other than the edited one, owner-drawn: its value's item drawn through WM_DRAWITEM
    // (OnOwnerDrawMessage) in the text area, framed unless the cell has a 3-D frame.
    void DrawOwnerDrawnCell(CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                            const CGXStyle* pStandardStyle);
    // Leaves the part of the window (placed at ptWnd, grid client coordinates) that reaches over
    // frozen rows, frozen columns or headers out of the window's region.
    void KeepOffFrozenCells(ROWCOL nRow, ROWCOL nCol, CPoint ptWnd);
    void ActivateFromClick();
    // Gives back the item and text the cell held when the list dropped.
    void RestoreSaved();
    // Starts editing, brings the cell into view and drops the list (Alt+Down, F4).
    BOOL DropFromGrid();
    // The item the dropped list opens on; -1 leaves the system's choice.
    virtual int ItemOnDrop();
    // The item whose text is the text written so (letter case too), else one equal ignoring case;
    // -1 for none or an empty text.
    int FindItemExact(const CString& sText) const;
    BOOL CreateWindows();

    int m_nFrameMargin = 3;
    BOOL m_bFillWithChoiceList = TRUE;
    BOOL m_bWantArrowKeys = FALSE;
    BOOL m_bFitArrowToText = FALSE;
    int m_nIndexValue = -1;
    BOOL m_bDispChoice = FALSE;
    BOOL m_bDropDownOnClick = TRUE;
    BOOL m_bInactiveDrawAllCell = FALSE;
    BOOL m_bArrowOnlyInCurrentCell = TRUE;
    BOOL m_bFrameInside = FALSE;
    BOOL m_bNotOwnerDrawn = TRUE;
    CGXComboEditPart* m_pEditPart = nullptr;
    CGXComboBoxWndPart* m_pWnd = nullptr;
    CGXChild* m_pButton = nullptr; // owned by the child list
    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
    // The window's font at the grid's zoom (derived controls measure with m_window.GetFont()).
    GXCellWindow m_window;
    COLORREF m_rgbHighlight = 0;
    COLORREF m_rgbEditBackground = 0xFFFFFF;
    int m_nSelStart = 0;
    int m_nSelEnd = -1;
    BOOL m_bDropPending = FALSE;
    BOOL m_bDrawFrame = TRUE;
    int m_nTextHeight = 0;
    CString m_sSavedText;
    int m_nSavedPos = -1;
    BOOL m_bSavedModified = FALSE;
    // The list dropped and has not yet been moved to the cell's item.
    BOOL m_bDropSelectPending = FALSE;
    // The list closes by Enter: its item is kept.
    BOOL m_bCloseAccepted = FALSE;
    DWORD m_dwStyle = 0;
    UINT m_nID = 0;
};
