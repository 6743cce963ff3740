// The current cell: reading, setting and moving it, validating and storing the control of the cell
// being left, the warning text, the click and double-click operations that reach a cell.
// Entry points: SetCurrentCell, TransferCurrentCell, MoveCurrentCell, FindNextCell,
// CanChangeCurrentCell, OnLButtonClickedRowCol.
#include "CGXGridCore.h"

#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "GXFlagScope.h"
#include "GXGridCoreLinks.h"

#include <algorithm>

namespace {

// Bits of SetCurrentCell's flags.
const UINT kScrollInView = 0x08;
const UINT kActivate = 0x10;
const UINT kNoUpdateBefore = 0x20;
const UINT kNoHint = 0x40;
const UINT kKeepSelection = 0x80;

// Move directions of MoveCurrentCell and FindNextCell.
enum { kUp = 1, kLeft = 2, kDown = 3, kRight = 4 };

HWND FocusWindow()
{
#ifdef _WIN32
    return ::GetFocus();
#else
    return nullptr;
#endif
}

BOOL IsGridOrChild(CGXGridCore& grid, HWND hWnd)
{
#ifdef _WIN32
    HWND hGrid = grid.GetGridHwnd();
    return hWnd && hGrid && (hWnd == hGrid || ::IsChild(hGrid, hWnd));
#else
    return FALSE;
#endif
}

// Gives the focus back to the window that had it before the move was refused.
void RestoreFocus(CGXGridCore& grid, HWND hFocus, BOOL bControlActive)
{
#ifdef _WIN32
    if (bControlActive && hFocus && ::IsWindow(hFocus) && ::IsWindowVisible(hFocus)) {
        ::SetFocus(hFocus);
        grid.m_bFocusWasInGrid = IsGridOrChild(grid, hFocus);
    }
#endif
}

// Only a grid on the screen has a user to tell; a window-less grid (printing, tests) keeps quiet.
void ShowWarningBox(CGXGridCore& grid, const CString& strText)
{
#ifdef _WIN32
    if (grid.HasGridWindow())
        AfxMessageBox(strText, 0, 0);
#endif
}

// The covered block at a cell, or the cell itself.
CGXRange BlockAt(CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol, BOOL* pbCovered = nullptr)
{
    CGXRange range;
    const BOOL bCovered = grid.GetCoveredRangeAt(nRow, nCol, range) != nullptr;
    if (pbCovered)
        *pbCovered = bCovered;
    return bCovered ? range : CGXRange(nRow, nCol);
}

void InvalidateCell(CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol)
{
    if (!grid.IsGridWindowVisible())
        return;
    const CGXRange block = BlockAt(grid, nRow, nCol);
    const CRect rect = grid.CalcRectFromRange(block.top, block.left, block.bottom, block.right);
    if (!rect.IsRectEmpty())
        grid.InvalidateGridRect(&rect, FALSE);
}

BOOL IsCellSelected(CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol)
{
    return grid.GetParam() && grid.IsCellInRanges(nRow, nCol, grid.GetParam()->m_SelRects);
}

// Moves are clamped at the grid's ends: counts near 2^32 never wrap.
ROWCOL AddClamped(ROWCOL n, ROWCOL nAdd, ROWCOL nMax)
{
    const unsigned long long nSum = (unsigned long long)n + nAdd;
    return nSum > nMax ? nMax : (ROWCOL)nSum;
}

ROWCOL SubClamped(ROWCOL n, ROWCOL nSub, ROWCOL nMin)
{
    return (n < nSub || n - nSub < nMin) ? nMin : n - nSub;
}

} // namespace

BOOL CGXGridCore::GetCurrentCell(ROWCOL* pnRow, ROWCOL* pnCol, BOOL bIgnorePrinting)
{
    if (pnRow)
        *pnRow = m_nCurrentRow;
    if (pnCol)
        *pnCol = m_nCurrentCol;
    if (!m_bCurrentCellSet)
        return FALSE;
    if (m_nCurrentRow > GetRowCount() || m_nCurrentCol > GetColCount()) {
        m_bCurrentCellSet = FALSE;
        return FALSE;
    }
    return !m_bPrinting || bIgnorePrinting;
}

