// The command factory: creates the commands the core records, keeps the undo and redo lists of
// the parameter object (newest at the head, the undo list capped at its maximum), runs Undo and
// Redo, transactions (undo blocks) and the menu entries, and collects the styles of rows and
// columns before they are removed.
// Entry points: the core's command entries (AddCommand, Undo, Redo, BeginUndoBlock, ...) and the
// creators the core's recording operations call.
#include "CGXCommandFactory.h"

#include <algorithm>
#include <new>
#include <utility>

#include "CGXBlockCmd.h"
#include "CGXChangeBaseStyleCmd.h"
#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXMoveCellsCmd.h"
#include "CGXProperties.h"
#include "CGXSetStyleRangeCmd.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXGridStrings.h"
#include "GXUndoCommands.h"
#include "qelafx/cmdtarget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

namespace {

// SetCurrentCell flags of a redo: update at once, leave the focus where it is.
const UINT kSetCurrentNoFocus = GX_UPDATENOW | 0x08;
// A removal whose undo record would pass these is asked about first.
const unsigned long long kMaxUndoCells = 2147483647ull;
const unsigned long long kMaxUndoSide = 32767ull;

CGXBlockCmd* HeadBlock(CObList& list)
{
    return list.IsEmpty() ? nullptr : dynamic_cast<CGXBlockCmd*>(list.GetHead());
}

void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void StoreCurrentCellInto(CGXGridCore* pGrid, CGXCommand* pCmd)
{
    ROWCOL nRow = 0, nCol = 0;
    pCmd->m_bCurrentCell = pGrid->GetCurrentCell(&nRow, &nCol);
    pCmd->m_nRow = pCmd->m_bCurrentCell ? nRow : 0;
    pCmd->m_nCol = pCmd->m_bCurrentCell ? nCol : 0;
}


// Clears the read-only protection for a scope, the grid's lock and a user action's alike: undo,
// redo and rollback also change cells that are read-only.
class ReadOnlyProtectionOff {
public:
    ReadOnlyProtectionOff(CGXGridCore* pGrid, CGXGridParam* pParam)
        : m_pGrid(pGrid), m_pParam(pParam), m_nSavedLock(pParam->m_nLockReadOnly),
          m_nSavedUser(pGrid->m_nUserCellChanges)
    {
        pParam->m_nLockReadOnly = 0;
        pGrid->m_nUserCellChanges = 0;
    }
    ~ReadOnlyProtectionOff()
    {
        m_pParam->m_nLockReadOnly = m_nSavedLock;
        m_pGrid->m_nUserCellChanges = m_nSavedUser;
    }
    ReadOnlyProtectionOff(const ReadOnlyProtectionOff&) = delete;
    ReadOnlyProtectionOff& operator=(const ReadOnlyProtectionOff&) = delete;

private:
    CGXGridCore* m_pGrid;
    CGXGridParam* m_pParam;
    LONG m_nSavedLock;
    int m_nSavedUser;
};

// What differs between collecting rows and collecting columns before a removal.
struct CollectSide {
    WORD CGXGridParam::*flags;
    BOOL bRows;
    void Cell(ROWCOL nLine, ROWCOL nOther, ROWCOL& nRow, ROWCOL& nCol) const
    {
        nRow = bRows ? nLine : nOther;
        nCol = bRows ? nOther : nLine;
    }
};
const CollectSide kRowSide = {&CGXGridParam::m_wUndoStyleFlagsRows, TRUE};
const CollectSide kColSide = {&CGXGridParam::m_wUndoStyleFlagsCols, FALSE};

const WORD kKeepLineStyles = 1;
const WORD kKeepCellStyles = 2;

void FreeArray(CObArray*& pArray)
{
    GXDeleteUndoStyles(pArray);
    pArray = nullptr;
}

template <class T, class... ARGS>
CGXCommand* Make(ARGS&&... args)
{
    return new (std::nothrow) T(std::forward<ARGS>(args)...);
}

} // namespace

CGXCommandFactory* GXCreateCommandFactory() { return new CGXCommandFactory; }

void GXRefreshAfterCommand(CGXGridCore* pGrid, BOOL bCreateHint) { pGrid->RefreshAfterCommand(1, 0, bCreateHint); }

