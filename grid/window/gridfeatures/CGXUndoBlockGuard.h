// Guards for grid operations that make several undoable changes at once (fill, resize to fit,
// freeze, paste...): the changes become one undo block, and drawing waits until they are done.
// Both guards end what they began on every way out of the scope, exceptions included.
//
//     CGXUndoBlockGuard block(pGrid, strName, ctCmd, TRUE); // block open, drawing held
//     ... SetRowHeight(..., ctCmd) ... SetStyleRange(..., ctCmd) ...
//     block.Commit();                    // or EndAfterAbort() after a cancelled long operation
//     // leaving the scope without Commit rolls the block back; the grid redraws once
#pragma once

#include "CGXGridCore.h"

class CGXGridParam;

// Holds the parameter object's update lock for a scope; when the outermost lock ends the grid is
// redrawn once.
class CGXUpdateLock {
public:
    explicit CGXUpdateLock(CGXGridCore* pGrid, BOOL bLock = TRUE);
    ~CGXUpdateLock() { Release(); }
    CGXUpdateLock(const CGXUpdateLock&) = delete;
    CGXUpdateLock& operator=(const CGXUpdateLock&) = delete;
    // Puts the old lock back now (once).
    void Release();

private:
    CGXGridCore* m_pGrid;
    LONG m_nSaved = 0;
    BOOL m_bHeld = FALSE;
};

// Switches undo recording off for a scope (when bSuspend is set): a change the user chose to make
// without undo leaves no command behind.
class CGXUndoSuspension {
public:
    CGXUndoSuspension(CGXGridCore* pGrid, BOOL bSuspend);
    ~CGXUndoSuspension();
    CGXUndoSuspension(const CGXUndoSuspension&) = delete;
    CGXUndoSuspension& operator=(const CGXUndoSuspension&) = delete;

private:
    CGXGridParam* m_pParam = nullptr;
    BOOL m_bSaved = FALSE;
};

// Marks a user's action on cells for a scope: read-only cells refuse it whether or not the grid
// locks them against code.
class CGXUserCellChange {
public:
    explicit CGXUserCellChange(CGXGridCore* pGrid) : m_pGrid(pGrid)
    {
        if (m_pGrid)
            m_pGrid->m_nUserCellChanges++;
    }
    ~CGXUserCellChange()
    {
        if (m_pGrid)
            m_pGrid->m_nUserCellChanges--;
    }
    CGXUserCellChange(const CGXUserCellChange&) = delete;
    CGXUserCellChange& operator=(const CGXUserCellChange&) = delete;

private:
    CGXGridCore* m_pGrid;
};

// One undo block for a scope, for a user's action: read-only cells refuse its changes. The block
// is opened only when the action is not replayed (ctCmd gxDo): run by undo or redo, the changes
// record into the block that runs them, and a rollback records nothing.
class CGXUndoBlockGuard {
public:
    CGXUndoBlockGuard(CGXGridCore* pGrid, LPCTSTR pszName, int ctCmd = gxDo, BOOL bLockUpdate = FALSE);
    // Rolls the block back unless it was ended, then lets the grid draw again.
    ~CGXUndoBlockGuard();
    CGXUndoBlockGuard(const CGXUndoBlockGuard&) = delete;
    CGXUndoBlockGuard& operator=(const CGXUndoBlockGuard&) = delete;

    // Ends the block: kept as one undo step (Commit) or undone without a trace (Rollback).
    void Commit() { End(TRUE); }
    void Rollback() { End(FALSE); }
    void End(BOOL bKeep);
    // After the user aborted a long operation: rolled back when the user asked for that, else
    // kept as far as it got.
    void EndAfterAbort();
    BOOL IsOpen() const { return m_pGrid != nullptr; }

private:
    CGXGridCore* m_pGrid;
    CGXUserCellChange m_user;
    CGXUpdateLock m_lock;
};
