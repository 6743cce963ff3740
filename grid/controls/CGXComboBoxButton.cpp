// The combo cells' arrow buttons: when they are drawn, and their face.
#include "CGXComboBoxButton.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXSysColorCache.h"

// Paints the arrow buttons of the combo cells. Drawing first decides whether the button shows at
// all, then takes the pressed state once from DrawSunk and hands it to both DrawFace and
// DrawComboFace, so the two agree. DrawComboFace gets the triangle as plain rectangles from
// GXLayOutComboArrow, which needs no device context, and fills them.
int AFXAPI GXLayOutComboArrow(const CRect& rectButton, BOOL bSunk, CRect arcRows[4])
{
    CRect r = rectButton;
    r.top += 2;
    r.bottom -= 2;
    const CRect rectClip(r.left, r.top, r.right - 1, r.bottom - 1);
    // A 15 by 20 button at (0, 0) gives x0 = 4 and y0 = 7, so the rows run from (4, 8, 11, 9) to
    // (7, 11, 8, 12). In a smaller button the offset stops at 0 and clipping cuts the right and
    // bottom.
    const int x0 = r.left + std::max(0, (r.Width() - 7) / 2) + (bSunk ? 1 : 0);
    const int y0 = r.top + std::max(0, (r.Height() - 6) / 2) + (bSunk ? 1 : 0);
    for (int i = 0; i < 4; i++) {
        CRect row(x0 + i, y0 + 1 + i, x0 + 7 - i, y0 + 2 + i);
        if (!row.IntersectRect(&row, &rectClip))
            row.SetRectEmpty();
        arcRows[i] = row;
    }
    return 4;
}

namespace {

// The face of both combo buttons; bDisabled draws the arrow engraved in grey.
void DrawComboFace(const CRect& rect, CDC* pDC, BOOL bSunk, BOOL bDisabled)
{
    CRect arcRows[4];
    const int n = GXLayOutComboArrow(rect, bSunk, arcRows);
    const GXSysColorCache* pColors = GXGetSysColorCache();
    for (int i = 0; i < n; i++) {
        if (arcRows[i].IsRectEmpty())
            continue;
        if (bDisabled) {
            // The highlight goes first: moved by (1, 1) it lies on the next row's line, where that
            // row's grey then covers all but its two right pixels.
            CRect shadow = arcRows[i];
            shadow.OffsetRect(1, 1);
            GXFillSolidRect(pDC, shadow, pColors->clrBtnHilite);
            GXFillSolidRect(pDC, arcRows[i], pColors->clrBtnShadow);
        } else {
            GXFillSolidRect(pDC, arcRows[i], RGB(0, 0, 0));
        }
    }
}

} // namespace

CGXComboBoxButton::CGXComboBoxButton(CGXControl* pOwner, const BOOL* pShowAlways)
    : CGXButton(pOwner), m_pShowAlways(pShowAlways)
{
}

void CGXComboBoxButton::Draw(CDC* pDC, BOOL bActive)
{
    if (pDC == NULL || (!bActive && (m_pShowAlways == NULL || !*m_pShowAlways)))
        return;
    const BOOL bSunk = DrawSunk(bActive);
    DrawFace(pDC, bSunk, GXGetSysColorCache()->clrBtnFace);
    DrawComboFace(m_rect, pDC, bSunk, FALSE);
}

CGXComboBoxWndButton::CGXComboBoxWndButton(CGXControl* pOwner, const BOOL* pShowAlways)
    : CGXButton(pOwner), m_pShowAlways(pShowAlways)
{
}

void CGXComboBoxWndButton::Draw(CDC* pDC, BOOL bActive)
{
    const CGXStyle style;
    DrawWithStyle(pDC, bActive, style);
}

void CGXComboBoxWndButton::DrawWithStyle(CDC* pDC, BOOL bActive, const CGXStyle& style)
{
    // The active combo box window shows its own button.
    if (pDC == NULL || (m_pOwner != NULL && m_pOwner->IsActive()))
        return;
    if (!bActive && (m_pShowAlways == NULL || !*m_pShowAlways))
        return;
    const BOOL bSunk = DrawSunk(bActive);
    DrawFace(pDC, bSunk, GXGetSysColorCache()->clrBtnFace);
    // A style that does not set Enabled gets the normal black arrow.
    DrawComboFace(m_rect, pDC, bSunk, style.GetIncludeEnabled() && !style.GetEnabled());
}