CObList* GXGetCommandTarget(CGXGridCore* pGrid, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return nullptr;
    CObList& list = ctCmd == gxCmdDo || ctCmd == gxCmdRedo ? pParam->m_UndoList : pParam->m_RedoList;
    if (pParam->m_nTransactionLevel > 0 || pGrid->m_nExecutingBlock > 0) {
        if (CGXBlockCmd* pBlock = HeadBlock(list))
            return &pBlock->m_commands;
    }
    return &list;
}

// ---- creators ----

CGXCommand* CGXCommandFactory::CreateBlockCmd(LPCTSTR pszName) { return Make<CGXBlockCmd>(pszName); }

CGXCommand* CGXCommandFactory::CreateSetStyleRangeCmd(const CGXRange& range, int nKind, CObArray* pStyles)
{
    return Make<CGXSetStyleRangeCmd>(range, nKind, pStyles);
}

CGXCommand* CGXCommandFactory::CreateChangeStylesMapCmd(CObject* pOldStylesMap, int)
{
    CGXStylesMap* pMap = dynamic_cast<CGXStylesMap*>(pOldStylesMap);
    if (!pMap) {
        delete pOldStylesMap;
        return nullptr;
    }
    return Make<CGXChangeStylesMapCmd>(pMap);
}

CGXCommand* CGXCommandFactory::CreateChangePropertiesCmd(CObject* pOldProperties, int)
{
    CGXProperties* pProperties = dynamic_cast<CGXProperties*>(pOldProperties);
    if (!pProperties) {
        delete pOldProperties;
        return nullptr;
    }
    return Make<CGXChangePropertiesCmd>(pProperties);
}

CGXCommand* CGXCommandFactory::CreateChangeBaseStyleCmd(WORD wStyleId, const CGXStyle& style, LPCTSTR pszName, int)
{
    return Make<CGXChangeBaseStyleCmd>(style, pszName, wStyleId);
}

CGXCommand* CGXCommandFactory::CreateSetRowHeightCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOldHeights, int)
{
    return Make<CGXSetRowHeightCmd>(nFrom, nTo, pOldHeights);
}

CGXCommand* CGXCommandFactory::CreateSetDefaultRowHeightCmd(int nOldHeight, int)
{
    return Make<CGXSetDefaultRowHeightCmd>(nOldHeight);
}

CGXCommand* CGXCommandFactory::CreateSetColWidthCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOldWidths, int)
{
    return Make<CGXSetColWidthCmd>(nFrom, nTo, pOldWidths);
}

CGXCommand* CGXCommandFactory::CreateSetDefaultColWidthCmd(int nOldWidth, int)
{
    return Make<CGXSetDefaultColWidthCmd>(nOldWidth);
}

CGXCommand* CGXCommandFactory::CreateRemoveRowsCmd(ROWCOL nFrom, ROWCOL nTo) { return Make<CGXRemoveRowsCmd>(nFrom, nTo); }

CGXCommand* CGXCommandFactory::CreateRemoveColsCmd(ROWCOL nFrom, ROWCOL nTo) { return Make<CGXRemoveColsCmd>(nFrom, nTo); }

CGXCommand* CGXCommandFactory::CreateInsertRowsCmd(ROWCOL nRow, ROWCOL nCount, CGXStoredSizes* pOldSizes,
                                                   CObArray* pCells, CObArray* pRowStyles, ROWCOL nColCount)
{
    return Make<CGXInsertRowsCmd>(nRow, nCount, pOldSizes, pCells, pRowStyles, nColCount);
}

CGXCommand* CGXCommandFactory::CreateInsertColsCmd(ROWCOL nCol, ROWCOL nCount, CGXStoredSizes* pOldSizes,
                                                   CObArray* pCells, CObArray* pColStyles, ROWCOL nRowCount)
{
    return Make<CGXInsertColsCmd>(nCol, nCount, pOldSizes, pCells, pColStyles, nRowCount);
}

CGXCommand* CGXCommandFactory::CreateSetFrozenRowsCmd(ROWCOL nOldFrozen, ROWCOL nOldHeader)
{
    return Make<CGXSetFrozenRowsCmd>(nOldFrozen, nOldHeader);
}