BOOL CGXGridCore::IsCurrentCell(ROWCOL nRow, ROWCOL nCol, BOOL bIgnorePrinting)
{
    if (!m_bCurrentCellSet || (m_bPrinting && !bIgnorePrinting))
        return FALSE;
    if (nRow != 0xFFFFFFFF && nRow != m_nCurrentRow)
        return FALSE;
    if (nCol != 0xFFFFFFFF && nCol != m_nCurrentCol)
        return FALSE;
    return m_nCurrentRow <= GetRowCount() && m_nCurrentCol <= GetColCount();
}

BOOL CGXGridCore::IsCurrentCellActive()
{
    if (m_bPrinting || !m_pCurrentControl)
        return FALSE;
    return m_pCurrentControl->IsActive();
}

CGXControl* CGXGridCore::GetCurrentCellControl()
{
    ROWCOL nRow = 0, nCol = 0;
    return GetCurrentCell(&nRow, &nCol) ? GetControl(nRow, nCol) : nullptr;
}

void CGXGridCore::StoreCurrentCell(BOOL bSet, ROWCOL nRow, ROWCOL nCol)
{
    if (!bSet) {
        m_bCurrentCellSet = FALSE;
        return;
    }
    // The control is looked up from the cell's style, not from the cell being replaced.
    m_pCurrentControl = nullptr;
    m_bCurrentCellSet = FALSE;
    EmptyCurrentCellStyle();
    CGXControl* pControl = GetControl(nRow, nCol);
    m_nCurrentRow = nRow;
    m_nCurrentCol = nCol;
    m_bCurrentCellSet = TRUE;
    m_pCurrentControl = pControl;
}

CGXStyle* CGXGridCore::LookupCurrentCellStyle(ROWCOL nRow, ROWCOL nCol)
{
    if (!m_pCurrentCellStyle)
        m_pCurrentCellStyle = new CGXStyle;
    if (!m_bCurrentCellStyleValid) {
        m_pCurrentCellStyle->Free();
        ComposeStyleRowCol(nRow, nCol, m_pCurrentCellStyle, TRUE);
        if (IsReadOnly())
            m_pCurrentCellStyle->SetReadOnly(TRUE);
        m_bCurrentCellStyleValid = m_bCurrentCellStyleValid2 = TRUE;
    }
    if (!m_pCurrentControl || !m_pCurrentControl->IsActive())
        m_pCurrentControl = GetRegisteredControl(m_pCurrentCellStyle->GetControl());
    return m_pCurrentCellStyle;
}

void CGXGridCore::EmptyCurrentCellStyle()
{
    if (m_pCurrentCellStyle)
        m_pCurrentCellStyle->Free();
    m_bCurrentCellStyleValid = m_bCurrentCellStyleValid2 = FALSE;
}

BOOL CGXGridCore::CalcSpannedRangeInView(const CGXRange& range, UINT nFlags, CGXRange* pSpanned, UINT nSpanFlags)
{
    return CalcSpannedRange(range, CalcLastVisibleRow(), CalcLastVisibleCol(), GetFrozenRows(), GetFrozenCols(),
                            pSpanned);
}

