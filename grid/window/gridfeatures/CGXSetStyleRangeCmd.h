// Puts the old styles of a range back: one entry per cell in row order (null: the cell had none),
// maybe followed by the data object's record of computed cells.
#pragma once

#include "CGXCommand.h"

class CGXSetStyleRangeCmd : public CGXCommand {
    DECLARE_DYNAMIC(CGXSetStyleRangeCmd)
public:
    // Takes over pOldStyles.
    CGXSetStyleRangeCmd(const CGXRange& range, int nKind, CObArray* pOldStyles);
    ~CGXSetStyleRangeCmd() override;
    BOOL Execute(CGXGridCore* pGrid, int nMode) override;
    LPCTSTR GetName() override;

    CGXRange m_range;
    int m_nKind;
    CObArray* m_pOldStyles;
};
