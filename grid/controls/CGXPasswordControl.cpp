// The password cell. Besides the control's own clipboard operations, its window is guarded: the
// edit window's copy and cut messages (sent by the edit cell for Ctrl+C, Ctrl+X and Shift+Delete,
// or by the edit window to itself) are dropped, so the real text cannot reach the clipboard by any
// key.
#include "CGXPasswordControl.h"

#include "CGXGridCore.h"
#include "GXControlScope.h"
#include "GXDoubleByte.h"

GX_IMPLEMENT_CONTROL(CGXPasswordControl, CGXEditControl)

namespace {

#ifdef _WIN32
const char kOldProcProp[] = "GXPasswordOldProc";

LRESULT CALLBACK PasswordWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(::GetPropA(hWnd, kOldProcProp));
    if (nMessage == WM_COPY || nMessage == WM_CUT)
        return 0;
    if (nMessage == WM_NCDESTROY)
        ::RemovePropA(hWnd, kOldProcProp);
    return pfnOld != NULL ? ::CallWindowProcA(pfnOld, hWnd, nMessage, wParam, lParam)
                          : ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}
#endif

} // namespace

CGXPasswordControl::CGXPasswordControl(CGXGridCore* pGrid, UINT nID) : CGXEditControl(pGrid, nID) {}

CString PASCAL CGXPasswordControl::Mask(const CString& sText, char chPassword)
{
    CString sMasked;
    const int nLen = sText.GetLength();
    for (int i = 0; i < nLen; i++) {
        if (GXIsLeadByte((BYTE)sText[i]) && i + 1 < nLen)
            i++;
        sMasked += chPassword;
    }
    return sMasked;
}

BOOL CGXPasswordControl::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                        const CGXStyle& style)
{
    const BOOL bOk = CGXEditControl::GetControlText(strResult, nRow, nCol, pszRawValue, style);
    if (m_bMasking)
        strResult = Mask(strResult, m_chPassword);
    return bOk;
}

void CGXPasswordControl::SetValue(LPCTSTR pszRawValue)
{
    m_bMasking = FALSE;
    CGXEditControl::SetValue(pszRawValue);
    m_bMasking = TRUE;
#ifdef _WIN32
    SendEdit(EM_SETPASSWORDCHAR, (WPARAM)(BYTE)m_chPassword);
#endif
}

void CGXPasswordControl::GetCurrentText(CString& strResult)
{
    GXFlagScope unmasked(m_bMasking, FALSE);
    CGXEditControl::GetCurrentText(strResult);
}

DWORD CGXPasswordControl::CalcEditStyle(CRect& rect, int& nLineHeight)
{
    DWORD dwStyle = CGXEditControl::CalcEditStyle(rect, nLineHeight);
#ifdef _WIN32
    dwStyle = (dwStyle & ~(DWORD)ES_MULTILINE) | ES_PASSWORD;
#endif
    return dwStyle;
}

BOOL CGXPasswordControl::CreateControl(DWORD dwStyle)
{
    if (!CGXEditControl::CreateControl(dwStyle))
        return FALSE;
#ifdef _WIN32
    // Every window this control makes (it is made again when its style changes) is guarded.
    HWND hWnd = GetEditHwnd();
    if (hWnd != NULL && ::GetPropA(hWnd, kOldProcProp) == NULL) {
        LONG_PTR pfnOld = ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&PasswordWndProc);
        ::SetPropA(hWnd, kOldProcProp, (HANDLE)pfnOld);
    }
    SendEdit(EM_SETPASSWORDCHAR, (WPARAM)(BYTE)m_chPassword);
#endif
    return TRUE;
}

BOOL CGXPasswordControl::Copy() { return TRUE; }

BOOL CGXPasswordControl::Cut() { return TRUE; }

BOOL CGXPasswordControl::GetCopyText(ROWCOL, ROWCOL, LPCTSTR, const CGXStyle&, CString& strResult)
{
    strResult.Empty();
    return TRUE;
}

BOOL CGXPasswordControl::FindText(const void*, ROWCOL, ROWCOL, BOOL, BOOL) { return FALSE; }

BOOL CGXPasswordControl::ReplaceAll(const void*, ROWCOL, ROWCOL) { return FALSE; }

void CGXPasswordControl::GetSelectedText(CString& strResult) { strResult.Empty(); }
