// The currency cell: a cell that stores a plain number text (classic locale: "." as the point, no
// grouping, the format's fractional digits, e.g. -1234.50) and shows it as an amount formatted by
// the cell's user attributes over the user's locale (symbol, sign pattern, separators, fixed
// fraction). Display texts are made by a pure formatter: no window, neither the live edit window
// nor a hidden one, is written to when another cell is drawn or copied. While the cell is current
// it is edited in a currency edit window (CGXBCurrencyEdit) laid over it, whose drop button opens
// the calculator; the window's edit model is the bound cell's edit state in both trees, so keys
// that reach the grid and keys typed into the window go through the same rules. Typed and pasted
// text is parsed with the cell's format and refused when it is no amount.
#pragma once

#include <memory>

#include "CGXBCurrencyEdit.h"
#include "CGXBCurrencyFormat.h"
#include "CGXStatic.h"
#include "GXCellWindow.h"
#include "GXCurrencyEditModel.h"

class CGXStylesMap;

class CGXCurrencyEdit : public CGXStatic {
    GX_DECLARE_CONTROL(CGXCurrencyEdit)
public:
    enum { idControl = 52545 };
    // The calculator button's face.
    enum { idCalculatorBitmap = 20036 };
    // User attributes.
    enum : WORD {
        idSeparators = 51045, idAttributes = 51046, idPositiveFormat = 51047, idNegativeFormat = 51048,
        idIntegerWidth = 51049, idFractionalDigits = 51050, idMonetarySymbol = 51054,
    };

    CGXCurrencyEdit(CGXGridCore* pGrid, UINT nID = idControl);
    ~CGXCurrencyEdit() override;

    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);
    // The format of a cell: the locale's, changed by each attribute the style has.
    static void PASCAL ReadStyleFormat(const CGXStyle& style, CGXBCurrencyFormat& format, BOOL bFractionShiftIn = FALSE,
                                       BOOL bFillBeforeGrouping = FALSE);
    // Whether the cell's attributes ask for the calculator button.
    static BOOL PASCAL HasCalculatorButton(const CGXStyle& style);
    // A stored value as shown: empty for an empty value, the value unchanged when it is no amount.
    static CString PASCAL FormatStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszValue);
    // How a stored value is read, for showing and for editing alike: a plain decimal number, else
    // an amount in the cell's format. FALSE for an empty value and for one that is neither.
    static BOOL PASCAL ReadStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszValue, double& dMagnitude,
                                       BOOL& bNegative);
    // A shown or typed amount as stored; FALSE when the text is no amount. Empty stays empty.
    static BOOL PASCAL ParseToStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszText, CString& strValue);
    // The signed value as stored: the integer digits and rounding the cell shows; zero unsigned.
    static CString PASCAL StoredText(const CGXBCurrencyFormat& format, double dMagnitude, BOOL bNegative);

    CRuntimeClass* GetWndRuntimeClass() override;
    CWnd* GetWndPtr() const override;
    // The edit window as a child of the grid window, hidden until a cell is edited; FALSE when it
    // cannot be made (natively: always).
    BOOL CreateWindows(DWORD dwStyle);
    // The cell format of a style into a currency edit (this cell's window when none is given).
    void ApplyStyleFormat(CGXBCurrencyEdit* pTarget, const CGXStyle& style);
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    BOOL Store() override;
    void GetCurrentText(CString& strResult) override;
    BOOL SetCurrentText(const CString& str) override;
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // The active current cell: the edit window over the cell; every other cell: the static text.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    void Hide() override;
    // A click activates the cell as the grid's activation options say and puts the caret there.
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // Space flips the sign of the current cell (not a read-only one).
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override { return TRUE; }
    // Find and replace (pFindState is a GXFindRecord): in the edited cell the amount in the window
    // (a currency symbol the find text begins with does not count), in any other cell its display
    // text, whose hit becomes the edited cell with the hit selected.
    BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect) override;
    // The edited cell: the window's selection replaced and the amount read again (a text that is no
    // amount is refused); any other cell: the base's store.
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    // Every hit in the amount shown (the edited window's, else the cell's display text) replaced;
    // the result is parsed with the cell's format and stored.
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;
    // The edited cell: the window's selection.
    void GetSelectedText(CString& strResult) override;
    // Alt+Down opens the drop-down calculator when the cell asks for its button.
    BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The drop-down calculator under the bound cell, starting with its value; FALSE when none
    // could be opened.
    BOOL ShowCalculator();

    // The bound cell's edit state (the edit window's model).
    GXCurrencyEditModel& Model() { return m_pWnd->Model(); }
    // The edit window (it has no window handle before the first edit, and never natively).
    CGXBCurrencyEdit& EditWnd() { return *m_pWnd; }
    // A calculator result for the bound cell: parsed with its format; refused when no amount,
    // ignored on a read-only cell. Marks the cell modified.
    BOOL OnCalculatorResult(LPCTSTR pszText);

    // ---- the window part ----

    // Every message of the edit window; TRUE when the control took it.
    BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // The amount in the window changed (typed, deleted, pasted, undone, a calculator result).
    void OnWndChanged();

protected:
    // The grid's lock or the bound cell's own read-only setting.
    BOOL IsCellReadOnly();
    // Shows the edit window over the current cell and gives it the focus (Windows tree).
    void ActivateWindow();
    // Space: the sign of the amount flips (the stored amount's when nothing was typed yet).
    BOOL FlipSign();
    // The window's handling of a key press that reached it; TRUE when it goes to the grid.
    BOOL WndKeyGoesToGrid(UINT nChar);

    UINT m_nID;
    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
    BOOL m_bIniting = FALSE;
    // The key that gives the next character was the keypad's decimal key.
    BOOL m_bDecimalKey = FALSE;
    // Hide took the window away while it held the focus; the selection it had then (EM_GETSEL), which
    // it gets back when drawing the cell gives it the focus again.
    BOOL m_bHiddenWithFocus = FALSE;
    DWORD m_dwHiddenSel = 0;
    // The edit window (its model is the bound cell's edit state) and the font it was given.
    std::unique_ptr<CGXBCurrencyEdit> m_pWnd;
    GXCellWindow m_window;
};
