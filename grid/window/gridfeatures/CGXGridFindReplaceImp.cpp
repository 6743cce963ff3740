// Find and replace: the current cell's column is searched row by row from the current cell, up
// or down, without wrapping; the current cell's control searches its own text first and every
// cell's control answers for its cell (the base control through FindTextInCell, ReplaceFoundText
// and ReplaceAllInCell here). A single Replace in a cell without a selection of its own replaces
// the hit alone and goes on behind it; a replacement made in a cell's editor is stored before the
// search leaves the cell, so the search sees the results that depend on it; a formula is neither
// searched nor replaced in its editor (the search looks at its result), and Replace passes over the
// hits of a cell the user may not change; the cells hidden under a covered block's covering cell
// are searched by none of them. Replace All works
// downwards and is one undo block once the dialog's Replace All was used. An empty find text is
// refused (it would match everywhere, forever), and a replaced cell's text has no length limit.
// Entry points: the core's ShowFindReplaceDialog, FindNextText, SearchCells, FindNextFromCurrentCell,
// ReplaceText, ReplaceAllText and OnFindReplace (the grid window's "commdlg_FindReplace" message).
#include "CGXGridFindReplaceImp.h"

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXUndoBlockGuard.h"
#include "GXClipboardSupport.h"
#include "GXPooledStyle.h"

#ifdef _WIN32
#include <afxwin.h>
#include <afxdlgs.h>
#endif

namespace {

// Lends a composed style to the search record for one cell.
class LentStyle {
public:
    LentStyle(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol) : m_style(pGrid)
    {
        pGrid->ComposeStyleRowCol(nRow, nCol, m_style.Get());
        GXGetFindReplaceState()->record.pStyle = m_style.Get();
    }
    ~LentStyle() { GXGetFindReplaceState()->record.pStyle = nullptr; }
    const CGXStyle& Get() const { return *m_style; }

private:
    PooledStyle m_style;
};

BOOL HasCells(CGXGridCore* pGrid) { return pGrid->GetRowCount() > 0 && pGrid->GetColCount() > 0; }

void Store(LPCTSTR pszFind, LPCTSTR pszReplace, BOOL bCase)
{
    GXFindReplaceState* pState = GXGetFindReplaceState();
    pState->record.strFind = pszFind ? pszFind : "";
    if (pszReplace)
        pState->record.strReplace = pszReplace;
    pState->record.bCase = bCase;
    pState->PrepareSearchText();
}

// Before a search leaves the current cell, stores what its editor holds changed (a replacement
// put there, or typed before Replace): the cell's dependents recalculate and are searched as they now show, and undo gets
// the cell's step. FALSE when the cell refuses the text: its warning was shown and the user stays
// in the cell with the text in its editor.
BOOL StoreEditBeforeLeaving(CGXGridCore* pGrid)
{
    CGXControl* pControl = pGrid->GetCurrentCellControl();
    if (!pControl || !pControl->IsActive() || !pControl->GetModify())
        return TRUE;
    return pGrid->CommitCurrentCellEdit(TRUE, GX_UPDATENOW, TRUE);
}

// A cell entered as a formula that shows its result (a formula sheet's): the search looks at what
// the cell shows, while its editor holds the formula, so neither is searched nor replaced there.
BOOL HoldsFormula(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    CGXData* pData = pGrid->GetData();
    if (!pData)
        return FALSE;
    PooledStyle entered(pGrid), shown(pGrid);
    if (!pData->GetStyleRowCol(nRow, nCol, *entered, gxCopy, GX_VALUE_ENTERED) ||
        !pData->GetStyleRowCol(nRow, nCol, *shown, gxCopy, 0))
        return FALSE;
    const CString& strEntered = entered->GetValue();
    return !strEntered.IsEmpty() && strEntered[0] == '=' && strEntered != shown->GetValue();
}

// A cell the user may not change (the cell or the locked grid read-only) keeps its hits: Replace
// passes over them, else it would find the same hit again and stay there.
BOOL KeepsItsText(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    if (pGrid->IsLockReadOnly() && pGrid->IsReadOnly())
        return TRUE;
    PooledStyle style(pGrid);
    pGrid->ComposeStyleRowCol(nRow, nCol, style.Get());
    return style->GetReadOnly();
}

// A cell hidden under its covered block's covering cell: the search sees the block through the
// covering cell alone, else a hit there would land on the covering cell again and again.
BOOL HiddenUnderBlock(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    CGXRange block;
    return pGrid->GetCoveredRangeAt(nRow, nCol, block) != nullptr && (block.top != nRow || block.left != nCol);
}

// The display text of a cell as the search sees it.
CString CellText(CGXGridCore* pGrid, CGXControl* pControl, ROWCOL nRow, ROWCOL nCol, const GXFindRecord* pRecord)
{
    if (!pRecord || !pRecord->pStyle)
        return GXCellControlText(pGrid, nRow, nCol, pControl);
    CString s;
    pControl->GetControlText(s, nRow, nCol, NULL, *pRecord->pStyle);
    return s;
}

} // namespace

