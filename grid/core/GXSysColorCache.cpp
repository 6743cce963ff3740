/*
 * Keeps a snapshot of the system colours in one shared object, created and filled on the first
 * call of GXGetSysColorCache. A later colour change shows in the cached entries only after
 * Refresh, which reloads the array, then the named copies and the frame width, and runs the
 * resource hook last.
 */
#include "GXSysColorCache.h"

#include "CGXGridGlobals.h"

namespace {
#ifndef _WIN32
// The standard Windows scheme, for builds without a display.
const COLORREF kScheme[] = {
    RGB(200, 200, 200), RGB(0, 0, 0), RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255), RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0), RGB(67, 78, 84),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0), RGB(255, 255, 225),
    RGB(0, 0, 0), RGB(0, 102, 204), RGB(185, 209, 234), RGB(215, 228, 242), RGB(240, 240, 240),
    RGB(0, 120, 215),
};
#endif
} // namespace

COLORREF PASCAL GXSysColorCache::PlatformColor(int nIndex)
{
#ifdef _WIN32
    return ::GetSysColor(nIndex);
#else
    // An index outside the scheme gives 0, which is black.
    if (nIndex < 0 || nIndex >= (int)(sizeof(kScheme) / sizeof(kScheme[0])))
        return 0;
    return kScheme[nIndex];
#endif
}

const UINT GXSysColorCache::aBitmapIds[GXSysColorCache::nBitmaps] = {20028, 20211};
GXSysColorCache::ResourceHook GXSysColorCache::s_pfnResourceHook = NULL;

GXSysColorCache::GXSysColorCache() : ahBitmaps(), hcurArrow(0), nFrameWidth(1) { Refresh(); }

// Only stores the pointer; the hook first runs at the next Refresh.
void PASCAL GXSysColorCache::SetResourceHook(ResourceHook pfnHook) { s_pfnResourceHook = pfnHook; }

void GXSysColorCache::Refresh()
{
    for (int i = 0; i < nColors; i++)
        m_clr[i] = PlatformColor(i);
    // The subscripts are the Win32 COLOR_ indexes, such as 15 for COLOR_BTNFACE.
    clrBtnFace = m_clr[15];
    clrBtnShadow = m_clr[16];
    clrBtnHilite = m_clr[20];
    clrWindowFrame = m_clr[6];
    clrWindowText = m_clr[8];
    clrWindow = m_clr[5];
    clrHighlight = m_clr[13];
    clrHighlightText = m_clr[14];
    clr3dLight = m_clr[22];
    clr3dDkShadow = m_clr[21];
    nFrameWidth = GXGetAppData()->m_version.bVersion4 ? 2 : 1;
    // Last, so that the hook finds the new colours already in place.
    if (s_pfnResourceHook != NULL)
        s_pfnResourceHook(this);
}

COLORREF GXSysColorCache::GetColor(int nIndex) const
{
    if (nIndex >= 0 && nIndex < nColors)
        return m_clr[nIndex];
    return PlatformColor(nIndex);
}

GXSysColorCache* AFXAPI GXGetSysColorCache()
{
    // A hook installed before the first call runs while this object is still being constructed, so
    // it must use its pCache argument and not call this function.
    static GXSysColorCache cache;
    return &cache;
}