CGXCommand* CGXCommandFactory::CreateSetFrozenColsCmd(ROWCOL nOldFrozen, ROWCOL nOldHeader)
{
    return Make<CGXSetFrozenColsCmd>(nOldFrozen, nOldHeader);
}

CGXCommand* CGXCommandFactory::CreateSetCoveredCellsCmd(ROWCOL nRow, ROWCOL nCol, ROWCOL nOldBottom,
                                                        ROWCOL nOldRight, int)
{
    return Make<CGXSetCoveredCellsCmd>(nRow, nCol, nOldBottom, nOldRight);
}

CGXCommand* CGXCommandFactory::CreateHideRowsCmd(ROWCOL nFrom, ROWCOL nTo, CByteArray* pOldStates, int)
{
    return Make<CGXHideRowsCmd>(nFrom, nTo, pOldStates);
}

CGXCommand* CGXCommandFactory::CreateHideColsCmd(ROWCOL nFrom, ROWCOL nTo, CByteArray* pOldStates, int)
{
    return Make<CGXHideColsCmd>(nFrom, nTo, pOldStates);
}

CGXCommand* CGXCommandFactory::CreateMoveRowsCmd(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    return Make<CGXMoveRowsCmd>(nFrom, nTo, nDest);
}

CGXCommand* CGXCommandFactory::CreateMoveColsCmd(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    return Make<CGXMoveColsCmd>(nFrom, nTo, nDest);
}

CGXCommand* CGXCommandFactory::CreateMoveCellsCmd(const CGXRange& range, ROWCOL nDestRow, ROWCOL nDestCol,
                                                  CObject* pUndoInfo)
{
    return Make<CGXMoveCellsCmd>(range, nDestRow, nDestCol, pUndoInfo);
}

CGXCommand* CGXCommandFactory::CreateMoveDataRowsCmd(const CGXRange& range, const CDWordArray& awOrder)
{
    return Make<CGXMoveDataRowsCmd>(range, awOrder);
}

CGXCommand* CGXCommandFactory::CreateMoveDataColsCmd(const CGXRange& range, const CDWordArray& awOrder)
{
    return Make<CGXMoveDataColsCmd>(range, awOrder);
}

CGXCommand* CGXCommandFactory::CreateSetRangeNameCmd(LPCTSTR pszName, BOOL bExisted, const CGXRange& oldRange)
{
    return Make<CGXSetRangeNameCmd>(pszName, bExisted, oldRange);
}

CGXCommand* CGXCommandFactory::CreateDeleteRangeNameCmd(LPCTSTR pszName, const CGXRange& range, CObject* pObject)
{
    return Make<CGXDeleteRangeNameCmd>(pszName, range, pObject);
}

// ---- the data object's own undo records ----

BOOL CGXCommandFactory::SetDataUndoMode(CGXGridCore* pGrid, BOOL bEnable)
{
    CGXData* pData = pGrid->GetData();
    return pData ? pData->EnableCellChangeRecording(bEnable) : FALSE;
}

CObject* CGXCommandFactory::TakeDataUndoInfo(CGXGridCore* pGrid)
{
    CGXData* pData = pGrid->GetData();
    return pData ? pData->GetRecordedCellChanges() : nullptr;
}

BOOL CGXCommandFactory::ApplyDataUndoInfo(CGXGridCore* pGrid, CObject* pChanges, BOOL bApply, BOOL bBefore)
{
    CGXData* pData = pGrid->GetData();
    return pData && pChanges ? pData->ApplyRecordedCellChanges(pChanges, bApply, bBefore) : FALSE;
}

void CGXCommandFactory::DiscardDataUndoInfo(CGXGridCore* pGrid) { delete pGrid->GetRecordedCellChanges(); }

// ---- running and recording ----

BOOL CGXCommandFactory::ExecuteCommand(CGXCommand* pCmd, CGXGridCore* pGrid, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pCmd || !pParam)
        return FALSE;
    ReadOnlyProtectionOff protection(pGrid, pParam);
    if (pCmd->m_pDataUndoInfo && pGrid->GetData()) {
        const BOOL bOld = pGrid->EnableCellChangeRecording(ctCmd != gxCmdRollback);
        pGrid->ApplyRecordedCellChanges(pCmd->m_pDataUndoInfo, TRUE, FALSE);
        pGrid->EnableCellChangeRecording(bOld);
    }
    return pCmd->Execute(pGrid, ctCmd);
}

