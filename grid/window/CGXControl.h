// The base of every cell control: the object that draws a cell, takes the keyboard and mouse while
// the cell is current, holds the text being edited and writes it back. Every step the grid asks of
// a control is a virtual operation here with a default (most do nothing or ask the grid), so a
// simple control overrides only drawing and value handling. The base also keeps the in-cell
// children, forwards clipboard and find-and-replace requests and checks entered values against
// the validation user attributes (51011 minimum, 51012 maximum, 51013 warning text).
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXGridCore;
class CGXStyle;
class CGXStylesMap;
class CGXChild;
class CGXCellTipBase;

typedef DWORD ROWCOL;
struct tagMSG;
#ifndef _WIN32
typedef struct HBRUSH__* HBRUSH;
#endif

// Every control class answers its own class record; the chain of records is walked by IsKindOf.
#define GX_DECLARE_CONTROL(class_name)                          \
public:                                                         \
    static const AFX_DATA CRuntimeClass class##class_name;     \
    CRuntimeClass* GetRuntimeClass() const override;

#define GX_IMPLEMENT_CONTROL(class_name, base_class_name) \
    QEL_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

class CGXControl {
public:
    // User attributes of validation and right-to-left reading.
    enum {
        idValidMin = 51011,
        idValidMax = 51012,
        idValidWarning = 51013,
        idRtlReading = 52570,
    };

    explicit CGXControl(CGXGridCore* pGrid);

    // ---- virtual operations, in their slot order ----

    // Deletes the cached style, every child and the child list, and the cell tip.
    virtual ~CGXControl();
    static const AFX_DATA CRuntimeClass classCGXControl;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // The base control has no window.
    virtual CRuntimeClass* GetWndRuntimeClass();
    virtual CWnd* GetWndPtr() const;
    virtual void SetActive(BOOL bActive);
    virtual BOOL IsActive();
    // Whether an active control stays shown when its cell is scrolled out of the visible area.
    virtual BOOL KeepVisibleOnScroll();
    virtual void SetModify(BOOL bModified);
    virtual BOOL GetModify();

    // Binds the control to a cell: not active, not modified, style freed, children laid out.
    virtual void Init(ROWCOL nRow, ROWCOL nCol);
    virtual void Reset();
    // Writes the edited value back; the base has nothing to store.
    virtual BOOL Store();
    virtual BOOL OnValidate();
    virtual BOOL OnStartEditing();
    virtual void OnModifyCell();
    virtual BOOL OnCancelEditing();
    virtual void OnCanceledEditing();
    virtual BOOL OnEndEditing();
    virtual BOOL OnLeftCell(ROWCOL nOldRow, ROWCOL nOldCol, ROWCOL nNewRow, ROWCOL nNewCol);
    virtual BOOL OnValidateCell();

