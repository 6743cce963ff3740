// The freeze and unfreeze commands: freezing moves the one selected block of columns (rows) to the
// first place after the headers and freezes it, recording where it came from in the parameter
// object; unfreezing moves it back. Freezing and unfreezing columns are one undo block each, with
// redrawing held back while the lines move; an exception passing through rolls the block back and
// redraws again. Unfreezing rows unfreezes first and then moves the block back, as two changes of
// their own. Freezing shows the wait cursor while it runs.
// Entry points: the core's freeze entries (CanFreezeCols, FreezeCols, CanUnfreezeCols,
// UnfreezeCols and the row twins).
#include "CGXGridFreezeMenuHelperImp.h"

#include <algorithm>

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "GXGridStrings.h"
#include "CGXLongOperationImp.h"
#include "CGXUndoBlockGuard.h"
#include "GXLineEdit.h"

namespace {

struct FreezeOps {
    bool bRows;
    UINT nIdsName;
    LONG (CGXGridParam::*info)[3]; // the side's recorded block
    ROWCOL (CGXGridCore::*frozen)();
    ROWCOL (CGXGridCore::*headers)();
    ROWCOL (CGXGridCore::*count)();
    BOOL (CGXGridCore::*move)(ROWCOL, ROWCOL, ROWCOL, UINT, int);
    BOOL (CGXGridCore::*setFrozen)(ROWCOL, ROWCOL, UINT, int);
    BOOL (CGXGridCore::*canFreeze)();
};

const FreezeOps kColOps = {false,
                           20168,
                           &CGXGridParam::FrozenColsInfo,
                           &CGXGridCore::GetFrozenCols,
                           &CGXGridCore::GetHeaderCols,
                           &CGXGridCore::GetColCount,
                           &CGXGridCore::MoveCols,
                           &CGXGridCore::SetFrozenCols,
                           &CGXGridCore::CanFreezeCols};
const FreezeOps kRowOps = {true,
                           20169,
                           &CGXGridParam::FrozenRowsInfo,
                           &CGXGridCore::GetFrozenRows,
                           &CGXGridCore::GetHeaderRows,
                           &CGXGridCore::GetRowCount,
                           &CGXGridCore::MoveRows,
                           &CGXGridCore::SetFrozenRows,
                           &CGXGridCore::CanFreezeRows};

// The wait cursor for a scope, taken back on every way out.
class WaitCursorScope {
public:
    WaitCursorScope() { GXWaitCursor(1); }
    ~WaitCursorScope() { GXWaitCursor(-1); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

CString Text(UINT nId)
{
    CString s;
    GXLoadGridString(nId, s);
    return s;
}

// The selection's lines as runs (cell ranges included); TRUE when there is exactly one.
BOOL OneRun(CGXGridCore* pGrid, const FreezeOps& op, ROWCOL& nFirst, ROWCOL& nLast)
{
    CGXGridParam* pParam = pGrid->GetParam();
    CDWordArray awStart, awEnd;
    const ROWCOL nCount = (pGrid->*op.count)();
    const BOOL bAny = op.bRows ? pParam->m_SelRects.GetRowSpans(nCount, awStart, awEnd, FALSE)
                               : pParam->m_SelRects.GetColSpans(nCount, awStart, awEnd, FALSE);
    if (!bAny || awStart.GetSize() != 1)
        return FALSE;
    nFirst = awStart[0];
    nLast = awEnd[0];
    return TRUE;
}

BOOL CanFreeze(CGXGridCore* pGrid, const FreezeOps& op)
{
    ROWCOL nFirst, nLast;
    return pGrid->GetParam() && (pGrid->*op.frozen)() == 0 && OneRun(pGrid, op, nFirst, nLast);
}

BOOL CanUnfreeze(CGXGridCore* pGrid, const FreezeOps& op)
{
    return pGrid->GetParam() && (pGrid->*op.frozen)() != 0;
}

void Freeze(CGXGridCore* pGrid, const FreezeOps& op)
{
    ROWCOL nFirst = 0, nLast = 0;
    if (!(pGrid->*op.canFreeze)() || !OneRun(pGrid, op, nFirst, nLast))
        return;
    const ROWCOL h = (pGrid->*op.headers)();
    nFirst = std::max<ROWCOL>(nFirst, h + 1);
    nLast = std::min(nLast, (pGrid->*op.count)());
    if (nLast < nFirst)
        return;
    CGXGridParam* pParam = pGrid->GetParam();
    WaitCursorScope wait;
    CGXUndoBlockGuard block(pGrid, Text(op.nIdsName), gxDo, TRUE);
    pGrid->SetSelectionAt(nullptr, 0, 0, 0, 0);
    // Without the selection feature the list is emptied here (the frozen block is no longer
    // where it was selected).
    if (!pParam->m_SelRects.IsEmpty())
        pParam->m_SelRects.DeleteAll();
    // A block that cannot be moved to the front is not frozen.
    if (nFirst > h + 1 && !(pGrid->*op.move)(nFirst, nLast, h + 1, GX_UPDATENOW, gxDo)) {
        block.Rollback(); // lets the grid redraw
        return;
    }
    LONG* info = pParam->*op.info;
    info[0] = (LONG)(h + 1);
    info[1] = (LONG)(nLast - nFirst + 1);
    info[2] = (LONG)nFirst;
    (pGrid->*op.setFrozen)(nLast - nFirst + 1, 0, GX_UPDATENOW, gxDo);
    block.Commit(); // lets the grid redraw
}

void Unfreeze(CGXGridCore* pGrid, const FreezeOps& op)
{
    if (!CanUnfreeze(pGrid, op))
        return;
    CGXGridParam* pParam = pGrid->GetParam();
    const LONG* info = pParam->*op.info;
    const bool bMoveBack = info[1] > 0 && info[0] > 0 && info[2] > 0 && info[0] != info[2];
    auto moveBack = [&] {
        (pGrid->*op.move)((ROWCOL)info[0], (ROWCOL)(info[0] + info[1] - 1), (ROWCOL)info[2], GX_UPDATENOW, gxDo);
    };
    if (op.bRows) {
        // Rows: unfrozen first, then moved back, each a change of its own that draws itself.
        (pGrid->*op.setFrozen)(0, 0, GX_UPDATENOW, gxDo);
        if (bMoveBack)
            moveBack();
        return;
    }
    CGXUndoBlockGuard block(pGrid, Text(op.nIdsName), gxDo, TRUE);
    if (bMoveBack)
        moveBack();
    (pGrid->*op.setFrozen)(0, 0, GX_UPDATENOW, gxDo);
    block.Commit(); // lets the grid redraw
}

} // namespace

// The record follows the lines so that unfreezing after rows (columns) were inserted, removed or
// moved puts the frozen lines back between the lines they came from. Their place is followed as
// the line the block goes back in front of; a change that takes that line puts the block in front
// of the line after it. Where the block or its place was scattered (a sort, a move of part of the
// block) or every frozen line went, the way back is forgotten and unfreezing only unfreezes.
void GXFollowFrozenLines(CGXGridCore* pGrid, const GXLineEdit& edit)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    LONG* info = edit.Rows() ? pParam->FrozenRowsInfo : pParam->FrozenColsInfo;
    if (info[0] <= 0 || info[1] <= 0 || info[2] <= 0)
        return;
    ROWCOL nFirst = (ROWCOL)info[0], nLast = (ROWCOL)info[0] + (ROWCOL)info[1] - 1;
    // The source position counts the block's place among the other lines.
    ROWCOL nBefore = info[2] < info[0] ? (ROWCOL)info[2] : (ROWCOL)info[2] + (ROWCOL)info[1];
    ROWCOL nBeforeEnd = nBefore;
    GXLineEdit::Fate place = edit.Follow(nBefore, nBeforeEnd);
    if (place == GXLineEdit::kGone) {
        nBefore = edit.First(); // the line after the removed ones
        place = GXLineEdit::kKept;
    }
    if (edit.Follow(nFirst, nLast) != GXLineEdit::kKept || place != GXLineEdit::kKept) {
        info[1] = 0;
        return;
    }
    const ROWCOL nCount = nLast - nFirst + 1;
    info[0] = (LONG)nFirst;
    info[1] = (LONG)nCount;
    info[2] = (LONG)(nBefore <= nFirst ? nBefore : nBefore - nCount);
}

CGXGridFreezeMenuHelperImp* GXCreateGridFreezeMenuHelperImp()
{
    return new CGXGridFreezeMenuHelperImp;
}

BOOL CGXGridFreezeMenuHelperImp::CanFreezeCols(CGXGridCore* pGrid) { return CanFreeze(pGrid, kColOps); }
BOOL CGXGridFreezeMenuHelperImp::CanUnfreezeCols(CGXGridCore* pGrid) { return CanUnfreeze(pGrid, kColOps); }
void CGXGridFreezeMenuHelperImp::FreezeCols(CGXGridCore* pGrid) { Freeze(pGrid, kColOps); }
void CGXGridFreezeMenuHelperImp::UnfreezeCols(CGXGridCore* pGrid) { Unfreeze(pGrid, kColOps); }
BOOL CGXGridFreezeMenuHelperImp::CanFreezeRows(CGXGridCore* pGrid) { return CanFreeze(pGrid, kRowOps); }
BOOL CGXGridFreezeMenuHelperImp::CanUnfreezeRows(CGXGridCore* pGrid) { return CanUnfreeze(pGrid, kRowOps); }
void CGXGridFreezeMenuHelperImp::FreezeRows(CGXGridCore* pGrid) { Freeze(pGrid, kRowOps); }
void CGXGridFreezeMenuHelperImp::UnfreezeRows(CGXGridCore* pGrid) { Unfreeze(pGrid, kRowOps); }
