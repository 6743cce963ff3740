// Values and stored styles: the value text survives nested calls, the style pool keeps at most
// 501 styles, stores are refused on a locked read-only grid and drop the current cell's cached
// style, a range's stored styles are read at once within a bound.
#include <gtest/gtest.h>

#include <string>

#include "CellsGrid.h"
#include "CGXAbstractLongOperationImp.h"
#include "CGXLongOperation.h"

namespace values_test {

namespace {

// A grid that, while cell (1, 1) is composed, asks for the value of cell (2, 2), as a derived
// grid or a formula store looking at another cell does.
class NestingGrid : public CellsGrid {
public:
    BOOL GetStoredStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mt, int nKind) override
    {
        const BOOL bFound = CellsGrid::GetStoredStyleRowCol(nRow, nCol, style, mt, nKind);
        if (nRow == 1 && nCol == 1 && nKind == 0) {
            inner = GetValueRowCol(2, 2);
            stored = GetStoredValueRowCol(3, 3);
        }
        return bFound;
    }
    std::string inner, stored;
};

TEST(Values, TheAnswerSurvivesNestedCalls)
{
    NestingGrid grid;
    grid.StoreCell(1, 1, ValueStyle("outer value, long enough to live on the heap"));
    grid.StoreCell(2, 2, ValueStyle("inner value, long enough to live on the heap too"));
    grid.StoreCell(3, 3, ValueStyle("stored"));

    const CString& strValue = grid.GetValueRowCol(1, 1);
    EXPECT_STREQ(strValue, "outer value, long enough to live on the heap");
    EXPECT_EQ(grid.inner, "inner value, long enough to live on the heap too");
    EXPECT_EQ(grid.stored, "stored");
    EXPECT_FALSE(grid.m_bValueOnly);
    // A composed style is complete again after the value-only composition ended.
    EXPECT_EQ(grid.Composed(1, 1).GetControl(), grid.GetStandardStyle()->GetControl());
    EXPECT_STREQ(grid.GetStoredValueRowCol(1, 1), "outer value, long enough to live on the heap");
}

// A composition that throws leaves the flags as they were and no style behind.
class ThrowingGrid : public CellsGrid {
public:
    BOOL GetStoredStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int mt, int nKind) override
    {
        if (nRow == 7)
            AfxThrowUserException();
        return CellsGrid::GetStoredStyleRowCol(nRow, nCol, style, mt, nKind);
    }
};