    // The cell's text area: the cell rectangle (given, or from the grid) less borders and grid lines.
    virtual CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL);
    virtual CSize AddBorders(CSize size, const CGXStyle& style);
    virtual CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle, BOOL bVert);
    // Whether the cell's text may float into (or flood) its neighbours; not for the base.
    virtual BOOL CanFloatCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, BOOL bFloatOrFlood);
    virtual BOOL HasValueText(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);
    virtual void DrawFrame(CDC* pDC, const CRect& rect, const CGXStyle& style);
    virtual void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                      const CGXStyle* pStandardStyle);

    virtual void GetCurrentText(CString& strResult);
    virtual BOOL SetCurrentText(const CString& str);
    virtual BOOL GetValue(CString& strResult);
    virtual void SetValue(LPCTSTR pszRawValue);
    // The display text of a value (the style's value when none is given).
    virtual BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                const CGXStyle& style);
    // Lines go to successive rows, tab-separated fields to successive columns from the cell on.
    virtual BOOL StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags,
                                  const CGXStyle* pStyle);
    // Turns a typed or pasted text into the value to store; the base stores the text as it is.
    virtual BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle);
    virtual BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                  const CGXStyle* pOldStyle);
    // Puts the value being edited into a style when the control is bound to that cell.
    virtual BOOL UpdateStyleFromText(ROWCOL nRow, ROWCOL nCol, CGXStyle& style);
    // The same, under the name floating cells use for it.
    BOOL StoreEditTextInStyle(ROWCOL nRow, ROWCOL nCol, CGXStyle& style)
    {
        return UpdateStyleFromText(nRow, nCol, style);
    }

    // Choice lists: one choice per line (a line ends at CR LF, LF or CR; a final line end starts no
    // further choice).
    virtual BOOL GetChoiceListItem(CString& strResult, LPCTSTR pszChoiceList, int nIndex);
    virtual int FindChoiceListItem(CString& strResult, LPCTSTR pszText, LPCTSTR pszChoiceList, BOOL bExact);

    virtual void Hide();
    virtual void Refresh();

    // Mouse messages (point in grid-window client coordinates); TRUE when taken.
    virtual BOOL OnMouseMove(UINT nFlags, CPoint pt);
    virtual BOOL OnMouseMoveOver(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt);
    virtual BOOL OnLButtonDown(UINT nFlags, CPoint pt);
    virtual BOOL OnMButtonDown(UINT nFlags, CPoint pt);
    virtual BOOL OnRButtonDown(UINT nFlags, CPoint pt);
    virtual BOOL OnLButtonUp(UINT nFlags, CPoint pt);
    virtual BOOL OnMButtonUp(UINT nFlags, CPoint pt);
    virtual BOOL OnRButtonUp(UINT nFlags, CPoint pt);
    virtual BOOL OnLButtonDblClk(UINT nFlags, CPoint pt);
    virtual BOOL OnMButtonDblClk(UINT nFlags, CPoint pt);
    virtual BOOL OnRButtonDblClk(UINT nFlags, CPoint pt);
    // The control's say when its window is clicked while the grid is not active (result in nResult).
    virtual BOOL OnGridMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage, int& nResult);
    // Whether a click into a covered cell counts as a click on the covered block's top-left cell.
    virtual BOOL IsCoveredCellTarget();

    // Offers a key to the active child, then to the key handlers below.
    virtual BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnGridSysDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    virtual BOOL Copy();
    virtual BOOL Paste();
    virtual BOOL Cut();
    virtual BOOL CanCopy();
    virtual BOOL CanCut();
    virtual BOOL CanPaste();
    // Puts a text on the clipboard as plain text (emptied first when the control opened it).
    BOOL CopyTextToClipboard(const CString& sText);
    // The text a copy of the cell puts on the clipboard: the text it shows (GetControlText).
    virtual BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style,
                             CString& strResult);
    // GetCopyText of a cell that shows one of its choices: the text it shows, or its value where
    // that text reads back (TextToValue) as another choice (two items show one text) or names
    // no choice, so that a paste gives the same item or is refused.
    BOOL GetChoiceCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult);
    // The text a cell is compared by: its value (a cell may give a text that orders better).
    virtual BOOL GetComparableValue(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, CString& strResult);
    virtual BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bCurrentPos, BOOL bSetCell);
    virtual void ReplaceSel(LPCTSTR pszReplaceText);
    virtual BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol);
    virtual void GetSelectedText(CString& strResult);
    // An in-cell button completed a click: the grid is told (OnClickedButtonRowCol).
    virtual void OnClickedButton(CGXChild* pChild);
    // A command or notification from the control's window.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A grid message after the grid handled it, with its result: while the control is active,
    // scroll messages hide it when its cell left the visible rows and columns and show it again
    // when the cell is back. The result is passed on unchanged.
    virtual LRESULT OnGridScroll(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT lResult);
    // Colours for the control's window; null when the grid is to colour it.
    virtual HBRUSH OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Notifications passed on to every child.
    virtual void OnGridWinIniChange(LPCTSTR pszSection);
    virtual void OnGridSysColorChange();
    virtual void OnGridCancelMode();
    virtual BOOL IsReadOnly();

    // The cell tip's questions (CGXCellTipBase); without a tip no tip is needed.
    virtual UINT NeedsTip(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);
    virtual int GetTipKind(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);
    virtual void ShowTip(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, CWnd* pTipWnd);
    // A message offered to the current cell's control before the grid dispatches it.
    virtual BOOL OnGridPreTranslateMessage(tagMSG* pMsg);

    // In-cell children; the control owns them. The active child receives mouse messages.
    virtual void AddChild(CGXChild* pChild);
    virtual void RemoveChild(CGXChild* pChild);
    virtual CGXChild* GetChild(int nIndex);
    virtual int GetChildCount();
    virtual CGXChild* GetActiveChild();
    virtual void SetActiveChild(CGXChild* pChild);
    // Lays the children out in the cell rectangle.
    virtual void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect);

    // The cell's interior brush (the grid marks selected cells over it), and the 3-D frame when the
    // style asks for one. Without bErase the style's borders are left to the grid.
    virtual void DrawBackground(CDC* pDC, const CRect& rect, const CGXStyle& style, BOOL bErase = FALSE);
    // A raised 3-D frame of nWidth rings in the button highlight and shadow colours.
    virtual void Draw3dFrame(CDC* pDC, const CRect& rect, int nWidth = 1);
    // The check every typed, pasted or stored text passes.
    virtual BOOL ValidateString(const CString& sEdit);
    virtual BOOL ValidatePaste(const CString& sPaste);
    virtual void OnInvalidText(const CString& sText);
    virtual BOOL MarkEditHeader(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);

    // ---- non-virtual operations ----

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    // TRUE when the control has a window of that class.
    BOOL IsWndKindOf(const CRuntimeClass* pClass);
    BOOL IsInitFor(ROWCOL nRow, ROWCOL nCol) const { return m_bInit && m_nRow == nRow && m_nCol == nCol; }
    // The bound cell's line moved (a sort in another view, its undo): the control goes with it,
    // keeping what is being typed.
    void FollowCell(ROWCOL nRow, ROWCOL nCol)
    {
        m_nRow = nRow;
        m_nCol = nCol;
        FreeStyle();
    }
    // Loads the composed style of the bound cell into the cache when it is empty.
    void NeedStyle();
    void FreeStyle();
    CWnd* GridWnd() const;
    // Selects the cell's font scaled by the zoom; returns the font selected before.
    CFont* LoadFont(CDC* pDC, const CGXStyle& style, const CGXStyle* pStandardStyle);
    // Tells the grid of a focus loss when the focus went neither to the grid nor to a child of it.
    void NotifyGridKillFocus(CWnd* pNewWnd);
    void AddRectToGridList(const CRect& rect);
    // A value through the style's number format (the value unchanged without number formatting).
    static CString AFXAPI GXFormatText(const CGXStyle& style, LPCTSTR pszValue = NULL);

    // Registers the validation (51011, 51012, 51013) and right-to-left (52570) user attributes.
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

    CGXGridCore* Grid() const { return m_pGrid; }
    ROWCOL GetRow() const { return m_nRow; }
    ROWCOL GetCol() const { return m_nCol; }
    BOOL IsInit() const { return m_bInit; }
    CGXCellTipBase* GetCellTip() const { return m_pCellTip; }
    // Gives a text-bearing control the text cell tip (CGXCellTipStatic) unless it has a tip.
    void AttachCellTip();

