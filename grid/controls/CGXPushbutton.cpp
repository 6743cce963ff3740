// The push-button cell and its button: the in-cell push button (CGXButton), so the space bar and
// the held mouse press it, the face colour attribute and a disabled style's grey caption apply.
#include "CGXPushbutton.h"

#include "CGXButton.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXSysColorCache.h"

// Shows a cell as one button child whose text is the style's choice list. Draw hands the button
// the caption of the style being drawn and then lets the base class do the rest, while a binding
// outside a drawing composes the cell's own style to find the caption. m_bCaptionGiven tells
// OnInitChildren which of the two is under way.
GX_IMPLEMENT_CONTROL(CGXPushbutton, CGXControl)

CGXPushbutton::CGXPushbutton(CGXGridCore* pGrid) : CGXControl(pGrid), m_pButton(new CGXButton(this))
{
    AddChild(m_pButton);
}

void CGXPushbutton::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXControl::Init(nRow, nCol);
    CRect rect;
    m_pButton->GetRect(rect);
    // A button that has not been given a rectangle yet has nothing on the screen to repaint.
    if (!rect.IsRectEmpty())
        m_pGrid->InvalidateGridRect(&rect, FALSE);
}

void CGXPushbutton::OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect)
{
    SetActiveChild(m_pButton);
    m_pButton->SetRect(rect);
    if (m_bCaptionGiven)
        return; // the drawing handed the caption with the style
    // The style is borrowed from the grid and must go back through RecycleStyle, so the caption is
    // taken out of it first.
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
    m_pButton->SetText(pStyle->GetIncludeChoiceList() ? pStyle->GetChoiceList() : CString());
    m_pGrid->RecycleStyle(pStyle);
}

CSize CGXPushbutton::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle,
                              BOOL)
{
    // A caption of 40 by 13 pixels gives 48 by 17 before the borders; without a device the 8 by 4
    // stay alone.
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
    m_pButton->SetText(style.GetIncludeChoiceList() ? style.GetChoiceList() : CString());
    m_bCaptionGiven = TRUE;
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    // Has to be cleared again, or a later binding would keep the caption of whichever cell was
    // drawn last.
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
