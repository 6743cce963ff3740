// The push-button cell and its button. The button is a small child of its own here: a raised face
// with the caption, sunk while the left button is held down over it; a release over it is a click.
#include "CGXPushbutton.h"

#include "CGXChild.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXSysColorCache.h"

GX_IMPLEMENT_CONTROL(CGXPushbutton, CGXControl)

namespace {

class PushbuttonFace : public CGXChild {
public:
    explicit PushbuttonFace(CGXControl* pOwner) : CGXChild(pOwner) {}

    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }
    const CString& GetCaption() const { return m_strCaption; }

    void Draw(CDC* pDC, BOOL bActive) override
    {
#ifdef _WIN32
        if (!pDC || m_rect.Width() < 2 || m_rect.Height() < 2)
            return;
        GXFillSolidRect(pDC, m_rect, GXGetSysColorCache()->clrBtnFace);
        CRect r = m_rect;
        pDC->DrawEdge(&r, m_bPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
        if (m_bPressed)
            r.OffsetRect(1, 1);
        GXDrawingAndFormattingInstance()->DrawButtonText(pDC, r, bActive && IsActiveChild(), m_strCaption,
                                                         DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER);
#else
        (void)pDC;
        (void)bActive;
#endif
    }

    BOOL OnLButtonDown(UINT, CPoint pt) override
    {
        m_bPressed = m_bTracking = HitTest(pt.x, pt.y);
        return m_bPressed;
    }
    BOOL OnMouseMove(UINT, CPoint pt) override
    {
        if (m_bTracking)
            m_bPressed = HitTest(pt.x, pt.y);
        return m_bTracking;
    }
    BOOL OnLButtonUp(UINT, CPoint pt) override
    {
        const BOOL bClick = m_bTracking && HitTest(pt.x, pt.y);
        const BOOL bTaken = m_bTracking;
        m_bPressed = m_bTracking = FALSE;
        if (bClick)
            m_pOwner->OnClickedButton(this);
        return bTaken;
    }
    void CancelPress() override { m_bPressed = m_bTracking = FALSE; }

private:
    CString m_strCaption;
    BOOL m_bPressed = FALSE;
    BOOL m_bTracking = FALSE;
};

PushbuttonFace* Face(CGXChild* pChild) { return static_cast<PushbuttonFace*>(pChild); }

} // namespace

CGXPushbutton::CGXPushbutton(CGXGridCore* pGrid) : CGXControl(pGrid), m_pButton(new PushbuttonFace(this))
{
    AddChild(m_pButton);
}

void CGXPushbutton::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXControl::Init(nRow, nCol);
    CRect rect;
    m_pButton->GetRect(rect);
    if (!rect.IsRectEmpty())
        m_pGrid->InvalidateGridRect(&rect, FALSE);
}

void CGXPushbutton::OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect)
{
    SetActiveChild(m_pButton);
    m_pButton->SetRect(rect);
    if (m_bCaptionGiven)
        return; // the drawing handed the caption with the style
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
    Face(m_pButton)->SetCaption(pStyle->GetIncludeChoiceList() ? pStyle->GetChoiceList() : CString());
    m_pGrid->RecycleStyle(pStyle);
}

CSize CGXPushbutton::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle,
                              BOOL)
{
    CSize size(8, 4);
#ifdef _WIN32
    if (pDC && pDC->m_hDC) {
        CFont* pOldFont = LoadFont(pDC, style, pStandardStyle);
        const CString strCaption = style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
        SIZE extent = {0, 0};
        ::GetTextExtentPoint32A(pDC->m_hDC, strCaption, strCaption.GetLength(), &extent);
        size.cx += extent.cx;
        size.cy += extent.cy;
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
#else
    (void)pDC;
    (void)pStandardStyle;
#endif
    return AddBorders(size, style);
}

void CGXPushbutton::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                         const CGXStyle* pStandardStyle)
{
#ifdef _WIN32
    if (!pDC || rect.Width() < 2 || rect.Height() < 2)
        return;
    CFont* pOldFont = LoadFont(pDC, style, pStandardStyle);
    Draw3dFrame(pDC, rect, 1);
    const COLORREF rgbOld = pDC->SetTextColor(GXResolveColor(style.GetTextColor()));
    Face(m_pButton)->SetCaption(style.GetIncludeChoiceList() ? style.GetChoiceList() : CString());
    m_bCaptionGiven = TRUE;
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    m_bCaptionGiven = FALSE;
    pDC->SetTextColor(rgbOld);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
#else
    (void)pDC;
    (void)rect;
    (void)nRow;
    (void)nCol;
    (void)style;
    (void)pStandardStyle;
#endif
}