protected:
    // The style of the bound cell, loaded on first use (NeedStyle).
    CGXStyle& Style();
    // The cell may be changed: neither the control nor the cell's style is read-only.
    BOOL CanChangeCell();
    // Read-only cells refuse a store while the grid locks them or a user's action runs (code
    // changes them unlocked; undo, redo and rollback always do).
    BOOL GuardsReadOnlyCells();
    // The cell's composed style (given, else composed now) is read-only.
    BOOL IsCellReadOnly(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pCellStyle);

    CGXGridCore* m_pGrid;
    ROWCOL m_nRow;  // -1 after construction
    ROWCOL m_nCol;
    CGXStyle* m_pStyle;
    BOOL m_bInit;
    CPtrList* m_pChildList;  // created with the first child
    CGXChild* m_pChildFocus; // the active child
    BOOL m_bLeadBytePending = FALSE; // a typed lead byte waits for the second byte
    BYTE m_nLeadByte = 0;
    CGXCellTipBase* m_pCellTip;

private:
    CGXChild* HitChild(CPoint pt);
    // Lays the children out in the bound cell (drawing leaves them in the cell drawn last).
    void LayOutBoundChildren();

    CGXControl(const CGXControl&) = delete;
    CGXControl& operator=(const CGXControl&) = delete;
};