namespace {

// Leaves the current cell (old row and column) for (nRow, nCol): validates, stores and resets its
// control. FALSE when the user is kept on the old cell; its control is then active again, marked
// modified and holds the typed text.
BOOL LeaveCurrentCell(CGXGridCore& g, CGXControl* pControl, ROWCOL nOldRow, ROWCOL nOldCol, ROWCOL nRow,
                      ROWCOL nCol, int nKind, UINT flags)
{
    const BOOL bModified = pControl->GetModify();
    const BOOL bActive = pControl->IsActive();
    CString strSaved;
    if (pControl->IsInit())
        pControl->GetCurrentText(strSaved);
    // Put back on every way out: a store the user aborts throws.
    GXFlagScope transition(g.m_bInTransition, TRUE);
    g.m_bWarningShown = FALSE;

    HWND hFocus = FocusWindow();
    // Keys typed ahead must not reach the cell the user is put back on; when the cell is left as
    // asked they are the user's next input (the next move, the next cell's text) and are kept.
    const BOOL bDropTypedAhead = bActive && IsGridOrChild(g, hFocus) && hFocus != g.GetGridHwnd();

    if (!g.CanChangeCurrentCell(0, nRow, nCol, nOldRow, nOldCol)) {
        if (bDropTypedAhead)
            g.DiscardKeyMessages(hFocus);
        if (g.m_strWarningText.IsEmpty())
            RestoreFocus(g, hFocus, bActive);
        g.DisplayWarningText();
        pControl->Refresh();
        return FALSE;
    }

    g.ResetRecalc();
    BOOL bOk = TRUE, bStored = FALSE;
    if (bModified) {
        bOk = pControl->Store();
        bStored = bOk;
    }
    if (bOk && pControl->IsInit())
        bOk = pControl->OnEndEditing();
    if (bStored) {
        g.RecalcWithMode(FALSE);
        g.Recalc(FALSE, nullptr, TRUE);
    }
    if (g.m_strWarningText.IsEmpty()) {
        CString strError;
        if (g.GetRecalcError(strError))
            g.SetWarningText(strError);
        g.ResetRecalc();
    }
    if (!g.m_strWarningText.IsEmpty())
        g.m_bWarningShown = TRUE;

    if (!bOk) {
        if (bDropTypedAhead)
            g.DiscardKeyMessages(hFocus);
        RestoreFocus(g, hFocus, bActive);
        g.DisplayWarningText();
        g.StoreCurrentCell(TRUE, nOldRow, nOldCol);
        pControl->Hide();
        if (!pControl->IsInitFor(nOldRow, nOldCol))
            pControl->Init(nOldRow, nOldCol);
        pControl->SetActive(TRUE);
        pControl->SetModify(TRUE);
        pControl->SetCurrentText(strSaved);
        if (bStored)
            g.RedrawRowCol(nOldRow, nOldCol, nOldRow, nOldCol, flags);
        else
            pControl->Refresh();
        return FALSE;
    }

    g.StoreCurrentCell(FALSE);
    if (pControl->IsInit())
        pControl->Hide();
    pControl->SetActive(FALSE);
    const BOOL bLeft = pControl->OnLeftCell(nOldRow, nOldCol, nRow, nCol);
    if (!g.m_strWarningText.IsEmpty())
        g.DisplayWarningText();
    if (bLeft && g.m_bKeepActive)
        g.MarkEditHeader(nOldRow, nOldCol, nKind, flags);
    pControl->Reset();
    // The old cell loses its current-cell frame.
    InvalidateCell(g, nOldRow, nOldCol);
    if (flags & (GX_UPDATENOW | GX_SMART))
        g.UpdateGridWindow();
    return TRUE;
}

} // namespace

