// The rotated-text feature: draws a text at an angle inside a rectangle with the usual alignment.
// Absent until its installer runs; the drawing helpers draw nothing rotated meanwhile.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class CGXAbstractDrawRotatedTextImp {
public:
    virtual ~CGXAbstractDrawRotatedTextImp() {}
    // nOrientation in tenths of a degree; pClipRect may be NULL.
    virtual int DrawRotatedText(CDC* pDC, LPCTSTR pszText, int nCount, CRect rect, UINT nFormat, LONG nOrientation,
                                const CRect* pClipRect) = 0;
};

// The installed feature, or NULL. The installer keeps ownership.
CGXAbstractDrawRotatedTextImp* AFXAPI GXGetDrawRotatedTextImp();
void AFXAPI GXSetDrawRotatedTextImp(CGXAbstractDrawRotatedTextImp* pImp);
