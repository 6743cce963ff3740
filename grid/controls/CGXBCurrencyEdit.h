// A single-line amount editor that owns its text: a window class of its own ("CGXBCurrencyEdit",
// not the system edit), which paints the text, its caret and selection itself and answers the
// standard edit messages (selection, undo, clipboard, margins, font, read-only). The amount, its
// format, caret, selection and undo record are a GXCurrencyEditModel, whose rules every keystroke
// goes through, so the window always shows a well-formed amount. Its drop button opens the
// drop-down calculator; the result comes back as GXWM_CALCRESULT. The value, format and selection
// operations work without a window too (natively the class is the model's holder only).
#pragma once

#include <afx.h>

#include "CGXBCurrencyFormat.h"
#include "CGXBDropEdit.h"
#include "GXCurrencyEditModel.h"

class CGXBCurrencyEdit : public CGXBDropEdit {
public:
    typedef CGXBCurrencyFormat Format;
    // Context menu commands (the standard edit command ids).
    enum : UINT {
        idUndo = 57643, idCut = 57635, idCopy = 57634, idPaste = 57637, idClear = 57632, idSelectAll = 57642,
    };

    CGXBCurrencyEdit() : m_model(TRUE) {}

    // ---- value, format and selection (with or without a window) ----
    void SetValue(double dSigned, BOOL bRedraw = TRUE);
    void SetValue(double dMagnitude, BOOL bNegative, BOOL bRedraw);
    double GetValue() const { return m_model.GetValue(); }
    // A different format re-renders the value (without parsing the shown text).
    void SetFormat(const Format& format);
    void GetFormat(Format& format) const { format = m_model.GetFormat(); }
    // (-1, 0) clears the selection, (0, -1) selects everything; other pairs must lie in the text.
    BOOL SetSel(int nStart, int nEnd);
    // bUpdateSelection: the selection grows from where the caret was; else it is cleared.
    void SetCaretPosition(int nIndex, BOOL bUpdateSelection);
    void SetReadOnly(BOOL bReadOnly);
    BOOL IsReadOnly() const;
    // 0 left, 1 centred, 2 right.
    void SetAlignment(int nAlign);
    int GetAlignment() const { return m_nAlign; }
    // Shows a text as it is, without parsing it into the value.
    void SetWindowTextNoParse(LPCTSTR pszText);
    void GetSelectedText(CString& strText) const { strText = m_model.GetSelectedText(); }
    const CString& GetText() const { return m_model.GetText(); }
    GXCurrencyEditModel& Model() { return m_model; }
    const GXCurrencyEditModel& Model() const { return m_model; }
    // Repaints the window and places the caret after the model changed (nothing without one).
    void UpdateView();

    BOOL m_bFillBeforeGrouping = FALSE;

#ifdef _WIN32
    DECLARE_DYNAMIC(CGXBCurrencyEdit)
    // Registers the window class once; FALSE when it cannot be registered.
    static BOOL PASCAL RegisterWindowClass();
    // A child window of the class; the styles a single-line amount cannot have are removed.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The drop button (F4, Alt+Down, a click) opens the calculator; without an image there is none.
    void OnButtonClicked() override
    {
        if (HasButton())
            ShowCalculator();
    }
    // The drop-down calculator under the window, starting with the value; FALSE when none opened.
    virtual BOOL ShowCalculator();
    virtual CString PrepareClipboardText(LPCTSTR pszClip) { return m_model.PrepareClipboardText(pszClip); }
    // The context menu with the items that cannot be chosen now greyed.
    virtual HMENU CreateContextMenu();
    virtual void DestroyContextMenu(HMENU hMenu) { ::DestroyMenu(hMenu); }
    virtual void Backspace() { Apply(m_model.Backspace()); }
    virtual void DeleteChar() { Apply(m_model.DeleteChar()); }
    virtual void InsertText(LPCTSTR pszText) { Apply(m_model.InsertText(pszText)); }
    virtual void EraseBackground(HDC hDC, const RECT& rect);
    virtual void SaveUndo(LPCTSTR pszText = nullptr, int nCaret = -1) { m_model.SaveUndo(pszText, nCaret); }
    virtual void CreateCaretAt(int nIndex);
    virtual void RemoveCaret();
    virtual void DrawSeparatorLine(HDC hDC, int x, const RECT& rectClient);
    virtual void ToggleSign() { Apply(m_model.ToggleSign()); }
    virtual void ToggleOverwrite() { m_model.ToggleOverwrite(); }

    void Copy();
    void Cut();
    void Paste();
    void Undo() { Apply(m_model.Undo()); }
    // The context menu's Delete: the selection, or the whole amount.
    void Clear() { Apply(m_model.Clear()); }
    // The character index under a client x (the first character whose centre lies right of it).
    int CharFromPoint(int x);
    // The clipboard's text; FALSE when it holds none.
    static BOOL PASCAL ReadClipboardText(HWND hWnd, CString& strText);
    // Set while a calculator is being opened, so that the focus moving to it is not taken as the
    // edit being left.
    static BOOL s_bOpeningCalculator;

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    // After an edit that changed the text: EN_UPDATE, repaint, EN_CHANGE.
    virtual void OnTextChanged();
    // Ends an edit: notifications when the text changed, else only the caret and the view.
    void Apply(BOOL bChanged);
    void Notify(UINT nCode);
    void Paint(HDC hDC);
    // Where the text starts in the client area, for the given text rectangle and text width.
    int TextStart(const RECT& rectText, int cxText) const;
    RECT TextRect() const;
    // Extent of the first n characters of the text in the window's font.
    int Extent(HDC hDC, int n) const;
    void PlaceCaret();
    void ShowContextMenu(POINT ptClient);
    void OnKeyDown(UINT nChar);
    BOOL OnSysKeyDown(UINT nChar);

    BOOL m_bParseOnSetText = TRUE;
    BOOL m_bRedraw = TRUE;
    BOOL m_bMouseSelecting = FALSE;
    HFONT m_hFont = nullptr;
    int m_nRightMargin = 0;
    int m_nLeftMargin = 0;
    BOOL m_bCaret = FALSE;
    // The key that gives the next character was the keypad's decimal key: the format's separator.
    BOOL m_bDecimalKey = FALSE;
#endif
protected:
    int m_nAlign = 0;
    GXCurrencyEditModel m_model;
};