GXFindReplaceState* AFXAPI GXGetFindReplaceState()
{
    static GXFindReplaceState s_state;
    return &s_state;
}

void GXOpenFindReplaceDialog(BOOL bFindOnly, const CString& strFind, CWnd* pParentWnd)
{
#ifdef _WIN32
    GXFindReplaceState* pState = GXGetFindReplaceState();
    if (pState->pDialog) {
        if (pState->bFindOnly == bFindOnly) {
            pState->pDialog->ShowWindow(SW_SHOW);
            pState->pDialog->SetActiveWindow();
            return;
        }
        pState->pDialog->SendMessage(WM_CLOSE);
        pState->pDialog = nullptr;
    }
    pState->pParentWnd = pParentWnd;
    CFindReplaceDialog* pDialog = new CFindReplaceDialog;
    DWORD dwFlags = FR_HIDEWHOLEWORD;
    if (pState->record.bCase)
        dwFlags |= FR_MATCHCASE;
    if (pState->bSearchDown)
        dwFlags |= FR_DOWN;
    if (!pDialog->Create(bFindOnly, strFind, pState->record.strReplace, dwFlags, pState->pParentWnd)) {
        delete pDialog;
        pState->pDialog = nullptr;
        return;
    }
    pState->pDialog = pDialog;
    pState->bFindOnly = bFindOnly;
#else
    (void)bFindOnly;
    (void)strFind;
    (void)pParentWnd;
#endif
}

CGXGridFindReplaceImp* GXCreateGridFindReplaceImp() { return new CGXGridFindReplaceImp; }

void CGXGridFindReplaceImp::ShowDialog(CGXGridCore* pGrid, BOOL bFindOnly)
{
    if (!HasCells(pGrid))
        return;
    GXFindReplaceState* pState = GXGetFindReplaceState();
    pState->pSearchingGrid = pGrid;
    ROWCOL nRow = 0, nCol = 0;
    if (!pGrid->GetCurrentCell(&nRow, &nCol)) {
        nRow = pGrid->GetTopRow() > pGrid->GetRowCount() ? pGrid->GetRowCount() : pGrid->GetTopRow();
        nCol = pGrid->GetLeftCol() > pGrid->GetColCount() ? pGrid->GetColCount() : pGrid->GetLeftCol();
        pGrid->SetCurrentCell(nRow, nCol, 0x2A);
    } else {
        pGrid->ScrollCellInView(nRow, nCol, GX_UPDATENOW);
    }
    CString strFind;
    pGrid->GetCurrentCellControlText(strFind);
    if (strFind.IsEmpty())
        strFind = pState->record.strFind;
    GXOpenFindReplaceDialog(bFindOnly, strFind, pGrid->GetGridWnd());
}

LRESULT CGXGridFindReplaceImp::OnFindReplace(CGXGridCore* pGrid, LPARAM lParam)
{
#ifdef _WIN32
    GXFindReplaceState* pState = GXGetFindReplaceState();
    if (pState->pSearchingGrid && pState->pSearchingGrid != pGrid)
        return pState->pSearchingGrid->OnFindReplace(lParam);
    CFindReplaceDialog* pDialog = CFindReplaceDialog::GetNotifier(lParam);
    if (!pDialog)
        return 0;
    if (pDialog->IsTerminating()) {
        pState->pDialog = nullptr;
    } else if (pDialog->FindNext()) {
        FindNext(pGrid, pDialog->GetFindString(), pDialog->SearchDown(), pDialog->MatchCase());
    } else if (pDialog->ReplaceCurrent()) {
        // Through the grid's entry, as Replace All.
        pGrid->ReplaceText(pDialog->GetFindString(), pDialog->SearchDown(), pDialog->MatchCase(),
                           pDialog->GetReplaceString());
    } else if (pDialog->ReplaceAll()) {
        pState->bReplaceAllInBlock = TRUE;
        // Through the grid's entry, which a derived grid may override.
        pGrid->ReplaceAllText(pDialog->GetFindString(), pDialog->GetReplaceString(), pDialog->MatchCase());
    }
#else
    (void)pGrid, (void)lParam;
#endif
    return 0;
}

