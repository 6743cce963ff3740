// The size a text cell needs, borders included: in height mode one line (or the wrapped lines) of
// the cell's font at the cell's width, in width mode the widest line of its text at the cell's
// height; a text that names a pooled bitmap measures as that bitmap. The text cells' CalcSize asks
// it; resize to fit reaches it through them.
// Entry points: CalcSize (from CGXStatic::CalcSize and the text cells derived from it).
// Natively no text is measured: the size is the inner cell less nothing, plus the borders.
#include "CGXCalcSizeImp.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"

CGXCalcSizeImp* GXCreateCalcSizeImp()
{
    return new CGXCalcSizeImp;
}

CSize CGXCalcSizeImp::CalcSize(CGXGridCore* pGrid, CGXControl* pControl, CDC* pDC, ROWCOL nRow, ROWCOL nCol,
                               const CGXStyle& style, const CGXStyle* pStandardStyle, BOOL bVert)
{
    if (!pGrid || !pControl)
        return CSize(0, 0);
    CString strText;
    const CGXGridParam* pParam = pGrid->GetParam();
    if (pParam && (pParam->m_nDisplayFlags & 0x02))
        strText = pGrid->GetStoredValueRowCol(nRow, nCol);
    else
        pControl->GetControlText(strText, nRow, nCol, nullptr, style);

    // A cell that shows a bitmap for its text (any but an edit window) needs the bitmap's size.
#ifdef _WIN32
    const BOOL bEditWindow = pControl->IsWndKindOf(RUNTIME_CLASS(CEdit));
#else
    const BOOL bEditWindow = FALSE;
#endif
    LONG cxBitmap = 0, cyBitmap = 0;
    if (!bEditWindow && GXGetDIBSize(GXGetDIBPool()->GetDIB(strText), cxBitmap, cyBitmap))
        return pControl->AddBorders(CSize(cxBitmap, cyBitmap), style);

    // The cell (or the span that holds it) as laid out now, less the borders and margins.
    CGXRange range(nRow, nCol);
    CGXRange span;
    if (pGrid->GetSpanRangeAt(nRow, nCol, span))
        range = span;
    CRect rect(0, 0, pGrid->CalcSumOfColWidths(range.left, range.right),
               pGrid->CalcSumOfRowHeights(range.top, range.bottom));
    const CRect inner = pControl->GetCellRect(nRow, nCol, &rect, &style);
    CSize size(std::max<LONG>(inner.Width(), 0), std::max<LONG>(inner.Height(), 0));
#ifdef _WIN32
    if (pDC) {
        CFont* pOldFont = pControl->LoadFont(pDC, style, pStandardStyle);
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->GetSafeHdc(), &tm);
        const int nLine = tm.tmHeight + tm.tmExternalLeading;
        if (strText.IsEmpty()) {
            size = CSize(tm.tmMaxCharWidth, nLine + 1);
        } else {
            const UINT nFormat = style.GetHorizontalAlignment() | style.GetVerticalAlignment() | DT_NOPREFIX |
                                 DT_WORDBREAK;
            const BOOL bWrapped = style.GetIncludeWrapText() && style.GetWrapText();
            int nLines = 1;
            if (bWrapped) {
                int anStarts[32], anEnds[32];
                const CRect breakRect(0, 0, std::max<LONG>(inner.Width(), 1), 32767);
                nLines = std::max(1, GXDrawingAndFormattingInstance()->ComputeLineBreaks(
                                         pDC, strText, strText.GetLength(), breakRect, nFormat, anStarts, anEnds, 32));
                if (!bVert && size.cy >= nLines * nLine + 1) {
                    // The wrapped lines fit the height: the widest of them.
                    LONG cx = 0;
                    for (int i = 0; i < nLines; i++) {
                        SIZE ext = {};
                        ::GetTextExtentPoint32A(pDC->GetSafeHdc(), (LPCTSTR)strText + anStarts[i],
                                                anEnds[i] - anStarts[i], &ext);
                        cx = std::max(cx, ext.cx);
                    }
                    size.cx = cx;
                }
            }
            if (bVert) {
                size.cy = nLines * nLine + 1;
            } else if (!bWrapped || size.cy < nLines * nLine + 1) {
                // The widest of the text's own lines.
                LONG cx = 0;
                CString strRest = strText, strLine;
                while (!strRest.IsEmpty()) {
                    const int nBreak = strRest.Find("\r\n");
                    strLine = nBreak < 0 ? strRest : strRest.Left(nBreak);
                    strRest = nBreak < 0 ? CString() : strRest.Mid(nBreak + 2);
                    SIZE ext = {};
                    ::GetTextExtentPoint32A(pDC->GetSafeHdc(), strLine, strLine.GetLength(), &ext);
                    cx = std::max(cx, ext.cx);
                }
                size.cx = cx;
            }
        }
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
#else
    (void)pDC;
    (void)pStandardStyle;
    (void)bVert;
#endif
    return pControl->AddBorders(size, style);
}
