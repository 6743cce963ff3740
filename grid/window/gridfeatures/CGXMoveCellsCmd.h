// Moves a block of cells back from where a move put it; the move's undo record travels with it.
#pragma once

#include "CGXCommand.h"

class CGXMoveCellsCmd : public CGXCommand {
    DECLARE_DYNAMIC(CGXMoveCellsCmd)
public:
    // rangeSource: where the cells were moved from; (nDestRow, nDestCol): the top-left cell they
    // went to. Takes over pUndoInfo.
    CGXMoveCellsCmd(const CGXRange& rangeSource, ROWCOL nDestRow, ROWCOL nDestCol, CObject* pUndoInfo);
    ~CGXMoveCellsCmd() override;
    BOOL Execute(CGXGridCore* pGrid, int nMode) override;
    LPCTSTR GetName() override;

    CGXRange m_rangeSource;
    ROWCOL m_nDestRow, m_nDestCol;
    CObject* m_pUndoInfo;
};
