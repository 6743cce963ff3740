// The rich edit cell: a cell's value is Rich Text Format. The current cell is edited in a platform
// rich edit window laid over it; every other cell is rendered by formatting its RTF into the cell
// rectangle. With "AutoSize" the row grows while the user types and shrinks back, never below the
// height it had when editing began. Four hidden companion windows (children of the edit window)
// render inactive cells, turn values into plain text, measure content and read formats. A plain
// text that becomes a value is wrapped into an escaped RTF group (GXRtfText).
#pragma once

#include "CGXControl.h"

class CGXRichEditWnd;

class CGXRichEditCtrl : public CGXControl {
    GX_DECLARE_CONTROL(CGXRichEditCtrl)
public:
    enum { idControl = 52534 };
    enum { nCompanions = 4 };
    enum Companion { compDraw = 0, compText = 1, compMeasure = 2, compStyle = 3 };

    explicit CGXRichEditCtrl(CGXGridCore* pGrid);
    ~CGXRichEditCtrl() override;

    // The edit window (child of the grid, id nID) and the four companions. TRUE when all five exist.
    BOOL CreateControlWindows(DWORD dwStyle, UINT nID);

    CRuntimeClass* GetWndRuntimeClass() override;
    CWnd* GetWndPtr() const override;
    void SetActive(BOOL bActive) override;
    BOOL IsActive() override;
    void SetModify(BOOL bModified) override;
    BOOL GetModify() override;
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The edited RTF into the cell; TRUE also when there was nothing to store.
    BOOL Store() override;
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    void GetCurrentText(CString& strResult) override;
    BOOL SetCurrentText(const CString& str) override;
    BOOL GetValue(CString& strResult) override;
    void SetValue(LPCTSTR pszRawValue) override;
    // The plain text of a value.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // The whole text goes into the one cell as a value; inside the grid's paste, the rich text on
    // the clipboard when its text is the one pasted (PastedRichText).
    BOOL StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags, const CGXStyle* pStyle) override;
    // A style's alignment, font and text colour move into the cell's rich text: the edited
    // selection of the cell being edited, else the value (the new one or the cell's own) with the
    // cell's present formats as defaults. What is left of the style is stored as usual.
    BOOL StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                          const CGXStyle* pOldStyle) override;
    // The rich text's formats as a style (and, for the cell being edited, the edited RTF as its
    // value): the selection's formats in the edited cell, else those of the whole value; TRUE when
    // the text has a format to give.
    BOOL UpdateStyleFromText(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) override;
    // A plain text becomes an escaped RTF group, cut to the cell's "MaxLength".
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;
    void Hide() override;
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    BOOL OnLButtonDblClk(UINT nFlags, CPoint pt) override;
    // Home and End start editing; Delete empties the cell unless the grid deletes directly.
    BOOL OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags) override;
    BOOL Copy() override;
    BOOL Cut() override;
    BOOL Paste() override;
    BOOL CanPaste() override;
    void ReplaceSel(LPCTSTR pszReplaceText) override;
    void GetSelectedText(CString& strResult) override;
    // Find and Replace All over the rich text itself (pFindState is a GXFindRecord): the edited
    // cell's window from its selection on, other cells' values through a companion, so replaced
    // text takes the formats around it and everything else keeps its own.
    BOOL FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect) override;
    BOOL ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol) override;
    // EN_CHANGE of the edit window: the cell is modified, and an auto-sizing row follows the text.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Every message of the edit window; TRUE when taken (answer in lResult).
    BOOL OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    HWND GetEditHwnd() const;
    HWND GetCompanionHwnd(int n) const { return n >= 0 && n < nCompanions ? m_ahCompanion[n] : nullptr; }
    int GetInitRowHeight() const { return m_nInitRowHeight; }

    // The row height an auto-sizing cell asks for: nNeeded grows the row up to nMax; a smaller
    // need shrinks it (when shrinking is on) but never below nInit. 0: leave the row as it is.
    static int PASCAL NewRowHeight(int nNeeded, int nCurrent, int nInit, BOOL bShrink, int nMax);
    // The window class of the platform's rich edit ("RichEdit20A", else "RICHEDIT"); empty when
    // neither library loads. Loaded once per process.
    static CString PASCAL RichEditClass();
    // RTF into a rich edit window (a bare group is given a document header) and back out.
    static BOOL PASCAL StreamInRtf(HWND hWnd, const CString& sRtf);
    static CString PASCAL StreamOutRtf(HWND hWnd);

    // Set while the control itself changes sizes or pastes: size requests are not followed then.
    static BOOL s_bSuppressResize;

protected:
    // The clipboard's "Rich Text Format" while the grid's paste holds the clipboard open, when its
    // plain text is the text pasted into the cell (a rich cell's copy puts both there).
    BOOL PastedRichText(ROWCOL nRow, ROWCOL nCol, const CString& str, const CGXStyle& style, CString& sRtf);
#ifdef _WIN32
    void DrawRichTextOnDevice(HDC hdc, HWND hRich, const CRect& rectText, COLORREF rgbBack, BOOL bBlackWhite);
#endif
    // The companion's content, streamed in only when it differs from what it holds.
    HWND Companion(int n, const CString& sRtf);
    // The height the RTF needs at a width, from the measuring companion (-1: not measured).
    int MeasureHeight(const CString& sRtf, int nWidth);
    void FitRow();
    BOOL StartEditing(BOOL bEnd);
    BOOL WndKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL WndChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void ApplyFormats();
    LRESULT SendEdit(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) const;

    CGXRichEditWnd* m_pWnd = nullptr;
    BOOL m_bActive = FALSE;
    DWORD m_dwEventMask = 0x002C0003;
    DWORD m_dwOptions = 0x81C1;
    BOOL m_bShrink = TRUE;
    int m_nInitRowHeight = 0;
    BOOL m_bAutoSize = FALSE;
    BOOL m_bMeasuring = FALSE;
    CRect m_rectRequested;
    HWND m_ahCompanion[nCompanions] = {};
    CString m_asCache[nCompanions];
    BYTE m_nLeadByte = 0;
};