BOOL CGXGridCore::SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags)
{
    TestGridDimension(nRow, nCol);
    CGXRange covered;
    if (GetCoveredRangeAt(nRow, nCol, covered)) {
        nRow = covered.top;
        nCol = covered.left;
    }

    ROWCOL nOldRow = 0, nOldCol = 0;
    const BOOL bOld = GetCurrentCell(&nOldRow, &nOldCol, TRUE);
    CGXControl* pOld = bOld ? GetControl(nOldRow, nOldCol) : nullptr;
    const BOOL bSame = bOld && nOldRow == nRow && nOldCol == nCol && nRow != 0 && nCol != 0;
    int nKind = bSame ? -1 : (nOldRow == nRow ? 1 : (nOldCol == nCol ? 2 : 0));
    if (!bOld || !pOld || nOldRow <= GetHeaderRows() || nOldCol <= GetHeaderCols())
        nKind = bSame ? -1 : 0;

    // A target that cannot become current is refused before the old cell is touched: the old
    // cell stays current, its control active with what was typed.
    BOOL bFailed = nRow > GetRowCount() || nCol > GetColCount();
    if (!bFailed && !bSame && !CanChangeCurrentCell(1, nRow, nCol, nOldRow, nOldCol))
        bFailed = TRUE;

    if (!bFailed && bOld && pOld)
        bFailed = !LeaveCurrentCell(*this, pOld, nOldRow, nOldCol, nRow, nCol, nKind, flags);

    if (!bFailed) {
        const BOOL bLocked = m_pParam && m_pParam->LockUpdate;
        if (bLocked) {
            StoreCurrentCell(TRUE, nRow, nCol);
            if (m_pCurrentControl)
                m_pCurrentControl->Init(nRow, nCol);
        } else {
            if (!(flags & kNoUpdateBefore) && IsGridWindowVisible()) {
                m_bUpdateInProgress = TRUE;
                UpdateGridWindow();
                m_bUpdateInProgress = FALSE;
            }
            StoreCurrentCell(TRUE, nRow, nCol);
            if (m_pCurrentControl) {
                m_pCurrentControl->Init(nRow, nCol);
                if (flags & kActivate)
                    m_pCurrentControl->SetActive(TRUE);
            }
        }
        if (!bLocked) {
            // A window-less control of a new cell is painted with the cell; any other is refreshed.
            CGXControl* pControl = m_pCurrentControl;
            if (m_wHideCurrentCell != 1 && pControl) {
                if (!pControl->GetWndPtr() && !pControl->IsActive() && nKind != -1)
                    InvalidateCell(*this, nRow, nCol);
                else
                    pControl->Refresh();
            }
            if (flags & kScrollInView)
                ScrollCellInView(nRow, nCol, flags);
            if (flags & (GX_UPDATENOW | GX_SMART))
                UpdateGridWindow();
        }
        if (nKind != -1)
            MarkEditHeader(nRow, nCol, nKind, flags);
        OnMovedCurrentCell(nRow, nCol);
    }

    // The other views follow only a move that happened.
    if (!bFailed && m_bCurrentCellHint && !(flags & kNoHint) && m_pUpdateHintImp && m_bHintsEnabled)
        m_pUpdateHintImp->HintSetCurrentCell(this, nRow, nCol, (flags & ~kScrollInView) | 0xE0);

    if (m_bSelectCurrentCell && !bFailed && !(flags & kKeepSelection) && !IsCellSelected(*this, nRow, nCol)) {
        SetSelectionAt(nullptr, 0, 0, 0, 0);
        if (nRow > GetHeaderRows() && nCol > GetHeaderCols())
            SelectCellRange(CGXRange(nRow, nCol), TRUE, TRUE);
    }
    return !bFailed;
}

BOOL CGXGridCore::TransferCurrentCell(BOOL bSaveAndValidate, UINT flags, BOOL bCreateHint)
{
    // The other views store first: where two views edit one cell, the view committing now is the
    // user's last word and its text is the one the cell keeps.
    BOOL bResult = TRUE;
    if (HintsWanted(bCreateHint))
        bResult = m_pUpdateHintImp->HintCommitCurrentCellEdit(this, bSaveAndValidate, flags);
    ROWCOL nRow = 0, nCol = 0;
    if (GetCurrentCell(&nRow, &nCol)) {
        CGXControl* pControl = GetControl(nRow, nCol);
        if (pControl && !bSaveAndValidate) {
            if (!m_bKeepActive)
                EmptyCurrentCellStyle();
            if (pControl->IsActive())
                bResult = pControl->OnCancelEditing() && bResult;
            pControl->Init(nRow, nCol);
            pControl->Refresh();
            pControl->OnCanceledEditing();
        } else if (pControl) {
            if (pControl->IsActive())
                bResult = SetCurrentCell(nRow, nCol, flags) && bResult;
            if (!m_bKeepActive)
                EmptyCurrentCellStyle();
        }
    }
    return bResult;
}

