// Undoes a sort: the rows (columns) of the block are put back into the order they had, which
// records the sort again as the opposite command.
#pragma once

#include "CGXCommand.h"

class CGXMoveDataRowsCmd : public CGXCommand {
    DECLARE_DYNAMIC(CGXMoveDataRowsCmd)
public:
    // bRows FALSE: columns. awOrder: for each new position in the block, the old one.
    CGXMoveDataRowsCmd(BOOL bRows, const CGXRange& range, const CDWordArray& awOrder);
    BOOL Execute(CGXGridCore* pGrid, int nMode) override;
    LPCTSTR GetName() override;

    BOOL m_bRows;
    CGXRange m_range;
    CDWordArray m_awOrder;
};
