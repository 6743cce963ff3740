// The date-time cell: a cell that holds a date, a time or both as text (by default the serial
// day number) and edits it field by field in the grid's date-time window, which lies over the
// current cell while it is edited; every other cell shows the text its format gives. Two ids make
// it: 52543 with the drop-down calendar button and the spin, 52544 with the spin only. The cell's
// attributes choose the format (51038, 51039), the locked fields (51034), the range (51035-51037),
// the automatic advance to the next field (51044) and whether texts are read as numbers only (52571).
#pragma once

#include "CGXStatic.h"

#include "GXCellWindow.h"
#include "GXDateTimeValue.h"

class CGXBDateTimeCtrl;
class CGXCaptiveDateTimeCtrl;
class CGXDateTimeWndPart;
class CGXStylesMap;
struct GXFindRecord;

class CGXDateTimeCtrl : public CGXStatic {
    GX_DECLARE_CONTROL(CGXDateTimeCtrl)
public:
    enum { idWithCalendar = 52543, idWithoutCalendar = 52544 };
    // User attributes.
    enum : WORD {
        idNoEditFields = 51034,
        idMinimum = 51035,
        idMaximum = 51036,
        idValidationMode = 51037,
        idFormatType = 51038,
        idCustomFormat = 51039,
        idFastInput = 51044,
        idNumberInput = 52571,
    };
    // Window styles of the two ids: drop-down button and spin, spin only (both visible children).
    enum : DWORD { styleWithCalendar = 0x40000003, styleWithoutCalendar = 0x40000002 };

    CGXDateTimeCtrl(CGXGridCore* pGrid, UINT nID);
    ~CGXDateTimeCtrl() override;

    static CGXControl* PASCAL CreateWithCalendar(CGXGridCore* pGrid);
    static CGXControl* PASCAL CreateWithoutCalendar(CGXGridCore* pGrid);
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);

    // The window (hidden until a cell is edited); FALSE when it cannot be made.
    BOOL CreateControlWindows(DWORD dwStyle, const RECT& rect);

    CRuntimeClass* GetWndRuntimeClass() override;
    CWnd* GetWndPtr() const override;
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    BOOL Store() override;
    BOOL OnValidate() override;
    BOOL OnStartEditing() override;
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    void GetCurrentText(CString& strResult) override;
    BOOL SetCurrentText(const CString& str) override;
    // The stored text of a changed value.
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    // What the cell's format shows for a value; FALSE for a text that is no date.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // A text about to be stored (paste, a set text): a date, or pieces that fill the fields of the
    // cell's format, becomes the stored form; an empty text stays empty; FALSE when it gives nothing.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    void Hide() override;
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // Home and End start editing on the first or last field; Delete empties a cell that may change.
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A typed character starts editing on the first field and goes into it.
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override;
    // Alt+Down starts editing and opens the calendar.
    BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A style stored into the edited cell: a new value resets an unchanged edit, a new format is
    // taken over by the window, anything else resets.
    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                          const CGXStyle* pOldStyle = NULL) override;

    // ---- clipboard: only while the cell is being edited ----
    BOOL Copy() override;
    BOOL Paste() override;
    BOOL CanPaste() override;

    // ---- find and replace ----

    // The edited cell is searched field by field (a name field containing the text, a number
    // field equal to it), going on after the last hit; any other cell by its display text.
    // A date compares by its serial number ("%f"); any other text as it is.
    BOOL GetComparableValue(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, CString& strResult) override;
    BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bCurrentPos, BOOL bSetCell) override;
    // Into the current field of the edited cell: a number, or the first name beginning with the
    // text; a text that fits no field replaces the whole value when it is a date. Not edited: the
    // text goes through the cell's text conversion.
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    // Every field of the cell whose shown text or number equals the find text (each field once).
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;
    // The current field's text while edited ("" for none).
    void GetSelectedText(CString& strResult) override;
    void ResetFindState();

    // The format a style asks for, and whether it shows a date part.
    static void StyleFormat(const CGXStyle& style, int& nKind, CString& sFormat);
    // An attribute's text ("" when absent).
    static CString AttributeText(const CGXStyle& style, WORD nId);

    // ---- the window part ----

    // Whether the user may change the bound cell now (the window asks before each change).
    BOOL OnWndChanging();
    // The window's value changed.
    void OnWndChanged();
    // Every message of the window; TRUE when the control took it.
    BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    CGXDateTimeWndPart* GetDateTimeWnd() const { return m_pWnd; }
    CGXDateTimeWndPart* GetDrawingWnd() const;

    BOOL m_bValueAsNumber = TRUE;
    BOOL m_bTabBetweenFields = FALSE;
    BOOL m_bAlwaysShowButton = FALSE;
    BOOL m_bAlwaysShowSpin = FALSE;
    CString m_sSeparators = ",";

