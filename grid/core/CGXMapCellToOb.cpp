/*
 * Adds the serial class record; the storage itself comes from CMapNdxToOb.
 */
#include "CGXMapCellToOb.h"

IMPLEMENT_SERIAL(CGXMapCellToOb, CMapNdxToOb, 0)

CGXMapCellToOb::CGXMapCellToOb(int nBlockSize) : CMapNdxToOb(nBlockSize) {}
