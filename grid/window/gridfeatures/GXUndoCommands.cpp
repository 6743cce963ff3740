// The table-declared undo commands: each runs one grid operation with update flags 2 and the
// mode it is given, and names itself by a string of the grid's table (loaded on first use).
#include "GXUndoCommands.h"

#include "CGXGridCore.h"
#include "CGXProperties.h"
#include "CGXStylesMap.h"

CGXInsertLinesCmd::~CGXInsertLinesCmd()
{
    delete m_pSizes;
    delete m_pLineRecords;
    GXDeleteUndoStyles(m_pCells);
    GXDeleteUndoStyles(m_pLineStyles);
}

BOOL CGXInsertLinesCmd::RestoreSizes(CGXGridCore* pGrid) const
{
    if (!m_pSizes)
        return TRUE; // a run too long to keep comes back with the default sizes
    return m_pSizes->IsRows() ? pGrid->RestoreRowHeights(m_nAt, *m_pSizes, GX_UPDATENOW, gxRollback)
                              : pGrid->RestoreColWidths(m_nAt, *m_pSizes, GX_UPDATENOW, gxRollback);
}

#define GX_DEFINE_UNDO_COMMAND(cls, shape, nIdsName, call)                                                            \
    IMPLEMENT_DYNAMIC(cls, CGXCommand)                                                                                \
    BOOL cls::Execute(CGXGridCore* pGrid, int nMode) { return pGrid && (call); }                                      \
    LPCTSTR cls::GetName()                                                                                            \
    {                                                                                                                 \
        static CString s_strName;                                                                                     \
        return CachedName(s_strName, nIdsName);                                                                       \
    }
GX_UNDO_COMMANDS(GX_DEFINE_UNDO_COMMAND)
#undef GX_DEFINE_UNDO_COMMAND
