// The repeating arrow buttons and their triangle faces.
#include "CGXArrowButton.h"

#include "CGXControl.h"
#include "GXDrawHelpers.h"
#include "GXSysColorCache.h"

#include <algorithm>

// In a button 16 pixels high the rows start at (16 - 5) / 2 = 5; the down arrow's start at (16 -
// 4) / 2 = 6.
const GXArrowFace CGXUpArrowButton::kFace = {3, 5, {1, 3, 5, 7}};
const GXArrowFace CGXDownArrowButton::kFace = {2, 4, {7, 5, 3, 1}};

CGXArrowButton::CGXArrowButton(CGXControl* pOwner) : CGXButton(pOwner) {}

DWORD CGXArrowButton::Now() const { return ::GetTickCount(); }

BOOL CGXArrowButton::OnLButtonDown(UINT nFlags, CPoint pt)
{
    CGXButton::OnLButtonDown(nFlags, pt);
    // The clock is read before the click goes to the owner, so time spent in the owner's handler
    // counts towards the first 500 ms.
    m_nLastRepeat = Now();
    m_nRepeatDelay = kFirstDelay;
    if (m_pOwner != NULL)
        m_pOwner->OnClickedButton(this);
    return TRUE;
}

BOOL CGXArrowButton::OnMouseMove(UINT nFlags, CPoint pt)
{
    CGXButton::OnMouseMove(nFlags, pt);
    const DWORD now = Now();
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    if (!m_bPressed || !HitTest(pt.x, pt.y) || now - m_nLastRepeat < (DWORD)m_nRepeatDelay)
        return TRUE;
    // The first repeat cuts 500 to 150, later ones take off 5 each until 50; only a new press goes
    // back to 500.
    if (m_nRepeatDelay > kSecondDelay)
        m_nRepeatDelay = kSecondDelay;
    else if (m_nRepeatDelay > kFastestDelay)
        m_nRepeatDelay -= kDelayStep;
    m_nLastRepeat = now;
    if (m_pOwner != NULL)
        m_pOwner->OnClickedButton(this);
    return TRUE;
}

BOOL CGXArrowButton::OnLButtonUp(UINT, CPoint)
{
    EndHold();
    // The release ends the tracking too: no later move may press the arrow again and repeat.
    m_bTracking = FALSE;
    SetPressed(FALSE);
    return TRUE;
}

int AFXAPI GXLayOutArrowRows(const GXArrowFace& face, const CRect& rect, BOOL bSunk, CRect arcRows[4])
{
    const int h = rect.Height();
    const int w = rect.Width();
    if (h < 5)
        return 0;
    const BOOL bLarge = h >= 8;
    int nTop = (h - (bLarge ? face.nLargeTopFree : face.nSmallTopFree)) / 2;
    int nLeft = (w - (bLarge ? 7 : 5)) / 2;
    nTop = std::max(nTop, 0);
    nLeft = std::max(nLeft, 0);
    if (bSunk) {
        // A sunk button moves its triangle one pixel down and right, along with the pressed look.
        nTop++;
        nLeft++;
    }
    // With a width of 16, nLeft is (16 - 7) / 2 = 4 and the centre column is 7, so a row of 7
    // covers columns 4 to 10.
    const int xCentre = rect.left + nLeft + 3;
    const int nRows = bLarge ? 4 : 3;
    int n = 0;
    for (int i = 0; i < nRows; i++) {
        const int y = rect.top + nTop + i;
        if (y >= rect.bottom - 2) // the edge stays whole
            break;
        const int cx = face.anRows[i];
        // The widths are odd, so halving them leaves the centre pixel in the middle: a row of 5
        // runs from xCentre - 2 up to, but not including, xCentre + 3.
        arcRows[n++] = CRect(xCentre - cx / 2, y, xCentre - cx / 2 + cx, y + 1);
    }
    return n;
}

namespace {

void DrawArrow(const GXArrowFace& face, CDC* pDC, const CRect& rect, BOOL bSunk)
{
    CRect arcRows[4];
    const int n = GXLayOutArrowRows(face, rect, bSunk, arcRows);
    for (int i = 0; i < n; i++)
        GXFillSolidRect(pDC, arcRows[i], RGB(0, 0, 0));
}

} // namespace

void CGXUpArrowButton::Draw(CDC* pDC, BOOL bActive)
{
    if (!bActive || pDC == NULL)
        return;
    const BOOL bSunk = DrawSunk(bActive);
    DrawFace(pDC, bSunk, GXGetSysColorCache()->clrBtnFace);
    DrawArrow(kFace, pDC, m_rect, bSunk);
}

void CGXDownArrowButton::Draw(CDC* pDC, BOOL bActive)
{
    if (!bActive || pDC == NULL)
        return;
    const BOOL bSunk = DrawSunk(bActive);
    DrawFace(pDC, bSunk, GXGetSysColorCache()->clrBtnFace);
    DrawArrow(kFace, pDC, m_rect, bSunk);
}
