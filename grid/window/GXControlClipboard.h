// The clipboard as the cell controls use it (Windows tree only): opened for one scope unless it is
// held open already, texts read without running past their block, texts written as one block.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <cstring>

#include <afx.h>

#include "CGXGridCore.h"
#include "CGXGridGlobals.h"

class GXClipboardScope {
public:
    // Who may already hold the clipboard open for us: only the given window, or any window of
    // this process (a control pasting while the grid's own paste has it open).
    enum Holder { heldByWindow, heldByProcess };

    explicit GXClipboardScope(HWND hWnd, Holder holder = heldByWindow)
    {
        const HWND hOpen = ::GetOpenClipboardWindow();
        if (holder == heldByWindow) {
            m_bOpen = hOpen == hWnd && hWnd != NULL;
        } else if (hOpen != NULL) {
            DWORD dwPid = 0;
            ::GetWindowThreadProcessId(hOpen, &dwPid);
            m_bOpen = dwPid == ::GetCurrentProcessId();
        }
        if (!m_bOpen)
            m_bOpen = m_bOwn = ::OpenClipboard(hWnd);
    }
    ~GXClipboardScope()
    {
        if (m_bOwn)
            ::CloseClipboard();
    }
    GXClipboardScope(const GXClipboardScope&) = delete;
    GXClipboardScope& operator=(const GXClipboardScope&) = delete;

    BOOL IsOpen() const { return m_bOpen; }
    // Opened by this scope (and so ours to empty).
    BOOL IsOwn() const { return m_bOwn; }

private:
    BOOL m_bOpen = FALSE;
    BOOL m_bOwn = FALSE;
};

// The text of a clipboard format: never read beyond the block's size, whether or not the block
// carries its terminator; CF_OEMTEXT comes back in the ANSI code page.
inline BOOL GXReadClipboardText(UINT nFormat, CString& strText)
{
    HANDLE hData = ::GetClipboardData(nFormat);
    if (hData == NULL)
        return FALSE;
    const SIZE_T nSize = ::GlobalSize(hData);
    const char* p = static_cast<const char*>(::GlobalLock(hData));
    if (p == NULL)
        return FALSE;
    SIZE_T n = 0;
    while (n < nSize && p[n] != 0)
        n++;
    const BOOL bOk = n <= 0x7FFFFFFF;
    if (bOk)
        strText = CString(p, (int)n);
    ::GlobalUnlock(hData);
    if (bOk && nFormat == CF_OEMTEXT && !strText.IsEmpty()) {
        CString sAnsi;
        LPTSTR pBuf = sAnsi.GetBuffer(strText.GetLength());
        ::OemToCharBuffA(strText, pBuf, (DWORD)strText.GetLength());
        sAnsi.ReleaseBuffer(strText.GetLength());
        strText = sAnsi;
    }
    return bOk;
}

// What a paste into a cell reads: the text of CF_TEXT, else of CF_OEMTEXT, from the clipboard
// opened for the window unless it already holds it; FALSE when there is no text.
inline BOOL GXReadPastedText(HWND hWnd, CString& strText)
{
    GXClipboardScope clipboard(hWnd);
    return clipboard.IsOpen() && (GXReadClipboardText(CF_TEXT, strText) || GXReadClipboardText(CF_OEMTEXT, strText));
}

// A text with its terminator as the data of a format (the clipboard must be open).
inline BOOL GXWriteClipboardText(UINT nFormat, const CString& strText)
{
    const SIZE_T n = (SIZE_T)strText.GetLength();
    HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, n + 1);
    if (hData == NULL)
        return FALSE;
    char* p = static_cast<char*>(::GlobalLock(hData));
    if (p == NULL) {
        ::GlobalFree(hData);
        return FALSE;
    }
    std::memcpy(p, (LPCTSTR)strText, n);
    p[n] = 0;
    ::GlobalUnlock(hData);
    if (::SetClipboardData(nFormat, hData) == NULL) {
        ::GlobalFree(hData);
        return FALSE;
    }
    return TRUE;
}

// The grid pastes its own style format itself when that is on the clipboard and the grid can.
inline BOOL GXGridPastesStyles(CGXGridCore* pGrid)
{
    const UINT nFormat = GXGetAppData()->m_uiStylesClipboardFormat;
    return nFormat != 0 && ::IsClipboardFormatAvailable(nFormat) && pGrid->m_pCutPasteImp != NULL;
}
#endif
