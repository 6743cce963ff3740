// A window-less grid for the cell tests: initialised with its own parameter object, styles map
// and plain data object, 10 rows and 10 columns.
#pragma once

#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"

#ifdef _WIN32
#include "../gridwindow_support/GridClassesForTest.h"
// A grid is initialised only once the engine registered "GXWND"; the cell tests need no more of
// the engine and register the classes themselves.
inline void EnsureGridClassForTest() { EnsureGridClassesForTest(); }
#endif

class CellsGrid : public CGXGridCore {
public:
    CellsGrid()
    {
#ifdef _WIN32
        EnsureGridClassForTest();
#endif
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
    }

    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    void StoreCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style) { StoreStyleRowCol(nRow, nCol, &style, gxOverride); }
    // A row style (nRow, 0), column style (0, nCol) or the table style (0, 0).
    void StoreRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
    {
        StoreStyleRowCol(nRow, nCol, &style, gxOverride, GX_ROWCOL_STYLE);
    }
    CGXStyle Composed(ROWCOL nRow, ROWCOL nCol, BOOL bApplyStandard = TRUE)
    {
        CGXStyle style;
        ComposeStyleRowCol(nRow, nCol, &style, bApplyStandard);
        return style;
    }
};

inline CGXStyle ValueStyle(LPCTSTR pszValue)
{
    CGXStyle style;
    style.SetValue(pszValue);
    return style;
}
