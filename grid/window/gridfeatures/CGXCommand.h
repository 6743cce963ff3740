// The base of every undoable change: a command holds exactly the arguments that run the opposite
// change through the same grid operation again. The factory (CGXCommandFactory.cpp) creates the
// commands, puts them into the undo and redo lists and runs them.
#pragma once

#include <afx.h>

#include "CGXGridCore.h"

// The mode a command runs in, passed on to the grid operation it calls (the core's gxDo ...).
typedef int GXCmdMode;
const GXCmdMode gxCmdDo = gxDo;             // a user action: recorded for undo, redo list emptied
const GXCmdMode gxCmdRollback = gxRollback; // a transaction is rolled back: nothing is recorded
const GXCmdMode gxCmdUndo = gxUndo;         // run by Undo: the opposite goes to the redo list
const GXCmdMode gxCmdRedo = gxRedo;         // run by Redo: the opposite goes to the undo list

class CGXCommand : public CObject {
    DECLARE_DYNAMIC(CGXCommand)
public:
    ~CGXCommand() override;
    // Runs the opposite change with the given mode; the grid operation's result.
    virtual BOOL Execute(CGXGridCore* pGrid, int nMode) = 0;
    // What the menu and the status line call the change the command undoes.
    virtual LPCTSTR GetName() = 0;

    // Filled by the factory when it records the command.
    ROWCOL m_nRow = 0;                  // the current cell then
    ROWCOL m_nCol = 0;
    BOOL m_bCurrentCell = FALSE;        // there was one
    CObject* m_pDataUndoInfo = nullptr; // the data object's own undo record, owned

protected:
    CGXCommand() = default;
    // The text of string nId kept in strHolder from the first call on; " " when there is none.
    static LPCTSTR CachedName(CString& strHolder, UINT nId);
};

// Deletes an array of styles an undo record owns with its entries. The entry after the cells may be
// the data object's record of computed cells; when that is a list, its objects are deleted first.
void AFXAPI GXDeleteUndoStyles(CObArray* pStyles);