BOOL CGXGridFindReplaceImp::FindNext(CGXGridCore* pGrid, LPCTSTR pszFind, BOOL bNext, BOOL bCase)
{
    if (!HasCells(pGrid) || !pszFind || !*pszFind)
        return FALSE;
    Store(pszFind, NULL, bCase);
    GXGetFindReplaceState()->bSearchDown = bNext;
    return FindFromCurrentCell(pGrid, TRUE);
}

BOOL CGXGridFindReplaceImp::FindFromCurrentCell(CGXGridCore* pGrid, BOOL bNext)
{
    GXFindReplaceState* pState = GXGetFindReplaceState();
    ROWCOL nRow = 0, nCol = 0;
    if (pState->record.strFind.IsEmpty() || !pGrid->GetCurrentCell(&nRow, &nCol))
        return FALSE;
    CGXLongOperation op;
    pGrid->SearchRow = nRow;
    // Only an editing control searches on from its selection; an inactive one would find its own
    // cell again and again.
    CGXControl* pControl = pGrid->GetCurrentCellControl();
    if (pControl && pControl->IsActive() && !HoldsFormula(pGrid, nRow, nCol) &&
        pControl->FindText(&pState->record, nRow, nCol, FALSE, bNext))
        return TRUE;
    const BOOL bReplacedHere = pState->pReplacedGrid == pGrid && pState->nReplacedRow == nRow &&
                               pState->nReplacedCol == nCol;
    pState->pReplacedGrid = nullptr;
    if (bNext && bReplacedHere && !StoreEditBeforeLeaving(pGrid))
        return FALSE;
    if (SearchColumn(pGrid, nRow, nCol, bNext))
        return TRUE;
    if (bNext)
        pGrid->Beep();
    return FALSE;
}

BOOL CGXGridFindReplaceImp::SearchCells(CGXGridCore* pGrid, LPCTSTR pszFind, ROWCOL& nRow, ROWCOL& nCol)
{
    if (pszFind && *pszFind) {
        GXGetFindReplaceState()->record.strFind = pszFind;
        GXGetFindReplaceState()->PrepareSearchText();
    }
    return SearchColumn(pGrid, nRow, nCol, FALSE);
}

BOOL CGXGridFindReplaceImp::SearchColumn(CGXGridCore* pGrid, ROWCOL& nRow, ROWCOL& nCol, BOOL bMoveCurrent)
{
    GXFindReplaceState* pState = GXGetFindReplaceState();
    if (pState->record.strFind.IsEmpty())
        return FALSE;
    const BOOL bDown = pState->bSearchDown;
    const ROWCOL nRows = pGrid->GetRowCount();
    CGXLongOperation op;
    op.SetStatusText(GXClipText(20157));
    GXLoopProgress progress(op);
    const unsigned long long nToSearch = bDown ? (nRows > nRow ? nRows - nRow : 0) : nRow;
    unsigned long long nDone = 0;
    pGrid->SearchAbortFlag = FALSE;
    ROWCOL r = bDown ? nRow + 1 : nRow - 1;
    while (r != 0 && r <= nRows) {
        if (!HiddenUnderBlock(pGrid, r, nCol)) {
            LentStyle style(pGrid, r, nCol);
            if (style.Get().GetIncludeValue()) {
                CGXControl* pControl = pGrid->GetRegisteredControl(style.Get().GetControl());
                if (pControl && pControl->FindText(&pState->record, r, nCol, FALSE, bMoveCurrent)) {
                    nRow = r;
                    return TRUE;
                }
            }
        }
        r = bDown ? r + 1 : r - 1;
        pGrid->PrepareSearchRow(r, 0);
        nDone += 100;
        if (progress.Step(nDone / 100, nToSearch + 1) || pGrid->SearchAbortFlag)
            return FALSE;
    }
    return FALSE;
}

