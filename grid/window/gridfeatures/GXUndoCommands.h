// The undo commands that differ only in the grid operation they call and the name they show,
// declared once in a table (GX_UNDO_COMMANDS) over a few shapes of arguments. Each row becomes a
// class of its own (its run-time class answers its name); GXUndoCommands.cpp defines Execute and
// GetName from the same table. Commands with behaviour of their own (block, style range, base
// style, moved cells) have their own files.
#pragma once

#include "CGXCommand.h"
#include "CGXStoredSizes.h"
#include "GXLineEdit.h"

class CGXProperties;
class CGXStylesMap;

// First and last line and the old value of each line (what the lines stored of their sizes, or
// their hidden states), owned.
template <class OLD>
class CGXLineValuesCmd : public CGXCommand {
public:
    CGXLineValuesCmd(ROWCOL nFirst, ROWCOL nLast, OLD* pOld) : m_nFirst(nFirst), m_nLast(nLast), m_pOld(pOld) {}
    ~CGXLineValuesCmd() override { delete m_pOld; }
    ROWCOL m_nFirst, m_nLast;
    OLD* m_pOld;
};

// The old default row height or column width as stored (units).
class CGXDefaultSizeCmd : public CGXCommand {
public:
    explicit CGXDefaultSizeCmd(int nOldSize) : m_nOldSize(nOldSize) {}
    int m_nOldSize;
};

// A run of lines, and where it goes when it is moved.
class CGXLineRunCmd : public CGXCommand {
public:
    CGXLineRunCmd(ROWCOL nFirst, ROWCOL nLast, ROWCOL nDest = 0) : m_nFirst(nFirst), m_nLast(nLast), m_nDest(nDest) {}
    ROWCOL m_nFirst, m_nLast, m_nDest;
};

// The old frozen and header counts.
class CGXBandCmd : public CGXCommand {
public:
    CGXBandCmd(ROWCOL nFrozen, ROWCOL nHeader) : m_nFrozen(nFrozen), m_nHeader(nHeader) {}
    ROWCOL m_nFrozen, m_nHeader;
};

// Removed lines to put back: where, how many, what they stored of their sizes and hidden bits,
// their cells (count x other count in line order, maybe followed by the data object's record),
// their whole-line styles and the line-keyed records as the removal found them, all owned.
class CGXInsertLinesCmd : public CGXCommand {
public:
    CGXInsertLinesCmd(ROWCOL nAt, ROWCOL nCount, CGXStoredSizes* pSizes, CObArray* pCells, CObArray* pLineStyles,
                      ROWCOL nOtherCount)
        : m_nAt(nAt), m_nCount(nCount), m_pSizes(pSizes), m_pCells(pCells), m_pLineStyles(pLineStyles),
          m_nOtherCount(nOtherCount)
    {
    }
    ~CGXInsertLinesCmd() override;
    ROWCOL m_nAt, m_nCount;
    CGXStoredSizes* m_pSizes;
    CObArray* m_pCells;
    CObArray* m_pLineStyles;
    ROWCOL m_nOtherCount;
    GXRemovedLineRecords* m_pLineRecords = nullptr; // set by the removal

protected:
    // The lines come back as new ones first (insert()); then the records that follow lines are
    // put back as the removal found them, and what the lines stored on them, without a command
    // of its own (the removal that undoes the insertion takes it again).
    template <class INSERT>
    BOOL Reinsert(CGXGridCore* pGrid, INSERT insert) const
    {
        const GXRemovedLineRecords::Records now = GXRemovedLineRecords::Take(pGrid);
        if (!insert())
            return FALSE;
        if (m_pLineRecords)
            m_pLineRecords->PutBack(pGrid, now);
        return RestoreSizes(pGrid);
    }
    BOOL RestoreSizes(CGXGridCore* pGrid) const;
};

// A cell and the far corner of the block it covered.
class CGXCellBlockCmd : public CGXCommand {
public:
    CGXCellBlockCmd(ROWCOL nRow, ROWCOL nCol, ROWCOL nLastRow, ROWCOL nLastCol)
        : m_nTop(nRow), m_nLeft(nCol), m_nLastRow(nLastRow), m_nLastCol(nLastCol)
    {
    }
    ROWCOL m_nTop, m_nLeft, m_nLastRow, m_nLastCol;
};

