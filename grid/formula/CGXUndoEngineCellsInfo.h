// Undo information of a formula sheet: the engine cells an operation removed or replaced, kept
// until the operation is undone (or the record is dropped).
#pragma once

#include <afx.h>

#include "GXEngine.h"

class CGXUndoEngineCellsInfo : public CObject {
    DECLARE_DYNAMIC(CGXUndoEngineCellsInfo)
public:
    // The record belongs to one state of one sheet (see CGXFormulaSheet::IsLiveRecord).
    CGXUndoEngineCellsInfo(unsigned nSheet, unsigned nEpoch);
    ~CGXUndoEngineCellsInfo() override;

    // The cells this record holds, both lists.
    size_t GetCellCount() const;

    GX_CELL* m_pCells;      // removed by the operation
    GX_CELL* m_pDisplaced;  // displaced by a recalculation pass or a move
    GX_RANGE m_range;       // the affected range
    BOOL m_bRecalc;         // the range must be recalculated on undo
    GX_RANGE_NAME* m_pNames;  // range names the operation deleted
    unsigned m_nSheet;
    unsigned m_nEpoch;

private:
    CGXUndoEngineCellsInfo(const CGXUndoEngineCellsInfo&) = delete;
    CGXUndoEngineCellsInfo& operator=(const CGXUndoEngineCellsInfo&) = delete;
};
