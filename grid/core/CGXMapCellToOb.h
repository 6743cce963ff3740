// The grid's per-cell objects, keyed by (row, column).
#pragma once

#include "CMapNdxToOb.h"

class CGXMapCellToOb : public CMapNdxToOb {
    DECLARE_SERIAL(CGXMapCellToOb)
public:
    explicit CGXMapCellToOb(int nBlockSize = 10);
};
