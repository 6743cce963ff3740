// The rich edit cell's window: one entry that hands each message to the control, and the meeting
// of cell styles and the rich edit's formats.
#include "CGXRichEditWnd.h"

#ifdef _WIN32
#include <cstring>

#include "CGXRichEditCtrl.h"
#include "GXRtfFormat.h"

// Translates alignment, font and text colour between cell styles and the rich edit's PARAFORMAT
// and CHARFORMAT, with GXRtfFormat as the intermediate form in both directions. Window messages
// are offered to the owning control first.
IMPLEMENT_DYNAMIC(CGXRichEditWnd, CWnd)

void CGXRichEditWnd::StyleToFormat(PARAFORMAT& pf, CHARFORMAT& cf, const CGXStyle* pStyle)
{
    std::memset(&pf, 0, sizeof pf);
    std::memset(&cf, 0, sizeof cf);
    // The rich edit tells structure versions apart by cbSize, so it must be set again after the
    // zero fill.
    pf.cbSize = sizeof pf;
    cf.cbSize = sizeof cf;
    const GXRtfFormat f = GXRtfFormat::FromStyle(pStyle);
    pf.dwMask = f.dwParaMask;
    pf.wAlignment = f.wAlignment;
    cf.dwMask = f.dwCharMask;
    cf.dwEffects = f.dwEffects;
    cf.yHeight = f.yHeight;
    cf.crTextColor = f.crText;
    cf.bCharSet = f.bCharSet;
    cf.bPitchAndFamily = f.bPitchAndFamily;
    lstrcpynA(cf.szFaceName, f.sFace, (int)sizeof cf.szFaceName);
}

void CGXRichEditWnd::FormatToStyle(CGXStyle& style, const PARAFORMAT& pf, const CHARFORMAT& cf)
{
    GXRtfFormat f;
    // Paragraph bits other than alignment are dropped, while the character mask passes whole.
    f.dwParaMask = pf.dwMask & GXRtfFormat::maskAlignment;
    f.wAlignment = pf.wAlignment;
    f.dwCharMask = cf.dwMask;
    f.dwEffects = cf.dwEffects;
    f.yHeight = cf.yHeight;
    f.crText = cf.crTextColor;
    // The bounded length keeps the read inside the array if no terminator is present.
    f.sFace = CString(cf.szFaceName, (int)strnlen(cf.szFaceName, sizeof cf.szFaceName));
    f.ToStyle(style);
}

LRESULT CGXRichEditWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CWnd::WindowProc(nMessage, wParam, lParam);
}
#endif
