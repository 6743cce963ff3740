// The update lock, undo suspension and undo block guards.
#include "CGXUndoBlockGuard.h"

#include "CGXGridParam.h"
#include "CGXLongOperation.h"

CGXUpdateLock::CGXUpdateLock(CGXGridCore* pGrid, BOOL bLock) : m_pGrid(pGrid)
{
    CGXGridParam* pParam = pGrid && bLock ? pGrid->GetParam() : nullptr;
    if (!pParam)
        return;
    // Locks nest through the saved value: the outer one saves 0 and sets 1, the inner one saves 1.
    // Releasing the inner puts 1 back without drawing; releasing the outer puts 0 back and
    // redraws.
    m_nSaved = pParam->LockUpdate;
    pParam->LockUpdate = 1;
    m_bHeld = TRUE;
}

void CGXUpdateLock::Release()
{
    if (!m_bHeld)
        return;
    // Cleared first, so the destructor's call after an explicit Release does nothing.
    m_bHeld = FALSE;
    CGXGridParam* pParam = m_pGrid->GetParam();
    if (!pParam)
        return;
    pParam->LockUpdate = m_nSaved;
    if (m_nSaved == 0) {
        // Release also runs from destructors, where an escaping exception would end the program.
        try {
            m_pGrid->Redraw(GX_UPDATENOW, TRUE);
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
}

CGXUndoSuspension::CGXUndoSuspension(CGXGridCore* pGrid, BOOL bSuspend)
{
    if (!bSuspend || !pGrid || !pGrid->GetParam())
        return;
    m_pParam = pGrid->GetParam();
    // The old value is kept rather than assumed TRUE, so an inner suspension does not switch
    // recording on early.
    m_bSaved = m_pParam->UndoEnabled;
    m_pParam->UndoEnabled = FALSE;
}

CGXUndoSuspension::~CGXUndoSuspension()
{
    if (m_pParam)
        m_pParam->UndoEnabled = m_bSaved;
}

CGXUndoBlockGuard::CGXUndoBlockGuard(CGXGridCore* pGrid, LPCTSTR pszName, int ctCmd, BOOL bLockUpdate)
    : m_pGrid(pGrid && ctCmd == gxDo ? pGrid : nullptr), m_user(pGrid), m_lock(pGrid, bLockUpdate)
{
    if (m_pGrid)
        m_pGrid->BeginUndoBlock(pszName);
}

CGXUndoBlockGuard::~CGXUndoBlockGuard()
{
    try {
        End(FALSE);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // m_lock lets the grid draw again after the block has ended.
}

void CGXUndoBlockGuard::End(BOOL bKeep)
{
    CGXGridCore* pGrid = m_pGrid;
    // Cleared before the block ends: if the commit throws, the destructor does not end the block a
    // second time.
    m_pGrid = nullptr;
    if (pGrid) {
        if (bKeep)
            pGrid->CommitUndoBlock();
        else
            pGrid->RollbackUndoBlock();
    }
    m_lock.Release();
}

void CGXUndoBlockGuard::EndAfterAbort()
{
    const GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    // Rolls back only when both flags are set; an abort without a rollback request gives
    // End(TRUE).
    End(!(pRecord->m_bAbortDecided && pRecord->m_bRollbackRequested));
}
