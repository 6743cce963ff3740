// Fill from the selection frame: a press on the handle of a selected block starts a fill, moves
// show the block it would fill as a dotted frame (two focus rectangles), and the release repeats
// the block's rows (columns) into the extension, wrapping, or clears the part dragged back over.
// Values are copied as they are (no series). The whole fill is one undo block.
// Entry points: the core's mouse code (OnFillPress, OnFillMove, OnFillRelease, HideFillMarks) and
// its fill entries (EnableExcelFill, DrawExcelFillHandle).
// A derived grid may refuse a fill before it starts (CanStartExcelFill).
#include "CGXGridExcelLikeFillImp.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXGridDC.h"
#include "CGXGridParam.h"
#include "CGXGridUserSelectRangeImp.h"
#include "CGXStyle.h"
#include "CGXUndoBlockGuard.h"

namespace {

const WORD kFillValues = 1, kFillStyles = 2;
enum { kUp = 0, kLeft = 1, kDown = 2, kRight = 3, kInside = 4 };

bool SameBlock(const CGXRange& a, const CGXRange& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Clears a block: through the clear-cells feature, or, without it, by storing empty cells.
void ClearBlock(CGXGridCore* pGrid, const CGXRange& range, BOOL bStyles)
{
    CGXRangeList list;
    list.AddTail(new CGXRange(range));
    if (pGrid->ClearCells(list, bStyles))
        return;
    if (bStyles) {
        CGXStyle empty;
        pGrid->SetStyleRange(range, &empty, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo);
    } else {
        pGrid->SetValueRange(range, "", GX_INVALIDATE);
    }
}

// Whether a cell the fill reaches takes the source's value, and in which form. A cell of the
// source's control keeps the value as stored, unless its own copy of it is a text it refuses (a
// maximum length of its own); a cell of another control reads the source's copy text as a paste
// would, its refusal (with its beep) leaving the cell as it was.
BOOL TakesFilledValue(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle& target, WORD nSrcControl,
                      const CString& strCopy, CString& strValue, unsigned& nType)
{
    CGXControl* pControl = pGrid->GetRegisteredControl(target.GetControl());
    if (!pControl)
        return TRUE;
    if (target.GetControl() == nSrcControl) {
        CString strOwn;
        pControl->GetCopyText(nRow, nCol, strValue, target, strOwn);
        return pControl->TextToValue(strOwn, nRow, nCol, &target);
    }
    CString strRead = strCopy;
    if (!pControl->TextToValue(strRead, nRow, nCol, &target))
        return FALSE;
    if (strRead != strValue)
        nType = 0;
    strValue = strRead;
    return TRUE;
}

} // namespace

CGXGridExcelLikeFillImp* GXCreateGridExcelLikeFillImp()
{
    return new CGXGridExcelLikeFillImp;
}

int CGXGridExcelLikeFillImp::FillDirection(CPoint p, const CRect& r)
{
    const int midX = r.left + (r.right - r.left) / 2, midY = r.top + (r.bottom - r.top) / 2;
    int d = kInside;
    if (p.y < r.top) {
        if (p.x <= midX)
            d = (r.top - p.y) <= (r.left - p.x) ? kLeft : kUp;
        else
            d = (r.top - p.y) > (p.x - r.right) ? kUp : kRight;
    }
    if (p.y > r.bottom) {
        if (p.x <= midX)
            d = (p.y - r.bottom) > (r.left - p.x) ? kDown : kLeft;
        else
            d = (p.y - r.bottom) > (p.x - r.right) ? kDown : kRight;
    }
    if (p.x > r.right) {
        if (p.y <= midY)
            d = (p.x - r.right) > (r.top - p.y) ? kRight : kUp;
        else
            d = (p.x - r.right) > (p.y - r.bottom) ? kRight : kDown;
    }
    if (p.x < r.left) {
        if (p.y <= midY)
            d = (r.left - p.x) > (r.top - p.y) ? kLeft : kUp;
        else
            d = (r.left - p.x) > (p.y - r.bottom) ? kLeft : kDown;
    }
    return d;
}

// ---- the drag ----

void CGXGridExcelLikeFillImp::OnFillPress(CGXGridCore* pGrid, CPoint point, UINT nFlags, int nHit, ROWCOL nRow,
                                          ROWCOL nCol)
{
    (void)point;
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || nRow <= pGrid->GetHeaderRows() || nCol <= pGrid->GetHeaderCols())
        return;
    CGXRange source;
    if (POSITION pos = pParam->m_SelRects.FindRange(nRow, nCol)) {
        source = *pParam->m_SelRects.GetAt(pos);
    } else if (pParam->m_SelRects.IsEmpty() && pGrid->IsCurrentCell(nRow, nCol)) {
        source.SetCells(nRow, nCol); // no selection: the current cell's handle
    } else {
        return;
    }
    if (!source.IsCells() || !pGrid->CanStartExcelFill(source, nFlags, nHit))
        return;
    // The views' edits are stored before the block is copied; one that cannot be starts no fill.
    if (!pGrid->StoreEditsBeforeChange())
        return;
    pGrid->m_bFillInProgress = TRUE;
    m_rangeSource = source;
    m_rectFrame.SetRectEmpty();
    m_rangeTarget = CGXRange();
}

