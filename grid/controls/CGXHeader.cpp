// The header cell: background, the 3-D or flat face, then the text (or a pooled bitmap) in the
// header's font. While printing only the header's right and bottom grid lines are drawn.
#include "CGXHeader.h"

#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"

#ifdef _WIN32
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#endif

GX_IMPLEMENT_CONTROL(CGXHeader, CGXStatic)

namespace {

// User attribute: the kind of ellipsis drawn for a text that does not fit.
const WORD kUaEllipseType = 52792;

// TRUE also means that GetParam() gave a pointer, which is why MarkEditHeader uses pParam without
// a test of its own.
BOOL SelectionMarking(CGXGridCore* pGrid)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    return pParam && pParam->m_bMarkHeaders;
}

} // namespace

CGXHeader::CGXHeader(CGXGridCore* pGrid) : CGXStatic(pGrid) {}

void CGXHeader::DrawFrame(CDC* pDC, const CRect& rect, const CGXStyle&)
{
#ifdef _WIN32
    if (pDC && !rect.IsRectEmpty())
        pDC->DrawFocusRect(&rect);
#else
    (void)pDC;
    (void)rect;
#endif
}

BOOL CGXHeader::MarkEditHeader(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    BOOL bMarked = CGXControl::MarkEditHeader(nRow, nCol, style);
    const CGXGridParam* pParam = m_pGrid->GetParam();
    // Index 0 is not looked up: the header at row 0, column 3 depends on column 3 alone, the one
    // at row 5, column 0 on row 5 alone. The base class's answer stays in force, since the
    // selection can only add a mark.
    if (SelectionMarking(m_pGrid))
        bMarked |= (nRow != 0 && pParam->m_SelRects.IsRowInList(nRow)) ||
                   (nCol != 0 && pParam->m_SelRects.IsColInList(nCol));
    return bMarked;
}

