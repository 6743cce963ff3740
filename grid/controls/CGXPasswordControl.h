// The password cell: an edit cell that shows one password character ('*') for every character of
// its text, also while the text is edited, and never lets the text reach the clipboard or the
// grid's find and replace.
#pragma once

#include "CGXEditControl.h"

class CGXPasswordControl : public CGXEditControl {
    GX_DECLARE_CONTROL(CGXPasswordControl)
public:
    enum { idControl = 52537 };

    CGXPasswordControl(CGXGridCore* pGrid, UINT nID = idControl);

    // The display text masked: one password character per character (a double-byte character is
    // one character).
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // The window gets the real text and shows it masked.
    void SetValue(LPCTSTR pszRawValue) override;
    // The real text: only the display is masked (the value, a saved or stored text read it).
    void GetCurrentText(CString& strResult) override;
    // A single-line password edit window.
    DWORD CalcEditStyle(CRect& rect, int& nLineHeight) override;
    BOOL CreateControl(DWORD dwStyle) override;
    // Nothing is copied or cut (TRUE: the request is dealt with).
    BOOL Copy() override;
    BOOL Cut() override;
    // A copy of the cell through the grid carries no text either.
    BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style,
                     CString& strResult) override;

    // The cell takes no part in find and replace: nothing is found in it, Replace All leaves it
    // (it would read the masked text and store the replacement of the stars), and the find
    // dialog is not offered its text.
    BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect) override;
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;
    void GetSelectedText(CString& strResult) override;

    char GetPasswordChar() const { return m_chPassword; }
    // Masks a text: one password character per character.
    static CString PASCAL Mask(const CString& sText, char chPassword);

protected:
    BOOL m_bMasking = TRUE; // off only while the real text is fetched for the window
    char m_chPassword = '*';
};