BOOL CGXGridCore::FindNextCell(int nDirection, ROWCOL& nRow, ROWCOL& nCol)
{
    if (nDirection < kUp || nDirection > kRight)
        return FALSE;
    const ROWCOL nRows = GetRowCount(), nCols = GetColCount();
    const ROWCOL nMinRow = GetHeaderRows() + 1, nMinCol = GetHeaderCols() + 1;
    const BOOL bVert = nDirection == kUp || nDirection == kDown;
    ROWCOL r = nRow, c = nCol;
    for (;;) {
        if (r < nMinRow || c < nMinCol || r > nRows || c > nCols)
            return FALSE;
        BOOL bCovered = FALSE;
        const CGXRange block = BlockAt(*this, r, c, &bCovered);
        // Inside a block only the edge the walk enters by counts.
        BOOL bEdge = TRUE;
        if (bCovered) {
            switch (nDirection) {
            case kUp: bEdge = r == block.bottom; break;
            case kDown: bEdge = r == block.top; break;
            case kLeft: bEdge = c == block.right; break;
            default: bEdge = c == block.left; break;
            }
        }
        const BOOL bSized = bVert ? GetRowHeight(r) > 0 : GetColWidth(c) > 0;
        if (bSized && bEdge) {
            CGXStyle* pStyle = m_bInitDone ? LookupStyleRowCol(block.top, block.left) : nullptr;
            if (!pStyle || !pStyle->GetIncludeEnabled() || pStyle->GetEnabled()) {
                nRow = r;
                nCol = c;
                return TRUE;
            }
        }
        // Next cell: past the block when it was entered away from its edge.
        switch (nDirection) {
        case kUp:
            if ((bCovered && !bEdge ? block.top : r) <= nMinRow)
                return FALSE;
            r = (bCovered && !bEdge ? block.top : r) - 1;
            break;
        case kDown:
            if ((bCovered && !bEdge ? block.bottom : r) >= nRows)
                return FALSE;
            r = (bCovered && !bEdge ? block.bottom : r) + 1;
            break;
        case kLeft:
            if ((bCovered && !bEdge ? block.left : c) <= nMinCol)
                return FALSE;
            c = (bCovered && !bEdge ? block.left : c) - 1;
            break;
        default:
            if ((bCovered && !bEdge ? block.right : c) >= nCols)
                return FALSE;
            c = (bCovered && !bEdge ? block.right : c) + 1;
            break;
        }
    }
}

namespace {

// One step of an arrow move from (nRow, nCol): from a covered block's far edge, into the next
// cell the walk accepts. FALSE at the grid's end.
BOOL StepCell(CGXGridCore& g, int nDirection, ROWCOL& nRow, ROWCOL& nCol)
{
    const CGXRange block = BlockAt(g, nRow, nCol);
    ROWCOL r = nRow, c = nCol;
    switch (nDirection) {
    case kUp:
        if (block.top <= g.GetHeaderRows() + 1)
            return FALSE;
        r = block.top - 1;
        break;
    case kDown:
        if (block.bottom >= g.GetRowCount())
            return FALSE;
        r = block.bottom + 1;
        break;
    case kLeft:
        if (block.left <= g.GetHeaderCols() + 1)
            return FALSE;
        c = block.left - 1;
        break;
    default:
        if (block.right >= g.GetColCount())
            return FALSE;
        c = block.right + 1;
        break;
    }
    if (!g.FindNextCell(nDirection, r, c))
        return FALSE;
    nRow = r;
    nCol = c;
    return TRUE;
}

// The rows above the top row that fill the visible height of the scrolling area (at least 1).
ROWCOL RowsOfPageAbove(CGXGridCore& g, ROWCOL nTop)
{
    const int nHeight = g.GetGridRect().Height() - g.CalcSumOfRowHeights(0, g.GetFrozenRows());
    ROWCOL n = 0;
    int nSum = 0;
    for (ROWCOL r = nTop; r > g.GetFrozenRows() + 1; r--) {
        nSum += g.GetRowHeight(r - 1);
        if (nSum > nHeight)
            break;
        n++;
    }
    return n ? n : 1;
}

} // namespace

