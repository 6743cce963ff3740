// The move-cells command: the block at the destination, of the source's size, moves back to the
// source's top-left cell. The undo record passes to the grid's move with the call.
#include "CGXMoveCellsCmd.h"

IMPLEMENT_DYNAMIC(CGXMoveCellsCmd, CGXCommand)

CGXMoveCellsCmd::CGXMoveCellsCmd(const CGXRange& rangeSource, ROWCOL nDestRow, ROWCOL nDestCol, CObject* pUndoInfo)
    : m_rangeSource(rangeSource), m_nDestRow(nDestRow), m_nDestCol(nDestCol), m_pUndoInfo(pUndoInfo)
{
}

CGXMoveCellsCmd::~CGXMoveCellsCmd() { delete m_pUndoInfo; }

BOOL CGXMoveCellsCmd::Execute(CGXGridCore* pGrid, int nMode)
{
    if (!pGrid)
        return FALSE;
    const CGXRange& src = m_rangeSource;
    CGXRange dest(m_nDestRow, m_nDestCol, m_nDestRow + (src.bottom - src.top), m_nDestCol + (src.right - src.left));
    CObject* pUndoInfo = m_pUndoInfo;
    m_pUndoInfo = nullptr;
    BOOL bOk = FALSE;
    try {
        bOk = pGrid->MoveCells(dest, src.top, src.left, pUndoInfo, GX_UPDATENOW, nMode);
    } catch (...) {
        m_pUndoInfo = pUndoInfo; // the move did not finish: the record stays for another try
        throw;
    }
    // A move that did not happen leaves the record with the command, which stays in its list.
    if (!bOk && pUndoInfo)
        m_pUndoInfo = pUndoInfo;
    return bOk;
}

LPCTSTR CGXMoveCellsCmd::GetName()
{
    static CString s_strName;
    return CachedName(s_strName, 20179);
}
