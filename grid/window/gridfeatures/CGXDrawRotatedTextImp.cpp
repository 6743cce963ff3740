// Rotated text: the start point of a rotated text by quadrant and alignment, and its drawing
// clipped to the cell.
// Entry points: CGXDrawingAndFormatting::DrawRotatedText (cells whose font has an orientation),
// GXInstallDrawRotatedText (the grid installers).
#include "CGXDrawRotatedTextImp.h"

#include <cmath>
#include <cstring>

#include "GXGridEngine.h"
#include "GXSavedDC.h"

namespace {

// Degrees to radians: a constant a little below pi / 180, the same for every quadrant.
const double kRadiansPerDegree = 0.017453292519444445;

CGXDrawRotatedTextImp* g_pInstalled = nullptr;

} // namespace

// The angle's quadrant gives a start point, which the format flags then shift. r is the angle
// within the quadrant, and the shifts use it too.
void AFXAPI GXRotatedTextOrigin(int w, int h, int left, int top, int right, int bottom, UINT nFormat, LONG nTenths,
                                int& x, int& y)
{
    double a = nTenths * 0.1;
    // Folds the angle into 0 up to but not including 360: -900 tenths become -90 and then 270
    // degrees.
    while (a < 0)
        a += 360;
    while (a >= 360)
        a -= 360;
    const double W = right - left, H = bottom - top;
    double r = 0, dx = left, dy = top;
    BOOL bThird = FALSE;
    // Exactly 90 belongs here, exactly 180 and 270 to the third branch. For a 100 by 20 text at 90
    // degrees in a cell from (0, 0) to (200, 100), dy is 0 + 100 + 10 = 110; DT_BOTTOM then adds
    // 100 - 100 - 20, giving 90.
    if (a <= 90) {
        r = a * kRadiansPerDegree;
        dy = top + w * std::sin(r) + h / 2.0;
    } else if (a < 180) {
        r = (a - 90) * kRadiansPerDegree;
        dx = left + w * std::sin(r);
        if (dx > right)
            dx = right - h;
        dy = top + w * std::cos(r) + h;
    } else if (a <= 270) {
        r = (a - 180) * kRadiansPerDegree;
        dx = left + w * std::cos(r) + h;
        bThird = TRUE;
    } else {
        r = (a - 270) * kRadiansPerDegree;
        dx = left + h * std::sin(r);
    }
    // DT_LEFT and DT_TOP are zero and need no test; DT_RIGHT wins over DT_CENTER if both are set.
    if (nFormat & DT_RIGHT)
        dx += W - w * std::cos(r) - h;
    else if (nFormat & DT_CENTER)
        dx += (W - w * std::cos(r)) / 2 - h / 2.0;
    if (nFormat & DT_BOTTOM)
        dy += H - w * std::sin(r) - h;
    else if (nFormat & DT_VCENTER)
        dy += (H - w * std::sin(r)) / 2 - (bThird ? 0 : h / 2.0);
    x = (int)dx;
    y = (int)dy;
}

CGXDrawRotatedTextImp::~CGXDrawRotatedTextImp()
{
    // Unregisters only itself, so deleting one object does not remove another that was set since.
    if (GXGetDrawRotatedTextImp() == this)
        GXSetDrawRotatedTextImp(nullptr);
}

int CGXDrawRotatedTextImp::DrawRotatedText(CDC* pDC, LPCTSTR pszText, int nCount, CRect rect, UINT nFormat,
                                           LONG nOrientation, const CRect* pClipRect)
{
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC || !pszText)
        return 0;
    if (nCount < 0)
        nCount = (int)std::strlen(pszText);
    // GDI measures the text as if it were horizontal, whatever the font's escapement;
    // GXRotatedTextOrigin applies the angle to this extent.
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC, pszText, nCount, &size);
    GXSavedDC saved(pDC->m_hDC);
    const CRect clip = pClipRect ? *pClipRect : rect;
    ::IntersectClipRect(pDC->m_hDC, clip.left, clip.top, clip.right, clip.bottom);
    int x = 0, y = 0;
    GXRotatedTextOrigin(size.cx, size.cy, rect.left, rect.top, rect.right, rect.bottom, nFormat, nOrientation, x, y);
    ::SetTextAlign(pDC->m_hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::TextOutA(pDC->m_hDC, x, y, pszText, nCount);
#else
    (void)pDC;
    (void)pszText;
    (void)nCount;
    (void)rect;
    (void)nFormat;
    (void)nOrientation;
    (void)pClipRect;
#endif
    return 0;
}

void AFXAPI GXInstallDrawRotatedText()
{
    // An object that is already set stays, so each later call does nothing.
    if (GXGetDrawRotatedTextImp())
        return;
    g_pInstalled = new CGXDrawRotatedTextImp;
    GXSetDrawRotatedTextImp(g_pInstalled);
    GXRegisterFeature(g_pInstalled, &g_pInstalled);
}
