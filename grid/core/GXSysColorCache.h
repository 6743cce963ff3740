// Cache of the platform's system colours 0..23, which styles name by index (a colour whose top
// byte is 254 - index). Windows builds read the platform's colours; native builds keep the
// standard Windows colour scheme, so that the portable code resolves system colours the same way.
#pragma once

#include <afx.h>

class GXSysColorCache {
public:
    enum { nColors = 24 };

    GXSysColorCache();

    // Reloads every cached colour and the named copies.
    void Refresh();
    // The cached colour for an index below the cache size (signed comparison), else the platform's
    // current colour.
    COLORREF GetColor(int nIndex) const;

    COLORREF clrBtnFace;
    COLORREF clrBtnShadow;
    COLORREF clrBtnHilite;
    COLORREF clrWindowFrame;
    COLORREF clrWindowText;
    COLORREF clrWindow;
    COLORREF clrHighlight;
    COLORREF clrHighlightText;
    COLORREF clr3dLight;
    COLORREF clr3dDkShadow;

    static COLORREF PASCAL PlatformColor(int nIndex);

    // Window resources kept with the colours: the bitmaps 20028 (drop-down arrow) and 20211 mapped
    // to the current system colours, and the arrow cursor (handles, 0 while not loaded). The window
    // layer loads them through the hook it installs at engine start, so that every Refresh after a
    // colour change reloads them; natively there is no hook.
    enum { nBitmaps = 2 };
    static const UINT aBitmapIds[nBitmaps];
    ULONG_PTR ahBitmaps[nBitmaps];
    ULONG_PTR hcurArrow;
    // Width of the frames the drawing code draws: 2 from platform version 4 on, else 1.
    int nFrameWidth;

    typedef void(AFXAPI* ResourceHook)(GXSysColorCache* pCache);
    static void PASCAL SetResourceHook(ResourceHook pfnHook);

private:
    COLORREF m_clr[nColors];
    static ResourceHook s_pfnResourceHook;
};

// The process-wide cache.
GXSysColorCache* AFXAPI GXGetSysColorCache();
