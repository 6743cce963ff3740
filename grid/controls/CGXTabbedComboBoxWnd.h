// The tabbed (multi-column) combo cell over a system combo box: the choice list is a table (lines
// of TAB-separated fields); the cell stores the key column's field and shows the text column's.
// While the cell is edited an owner-drawn "GXCOMBOBOX" window lies over it whose dropped list
// draws the columns side by side, under a header of column titles when the first line holds them.
// Two styles are made by the factory: an editable drop-down (52539), whose edit completes typed
// text to the first fitting choice and refuses characters that fit none, and a drop-down list
// (52540). The item messages reach the control through the grid window, the combo box's parent.
#pragma once

#include "CGXComboBoxWnd.h"
#include "GXTabbedCell.h"

class CGXTabbedLBoxHeader;

class CGXTabbedComboBoxWnd : public CGXComboBoxWnd {
    GX_DECLARE_CONTROL(CGXTabbedComboBoxWnd)
public:
    enum { idDropDown = 52539, idDropDownList = 52540 };
    // The combo-box types of the two ids: editable drop-down, drop-down list.
    enum : DWORD { styleDropDown = 0x0002, styleDropDownList = 0x0003 };
    // The list's item height before the cell's font was measured.
    enum { nDefaultItemHeight = GXTabbedCell::nDefaultItemHeight };

    explicit CGXTabbedComboBoxWnd(CGXGridCore* pGrid);
    ~CGXTabbedComboBoxWnd() override;

    // The factory's two controls.
    static CGXControl* PASCAL CreateDropDown(CGXGridCore* pGrid);
    static CGXControl* PASCAL CreateDropDownList(CGXGridCore* pGrid);
    // Key column, text column, show-all, titles and sort column (no unique id: no shared maps).
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

    // The combo window with the style, owner-drawn with strings and a scroll bar, its height free.
    void Create(DWORD dwStyle, UINT nID);

    // Binds the cell: reads its tab attributes and fills the window with its choices' item strings.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // A modified text that names no choice keeps the user in the cell.
    BOOL OnValidate() override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // Drop-down list: the selected item's text field; editable: the edit's text.
    void GetCurrentText(CString& strResult) override;
    // Selects the line whose key is the value (none when no line has it).
    void SetValue(LPCTSTR pszRawValue) override;
    // The key of the line showing the current text; FALSE when none shows it.
    BOOL GetValue(CString& strResult) override;
    // The text column's field of the line whose key is the value; empty and FALSE when none.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // A pasted or stored text becomes the key of the line showing it, else a line's key written
    // exactly so (as a copy gives it) is that key; FALSE (text unchanged) when neither.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // The line's text, or its key when another line shows that text.
    BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult) override;
    // New choices, tab attributes or control start the current cell again from what was stored.
    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                          const CGXStyle* pOldStyle) override;
    void Hide() override;
    // Valid: empty, or the beginning of some choice's text.
    BOOL ValidateString(const CString& sEdit) override;
    // Typing into an editable cell completes like typing into its edit.
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The dropped list widened to the columns, on the screen, under its header.
    HBRUSH OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    BOOL FilterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult, BOOL bEdit) override;
    BOOL OnOwnerDrawMessage(UINT nMessage, LPARAM lParam, LRESULT& lResult) override;

    // A character typed into the edit (the edit part's WM_CHAR): the edit takes it, then its text
    // completes to the item showing it exactly, else to the first item it begins with, the
    // completed tail selected; a character after which no item fits is refused. FALSE when the
    // edit is to handle the character alone.
    BOOL OnEditChar(UINT nChar, LPARAM lParam);
    // Which item begins with the text (the list's prefix search over the leading text fields).
    int FindItemPrefix(const CString& sText) const;
    // Which item shows the text exactly (written so first, then ignoring letter case); -1 when none.
    int FindItemByText(const CString& sText) const;
    // The first item whose key is the value (letter case ignored, as the key is shown); -1 when none.
    int FindItemByKey(const CString& sKey) const;

    // What the list and its header draw with.
    const GXTabbedSettings& GetSettings() const { return m_cell.m_tab; }
    int GetColCount() const { return m_cell.GetColCount(); }
    const int* GetColRights() const { return m_cell.GetColRights(); }
    int GetListWidth() const { return m_cell.m_nListWidth; }
    int GetItemHeight() const { return m_cell.m_nItemHeight; }
    COLORREF GetCellBackColor() const { return m_cell.m_rgbCellBack; }
    COLORREF GetCellTextColor() const { return m_cell.m_rgbCellText; }
    CGXTabbedLBoxHeader* GetHeader() const { return m_cell.m_pHeader; }
    // The header's title line (an item string) as the list was last measured.
    const CString& GetTitleItem() const { return m_cell.m_sTitleItem; }

    // Fills the column edges from measured widths (at most GX_TABBED_MAX_COLS) and the widths
    // attribute; answers the total list width (the edges' total plus nScrollBar).
    int LayOutColumns(const int* anMeasured, int nMeasured, int nScrollBar);

protected:
    void FillComboWindow(const CGXStyle& style) override;
    CGXComboEditPart* CreateEditPart() override;
    void OnComboFontSet(int nTextHeight) override;
    int CalcDroppedWindowHeight(int nFieldHeight) override;
    // The picked line while the edit still shows its text, else the line showing the text.
    int ItemOnDrop() override;

    // The choice lines of a style as the list shows them (sorted, without the title line).
    void ChoiceLines(const CGXStyle& style, CStringArray& lines, CString* psTitle = NULL) const;
    CString ItemString(int nIndex) const;
#ifdef _WIN32
    void MeasureColumns();
    void DrawItem(const DRAWITEMSTRUCT* pDIS);
    void HideHeader();
    // Places the dropped list (screen rectangle) and the header over it.
    void PlaceDroppedList(HWND hList);
#endif

    // Settings, colours, columns and header, as the edit-based variant keeps them.
    GXTabbedCell m_cell;
    BOOL m_bFilling = FALSE;
    BOOL m_bPlacing = FALSE;
    // The edit's text was typed since a line was picked or set: it names the first line showing it.
    BOOL m_bTextTyped = FALSE;
    // The item last picked or set; the system list, dropped, selects the first item showing the
    // edit's text instead.
    int m_nPickedItem = -1;
    // The pick when the list dropped, given back when it closes without a choice.
    int m_nSavedPickedItem = -1;
    BOOL m_bSavedTextTyped = FALSE;
    CRect m_rectPlacedList;
};