void CGXCommandFactory::AddCommand(CGXGridCore* pGrid, CGXCommand* pCmd, int ctCmd)
{
    if (!pCmd)
        return;
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || ctCmd == gxCmdRollback) {
        delete pCmd; // a rollback leaves no trace
        return;
    }
    try {
        if (ctCmd == gxCmdDo)
            pParam->EmptyRedoList();
        if (!pCmd->m_pDataUndoInfo)
            pCmd->m_pDataUndoInfo = pGrid->GetRecordedCellChanges();
        CObList* pTarget = GXGetCommandTarget(pGrid, ctCmd);
        CObList& list = ctCmd == gxCmdDo || ctCmd == gxCmdRedo ? pParam->m_UndoList : pParam->m_RedoList;
        // One entry is dropped per addition: the list holds at most the maximum and one more. The
        // members of an open block are one entry of the list, however many they are.
        if (pTarget == &list && !list.IsEmpty() && list.GetCount() > (INT_PTR)pParam->m_nMaxUndo)
            delete list.RemoveTail();
        StoreCurrentCellInto(pGrid, pCmd);
        pTarget->AddHead(pCmd);
    } catch (CException* e) {
        e->Delete();
        delete pCmd;
    }
}

void CGXCommandFactory::DiscardLastCommand(CGXGridCore* pGrid, int ctCmd)
{
    CObList* pTarget = GXGetCommandTarget(pGrid, ctCmd);
    if (pTarget && !pTarget->IsEmpty())
        delete pTarget->RemoveHead();
}

namespace {

// Other views' edits are stored before an undo or redo runs its command, and record no step:
// recorded while the command runs, a step would name the lines as they were before the command
// moved them (undone later, it wrote onto another record), and it would empty the redo list. An
// edit that cannot be stored (a held day) is left to the command's own path.
void StoreOtherViewsUnrecorded(CGXGridCore* pGrid, CGXGridParam* pParam)
{
    const BOOL bOld = pParam->UndoEnabled;
    pParam->UndoEnabled = FALSE;
    try {
        pGrid->StoreEditsBeforeChange();
    } catch (...) {
        pParam->UndoEnabled = bOld;
        throw;
    }
    pParam->UndoEnabled = bOld;
}

} // namespace

BOOL CGXCommandFactory::Undo(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    // Not in the middle of a transaction, nor from a message pumped while a block runs.
    if (!pParam || pParam->m_nTransactionLevel > 0 || pGrid->m_nExecutingBlock > 0)
        return FALSE;
    ROWCOL nRow = 0, nCol = 0;
    if (pGrid->GetCurrentCell(&nRow, &nCol) && pGrid->IsCurrentCellActive()) {
        // A pending edit is what Undo takes back first.
        CGXControl* pControl = pGrid->m_pCurrentControl;
        const BOOL bModified = pControl->GetModify();
        if (!pControl->OnCancelEditing())
            return FALSE;
        pControl->Init(nRow, nCol);
        pControl->Refresh();
        pControl->OnCanceledEditing();
        if (bModified)
            return TRUE;
    }
    if (pParam->m_UndoList.IsEmpty())
        return FALSE;
    StoreOtherViewsUnrecorded(pGrid, pParam);
    CGXCommand* pCmd = dynamic_cast<CGXCommand*>(pParam->m_UndoList.RemoveHead());
    if (!pCmd)
        return FALSE;
    BOOL bOk = FALSE;
    try {
        bOk = ExecuteCommand(pCmd, pGrid, gxCmdUndo);
    } catch (...) {
        pParam->m_UndoList.AddHead(pCmd);
        throw;
    }
    if (bOk)
        delete pCmd;
    else
        pParam->m_UndoList.AddHead(pCmd);
    GXRefreshAfterCommand(pGrid, TRUE);
    pGrid->UpdateScrollbars(FALSE, FALSE);
    return bOk;
}