BOOL CGXGridExcelLikeFillImp::OnFillMove(CGXGridCore* pGrid, CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol)
{
    (void)nFlags;
    if (!pGrid->m_bFillInProgress)
        return FALSE;
    const CGXRange target = CalcFillTarget(pGrid, point, nRow, nCol);
    DrawFillFrame(pGrid, &target, TRUE, TRUE);
    return TRUE;
}

void CGXGridExcelLikeFillImp::OnFillRelease(CGXGridCore* pGrid, CPoint point, UINT nFlags)
{
    (void)point;
    (void)nFlags;
    if (!pGrid->m_bFillInProgress)
        return;
    DrawFillFrame(pGrid, nullptr, TRUE, FALSE);
    pGrid->m_bFillInProgress = FALSE;
    if (!m_rangeTarget.IsValid())
        return;
    const CGXRange source = m_rangeSource, target = m_rangeTarget;
    m_rangeTarget = CGXRange();
    pGrid->SetSelectionAt(nullptr, 0, 0, 0, 0);
    FillRange(pGrid, source, target);
    SelectFilled(pGrid, target);
}

void CGXGridExcelLikeFillImp::HideFillMarks(CGXGridCore* pGrid)
{
    DrawFillFrame(pGrid, nullptr, TRUE, FALSE);
}

CGXRange CGXGridExcelLikeFillImp::CalcFillTarget(CGXGridCore* pGrid, CPoint point, ROWCOL nRow, ROWCOL nCol)
{
    const CGXRange& s = m_rangeSource;
    const CRect rect = pGrid->CalcRangeRect(s.top, s.left, s.bottom, s.right, FALSE);
    const CRect cell = pGrid->CalcRectFromCell(nRow, nCol);
    const bool bLowerHalf = point.y >= cell.top + cell.Height() / 2;
    const bool bRightHalf = point.x >= cell.left + cell.Width() / 2;
    ROWCOL t = s.top, l = s.left, b = s.bottom, r = s.right;
    switch (FillDirection(point, rect)) {
    case kUp:
        t = std::min(bLowerHalf ? nRow + 1 : nRow, s.bottom);
        break;
    case kDown:
        b = std::max(bLowerHalf ? nRow : nRow - 1, s.top);
        break;
    case kLeft:
        l = std::min(bRightHalf ? nCol + 1 : nCol, s.right);
        break;
    case kRight:
        r = std::max(bRightHalf ? nCol : nCol - 1, s.left);
        break;
    default:
        // Inside: the block shrinks along the axis where the mouse is further in.
        if (rect.bottom - point.y > rect.right - point.x)
            b = std::max(std::min(nRow, s.bottom), s.top);
        else
            r = std::max(std::min(nCol, s.right), s.left);
        break;
    }
    return CGXRange(t, l, b, r);
}

void CGXGridExcelLikeFillImp::DrawFillFrame(CGXGridCore* pGrid, const CGXRange* pRange, BOOL bEraseOld,
                                            BOOL bDrawNew)
{
    CGXGridDC dc(pGrid);
#ifdef _WIN32
    CDC* pDC = dc.Get();
    // Two focus rectangles, the second one pixel inside: drawing them again erases them.
    auto focus = [&](const CRect& rect) {
        if (!pDC)
            return;
        pDC->DrawFocusRect(&rect);
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        pDC->DrawFocusRect(&inner);
    };
#else
    auto focus = [](const CRect&) {};
#endif
    if (bEraseOld && !m_rectFrame.IsRectEmpty()) {
        focus(m_rectFrame);
        m_rectFrame.SetRectEmpty();
    }
    if (bDrawNew && pRange && pRange->IsValid()) {
        const CRect rect = pGrid->CalcRangeRect(pRange->top, pRange->left, pRange->bottom, pRange->right, FALSE);
        if (!rect.IsRectEmpty()) {
            focus(rect);
            m_rectFrame = rect;
        }
        m_rangeTarget = *pRange;
    }
}

// ---- filling ----