TEST(Values, AThrowingCompositionRestoresTheFlags)
{
    ThrowingGrid grid;
    grid.m_bComposeFlag2 = TRUE;
    const INT_PTR nPooled = grid.m_StylePool.GetCount();
    bool bThrown = false;
    try {
        grid.GetValueRowCol(7, 1);
    } catch (CUserException* e) {
        e->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    EXPECT_FALSE(grid.m_bValueOnly);
    EXPECT_TRUE(grid.m_bComposeFlag2);
    EXPECT_EQ(grid.m_StylePool.GetCount(), nPooled + (nPooled == 0 ? 1 : 0));
}

TEST(StylePool, KeepsAtMost501Styles)
{
    CellsGrid grid;
    while (!grid.m_StylePool.IsEmpty())
        delete (CGXStyle*)grid.m_StylePool.RemoveHead();
    for (int i = 0; i < GX_MAX_RECYCLED_STYLES + 2; i++) {
        auto* pStyle = new CGXStyle;
        pStyle->SetValue("used");
        grid.RecycleStyle(pStyle); // the 502nd is deleted, not pooled (the leak checker sees it)
    }
    EXPECT_EQ(grid.m_StylePool.GetCount(), GX_MAX_RECYCLED_STYLES + 1);
    // A pooled style comes back emptied, the pool's head first.
    CGXStyle* pHead = (CGXStyle*)grid.m_StylePool.GetHead();
    CGXStyle* pStyle = grid.CreateStyle();
    EXPECT_EQ(pStyle, pHead);
    EXPECT_EQ(pStyle->GetIncludeMask(), 0u);
    EXPECT_STREQ(pStyle->GetValue(), "");
    grid.RecycleStyle(pStyle);
    grid.RecycleStyle(nullptr);
    EXPECT_EQ(grid.m_StylePool.GetCount(), GX_MAX_RECYCLED_STYLES + 1);
}

// A store that counts the recalculation requests of stored cells.
class CountingData : public CGXData {
public:
    void RecalcRange(const CGXRange& range) override
    {
        ranges.push_back(std::to_string(range.top) + "," + std::to_string(range.left));
    }
    std::vector<std::string> ranges;
};

class StoreGrid : public CellsGrid {
public:
    StoreGrid()
    {
        pData = new CountingData;
        pData->SetRowCount(10);
        pData->SetColCount(10);
        GetParam()->SetData(pData, TRUE);
        StoreCurrentCell(TRUE, 2, 3);
        Cache();
    }
    // Looking the current cell up fills its cached style.
    void Cache() { LookupStyleRowCol(2, 3); }
    bool Cached() const { return m_bCurrentCellStyleValid != FALSE; }
    CountingData* pData;
};

TEST(StoreStyle, ALockedReadOnlyGridRefusesAndKeepsTheCurrentCellCache)
{
    StoreGrid grid;
    grid.GetParam()->m_nLockReadOnly = 1;
    grid.SetReadOnly(TRUE);
    grid.Cache(); // the switch emptied it: the style it held was not read-only
    const CGXStyle x = ValueStyle("x");
    EXPECT_FALSE(grid.StoreStyleRowCol(2, 3, &x, gxOverride));
    EXPECT_TRUE(grid.Cached());
    EXPECT_STREQ(grid.GetValueRowCol(2, 3), "");
    EXPECT_TRUE(grid.pData->ranges.empty());

    grid.GetParam()->m_nLockReadOnly = 0; // read-only without the lock: stored
    EXPECT_TRUE(grid.StoreStyleRowCol(2, 3, &x, gxOverride));
    EXPECT_STREQ(grid.GetValueRowCol(2, 3), "x");
    EXPECT_FALSE(grid.Cached());
    EXPECT_EQ(grid.pData->ranges, std::vector<std::string>{"2,3"});
}

TEST(StoreStyle, StylesThatReachTheCurrentCellDropItsCache)
{
    StoreGrid grid;
    const CGXStyle v = ValueStyle("v");
    struct Case {
        ROWCOL nRow, nCol;
        int nKind;
        bool bDropped;
    };
    const Case kCases[] = {
        {2, 4, 0, false}, {3, 3, 0, false},                           // other cells
        {2, 3, 0, true},                                              // the cell itself
        {2, 0, GX_ROWCOL_STYLE, true}, {4, 0, GX_ROWCOL_STYLE, false}, // its row, another row
        {0, 3, GX_ROWCOL_STYLE, true}, {0, 4, GX_ROWCOL_STYLE, false}, // its column, another column
        {0, 0, GX_ROWCOL_STYLE, true},                                // the table
    };
    for (const Case& c : kCases) {
        grid.Cache();
        EXPECT_TRUE(grid.StoreStyleRowCol(c.nRow, c.nCol, &v, gxOverride, c.nKind));
        EXPECT_EQ(!grid.Cached(), c.bDropped) << c.nRow << ", " << c.nCol << " kind " << c.nKind;
    }
    // Without delayed updates the store's recalculation is not asked.
    grid.pData->ranges.clear();
    grid.m_bNoDelayedUpdate = TRUE;
    grid.StoreStyleRowCol(5, 5, &v, gxOverride);
    grid.m_bRecalcLock = TRUE;
    grid.m_bNoDelayedUpdate = FALSE;
    grid.StoreStyleRowCol(5, 5, &v, gxOverride);
    EXPECT_TRUE(grid.pData->ranges.empty());
}

TEST(StylesForRange, OneEntryPerCellNullWhereNothingIsStored)
{
    CellsGrid grid;
    grid.StoreCell(2, 3, ValueStyle("a"));
    grid.StoreCell(3, 5, ValueStyle("b"));
    CObArray* pStyles = grid.GetStylesForRange(CGXRange(2, 3, 3, 5), 0, nullptr);
    ASSERT_NE(pStyles, nullptr);
    ASSERT_EQ(pStyles->GetSize(), 6);
    std::string layout;
    for (INT_PTR i = 0; i < pStyles->GetSize(); i++) {
        auto* pStyle = (CGXStyle*)pStyles->GetAt(i);
        layout += pStyle ? std::string(pStyle->GetValue()) : ".";
        delete pStyle;
    }
    delete pStyles;
    EXPECT_EQ(layout, "a....b");

    // Not a cells range with bounds, or more cells than an undo record can hold: nothing.
    EXPECT_EQ(grid.GetStylesForRange(CGXRange().SetRows(1, 2), 0, nullptr), nullptr);
    EXPECT_EQ(grid.GetStylesForRange(CGXRange(), 0, nullptr), nullptr);
    EXPECT_EQ(grid.GetStylesForRange(CGXRange(1, 1, 0xFFFFFFFF, 0xFFFFFFFF), 0, nullptr), nullptr);
}

// A long-operation feature whose user cancels at once.
class CancellingOperation : public CGXAbstractLongOperationImp {
public:
    void Start(CGXLongOperation*) override { GXGetLongOperationRecord()->m_nLevel++; }
    void Stop(CGXLongOperation*) override { GXGetLongOperationRecord()->m_nLevel--; }
    void FreeStatusText(CGXLongOperation*) override {}
    void SetStatusText(CGXLongOperation*, LPCTSTR, BOOL) override {}
    BOOL DoMessages(CGXLongOperation*, BOOL& bCanceled) override
    {
        bCanceled = ++calls >= 3;
        return TRUE;
    }
    BOOL UpdateStatus(CGXLongOperation*) override { return TRUE; }
    void ProcessMessages(CGXLongOperation*) override {}
    int calls = 0;
};

TEST(StylesForRange, ACancelledLongOperationThrowsAndFreesTheArray)
{
    CellsGrid grid;
    for (ROWCOL nCol = 1; nCol <= 10; nCol++)
        grid.StoreCell(1, nCol, ValueStyle("v"));
    CancellingOperation imp;
    GXSetLongOperationImp(&imp);
    bool bThrown = false;
    {
        CGXLongOperation op;
        op.m_dwStartTicks = ::GetTickCount() - 100000; // its wait time is over
        try {
            grid.GetStylesForRange(CGXRange(1, 1, 1, 10), 0, &op);
        } catch (CUserException* e) {
            e->Delete();
            bThrown = true;
        }
    }
    GXSetLongOperationImp(nullptr);
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(imp.calls, 3);
    EXPECT_EQ(GXGetLongOperationRecord()->m_nPercent, 30);
    GXGetLongOperationRecord()->m_nPercent = -1;
}

} // namespace

}  // namespace values_test