BOOL CGXCommandFactory::Redo(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pParam->m_nTransactionLevel > 0 || pGrid->m_nExecutingBlock > 0)
        return FALSE;
    // A pending edit is discarded: storing it would record a change and empty the redo list.
    if (pGrid->IsCurrentCellActive() && !pGrid->CommitCurrentCellEdit(FALSE, GX_INVALIDATE, FALSE))
        return FALSE;
    if (pParam->m_RedoList.IsEmpty())
        return FALSE;
    StoreOtherViewsUnrecorded(pGrid, pParam);
    CGXCommand* pCmd = dynamic_cast<CGXCommand*>(pParam->m_RedoList.RemoveHead());
    if (!pCmd)
        return FALSE;
    BOOL bOk = FALSE;
    try {
        bOk = ExecuteCommand(pCmd, pGrid, gxCmdRedo);
    } catch (...) {
        pParam->m_RedoList.AddHead(pCmd);
        throw;
    }
    if (bOk) {
        if (pCmd->m_bCurrentCell)
            pGrid->SetCurrentCell(pCmd->m_nRow, pCmd->m_nCol, kSetCurrentNoFocus);
        delete pCmd;
    } else {
        pParam->m_RedoList.AddHead(pCmd);
    }
    GXRefreshAfterCommand(pGrid, TRUE);
    pGrid->UpdateScrollbars(FALSE, FALSE);
    return bOk;
}

// ---- transactions ----

void CGXCommandFactory::BeginTransaction(CGXGridCore* pGrid, LPCTSTR pszName)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    // Nesting counts even while undo is off, so that each commit meets its own begin.
    if (pParam->m_nTransactionLevel > 0) {
        pParam->m_nTransactionLevel++;
        return;
    }
    if (!pParam->IsUndoEnabled())
        return;
    CGXCommand* pBlock = CreateBlockCmd(pszName);
    if (!pBlock)
        return;
    pGrid->m_strTransactionName = pszName ? pszName : "";
    StoreCurrentCellInto(pGrid, pBlock);
    pParam->m_UndoList.AddHead(pBlock);
    pParam->m_nTransactionLevel = 1;
}

// A transaction that was opened is closed even when undo was switched off meanwhile.
void CGXCommandFactory::CommitTransaction(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pParam->m_nTransactionLevel <= 0 || --pParam->m_nTransactionLevel > 0)
        return;
    CObList& list = pParam->m_UndoList;
    CGXBlockCmd* pBlock = HeadBlock(list);
    if (pBlock && pBlock->m_commands.IsEmpty())
        delete list.RemoveHead();
    else if (!list.IsEmpty() && list.GetCount() > (INT_PTR)pParam->m_nMaxUndo)
        delete list.RemoveTail();
}

void CGXCommandFactory::Rollback(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pParam->m_nTransactionLevel <= 0 || --pParam->m_nTransactionLevel > 0)
        return;
    CGXBlockCmd* pBlock = HeadBlock(pParam->m_UndoList);
    if (!pBlock)
        return;
    pParam->m_UndoList.RemoveHead();
    try {
        pBlock->Execute(pGrid, gxCmdRollback);
    } catch (...) {
        delete pBlock;
        throw;
    }
    delete pBlock;
    GXRefreshAfterCommand(pGrid, TRUE);
}

void CGXCommandFactory::RestoreCurrentCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, BOOL bSet)
{
    if (pGrid->m_nExecutingBlock > 0) {
        // The block restores the last cell asked for, once, when it ends.
        pGrid->m_bRestorePending = TRUE;
        pGrid->m_nRestoreRow = nRow;
        pGrid->m_nRestoreCol = nCol;
        pGrid->m_bRestoreSet = bSet;
        return;
    }
    if (bSet && !pGrid->IsCurrentCell(nRow, nCol))
        pGrid->SetCurrentCell(nRow, nCol, kSetCurrentNoFocus);
    else
        pGrid->ScrollCellInView(nRow, nCol, GX_UPDATENOW, FALSE);
    pGrid->UpdateGridWindow();
}

