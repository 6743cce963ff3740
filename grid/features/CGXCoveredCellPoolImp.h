// Creates and rebuilds covered-cell pools for the parameter objects, and the data half of covered
// cells: finding the covered range of a cell and storing or clearing one in the list and the pool
// (the grid adds redraw and undo around it).
#pragma once

#include "CGXAbstractCoveredCellPoolImp.h"
#include "CGXRange.h"

class CGXGridParam;

class CGXCoveredCellPoolImp : public CGXAbstractCoveredCellPoolImp {
public:
    CObject* CreatePool() override;
    void UpdatePool(CObject* pPool, CGXRangeList& coveredRanges) override;

    // The covered range holding the cell, or NULL (also for rows or columns of 0x7FFFFFFF and more).
    static CGXRange* GetCoveredCells(const CGXGridParam& param, DWORD nRow, DWORD nCol, CGXRange& range);
    // bSet: covers (nRow, nCol)-(nToRow, nToCol), or changes the extent of the range whose top-left
    // cell is (nRow, nCol). Otherwise uncovers the range whose top-left cell is (nRow, nCol).
    // bReadOnly: the grid is locked read-only (or its standard style is read-only). TRUE when
    // something changed.
    static BOOL StoreCoveredCells(CGXGridParam& param, DWORD nRow, DWORD nCol, DWORD nToRow, DWORD nToCol, BOOL bSet,
                                  BOOL bReadOnly = FALSE);
    // Widens a block of cells until no covered range lies partly inside it; TRUE when it grew.
    // Works over the list, so a block of millions of rows costs no more than a small one.
    static BOOL ExpandRange(const CGXGridParam& param, CGXRange& range);
};

void AFXAPI GXInstallCoveredCellPool();
