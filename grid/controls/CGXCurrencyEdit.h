// The currency cell: a cell that stores a plain number text (classic locale: "." as the point, no
// grouping, the format's fractional digits, e.g. -1234.50) and shows it as an amount formatted by
// the cell's user attributes over the user's locale (symbol, sign pattern, separators, fixed
// fraction). Display texts are made by a pure formatter: no window, neither the live edit window
// nor a hidden one, is written to when another cell is drawn or copied. The bound cell is edited
// through GXCurrencyEditModel; typed and pasted text is parsed with the cell's format and refused
// when it is no amount.
#pragma once

#include "CGXBCurrencyFormat.h"
#include "CGXStatic.h"
#include "GXCurrencyEditModel.h"

class CGXStylesMap;

class CGXCurrencyEdit : public CGXStatic {
    GX_DECLARE_CONTROL(CGXCurrencyEdit)
public:
    enum { idControl = 52545 };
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
    // A stored value as shown: empty for an empty value, the value unchanged when it is no number.
    static CString PASCAL FormatStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszValue);
    // A shown or typed amount as stored; FALSE when the text is no amount. Empty stays empty.
    static BOOL PASCAL ParseToStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszText, CString& strValue);
    // The signed value as stored, the integer width's cut applied.
    static CString PASCAL StoredText(const CGXBCurrencyFormat& format, double dMagnitude, BOOL bNegative);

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
    BOOL ConvertControlTextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    // Space flips the sign of the current cell (not a read-only one).
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override { return TRUE; }
    // Alt+Down opens the drop-down calculator when the cell asks for its button.
    BOOL OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The drop-down calculator under the bound cell, starting with its value; FALSE when none
    // could be opened.
    BOOL ShowCalculator();

    // The bound cell's edit state.
    GXCurrencyEditModel& Model() { return m_model; }
    // A calculator result for the bound cell: parsed with its format; refused when no amount,
    // ignored on a read-only cell. Marks the cell modified.
    BOOL OnCalculatorResult(LPCTSTR pszText);

protected:
    // The grid's lock or the bound cell's own read-only setting.
    BOOL IsCellReadOnly();

    UINT m_nID;
    BOOL m_bActive = FALSE;
    BOOL m_bModified = FALSE;
    BOOL m_bIniting = FALSE;
    GXCurrencyEditModel m_model;
    // The open drop-down calculator (it deletes itself when closed).
    class CGXBPopupCalculator* m_pCalculator = nullptr;
};