// A copy of a whole settings object (styles map, properties), owned.
template <class T>
class CGXHeldCopyCmd : public CGXCommand {
public:
    explicit CGXHeldCopyCmd(T* pHeld) : m_pHeld(pHeld) {}
    ~CGXHeldCopyCmd() override { delete m_pHeld; }
    T* m_pHeld;
};

// Lines of a block put into an order: for each new position in the block, the old one.
class CGXDataOrderCmd : public CGXCommand {
public:
    CGXDataOrderCmd(const CGXRange& range, const CDWordArray& awOrder) : m_range(range) { m_awOrder.Copy(awOrder); }
    CGXRange m_range;
    CDWordArray m_awOrder;
};

// A range name as it was before it was set: whether it existed, and its old range.
class CGXRangeNameCmd : public CGXCommand {
public:
    CGXRangeNameCmd(LPCTSTR pszName, BOOL bExisted, const CGXRange& oldRange)
        : m_strName(pszName), m_bExisted(bExisted), m_range(oldRange)
    {
    }
    CString m_strName;
    BOOL m_bExisted;
    CGXRange m_range;
};

// A deleted range name: its range and the object attached to it (owned; the grid keeps a copy of
// what it is handed).
class CGXDeletedRangeNameCmd : public CGXCommand {
public:
    CGXDeletedRangeNameCmd(LPCTSTR pszName, const CGXRange& range, CObject* pObject)
        : m_strName(pszName), m_range(range), m_pObject(pObject)
    {
    }
    ~CGXDeletedRangeNameCmd() override { delete m_pObject; }
    CString m_strName;
    CGXRange m_range;
    CObject* m_pObject;
};

// The shapes by the names the table uses.
typedef CGXLineValuesCmd<CGXStoredSizes> CGXLineSizesCmd;
typedef CGXLineValuesCmd<CByteArray> CGXLineStatesCmd;
typedef CGXHeldCopyCmd<CGXStylesMap> CGXStylesMapCopyCmd;
typedef CGXHeldCopyCmd<CGXProperties> CGXPropertiesCopyCmd;

