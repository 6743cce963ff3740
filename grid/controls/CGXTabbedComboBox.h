// The tabbed (multi-column) combo cell with its own drop-down list: the choice list is a table
// (lines of TAB-separated fields); the cell stores the key column's field and shows the text
// column's, and its list shows the columns side by side, under a header of column titles when the
// first line holds them. Typing completes the text to the first choice it begins with, the rest
// selected so that the next character replaces it. With a unique choice-list id (51055) the
// look-ups go through maps kept in the grid's parameter object, shared by every cell and grid
// that names the id.
#pragma once

#include "CGXComboBox.h"
#include "GXTabbedCell.h"

class CGXTabbedLBoxHeader;

class CGXTabbedComboBox : public CGXComboBox {
    GX_DECLARE_CONTROL(CGXTabbedComboBox)
public:
    enum { idControl = 52541 };
    // The list's item height before the cell's font was measured.
    enum { nDefaultItemHeight = GXTabbedCell::nDefaultItemHeight };

    explicit CGXTabbedComboBox(CGXGridCore* pGrid, UINT nID = idControl, UINT nListBoxID = idControl);
    ~CGXTabbedComboBox() override;

    // Key column, text column, show-all, titles, sort column and the unique id.
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // A modified text that names no choice keeps the user in the cell.
    BOOL OnValidate() override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // The key of the shown text; FALSE when no choice shows it.
    BOOL GetValue(CString& strResult) override;
    // Shows the text of the key, all of it selected (and its line in an open list).
    void SetValue(LPCTSTR pszRawValue) override;
    // The text column's field of the line whose key is the value; empty and FALSE when none.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // A pasted or stored text becomes the key of the line showing it, else a line's key written
    // exactly so (as a copy gives it) is that key; FALSE (text unchanged) when neither.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // The line's text, or its key when another line shows that text.
    BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult) override;
    // A new choice list or tab attributes rebuild the shared maps of the id; the current cell
    // starts again from what was stored.
    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                          const CGXStyle* pOldStyle) override;
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Valid: empty, or the beginning of some choice's text. With the shared maps, a beginning that
    // the edit window holds is replaced there by the text of the choice it begins.
    BOOL ValidateString(const CString& sEdit) override;

    // The popup and its list are made at the first opening and kept, hidden, for the next ones.
    CGXGridCombo* CreateListPopup(CWnd* pParentWnd, const CRect& rect) override;
    CWnd* CreateListWindow(CGXGridCombo* pPopup, UINT nID) override;
    void ShowListPopup(BOOL bShow) override;
    void ApplyListSelection(CWnd* pList) override;
    void FillListWindow(CWnd* pList) override;
    void CalcListRect(CRect& rect, const CRect& rectCell) override;
    void DestroyListWindow(CGXGridCombo* pPopup) override;
    BOOL OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    // Completes the edit's text to the first choice it begins with, the completed tail selected.
    virtual BOOL AutoComplete();

    // What the list and its header draw with.
    const GXTabbedSettings& GetSettings() const { return m_cell.m_tab; }
    int GetColCount() const { return m_cell.GetColCount(); }
    const int* GetColRights() const { return m_cell.GetColRights(); }
    int GetListWidth() const { return m_cell.m_nListWidth; }
    int GetItemHeight() const { return m_cell.m_nItemHeight; }
    COLORREF GetSeparatorColor() const { return m_cell.m_rgbSeparator; }
    COLORREF GetCellBackColor() const { return m_cell.m_rgbCellBack; }
    COLORREF GetCellTextColor() const { return m_cell.m_rgbCellText; }
    CGXTabbedLBoxHeader* GetHeader() const { return m_cell.m_pHeader; }
    // The header's title line (an item string) as the list was last filled.
    const CString& GetTitleItem() const { return m_cell.m_sTitleItem; }
    void SetAutoComplete(BOOL b) { m_bAutoComplete = b; }

    // Fills the column edges from measured widths (at most GX_TABBED_MAX_COLS) and the widths
    // attribute; answers the total list width (the edges' total plus nScrollBar).
    int LayOutColumns(const int* anMeasured, int nMeasured, int nScrollBar);

protected:
    // The cell's choices and the maps of its style (NULL without a unique id).
    CMapStringToString* TextMap(const CGXStyle& style);
#ifdef _WIN32
    void PlaceHeader(const CRect& rectCellScreen);
    int FindItemByText(CWnd* pList, const CString& sText) const;
#endif

    // Settings, colours, columns and header, as the window variant keeps them.
    GXTabbedCell m_cell;
    BOOL m_bAutoComplete = TRUE;
    int m_nLastUniqueId = 0;
    BOOL m_bInChar = FALSE;
    CGXGridCombo* m_pKeptPopup = nullptr; // owned: the list's popup between openings
};
