// The record one grid view passes to the other views of its document when it changed something
// they show (CGXGridUpdateHintImp sends and reads it). It lives on the sender's stack during the
// send. Pointers travel in a pointer-sized field, never cut to 32 bits.
#pragma once

#include <afx.h>

#include "CGXRange.h"

typedef DWORD ROWCOL;

class CGXGridHint : public CObject {
    DECLARE_DYNAMIC(CGXGridHint)
public:
    CGXGridHint(int nId, int nViewID, UINT flags = 0) : m_id(nId), m_flags(flags), m_nViewID(nViewID) {}

    // Kinds of change, by the core operation the receiver repeats.
    enum {
        Redraw = 1,
        RedrawRowCol = 2,
        UpdateChangedRowCount = 3,
        UpdateChangedColCount = 4,
        UpdateChangedRowHeights = 5,
        UpdateChangedColWidths = 6,
        UpdateInsertCols = 7,
        UpdateInsertRows = 8,
        UpdateRemoveCols = 9,
        UpdateRemoveRows = 10,
        UpdateMoveCols = 11,
        UpdateMoveRows = 12,
        UpdateChangedSelection = 13,
        UpdateSelectionReset = 14,
        UpdateFrozenRows = 15,
        UpdateFrozenCols = 16,
        RedrawRange = 17,
        UpdateCoveredCells = 18,
        OnZoomChanged = 19,
        SetZoom = 20,
        ReinitCurrentCellControl = 21,
        UpdateSheetName = 22,
        UpdateSelectRange = 23,
        CommitCurrentCellEdit = 24,
        SyncTopRow = 25,
        SyncLeftCol = 26,
        SetCurrentCell = 27,
        RedrawFloatRange = 28,
        RedrawMergeRange = 29,
        LockExcelFrame = 30,
        UpdateMoveDataRows = 31,
        UpdateMoveDataCols = 32,
        UpdateProperties = 33,
        UpdateStylesMap = 34,
        UpdateBaseStyle = 35,
        RefreshAfterCommand = 36,
    };

    int m_id;
    CGXRange m_range;
    int m_nValue1 = 0, m_nValue2 = 0; // mode and kind of a redrawn range
    ROWCOL m_nRow1 = 0, m_nRow2 = 0, m_nRow3 = 0;
    ROWCOL m_nCol1 = 0, m_nCol2 = 0, m_nCol3 = 0;
    LONG m_lValue = 0;
    LONG m_lResult = 0;
    const void* m_pValue = nullptr;   // an array or record passed through
    UINT m_flags = 0;
    int m_nViewID;
    CString m_strText;
};