BOOL CGXGridCore::MoveCurrentCell(int nDirection, UINT nCount, BOOL bSetCurrentCell)
{
    if (nCount < 2)
        nCount = 1;
    m_bMovingCurrentCell = TRUE;
    ROWCOL nRows = GetRowCount(), nCols = GetColCount();
    const ROWCOL nMinRow = GetHeaderRows() + 1, nMinCol = GetHeaderCols() + 1;
    ROWCOL nRow = 0, nCol = 0;
    const BOOL bCurrent = GetCurrentCell(&nRow, &nCol);
    BOOL bSettleAtStart = FALSE;
    if (!bCurrent) {
        // Without a current cell the last one stands for it; a start outside the scrolling cells
        // (a fresh grid) makes its first such cell current.
        nRow = std::min(nRow, nRows);
        nCol = std::min(nCol, nCols);
        bSettleAtStart = nRow < nMinRow || nCol < nMinCol;
        nRow = std::max(nRow, std::min(nMinRow, nRows));
        nCol = std::max(nCol, std::min(nMinCol, nCols));
    }
    const ROWCOL nStartRow = nRow, nStartCol = nCol;
    ROWCOL r = nRow, c = nCol;
    BOOL bFound = FALSE;
    ROWCOL nStepsToScroll = 0;

    auto settle = [&](int nDir) { return FindNextCell(nDir, r, c); };
    auto firstRow = [&]() {
        r = std::min(nMinRow, nRows);
        return settle(kDown);
    };
    auto lastRow = [&]() {
        TestGridDimension(0xFFFFFFFE, c);
        nRows = GetRowCount();
        r = nRows;
        return settle(kUp);
    };
    auto firstCol = [&]() {
        if (c > nMinCol)
            ScrollForCurrentCell(kLeft, c - 1);
        c = std::min(nMinCol, nCols);
        return settle(kRight);
    };
    auto lastCol = [&]() {
        TestGridDimension(r, 0xFFFFFFFE);
        nCols = GetColCount();
        c = nCols;
        return settle(kLeft);
    };

    if (bSettleAtStart && nDirection >= kUp && nDirection <= kRight) {
        bFound = settle(kDown) || settle(kRight);
    } else {
        switch (nDirection) {
        case kUp:
        case kLeft:
        case kDown:
        case kRight:
            for (UINT i = 0; i < nCount; i++) {
                // A step up (left) from a scrolling row (column) counts towards the scroll that
                // brings the rows crossed back once the move ends in the frozen band.
                const BOOL bFromScrolling = (nDirection == kUp && r > GetFrozenRows()) ||
                                            (nDirection == kLeft && c > GetFrozenCols());
                if (!StepCell(*this, nDirection, r, c))
                    break;
                bFound = TRUE;
                if (bFromScrolling)
                    nStepsToScroll++;
            }
            break;
        case 5: { // page down
            const ROWCOL nTop = GetTopRow();
            const ROWCOL nLast = CalcLastVisibleRow();
            const ROWCOL n = nLast > nTop ? nLast - nTop : 1;
            TestGridDimension(AddClamped(r, n, 0xFFFFFFFE), c);
            nRows = GetRowCount();
            ScrollForCurrentCell(kDown, n);
            r = AddClamped(r, n, nRows);
            bFound = settle(kDown) || settle(kUp);
            break;
        }
        case 6: { // page up
            const ROWCOL nTop = GetTopRow();
            if (nTop <= GetFrozenRows() + 1) {
                bFound = firstRow();
                break;
            }
            const ROWCOL n = RowsOfPageAbove(*this, nTop);
            ScrollForCurrentCell(kUp, n);
            r = SubClamped(r, n, std::min(nMinRow, nRows));
            bFound = settle(kUp) || firstRow();
            break;
        }
        case 7: bFound = firstRow(); break;
        case 8: bFound = lastRow(); break;
        case 9: bFound = firstCol(); break;
        case 10: bFound = lastCol(); break;
        case 11: bFound = firstRow() && firstCol(); break;
        case 12: bFound = lastRow() && lastCol(); break;
        default: break;
        }
    }

    BOOL bResult = FALSE;
    if (bFound && (r != nStartRow || c != nStartCol || !bCurrent)) {
        if (!m_bSelectCurrentCell || !bSetCurrentCell) {
            bResult = SetCurrentCell(r, c, 0x8A);
        } else {
            if (m_bClearSelectionOnMove && !IsCellSelected(*this, r, c))
                SetSelectionAt(nullptr, 0, 0, 0, 0);
            bResult = SetCurrentCell(r, c, 0x0A);
        }
        // A cell in the frozen band is in view wherever the rows scroll: the rows (columns) the
        // move crossed come back into view below (right of) the band.
        if (nStepsToScroll > 0 && nDirection == kUp && IsFrozenRow(r))
            ScrollForCurrentCell(kUp, nStepsToScroll);
        else if (nStepsToScroll > 0 && nDirection == kLeft && IsFrozenCol(c))
            ScrollForCurrentCell(kLeft, nStepsToScroll);
    }
    m_bMovingCurrentCell = FALSE;
    return bResult;
}

void CGXGridCore::SaveCurrentCell(BOOL bStore)
{
    ROWCOL nRow = 0, nCol = 0;
    if (!bStore || !GetCurrentCell(&nRow, &nCol))
        return;
    CGXControl* pControl = GetControl(nRow, nCol);
    if (!pControl || !CanChangeCurrentCell(0, nRow, nCol, nRow, nCol) || !pControl->GetModify())
        return;
    pControl->Store();
    pControl->Reset();
}

