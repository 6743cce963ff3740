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

private:
    COLORREF m_clr[nColors];
};

// The process-wide cache.
GXSysColorCache* AFXAPI GXGetSysColorCache();
