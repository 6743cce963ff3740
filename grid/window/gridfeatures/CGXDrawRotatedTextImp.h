// Rotated text: a text drawn at an angle inside a cell rectangle with the usual horizontal and
// vertical alignment (the font selected in the DC carries the angle). One object per process,
// installed once; GXRotatedTextOrigin is the placement, kept apart from the drawing.
#pragma once

#include "CGXAbstractDrawRotatedTextImp.h"

// Where TextOut starts a text of extent (w, h) drawn at nTenths tenths of a degree in the
// rectangle (left, top, right, bottom) with DrawText alignment flags; x and y truncated toward
// zero.
void AFXAPI GXRotatedTextOrigin(int w, int h, int left, int top, int right, int bottom, UINT nFormat, LONG nTenths,
                                int& x, int& y);

class CGXDrawRotatedTextImp : public CGXAbstractDrawRotatedTextImp {
public:
    ~CGXDrawRotatedTextImp() override;
    // Always 0. A count of -1 draws the whole text; pClipRect null clips to rect.
    int DrawRotatedText(CDC* pDC, LPCTSTR pszText, int nCount, CRect rect, UINT nFormat, LONG nOrientation,
                        const CRect* pClipRect) override;
};

// Installs the process's object once (deleted at engine end).
void AFXAPI GXInstallDrawRotatedText();