void CGXGridCore::HideCurrentCell()
{
    if (CGXControl* pControl = GetCurrentCellControl())
        pControl->Hide();
}

void CGXGridCore::SetWarningText(LPCTSTR pszWarning)
{
    m_strWarningText = pszWarning ? pszWarning : "";
}

void CGXGridCore::DisplayWarningText()
{
    if (m_strWarningText.IsEmpty())
        return;
    // Emptied first: a focus change while the box is up must not show it a second time.
    const CString strText = m_strWarningText;
    m_strWarningText.Empty();
    // Focus and keys stay out of the grid until the box is gone and the focus is back (a change
    // of the current cell that shows the box keeps the flag on after it).
    GXFlagScope transition(m_bInTransition, TRUE);
    HWND hFocus = FocusWindow();
    DiscardKeyMessages(hFocus);
    ROWCOL nRow = 0, nCol = 0;
    if (GetCurrentCell(&nRow, &nCol))
        ScrollCellInView(nRow, nCol, GX_UPDATENOW);
    ShowWarningBox(*this, strText);
    m_bWarningShown = TRUE;
#ifdef _WIN32
    if (hFocus && ::IsWindow(hFocus)) {
        ::SetFocus(hFocus);
        m_bFocusWasInGrid = IsGridOrChild(*this, hFocus);
    }
#endif
}

BOOL CGXGridCore::MoveCurrentCellEx(int nDirection, UINT nCount)
{
    if (m_pUserSelectRangeImp)
        return MoveCurrentCellSelecting(nDirection, nCount);
    return MoveCurrentCell(nDirection, nCount, TRUE);
}

void CGXGridCore::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    SetModifiedFlag(TRUE);
}

void CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL) {}

BOOL CGXGridCore::OnLeftCell(ROWCOL, ROWCOL, ROWCOL, ROWCOL) { return TRUE; }

void CGXGridCore::OnCanceledEditing(ROWCOL, ROWCOL) {}

BOOL CGXGridCore::OnMouseMoveOver(ROWCOL, ROWCOL, UINT, CPoint) { return FALSE; }

BOOL CGXGridCore::OnTestCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT nFlags, UINT nHint) { return TRUE; }

void CGXGridCore::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    NotifyGridFeatures();
    if (nRow != m_nLastNotifiedRow || nCol != m_nLastNotifiedCol) {
        OnChangedCurrentCell(nRow, nCol);
        m_nLastNotifiedRow = nRow;
        m_nLastNotifiedCol = nCol;
    }
}

void CGXGridCore::OnChangedCurrentCell(ROWCOL nRow, ROWCOL nCol) {}

BOOL CGXGridCore::CanChangeCurrentCell(int nMode, ROWCOL nRow, ROWCOL nCol, ROWCOL nOldRow, ROWCOL nOldCol)
{
    if (nMode == 0) {
        SetWarningText(nullptr);
        CGXControl* pControl = GetControl(nOldRow, nOldCol);
        return !pControl || !pControl->GetModify() || pControl->OnValidate();
    }
    if (nRow > GetRowCount() || nCol > GetColCount())
        return FALSE;
    // Before initialisation there are no styles: every cell counts as enabled.
    const CGXStyle* pStyle = m_bInitDone ? LookupStyleRowCol(nRow, nCol) : nullptr;
    return !(pStyle && pStyle->GetIncludeEnabled() && !pStyle->GetEnabled());
}

BOOL CGXGridCore::ScrollForCurrentCell(int nDirection, ROWCOL nCount)
{
    return ScrollWithHint(nDirection, nCount);
}

BOOL CGXGridCore::SelectRangeLButtonClick(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHitState)
{
    return m_pUserSelectRangeImp ? m_pUserSelectRangeImp->SelectRangeClick(this, nRow, nCol, nFlags, point, nHitState)
                                 : FALSE;
}

BOOL CGXGridCore::SelectRangeMButtonClick(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }
BOOL CGXGridCore::SelectRangeRButtonClick(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }

BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHit)
{
    return m_pSortImp ? m_pSortImp->OnLButtonDblClkRowCol(this, nRow, nCol, nFlags, point, nHit) : FALSE;
}

BOOL CGXGridCore::OnMButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }
BOOL CGXGridCore::OnRButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }

namespace {

// What one mouse button asks of the clicked cell's control and of the selection.
struct ClickButton {
    BOOL (CGXControl::*pfnDown)(UINT, CPoint);
    BOOL (CGXControl::*pfnUp)(UINT, CPoint);
    BOOL (CGXGridCore::*pfnSelect)(ROWCOL, ROWCOL, UINT, CPoint, UINT);
};
const ClickButton kLeftButton = {&CGXControl::OnLButtonDown, &CGXControl::OnLButtonUp,
                                 &CGXGridCore::SelectRangeLButtonClick};
const ClickButton kMiddleButton = {&CGXControl::OnMButtonDown, &CGXControl::OnMButtonUp,
                                   &CGXGridCore::SelectRangeMButtonClick};
const ClickButton kRightButton = {&CGXControl::OnRButtonDown, &CGXControl::OnRButtonUp,
                                  &CGXGridCore::SelectRangeRButtonClick};

// Click flags: 0x04 the button went down, 0x10 it went up, 0x40 on the press cell.
BOOL ClickedRowCol(CGXGridCore& g, const ClickButton& button, ROWCOL nRow, ROWCOL nCol, CPoint point, UINT nFlags,
                   WORD nHitState)
{
    const CGXRange block = BlockAt(g, nRow, nCol);
    nRow = block.top;
    nCol = block.left;
    g.m_bClickFlag40 = (nHitState & 0x40) != 0;
    if (nHitState & 0x04) {
        g.m_bWarningShown = FALSE;
        if (g.m_bSelectCurrentCell || !(nHitState & 0x100))
            g.SetCurrentCell(nRow, nCol, (g.m_wQuietMode & 0x80) ? 0x84 : 0x04);
    }
    if (g.m_bWarningShown)
        return FALSE;
    if (nRow > g.GetRowCount() || nCol > g.GetColCount())
        return TRUE;
    CGXControl* pControl = g.IsCurrentCell(nRow, nCol) ? g.GetControl(nRow, nCol) : nullptr;
    if (pControl && !pControl->IsInitFor(nRow, nCol))
        pControl = nullptr;
    if (pControl && (nHitState & 0x04))
        (pControl->*button.pfnDown)(nFlags, point);
    else if (pControl && (nHitState & 0x10))
        (pControl->*button.pfnUp)(nFlags, point);
    (g.*button.pfnSelect)(nRow, nCol, nFlags, point, nHitState);
    if (g.GetParam() && g.GetParam()->TestMoveFlags(3) && !g.IsCurrentCell(nRow, nCol)) {
        if (g.SetCurrentCell(nRow, nCol, 0x0A))
            if (CGXControl* pMoved = g.GetCurrentCellControl())
                pMoved->Refresh();
    }
    if (pControl && !(nHitState & (0x04 | 0x10)))
        pControl->OnMouseMove(nFlags, point);
    return TRUE;
}

} // namespace

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                         UINT nFlags, WORD nHitState)
{
    return ClickedRowCol(*this, kLeftButton, nRow, nCol, point, nFlags, nHitState);
}

BOOL CGXGridCore::OnMButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                         UINT nFlags, WORD nHitState)
{
    return ClickedRowCol(*this, kMiddleButton, nRow, nCol, point, nFlags, nHitState);
}

BOOL CGXGridCore::OnRButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                         UINT nFlags, WORD nHitState)
{
    return ClickedRowCol(*this, kRightButton, nRow, nCol, point, nFlags, nHitState);
}

CGXControl* CGXGridCore::GetControl(ROWCOL nRow, ROWCOL nCol)
{
    if (m_pCurrentControl && IsCurrentCell(nRow, nCol))
        return m_pCurrentControl;
    if (!m_bInitDone)
        return m_pDefaultControl; // no styles to look the control up in yet
    CGXStyle* pStyle = LookupStyleRowCol(nRow, nCol);
    return GetRegisteredControl(pStyle ? pStyle->GetControl() : 0);
}

void CGXGridCore::TestGridDimension(ROWCOL nRow, ROWCOL nCol) {}
