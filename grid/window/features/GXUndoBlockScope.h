// An undo block for the length of a scope, with the parameter object's update lock when asked: the
// block is opened and the lock set on construction; Commit() keeps the block; any other way out
// (an exception passing through) commits or rolls back as chosen, and the lock is restored on every
// way out, so that no block stays open and no grid stays without redrawing.
#pragma once

#include "CGXGridCore.h"
#include "CGXGridParam.h"

class GXUndoBlockScope {
public:
    // bCommitOnUnwind: what an exception leaves behind stays as one undoable block (TRUE) or is
    // undone (FALSE).
    GXUndoBlockScope(CGXGridCore* pGrid, LPCTSTR pszName, BOOL bLockUpdate, BOOL bCommitOnUnwind)
        : m_pGrid(pGrid), m_bCommitOnUnwind(bCommitOnUnwind)
    {
        CGXGridParam* pParam = pGrid->GetParam();
        if (bLockUpdate && pParam) {
            m_bLocked = TRUE;
            m_nOldLock = pParam->m_nLockUpdate;
            pParam->m_nLockUpdate = 1;
        }
        pGrid->BeginUndoBlock(pszName);
        m_bOpen = TRUE;
    }
    ~GXUndoBlockScope()
    {
        RestoreLock();
        if (m_bOpen) {
            if (m_bCommitOnUnwind)
                m_pGrid->CommitTransaction();
            else
                m_pGrid->RollbackTransaction();
        }
    }
    // The update lock goes back to what it was (before the redraw that follows the change).
    void RestoreLock()
    {
        if (m_bLocked && m_pGrid->GetParam())
            m_pGrid->GetParam()->m_nLockUpdate = m_nOldLock;
        m_bLocked = FALSE;
    }
    void Commit()
    {
        RestoreLock();
        if (m_bOpen)
            m_pGrid->CommitTransaction();
        m_bOpen = FALSE;
    }
    void Rollback()
    {
        RestoreLock();
        if (m_bOpen)
            m_pGrid->RollbackTransaction();
        m_bOpen = FALSE;
    }
    GXUndoBlockScope(const GXUndoBlockScope&) = delete;
    GXUndoBlockScope& operator=(const GXUndoBlockScope&) = delete;

private:
    CGXGridCore* m_pGrid;
    BOOL m_bCommitOnUnwind;
    BOOL m_bOpen = FALSE;
    BOOL m_bLocked = FALSE;
    LONG m_nOldLock = 0;
};
