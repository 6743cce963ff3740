// The masked edit cell: edits a cell through an input mask (CGXMaskData). The user types into the
// input positions only, literals are shown and skipped, empty positions show the prompt, and the
// stored value holds the typed characters alone. It is the edit cell with the mask's rules for
// typing, deleting, the caret keys and the clipboard (its own format "GX_MASKDATA" carries the
// typed characters); inactive cells show their values through the mask. Two user attributes
// configure a cell: the mask (51023) and the prompt character (51024).
#pragma once

#include "CGXEditControl.h"

class CGXMaskData;

class CGXMaskControl : public CGXEditControl {
    GX_DECLARE_CONTROL(CGXMaskControl)
public:
    enum { idControl = 52535, idInputMask = 51023, idPromptChar = 51024 };

    // pMaskClass: the class of the two mask objects (CGXMaskData or a class derived from it).
    CGXMaskControl(CGXGridCore* pGrid, UINT nID = idControl, CRuntimeClass* pMaskClass = NULL);
    ~CGXMaskControl() override;

    CRuntimeClass* GetWndRuntimeClass() override;
    BOOL CreateControl(DWORD dwStyle) override;
    // A mask object set up from a cell's style: its mask, prompt and maximum length.
    virtual void InitMaskData(CGXMaskData* pMask, const CGXStyle& style);
    DWORD CalcEditStyle(CRect& rect, int& nLineHeight) override;
    void CreateMaskData(CRuntimeClass* pMaskClass);

    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The grid keeps the user in a cell whose content breaks the mask (no message).
    BOOL OnValidate() override;
    void GetCurrentText(CString& strResult) override;
    BOOL SetCurrentText(const CString& str) override;
    // The typed characters, trailing blanks trimmed.
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    // A value shown through the cell's mask; FALSE when it does not fit.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // What a copy holds: the shown text, a blank where an empty position's prompt would read back
    // as a typed character (GXMaskEditRules::CopyValue).
    BOOL GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style, CString& strResult) override;
    // A text with or without the literals becomes the typed characters.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;

    // A click starts editing (as the activation options say) with the caret at the input position
    // of the character hit in the shown text; a click that hits none selects everything.
    // Home and End start editing at the first input position or behind the typed text; Delete
    // empties the cell unless the grid deletes directly.
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override;

    // Copy puts the typed characters of the selection in "GX_MASKDATA" and the shown text as
    // CF_TEXT; Paste takes "GX_MASKDATA" first, then plain text, with or without the literals.
    BOOL Copy() override;
    BOOL Paste() override;
    BOOL CanPaste() override;
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    // Every occurrence in the cell's shown text replaced through the mask (the edited cell's own
    // content, which the window then shows), the typed characters stored as the cell's value.
    // pFindState is a GXFindRecord. TRUE when something was found and stored.
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;

    // The window's keys, characters and button releases; TRUE when taken (answer in lResult).
    BOOL OnMaskWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    CGXMaskData* GetEditMask() const { return m_pEditMask; }
    CGXMaskData* GetFormatMask() const { return m_pFormatMask; }
    BOOL IsInsertMode() const { return m_bInsert; }
    void SetShowEmptyMask(BOOL b) { m_bShowEmptyMask = b; }

    // "Maskedit: Input Mask" (shown wrapped and sized to fit) and "Maskedit: Prompt Char" (one
    // character).
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);
    // The clipboard format "GX_MASKDATA" (0 natively).
    static UINT PASCAL GetMaskClipboardFormat();

protected:
    // Selection of the window in mask positions, and back.
    void GetSelPos(int& nStart, int& nEnd) const;
    void SetSelPos(int nStart, int nEnd, BOOL bNoScroll = FALSE);
    // With a text: the mask takes it as display text first. The window then shows the mask.
    void RefreshText(LPCTSTR pszText = NULL);
    // Tells the grid (through the window's parent) that the text changed.
    void NotifyChange();
    // ReplaceSel with its answer: FALSE when the cell may not change or the mask took nothing.
    BOOL ReplaceSelection(const CString& sText);
    BOOL StartMaskEditing(BOOL bEnd);
    // The window's byte offset for a click at pt: the input position at or after the character hit
    // in the cell's text as drawn (bClamp: not beyond the first gap after the typed text); -1 when
    // the click hits no character.
    int ClickTarget(CPoint pt, BOOL bClamp) override;
    BOOL MaskKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL MaskChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    BOOL m_bShowEmptyMask = FALSE;
    BOOL m_bNoAlignStyle = FALSE;
    CGXMaskData* m_pEditMask = nullptr;
    CGXMaskData* m_pFormatMask = nullptr;
    BOOL m_bInsert = TRUE;
    BOOL m_bMaskPaste = FALSE;
    BYTE m_nMaskLeadByte = 0;
};