void CGXGridExcelLikeFillImp::FillRange(CGXGridCore* pGrid, const CGXRange& s, const CGXRange& t)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || SameBlock(s, t) || !(pParam->m_wFillMode & (kFillValues | kFillStyles)))
        return;
    const BOOL bStyles = (pParam->m_wFillMode & kFillStyles) != 0;
    // One undo step for the whole fill; an exception part way rolls it back.
    CGXUndoBlockGuard block(pGrid, "Fill");
    const ROWCOL nRowsS = s.bottom - s.top + 1, nColsS = s.right - s.left + 1;
    const ROWCOL nRowsT = t.bottom - t.top + 1, nColsT = t.right - t.left + 1;
    if (nRowsT < nRowsS) {
        ClearBlock(pGrid, CGXRange(t.bottom + 1, t.left, s.bottom, t.right), bStyles);
    } else if (nColsT < nColsS) {
        ClearBlock(pGrid, CGXRange(t.top, t.right + 1, s.bottom, s.right), bStyles);
    } else {
        const bool bVert = nColsT == nColsS;
        // The extension, and for each of its lines the source line it repeats.
        CGXRange ext;
        if (bVert)
            ext = t.bottom > s.bottom ? CGXRange(s.bottom + 1, s.left, t.bottom, s.right)
                                      : CGXRange(t.top, s.left, s.top - 1, s.right);
        else
            ext = t.right > s.right ? CGXRange(s.top, s.right + 1, s.bottom, t.right)
                                    : CGXRange(s.top, t.left, s.bottom, s.left - 1);
        CGXStyle* pStyle = pGrid->CreateStyle();
        try {
            for (ROWCOL nRow = ext.top; nRow <= ext.bottom && nRow != 0; nRow++) {
                for (ROWCOL nCol = ext.left; nCol <= ext.right && nCol != 0; nCol++) {
                    const ROWCOL nSrcRow = bVert ? s.top + (nRow - ext.top) % nRowsS : nRow;
                    const ROWCOL nSrcCol = bVert ? nCol : s.left + (nCol - ext.left) % nColsS;
                    // A formula is carried with its relative references following the cell.
                    CString strFormula;
                    const BOOL bFormula = pGrid->GetFillFormulaRowCol(nSrcRow, nSrcCol, nRow, nCol, strFormula);
                    if (bStyles) {
                        pStyle->Free();
                        pGrid->ComposeStyleRowCol(nSrcRow, nSrcCol, pStyle, FALSE);
                        if (bFormula)
                            pStyle->SetValue(strFormula);
                        pGrid->SetStyleRange(CGXRange(nRow, nCol), pStyle, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo);
                    } else {
                        // A cell of the source's kind takes the value the source stores. The source's
                        // copy text is for other programs: stored through the control it spread its
                        // line breaks and tabs over the cells below and beside, and lost what the cell
                        // does not show (a password, a time under a date format, a rich text's
                        // formatting). A cell of another kind reads that text as a paste would.
                        pStyle->Free();
                        pGrid->ComposeStyleRowCol(nSrcRow, nSrcCol, pStyle);
                        CString strValue = bFormula ? strFormula : pStyle->GetValue();
                        unsigned nType = bFormula ? 0 : pStyle->GetValueType(); // a number stays one
                        const WORD nSrcControl = pStyle->GetControl();
                        CString strCopy;
                        if (CGXControl* pSrc = bFormula ? nullptr : pGrid->GetRegisteredControl(nSrcControl))
                            pSrc->GetCopyText(nSrcRow, nSrcCol, NULL, *pStyle, strCopy);
                        pStyle->Free();
                        pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
                        if (!pStyle->GetReadOnly() &&
                            (bFormula || TakesFilledValue(pGrid, nRow, nCol, *pStyle, nSrcControl, strCopy, strValue, nType))) {
                            pStyle->Free();
                            pStyle->SetValue(strValue).SetValueType(nType);
                            pGrid->SetStyleRange(CGXRange(nRow, nCol), pStyle, gxOverride, 0, nullptr, GX_INVALIDATE,
                                                 gxDo);
                        }
                    }
                }
            }
        } catch (...) {
            pGrid->RecycleStyle(pStyle);
            throw;
        }
        pGrid->RecycleStyle(pStyle);
    }
    block.Commit();
}

void CGXGridExcelLikeFillImp::SelectFilled(CGXGridCore* pGrid, const CGXRange& target)
{
    if (!pGrid->GetParam())
        return;
    CGXRangeList& list = pGrid->GetParam()->m_SelRects;
    list.AddTail(new CGXRange());
    POSITION pos = list.GetTailPosition();
    GXSetActiveSelection(pGrid, pos);
    pGrid->SetSelectionAt(pos, target.top, target.left, target.bottom, target.right);
    // As at the end of any selecting gesture: the marked headers follow the new range, and a
    // derived grid hears of it.
    pGrid->AfterSelectionChange(list.GetAt(pos), FALSE, FALSE);
}

// ---- the core's fill entries ----

void CGXGridExcelLikeFillImp::EnableExcelFill(CGXGridCore* pGrid, BOOL bEnable)
{
    pGrid->m_bFillEnabled = bEnable;
}

void CGXGridExcelLikeFillImp::DrawExcelFillHandle(CGXGridCore* pGrid, CDC* pDC, BOOL bShow)
{
    if (!bShow || !pGrid->m_pExcelLikeFrameImp || !pGrid->m_bExcelFrameShown)
        return;
    pGrid->DrawExcelFrame(pDC, pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, TRUE);
}