protected:
    // Activates on the field under a point of the cell (client coordinates of the grid).
    void ActivateAtPoint(UINT nFlags, CPoint pt, BOOL bDblClk);
    // The edited window shows a typed day its month lacks, waiting for a month that has it: the
    // value the window holds beside it is no date the user typed.
    BOOL HoldsTypedDay() const;
    // Digits typed into a field that they do not fill yet become its value ("5" in a day: 5).
    void CommitTypedDigits();
    // Makes the first selectable field current when no field is.
    void EnsureCurrentField();
    BOOL StartEditingAt(BOOL bLast);
    // Empties the cell's value (Delete).
    BOOL ClearCell();
    void ApplyStyleToWindow(const CGXStyle& style);
#ifdef _WIN32
    // Gives a date-time window the format the style asks for; whether that format shows a date.
    BOOL ApplyFormatFromStyle(CGXBDateTimeCtrl* pWnd, const CGXStyle& style);
#endif
    // The first field from nFrom on whose text matches the find record (bExact: equals it), -1.
    static int FindField(const CGXDateTimeWndPart* pWnd, const GXFindRecord& record, int nFrom, BOOL bExact);
    // Gives a window the cell's format and value; FALSE when the value is no date.
    BOOL LoadCellIntoWindow(CGXDateTimeWndPart* pWnd, const CGXStyle& style);
    // Puts a text into one field of the edited window; FALSE when it does not fit the field.
    // *pbFieldText: the text is the field's kind (a number of at most its digits, a name of its list).
    BOOL SetFieldText(int nField, const CString& sText, BOOL* pbFieldText = nullptr);
    // The date a style's value holds; FALSE for none.
    static BOOL CellValue(const CGXStyle& style, COleDateTime& dt);
    // A text as the cell reads it in the style's format (GXDateTimeValue::ReadCellText).
    BOOL ReadText(const CString& sText, const CGXStyle& style, COleDateTime& dt,
                  const COleDateTime* pBase = nullptr) const;
    // Gives the edited window a new value from a text (a date, or pieces of one), read over the
    // window's value as the cell's own conversion reads over the cell's; FALSE when it gives none.
    BOOL SetWindowValueFromText(const CString& sText);
    // The edited window's new value, when the cell may change.
    BOOL SetWindowDate(const COleDateTime& dt);
    BOOL IsShownTextHit(const CString& sFind) const;
    // A cell that is not being edited: its fields, and the button and spin where they show, laid
    // out and painted by the hidden drawing window.
    void DrawWithoutWindow(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle);

    UINT m_nID;
    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
    BOOL m_bNumberInput = FALSE;
    BOOL m_bFormatHasDate = TRUE;
    DWORD m_dwStyle = 0;
    CGXDateTimeWndPart* m_pWnd = nullptr;
    CGXCaptiveDateTimeCtrl* m_pDrawWnd = nullptr; // never shown
#ifdef _WIN32
    COleDateTime m_dtLoaded; // the value the cell gave its window (a cell without one: its stand-in)
#endif
    GXCellWindow m_cellWnd; // the cell's font while the window shows
    // Where the last find hit was.
    ROWCOL m_nFindRow = 0x7FFFFFFF;
    ROWCOL m_nFindCol = 0x7FFFFFFF;
    CString m_sFindText;
    BOOL m_bFindCase = FALSE;
    int m_nFindNextField = 0; // kShownTextHit: the hit lies in the shown text across fields
    enum { kShownTextHit = -1 };
};