void CGXCommandFactory::DropHistory(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    // An open transaction or a running block keeps its block at the head, emptied.
    const BOOL bKeepHeads = pParam->m_nTransactionLevel > 0 || pGrid->m_nExecutingBlock > 0;
    for (CObList* pList : {&pParam->m_UndoList, &pParam->m_RedoList}) {
        CGXBlockCmd* pHead = bKeepHeads ? HeadBlock(*pList) : nullptr;
        if (pHead)
            pList->RemoveHead();
        DeleteAll(*pList);
        if (pHead) {
            DeleteAll(pHead->m_commands);
            pList->AddHead(pHead);
        }
    }
}

// ---- menu entries ----

namespace {

BOOL UpdateMenuText(CGXGridCore* pGrid, CCmdUI* pCmdUI, BOOL bUndo)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam) {
        if (pCmdUI)
            pCmdUI->Enable(FALSE);
        return FALSE;
    }
    CObList& list = bUndo ? pParam->m_UndoList : pParam->m_RedoList;
    CString strSubject;
    BOOL bPossible = !list.IsEmpty();
    if (bUndo && pGrid->IsCurrentCellActive() && pGrid->m_pCurrentControl->GetModify()) {
        bPossible = TRUE;
        GXLoadGridString(20174, strSubject); // "Current Cell"
    } else if (CGXCommand* pCmd = bPossible ? dynamic_cast<CGXCommand*>(list.GetHead()) : nullptr) {
        strSubject = pCmd->GetName();
    }
    if (!pCmdUI)
        return bPossible;
    if (pCmdUI->m_pMenu) {
        CString& strFormat = bUndo ? pGrid->m_strUndoMenuFormat : pGrid->m_strRedoMenuFormat;
        if (strFormat.IsEmpty()) {
            // The third part of the command's string, else the item's own text, else the default.
            CString strResource;
            GXLoadGridString(pCmdUI->m_nID, strResource);
            const int nFirst = strResource.Find('\n');
            const int nSecond = nFirst >= 0 ? strResource.Find('\n', nFirst + 1) : -1;
            if (nSecond >= 0)
                strFormat = strResource.Mid(nSecond + 1);
#ifdef _WIN32
            if (strFormat.IsEmpty()) {
                char szItem[256] = {};
                ::GetMenuStringA(pCmdUI->m_pMenu->GetSafeHmenu(), pCmdUI->m_nID, szItem, sizeof szItem, MF_BYCOMMAND);
                strFormat = szItem;
            }
#endif
            if (strFormat.IsEmpty())
                strFormat = bUndo ? "Undo %1" : "Redo %1";
        }
        CString strText = strFormat;
        strText.Replace("%1", strSubject);
        pCmdUI->SetText(strText);
    }
    pCmdUI->Enable(bPossible);
    return bPossible;
}

} // namespace

BOOL CGXCommandFactory::UpdateUndoMenuText(CGXGridCore* pGrid, CCmdUI* pCmdUI)
{
    return UpdateMenuText(pGrid, pCmdUI, TRUE);
}

BOOL CGXCommandFactory::UpdateRedoMenuText(CGXGridCore* pGrid, CCmdUI* pCmdUI)
{
    return UpdateMenuText(pGrid, pCmdUI, FALSE);
}

// ---- styles kept before a removal ----

namespace {

// Reads the cell styles (bit 2 of the side's flags) and the whole-line styles (bit 1) of the
// lines about to go. goOn answers a record too large to keep (or no memory for it): TRUE to go on
// without one.
template <class GOON>
BOOL CollectLineStyles(CGXGridCore* pGrid, const CollectSide& side, ROWCOL nFrom, ROWCOL nCount, ROWCOL nOthers,
                       CObArray*& pCells, CObArray*& pLineStyles, CGXLongOperation* pLongOp, GOON goOn)
{
    pCells = pLineStyles = nullptr;
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || nCount == 0)
        return TRUE;
    const WORD wFlags = pParam->*side.flags;
    const BOOL bCells = (wFlags & kKeepCellStyles) != 0;
    const BOOL bLines = (wFlags & kKeepLineStyles) != 0;
    const unsigned long long nTotal = bCells ? (unsigned long long)nCount * nOthers : 0;
    const unsigned long long nAll = nTotal + (bLines ? nCount : 0);
    if ((bCells && (nTotal >= kMaxUndoCells || nOthers > kMaxUndoSide || nCount > kMaxUndoSide)) ||
        (bLines && nCount > kMaxUndoSide))
        return goOn();