BOOL CGXGridFindReplaceImp::FindTextInCell(CGXControl* pControl, const void* pFindState, ROWCOL nRow, ROWCOL nCol,
                                           BOOL bIncludeCurrent, BOOL bMoveCurrent)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    CGXGridCore* pGrid = pControl ? pControl->Grid() : nullptr;
    if (!pGrid || !pRecord || pRecord->strFind.IsEmpty())
        return FALSE;
    if (!bIncludeCurrent && pGrid->IsCurrentCell(nRow, nCol))
        return FALSE;
    const CString strText = CellText(pGrid, pControl, nRow, nCol, pRecord);
    CString s = strText;
    if (!pRecord->bCase)
        s.MakeLower();
    // The current cell searched again by the same search goes on behind its last replacement.
    GXFindReplaceState* pState = GXGetFindReplaceState();
    GXFindHit& hit = pState->hit;
    const int nFrom = bIncludeCurrent && hit.pGrid == pGrid && hit.nRow == nRow && hit.nCol == nCol &&
                              hit.strText == strText && hit.strFind == pRecord->strFind &&
                              hit.bCase == pRecord->bCase && hit.bDown == pState->bSearchDown
                          ? hit.nFrom
                          : 0;
    const int nPos = s.Find(pRecord->SearchText(), nFrom);
    if (nPos < 0)
        return FALSE;
    hit.pGrid = pGrid;
    hit.nRow = nRow;
    hit.nCol = nCol;
    hit.strText = strText;
    hit.strFind = pRecord->strFind;
    hit.bCase = pRecord->bCase;
    hit.bDown = pState->bSearchDown;
    hit.nPos = nPos;
    hit.nFrom = nFrom;
    if (bMoveCurrent)
        pGrid->SetCurrentCell(nRow, nCol, 10);
    return TRUE;
}

BOOL CGXGridFindReplaceImp::ReplaceAllInCell(CGXControl* pControl, const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    CGXGridCore* pGrid = pControl ? pControl->Grid() : nullptr;
    if (!pGrid || !pRecord || pRecord->strFind.IsEmpty())
        return FALSE;
    const CString strSource = CellText(pGrid, pControl, nRow, nCol, pRecord);
    CString strSearch = strSource;
    const CString strFind = pRecord->SearchText();
    if (!pRecord->bCase)
        strSearch.MakeLower();
    CString strResult;
    int nPos = 0, nCount = 0;
    for (;;) {
        const int nHit = strSearch.Find(strFind, nPos);
        if (nHit < 0)
            break;
        strResult += strSource.Mid(nPos, nHit - nPos);
        strResult += pRecord->strReplace;
        nPos = nHit + strFind.GetLength();
        nCount++;
    }
    if (nCount == 0)
        return FALSE;
    strResult += strSource.Mid(nPos);
    return pGrid->SetControlTextRowCol(nRow, nCol, strResult, GX_UPDATENOW, pRecord->pStyle);
}

BOOL CGXGridFindReplaceImp::ReplaceFoundText(CGXControl* pControl, LPCTSTR pszReplace)
{
    GXFindReplaceState* pState = GXGetFindReplaceState();
    GXFindHit& hit = pState->hit;
    CGXGridCore* pGrid = pControl ? pControl->Grid() : nullptr;
    if (!pGrid || !hit.bReplacing || hit.pGrid != pGrid || hit.nPos < 0 || !pControl->IsInitFor(hit.nRow, hit.nCol))
        return FALSE;
    const CString strText = CellText(pGrid, pControl, hit.nRow, hit.nCol, nullptr);
    const int nLength = pState->record.SearchText().GetLength();
    if (strText != hit.strText || hit.nPos + nLength > strText.GetLength())
        return FALSE;
    const CString strReplace = pszReplace ? pszReplace : "";
    const CString strResult = strText.Left(hit.nPos) + strReplace + strText.Mid(hit.nPos + nLength);
    const int nBehind = hit.nPos + strReplace.GetLength();
    const int nBehindHit = hit.nPos + nLength;
    hit.nPos = -1;
    if (pGrid->SetControlTextRowCol(hit.nRow, hit.nCol, strResult, GX_UPDATENOW, nullptr)) {
        // The cell may show the stored text otherwise: then its next search starts at the front.
        hit.strText = CellText(pGrid, pControl, hit.nRow, hit.nCol, nullptr);
        hit.nFrom = hit.strText == strResult ? nBehind : 0;
    } else {
        // A cell that keeps its text (read-only, a formula): the search goes on behind the hit.
        hit.nFrom = nBehindHit;
    }
    return TRUE;
}