void CGXHeader::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& styleIn,
                     const CGXStyle* pStandardStyle)
{
#ifdef _WIN32
    if (!pDC || rect.Width() < 2 || rect.Height() < 2)
        return;
    const BOOL bMarking = SelectionMarking(m_pGrid);
    const BOOL bMarked = MarkEditHeader(nRow, nCol, styleIn);
    // With selection marking the headers of the selection stand out raised and bold, and every
    // other header lies flat: the face's flat look is the other way round.
    const BOOL bFlat = bMarking ? !bMarked : bMarked;
    // The incoming style is const, so the bold or normal weight goes into a copy taken from the
    // grid. Every use below goes through the reference style, and the copy is handed back as the
    // last step. The early return above comes before the copy exists, so it has nothing to hand
    // back.
    CGXStyle* pCopy = nullptr;
    if (bMarking) {
        pCopy = m_pGrid->CreateStyle();
        *pCopy = styleIn;
        CGXFont font = styleIn.GetFont();
        // This replaces whatever weight the cell's own style has: with selection marking on, bold
        // shows the selection and nothing else.
        font.SetWeight(bMarked ? 700 : 400);
        pCopy->SetFont(font);
    }
    const CGXStyle& style = pCopy ? *pCopy : styleIn;
    CRect rectText = GetCellRect(nRow, nCol, &rect, &style);
    CFont* pOldFont = LoadFont(pDC, style, pStandardStyle);
    const CGXProperties* pProperties = m_pGrid->GetProperties();
    const BOOL bBlackWhite = m_pGrid->PrintsBlackAndWhite();
    const COLORREF rgbText = bBlackWhite ? RGB(0, 0, 0) : GXResolveColor(style.GetTextColor());

    DrawBackground(pDC, rect, style, FALSE);
    const CRect inner = m_pGrid->SubtractBorders(rect, style);
    const BOOL bPrinting = m_pGrid->IsPrinting() || pDC->IsPrinting();
    // The face is drawn on screen only, and gives way to a 3-D frame set in the style itself.
    if (!bPrinting && style.GetDraw3dFrame() == 0 && pProperties && pProperties->m_b3dButtons) {
        const COLORREF rgbShadow = bMarking ? RGB(128, 128, 128) : RGB(0, 0, 0);
        const COLORREF rgbWhite = RGB(255, 255, 255);
        const int l = inner.left, t = inner.top, r = inner.right, b = inner.bottom;
        if (bFlat) {
            GXFillSolidRectXY(pDC, l, b - 1, r - l, 1, rgbShadow);
            GXFillSolidRectXY(pDC, r - 1, t, 1, b - t, rgbShadow);
            // One pixel shorter than the face, so that the shadow line keeps the bottom left
            // corner.
            if (bMarking)
                GXFillSolidRectXY(pDC, l, t, 1, b - t - 1, rgbWhite);
            rectText.left += 1;
            rectText.top += 1;
        } else {
            GXDrawingAndFormattingInstance()->Draw3dFrame(pDC, l, t, r - 1, b - 1, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT),
                                                          rgbShadow);
            if (bMarking) {
                // These lines go over the frame just drawn. For an inner rectangle of 100 by 20 at
                // 0,0: white at x 0 from y 0 to 18, black at x 99 and y 19, grey at x 98 from y 1
                // to 18 and at y 18 from x 1 to 98. The order matters where lines cross.
                GXFillSolidRectXY(pDC, l, t, 1, b - t - 1, rgbWhite);
                GXFillSolidRectXY(pDC, r - 1, t, 1, b - t, RGB(0, 0, 0));
                GXFillSolidRectXY(pDC, l, b - 1, r - l, 1, RGB(0, 0, 0));
                GXFillSolidRectXY(pDC, r - 2, t + 1, 1, b - t - 2, rgbShadow);
                GXFillSolidRectXY(pDC, l + 1, b - 2, r - l - 2, 1, rgbShadow);
            }
        }
    } else if (bPrinting && pProperties) {
        // Side 1 is the right edge and side 3 the bottom one; each has its own print property.
        // They are drawn on the full rectangle, not on the one without borders.
        const BOOL bHeaderCell = nRow <= m_pGrid->GetHeaderRows() || nCol <= m_pGrid->GetHeaderCols();
        const CGXPen line(0, 1, RGB(0, 0, 0));
        if (bHeaderCell && pProperties->m_bPrintVertLines)
            m_pGrid->DrawBorderSide(pDC, rect, line, 1);
        if (bHeaderCell && pProperties->m_bPrintHorzLines)
            m_pGrid->DrawBorderSide(pDC, rect, line, 3);
    }

    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF rgbOldText = pDC->SetTextColor(rgbText);
    // The masks let only alignment bits through. Left and top are zero in the DT_ flags, so they
    // result when no bit is set.
    UINT nFormat = (UINT)(style.GetHorizontalAlignment() & (DT_CENTER | DT_RIGHT)) |
                   (UINT)(style.GetVerticalAlignment() & (DT_VCENTER | DT_BOTTOM)) | DT_NOPREFIX;
    nFormat |= style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE;
    CString strText;
    GetControlText(strText, nRow, nCol, NULL, style);
    CGXDrawingAndFormatting* pDraw = GXDrawingAndFormattingInstance();
    // A text that names a bitmap in the pool is replaced by it; a text the pool does not know is
    // drawn as text.
    if (HGLOBAL hDIB = strText.IsEmpty() ? NULL : GXGetDIBPool()->GetDIB(strText)) {
        // The mask 0xF keeps DT_CENTER (1), DT_RIGHT (2), DT_VCENTER (4) and DT_BOTTOM (8) and
        // drops the word-break, single-line and no-prefix flags, which mean nothing for a bitmap.
        GXDrawDIB(pDC->m_hDC, hDIB, rectText, 2, nFormat & 0xF, NULL);
    } else if (!strText.IsEmpty()) {
        const LONG nOrientation =
            style.GetIncludeFont() && style.GetFont().GetIncludeOrientation() ? style.GetFont().GetOrientation() : 0;
        // Rotation is tested first, so a rotated text does not get the ellipsis attribute.
        if (nOrientation != 0)
            pDraw->DrawRotatedText(pDC, strText, strText.GetLength(), rectText, nFormat, nOrientation, &rect);
        else if (style.HasUserAttribute(kUaEllipseType))
            pDraw->DrawFormattedText(pDC, strText, strText.GetLength(), rectText, nFormat, &rect,
                                     (int)style.GetUserAttribute(kUaEllipseType).GetLongValue());
        else
            pDraw->DrawMultiLineText(pDC, strText, strText.GetLength(), rectText, nFormat, &rect);
    }
    pDC->SetTextColor(rgbOldText);
    pDC->SetBkMode(nOldMode);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    // LoadFont gave back the font that was selected before; it returns to the DC only after the
    // base class has drawn.
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    if (pCopy)
        m_pGrid->RecycleStyle(pCopy);
#else
    (void)pDC;
    (void)rect;
    (void)nRow;
    (void)nCol;
    (void)styleIn;
    (void)pStandardStyle;
#endif
}
