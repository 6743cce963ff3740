// The static text cell: margins around its text, drawing through the shared cell-text drawing
// (which formats numbers and dates by the style's format). Natively nothing is drawn.
#include "CGXStatic.h"

#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"

GX_IMPLEMENT_CONTROL(CGXStatic, CGXControl)

CGXStatic::CGXStatic(CGXGridCore* pGrid) : CGXControl(pGrid) {}

int PASCAL CGXStatic::TextMargin()
{
#ifdef _WIN32
    const int nHalf = ::GetSystemMetrics(SM_CXFRAME) / 2;
    return nHalf > 2 ? nHalf : 2;
#else
    return 2;
#endif
}

CRect CGXStatic::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXControl::GetCellRect(nRow, nCol, rectItem, pStyle);
    const int m = TextMargin();
    BOOL bRight = FALSE;
    if (pStyle)
        bRight = pStyle->GetIncludeHorizontalAlignment() && pStyle->GetHorizontalAlignment() == DT_RIGHT;
    else if (IsInitFor(nRow, nCol))
        bRight = Style().GetIncludeHorizontalAlignment() && Style().GetHorizontalAlignment() == DT_RIGHT;
    else {
        CGXStyle* pCellStyle = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pCellStyle);
        bRight = pCellStyle->GetIncludeHorizontalAlignment() && pCellStyle->GetHorizontalAlignment() == DT_RIGHT;
        m_pGrid->RecycleStyle(pCellStyle);
    }
    rect.left += m;
    rect.right -= bRight ? m + 1 : m / 2;
    return rect;
}

CSize CGXStatic::AddBorders(CSize size, const CGXStyle& style)
{
    return m_pGrid->AddBorders(CSize(size.cx + 2 * TextMargin() + 1, size.cy), style);
}

CSize CGXStatic::CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                          BOOL bVert)
{
    // The size-calculation feature measures text cells; without it nothing is measured.
    if (m_pGrid->m_pCalcSizeImp)
        return m_pGrid->m_pCalcSizeImp->CalcSize(m_pGrid, this, pDC, nRow, nCol, style, pStandardStyle, bVert);
    return CGXControl::CalcSize(pDC, nRow, nCol, style, pStandardStyle, bVert);
}

BOOL CGXStatic::CanFloatCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, BOOL bFloatOrFlood)
{
    if (!m_pGrid->m_pFloatCellsImp)
        return FALSE;
    return m_pGrid->CanFloatCell(nRow, nCol, &style, bFloatOrFlood, bFloatOrFlood);
}

BOOL CGXStatic::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGXStyle& style)
{
    if (!style.GetIncludeFormat()) {
        strResult = pszRawValue ? CString(pszRawValue) : style.GetValue();
        return TRUE;
    }
    // A given text is a number only when it is the cell's own value; a typed text is formatted
    // as text.
    const BOOL bOwnValue = pszRawValue == NULL || style.GetValue() == pszRawValue;
    strResult = ::GXFormatText(style, bOwnValue ? NULL : pszRawValue, bOwnValue ? style.GetValueType() : 0);
    return TRUE;
}

void CGXStatic::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                     const CGXStyle* pStandardStyle)
{
    GXDrawingAndFormattingInstance()->DrawStatic(this, pDC, rect, nRow, nCol, style, pStandardStyle);
}