    unsigned long long nDone = 0;
    auto step = [&] {
        ++nDone;
        if (pLongOp && pLongOp->StepProgress(nDone, nAll))
            AfxThrowUserException();
    };
    auto read = [&](ROWCOL nRow, ROWCOL nCol, int nKind) -> CObject* {
        CGXStyle* pStyle = pGrid->CreateStyle();
        if (pGrid->GetStoredStyleRowCol(nRow, nCol, *pStyle, gxCopy, nKind))
            return pStyle;
        pGrid->RecycleStyle(pStyle);
        return nullptr;
    };
    ROWCOL nRow = 0, nCol = 0;
    try {
        if (bCells) {
            pCells = new CObArray;
            pCells->SetSize((INT_PTR)nTotal);
            INT_PTR nIndex = 0;
            for (ROWCOL i = 0; i < nCount; i++) {
                for (ROWCOL j = 0; j < nOthers; j++) {
                    side.Cell(nFrom + i, j, nRow, nCol);
                    pCells->SetAt(nIndex++, read(nRow, nCol, pGrid->m_nDefaultCellKind));
                    step();
                }
            }
        }
        if (bLines) {
            pLineStyles = new CObArray;
            pLineStyles->SetSize((INT_PTR)nCount);
            for (ROWCOL i = 0; i < nCount; i++) {
                side.Cell(nFrom + i, 0, nRow, nCol);
                pLineStyles->SetAt((INT_PTR)i, read(nRow, nCol, GX_ROWCOL_STYLE));
                step();
            }
        }
    } catch (UserAbortException* e) {
        e->Delete();
        FreeArray(pCells);
        FreeArray(pLineStyles);
        return FALSE; // the user cancelled: the removal is abandoned
    } catch (CMemoryException* e) {
        e->Delete();
        FreeArray(pCells);
        FreeArray(pLineStyles);
        return goOn();
    } catch (const std::bad_alloc&) {
        FreeArray(pCells);
        FreeArray(pLineStyles);
        return goOn();
    } catch (...) {
        FreeArray(pCells);
        FreeArray(pLineStyles);
        throw;
    }
    return TRUE;
}

} // namespace

// A removal that goes on without undo is not recorded (undone, it would bring back empty lines).
BOOL CGXCommandFactory::CollectRowStylesForUndo(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nCount,
                                                 ROWCOL& nColCount, CObArray*& pCells, CObArray*& pRowStyles,
                                                 CGXLongOperation* pLongOp)
{
    pGrid->m_bUndoSkipped = FALSE;
    return CollectLineStyles(pGrid, kRowSide, nFrom, nCount, nColCount, pCells, pRowStyles, pLongOp,
                             [&] { return pGrid->m_bUndoSkipped = GoOnWithoutUndo(pGrid); });
}

BOOL CGXCommandFactory::CollectColStylesForUndo(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nCount,
                                                 ROWCOL& nRowCount, CObArray*& pCells, CObArray*& pColStyles,
                                                 CGXLongOperation* pLongOp)
{
    pGrid->m_bUndoSkipped = FALSE;
    return CollectLineStyles(pGrid, kColSide, nFrom, nCount, nRowCount, pCells, pColStyles, pLongOp,
                             [&] { return pGrid->m_bUndoSkipped = GoOnWithoutUndo(pGrid); });
}

BOOL CGXCommandFactory::GoOnWithoutUndo(CGXGridCore* pGrid)
{
    if (!AskContinueWithoutUndo(pGrid))
        return FALSE;
    DropHistory(pGrid);
    return TRUE;
}

BOOL CGXCommandFactory::AskContinueWithoutUndo(CGXGridCore*)
{
#ifdef _WIN32
    CString strQuestion;
    GXLoadGridString(20082, strQuestion);
    return AfxMessageBox(strQuestion, MB_OKCANCEL) == IDOK;
#else
    // No one to ask: a change that could not be undone is not made unasked.
    return FALSE;
#endif
}
