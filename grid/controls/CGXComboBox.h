// The combo-box cell with its own drop-down list: an edit cell with an arrow at the right edge that
// drops a list of the cell's choices ("ChoicesList", one per line) in a popup below the cell. A flag
// word fixed per control id says whether the cell stores the chosen text or its position, and
// whether typing is held to the choices:
//   text-fit (1)        stores the choice the typed text fits (exact, else first prefix), or empty
//   no text-fit (2)     stores the text as typed or chosen
//   zero-based (4)      a chosen item stores its position from 0; typed text is stored as typed
//   one-based (8)       the same from 1
//   display choice (16) with 4 or 8: stores the position, shows the item; only fitting texts
#pragma once

#include "CGXEditControl.h"
#include "CGXComboListBox.h"

class CGXGridCombo;

enum {
    GXCB_TEXTFIT = 1,
    GXCB_NOTEXTFIT = 2,
    GXCB_ZEROBASED = 4,
    GXCB_ONEBASED = 8,
    GXCB_DISPLAYCHOICE = 16,
};

class CGXComboBox : public CGXEditControl {
    GX_DECLARE_CONTROL(CGXComboBox)
public:
    // Room the arrow takes from the text at the right of the cell.
    enum { nArrowWidth = 15 };
    // Height of the list below the cell before it is fitted to its items, pixels.
    enum { nDropDownHeight = 100 };

    CGXComboBox(CGXGridCore* pGrid, UINT nID, UINT nListBoxID, UINT nFlags);
    ~CGXComboBox() override;

    CRuntimeClass* GetWndRuntimeClass() override;
    // Deactivating with the list open closes it (posted).
    void SetActive(BOOL bActive) override;
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    void Reset() override;
    BOOL Store() override;
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // The text (or, with display choice, the position) the flags store for the current text;
    // while it is the text of the value set or picked, that value (a list may show one text twice).
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    // With display choice the item a value names; a value beyond the list shows nothing.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // A pasted or stored text turned into the value the flags store; with text-fit or display
    // choice a text that fits no choice is refused (the cell keeps its value). With display choice
    // a text that is no item's but an item's position (as a copy gives it) is that position.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // With display choice: the item's text, or its position when another item shows that text.
    BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult) override;
    BOOL OnGridMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage, int& nResult) override;
    // Shown as static text while edited, the cell takes no caret: a typed character makes the
    // first choice that begins with it the cell's text (none: nothing changes).
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Alt+Down (and F4) drops the list.
    BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    // The arrow toggles the list.
    void OnClickedButton(CGXChild* pChild) override;
    LRESULT OnGridScroll(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT lResult) override;
    // Lays the arrow out at the cell's right edge, fitted to the text height.
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // The line equal to the text wins over the first line that begins with it; both compared
    // without regard to case. -1 for an empty text.
    int FindChoiceListItem(CString& strResult, LPCTSTR pszText, LPCTSTR pszChoiceList, BOOL bExact) override;
    // With text-fit or display choice only texts that fit a choice pass.
    BOOL ValidateString(const CString& sEdit) override;

    // ---- the window part ----

    BOOL CreateControl(DWORD dwStyle) override;
    virtual CGXGridCombo* CreateListPopup(CWnd* pParentWnd, const CRect& rect);
    virtual CWnd* CreateListWindow(CGXGridCombo* pPopup, UINT nID);
    virtual void ShowListPopup(BOOL bShow);
    virtual BOOL IsListShown();
    virtual void ApplyListSelection(CWnd* pList);
    virtual void FillListWindow(CWnd* pList);
    virtual void CalcListRect(CRect& rect, const CRect& rectCell);
    virtual void DestroyListWindow(CGXGridCombo* pPopup);
    // The private list messages and the few window messages the combo takes before the edit
    // window's own handling; TRUE when taken (the answer in lResult).
    virtual BOOL OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    // The list window's screen rectangle on the desktop: fitted to nItems items of nTextHeight
    // (plus half an item), below the cell, or above it when it would leave the desktop's bottom,
    // moved left when it would leave its right edge, then clipped to the desktop.
    static CRect PASCAL PlaceList(CRect rect, const CRect& rectCellScreen, const CRect& rectDesktop, int nTextHeight,
                                  int nItems, int nItemHeight);

    // The position a stored value names in a list counted from nBase: the whole number counts, so
    // a value past any list (65537) names none. -1 for none.
    static long long PASCAL ValueToChoiceIndex(const CString& sValue, int nBase);

    UINT GetFlags() const { return m_nFlags; }
    BOOL GetShowButtonAlways() const { return m_bAlwaysButton; }
    CGXGridCombo* GetPopup() const { return m_pPopup; }
    CGXChild* GetButton() const { return m_pButton; }

protected:
    // The conversion of GetValue and TextToValue for one style; FALSE (the text
    // left as it is) for a text that fits no choice where the flags store only choices.
    BOOL TextToChoiceValue(CString& str, const CGXStyle& style);
    BOOL HasChoices(const CGXStyle& style) const;
    // The item the list opens on for the cell's value (inactive) or the edit's text (active): the
    // position stored or picked, else the item written so (letter case too), else the first that
    // fits; -1 for none.
    int ListIndexOf(const CString& sText, const CGXStyle& style);
    // Starts editing, brings the cell into view and drops the list (Alt+Down, F4).
    BOOL DropListFromGrid();
#ifdef _WIN32
    void OnListDone();
    void OnListCancel(WPARAM wParam, LPARAM lParam);
    void OnListKillFocus(HWND hNewFocus);
    BOOL IsFocusInside() const;
    CWnd* ListWindow() const;
#endif

    BOOL m_bChoiceList = TRUE;
    BOOL m_bButtonInCurrentCellOnly = FALSE;
    BOOL m_bAlwaysButton = FALSE;
    UINT m_nFlags;
    DWORD m_dwListBoxStyle = 0;
    BOOL m_bStaticDisplay = FALSE;
    BOOL m_bFitArrowToText = TRUE;
    CGXChild* m_pButton = nullptr; // owned by the child list
    UINT m_nListBoxID;
    CGXGridCombo* m_pPopup = nullptr;
    CFont* m_pListFont = nullptr;
    // The edit's text and modified flag when the list dropped: closing the list without a choice
    // gives them back (the arrow keys show their item in the cell while the list is open).
    CString m_strBeforeList;
    BOOL m_bModifiedBeforeList = FALSE;
    // With display choice, the value last set (a picked item sets its position) and its text.
    BOOL m_bPicked = FALSE;
    CString m_sPickedValue;
    CString m_sPickedText;
    // The pick when the list dropped, given back with the text.
    BOOL m_bPickedBeforeList = FALSE;
    CString m_sPickedValueBeforeList;
    CString m_sPickedTextBeforeList;
    int m_nTextHeight = 0;
    int m_nArrowMargin = 1;
};