// C(class, shape, name string id, the grid operation that Execute runs (pGrid, nMode and the
// shape's fields in scope)).
#define GX_UNDO_COMMANDS(C)                                                                                           \
    C(CGXSetRowHeightCmd, CGXLineSizesCmd, 20158,                                                                     \
      m_pOld && pGrid->RestoreRowHeights(m_nFirst, *m_pOld, GX_UPDATENOW, nMode))                                      \
    C(CGXSetColWidthCmd, CGXLineSizesCmd, 20159,                                                                      \
      m_pOld && pGrid->RestoreColWidths(m_nFirst, *m_pOld, GX_UPDATENOW, nMode))                                       \
    C(CGXHideRowsCmd, CGXLineStatesCmd, 20170,                                                            \
      pGrid->HideRows(m_nFirst, m_nLast, FALSE, m_pOld, GX_UPDATENOW, nMode))                                          \
    C(CGXHideColsCmd, CGXLineStatesCmd, 20171,                                                            \
      pGrid->HideCols(m_nFirst, m_nLast, FALSE, m_pOld, GX_UPDATENOW, nMode))                                          \
    C(CGXSetDefaultRowHeightCmd, CGXDefaultSizeCmd, 20160,                                                            \
      pGrid->RestoreDefaultRowHeight(m_nOldSize, GX_UPDATENOW, nMode))                                                 \
    C(CGXSetDefaultColWidthCmd, CGXDefaultSizeCmd, 20161,                                                             \
      pGrid->RestoreDefaultColWidth(m_nOldSize, GX_UPDATENOW, nMode))                                                  \
    C(CGXMoveRowsCmd, CGXLineRunCmd, 20162, pGrid->MoveRows(m_nFirst, m_nLast, m_nDest, GX_UPDATENOW, nMode))           \
    C(CGXMoveColsCmd, CGXLineRunCmd, 20163, pGrid->MoveCols(m_nFirst, m_nLast, m_nDest, GX_UPDATENOW, nMode))           \
    C(CGXRemoveRowsCmd, CGXLineRunCmd, 20164, pGrid->RemoveRows(m_nFirst, m_nLast, GX_UPDATENOW, nMode))                \
    C(CGXRemoveColsCmd, CGXLineRunCmd, 20165, pGrid->RemoveCols(m_nFirst, m_nLast, GX_UPDATENOW, nMode))                \
    C(CGXInsertRowsCmd, CGXInsertLinesCmd, 20145, Reinsert(pGrid, [&] {                                               \
          return pGrid->InsertRows(m_nAt, m_nCount, nullptr, m_pCells, m_pLineStyles, m_nOtherCount, GX_UPDATENOW,     \
                                   nMode);                                                                             \
      }))                                                                                                              \
    C(CGXInsertColsCmd, CGXInsertLinesCmd, 20146, Reinsert(pGrid, [&] {                                               \
          return pGrid->InsertCols(m_nAt, m_nCount, nullptr, m_pCells, m_pLineStyles, m_nOtherCount, GX_UPDATENOW,     \
                                   nMode);                                                                             \
      }))                                                                                                              \
    C(CGXSetCoveredCellsCmd, CGXCellBlockCmd, 20166,                                                                  \
      pGrid->SetCoveredRange(m_nTop, m_nLeft, m_nLastRow, m_nLastCol, GX_UPDATENOW, nMode))                     \
    C(CGXSetFrozenRowsCmd, CGXBandCmd, 20169, pGrid->SetFrozenRows(m_nFrozen, m_nHeader, GX_UPDATENOW, nMode))          \
    C(CGXSetFrozenColsCmd, CGXBandCmd, 20168, pGrid->SetFrozenCols(m_nFrozen, m_nHeader, GX_UPDATENOW, nMode))          \
    C(CGXChangeStylesMapCmd, CGXStylesMapCopyCmd, 20185,                                                     \
      m_pHeld && pGrid->ChangeStylesMap(*m_pHeld, GX_UPDATENOW, nMode))                                                \
    C(CGXChangePropertiesCmd, CGXPropertiesCopyCmd, 20186,                                                   \
      m_pHeld && pGrid->ChangeProperties(*m_pHeld, GX_UPDATENOW, nMode))                                               \
    C(CGXMoveDataRowsCmd, CGXDataOrderCmd, 20181,                                                                     \
      pGrid->MoveDataRows(m_range, m_awOrder, GX_UPDATENOW, nMode))                                              \
    C(CGXMoveDataColsCmd, CGXDataOrderCmd, 20182,                                                                     \
      pGrid->MoveDataCols(m_range, m_awOrder, GX_UPDATENOW, nMode))                                              \
    C(CGXSetRangeNameCmd, CGXRangeNameCmd, 20188,                                                                     \
      m_bExisted ? pGrid->SetRangeName(m_strName, &m_range, nullptr, GX_UPDATENOW, nMode)                              \
                 : pGrid->DeleteRangeName(m_strName, 0, nMode))                                                        \
    C(CGXDeleteRangeNameCmd, CGXDeletedRangeNameCmd, 20189,                                                           \
      pGrid->SetRangeName(m_strName, &m_range, m_pObject, GX_UPDATENOW, nMode))

#define GX_DECLARE_UNDO_COMMAND(cls, shape, nIdsName, call)                                                           \
    class cls : public shape {                                                                                        \
        DECLARE_DYNAMIC(cls)                                                                                          \
    public:                                                                                                           \
        using shape::shape;                                                                                           \
        BOOL Execute(CGXGridCore* pGrid, int nMode) override;                                                         \
        LPCTSTR GetName() override;                                                                                   \
    };
GX_UNDO_COMMANDS(GX_DECLARE_UNDO_COMMAND)
#undef GX_DECLARE_UNDO_COMMAND