BOOL CGXGridFindReplaceImp::Replace(CGXGridCore* pGrid, LPCTSTR pszFind, BOOL bNext, BOOL bCase, LPCTSTR pszReplace)
{
    ROWCOL nRow = 0, nCol = 0;
    if (!HasCells(pGrid) || !pszFind || !*pszFind || !pGrid->GetCurrentCell(&nRow, &nCol))
        return FALSE;
    GXFindReplaceState* pState = GXGetFindReplaceState();
    Store(pszFind, pszReplace ? pszReplace : "", bCase);
    pState->bSearchDown = bNext;
    CGXLongOperation op;
    pGrid->SearchRow = nRow;
    CGXControl* pControl = pGrid->GetCurrentCellControl();
    // A control that is not editing has no selection of its own: the hit in its cell is the
    // search's, behind the last replacement made there.
    auto findInCell = [&](BOOL bSelect) -> BOOL {
        if (!pControl->FindText(&pState->record, nRow, nCol, TRUE, bSelect))
            return FALSE;
        return pControl->IsActive() || FindTextInCell(pControl, &pState->record, nRow, nCol, TRUE, FALSE);
    };
    BOOL bFound = FALSE, bSearchOn = TRUE;
    if (pControl && !HoldsFormula(pGrid, nRow, nCol) && !KeepsItsText(pGrid, nRow, nCol) && findInCell(TRUE)) {
        {
            struct Replacing {
                BOOL& flag;
                explicit Replacing(BOOL& f) : flag(f) { flag = TRUE; }
                ~Replacing() { flag = FALSE; }
            } replacing(pState->hit.bReplacing);
            pControl->ReplaceSel(pState->record.strReplace);
        }
        if (findInCell(FALSE)) {
            bSearchOn = FALSE;
            bFound = findInCell(TRUE);
        }
    }
    pState->pReplacedGrid = !bSearchOn && pControl->IsActive() ? pGrid : nullptr;
    pState->nReplacedRow = nRow;
    pState->nReplacedCol = nCol;
    if (bSearchOn) {
        if (!StoreEditBeforeLeaving(pGrid))
            return FALSE;
        bFound = SearchColumn(pGrid, nRow, nCol, TRUE);
    }
    if (!bFound)
        pGrid->Beep();
    return bFound;
}

BOOL CGXGridFindReplaceImp::ReplaceAll(CGXGridCore* pGrid, LPCTSTR pszFind, LPCTSTR pszReplace, BOOL bCase)
{
    ROWCOL nCurRow = 0, nCol = 0;
    if (!HasCells(pGrid) || !pszFind || !*pszFind || !pGrid->GetCurrentCell(&nCurRow, &nCol))
        return FALSE;
    GXFindReplaceState* pState = GXGetFindReplaceState();
    Store(pszFind, pszReplace ? pszReplace : "", bCase);
    pState->bSearchDown = TRUE;
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;

    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    BOOL bReplaced = FALSE, bAborted = FALSE;
    {
        CGXLongOperation op;
        pRecord->m_bRollbackPossible = TRUE;
        op.SetStatusText(GXClipText(20155));
        GXLoopProgress progress(op);
        CGXUndoBlockGuard undo(pGrid, GXClipText(20156), pState->bReplaceAllInBlock ? gxDo : gxRollback, TRUE);
        pGrid->SearchAbortFlag = FALSE;
        const ROWCOL nRows = pGrid->GetRowCount();
        try {
            for (ROWCOL r = nCurRow; r <= nRows && r != 0; r++) {
                if (!HiddenUnderBlock(pGrid, r, nCol)) {
                    LentStyle style(pGrid, r, nCol);
                    CGXControl* pControl = pGrid->GetRegisteredControl(style.Get().GetControl());
                    if (pControl && pControl->ReplaceAll(&pState->record, r, nCol))
                        bReplaced = TRUE;
                }
                if (progress.Step((unsigned long long)(r - nCurRow + 1), (unsigned long long)(nRows - nCurRow) + 1) ||
                    pGrid->SearchAbortFlag) {
                    bAborted = TRUE;
                    break;
                }
            }
        } catch (UserAbortException* e) {
            e->Delete();
            bAborted = TRUE;
        }
        if (pRecord->m_nPercentOwnerLevel < 0 || pRecord->m_nLevel <= pRecord->m_nPercentOwnerLevel + 1)
            pRecord->m_nPercent = -1;
        if (bAborted)
            undo.EndAfterAbort();
        else
            undo.Commit();
    }
    if (!bReplaced && !bAborted)
        pGrid->Beep();
    pGrid->Redraw(GX_UPDATENOW, TRUE);
    return bReplaced;
}
