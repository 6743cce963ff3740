// The engine's life cycle and small operations without a window: initialisation creates and owns
// the parameter object and what it holds, grids sharing one are listed under it, installed features
// die with the core, the grid rectangle, span look-up order, the Excel-frame lock, selected rows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CGXAutoScrollPlugin.h"
#include "CGXData.h"
#include "CGXControl.h"
#include "CGXExcelFrameLock.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXPluginComponent.h"
#include "CGXProperties.h"
#include "CGXStylesMap.h"
#include "EngineForTest.h"
#include "FeatureFakes.h"

namespace core_test {

namespace {

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { StartGridEngineOnce(); }
};

bool IsListedUnder(const void* pKey, CGXGridCore* pGrid)
{
    CPtrArray grids;
    CGXGridCore::GetGridsListedUnder(pKey, grids);
    for (INT_PTR i = 0; i < grids.GetSize(); i++)
        if (grids[i] == pGrid)
            return true;
    return false;
}

TEST_F(CoreTest, InitGridCoreCreatesAndOwnsParamPropertiesStylesMapAndData)
{
    CGXGridCore grid;
    EXPECT_EQ(grid.GetParam(), nullptr);
    grid.InitGridCore();
    CGXGridParam* pParam = grid.GetParam();
    ASSERT_NE(pParam, nullptr);
    ASSERT_NE(pParam->GetProperties(), nullptr);
    ASSERT_NE(pParam->GetStylesMap(), nullptr);
    ASSERT_NE(pParam->GetData(), nullptr);
    EXPECT_STREQ(pParam->GetData()->GetRuntimeClass()->m_lpszClassName, "CGXData");
    EXPECT_TRUE(grid.IsInitialized());
    // The standard base styles were looked up in the new styles map.
    CGXStyle* pStandard = nullptr;
    ASSERT_TRUE(pParam->GetStylesMap()->LookupStyle(pParam->GetStylesMap()->m_wStyleStandard, pStandard));
    EXPECT_EQ(grid.GetStandardStyle(), pStandard);
    for (const void* pKey : {(const void*)pParam, (const void*)pParam->GetProperties(),
                             (const void*)pParam->GetStylesMap(), (const void*)pParam->GetData()})
        EXPECT_TRUE(IsListedUnder(pKey, &grid));
    // The default control came from the engine's control factory.
    EXPECT_NE(grid.GetRegisteredControl(0), nullptr);
    // The grid starts scrolled to the first row and column, with no current cell.
    EXPECT_EQ(grid.GetTopRow(), 1u);
    EXPECT_EQ(grid.GetLeftCol(), 1u);
    EXPECT_FALSE(grid.GetCurrentCell(nullptr, nullptr));
}

TEST_F(CoreTest, TwoGridsOnOneParameterObjectAreBothListedUnderIt)
{
    CGXGridCore* pFirst = new CGXGridCore;
    pFirst->InitGridCore();
    CGXGridParam* pParam = pFirst->GetParam();
    CGXGridCore* pSecond = new CGXGridCore;
    pSecond->SetParam(pParam, FALSE);
    pSecond->InitGridCore();
    // The second grid keeps what the first made.
    EXPECT_EQ(pSecond->GetParam(), pParam);
    EXPECT_EQ(pSecond->GetData(), pFirst->GetData());
    for (const void* pKey : {(const void*)pParam, (const void*)pParam->GetData(),
                             (const void*)pParam->GetStylesMap(), (const void*)pParam->GetProperties()}) {
        EXPECT_TRUE(IsListedUnder(pKey, pFirst));
        EXPECT_TRUE(IsListedUnder(pKey, pSecond));
    }
    const void* pData = pParam->GetData();
    delete pSecond;
    EXPECT_TRUE(IsListedUnder(pParam, pFirst));
    EXPECT_FALSE(IsListedUnder(pParam, pSecond));
    EXPECT_TRUE(IsListedUnder(pData, pFirst));
    delete pFirst;
    CPtrArray grids;
    CGXGridCore::GetGridsListedUnder(pData, grids);
    EXPECT_EQ(grids.GetSize(), 0);
}

TEST_F(CoreTest, RowAndColumnCountsReachTheData)
{
    CGXGridCore grid;
    EXPECT_EQ(grid.GetRowCount(), 0u); // no data object yet
    EXPECT_FALSE(grid.StoreRowCount(5));
    grid.InitGridCore();
    EXPECT_TRUE(grid.SetRowCount(20));
    EXPECT_TRUE(grid.SetColCount(10));
    EXPECT_EQ(grid.GetRowCount(), 20u);
    EXPECT_EQ(grid.GetColCount(), 10u);
    EXPECT_TRUE(grid.SetRowCount(20)); // unchanged count: nothing to do
    EXPECT_TRUE(grid.SetRowCount(3));
    EXPECT_EQ(grid.GetRowCount(), 3u);
    // A read-only grid under read-only locking keeps its shape.
    grid.GetParam()->m_nLockReadOnly = 1;
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.SetRowCount(8));
    EXPECT_FALSE(grid.InsertCols(1, 2));
    EXPECT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(grid.GetColCount(), 10u);
    grid.GetParam()->m_nLockReadOnly = 0; // read-only alone, without the lock, does not refuse
    EXPECT_TRUE(grid.SetRowCount(8));
    EXPECT_EQ(grid.GetRowCount(), 8u);
}

int g_nDeletedFeatures = 0;
class CountedFeature : public CGXGridFeatureImp {
public:
    ~CountedFeature() override { g_nDeletedFeatures++; }
};

TEST_F(CoreTest, InstalledFeaturesAreDeletedWithTheCore)
{
    g_nDeletedFeatures = 0;
    {
        CGXGridCore grid;
        const INT_PTR nInstalled = grid.GetFeatureList().GetSize(); // the features built so far
        grid.AddFeature(new CountedFeature);
        grid.AddFeature(new CountedFeature);
        grid.AddFeature(nullptr);
        EXPECT_EQ(grid.GetFeatureList().GetSize(), nInstalled + 2);
    }
    EXPECT_EQ(g_nDeletedFeatures, 2);
}

TEST_F(CoreTest, InstallersOfFeaturesNotBuiltLeaveEveryPointerNull)
{
    CGXGridCore grid;
    grid.InstallAllFeatures();
    // Built features are installed and listed; the others stay null.
    const INT_PTR nBuilt = grid.GetFeatureList().GetSize();
    EXPECT_NE(grid.m_pCoveredCellsImp, nullptr);
    EXPECT_NE(grid.m_pCommandFactory, nullptr);
    EXPECT_NE(grid.m_pSortImp, nullptr);
    EXPECT_NE(grid.m_pOldDrawingImp, nullptr);
    EXPECT_EQ(grid.m_pExtensionAImp, nullptr); // no installer fills it
    grid.InstallAllFeatures();
    EXPECT_EQ(grid.GetFeatureList().GetSize(), nBuilt) << "installing again adds nothing";
    // An installed feature is kept: an installer never replaces it.
    FakeCGXGridSortImp* pSort = new FakeCGXGridSortImp;
    grid.m_pSortImp = pSort;
    grid.AddFeature(pSort);
    grid.InstallSort();
    EXPECT_EQ(grid.m_pSortImp, pSort);
    EXPECT_EQ(grid.GetFeatureList().GetSize(), nBuilt + 1);
}

// An installer also installs what its feature relies on, even when its own feature was there.
struct FeatureSlot {
    const char* name;
    std::function<const void*(CGXGridCore&)> get;
    std::function<void(CGXGridCore&)> forget; // the feature list still owns and deletes it
};
#define GX_SLOT(member) \
    FeatureSlot{#member, [](CGXGridCore& g) -> const void* { return g.member; }, [](CGXGridCore& g) { g.member = nullptr; }}

TEST_F(CoreTest, InstallersInstallTheFeaturesTheirsReliesOn)
{
    struct Case {
        void (CGXGridCore::*install)();
        std::vector<FeatureSlot> slots; // its own first, then what it relies on
    };
    const Case cases[] = {
        {&CGXGridCore::InstallExcelLikeFrame, {GX_SLOT(m_pExcelLikeFrameImp), GX_SLOT(m_pUserSelectRangeImp)}},
        {&CGXGridCore::InstallExcelLikeFill,
         {GX_SLOT(m_pExcelLikeFillImp), GX_SLOT(m_pExcelLikeFrameImp), GX_SLOT(m_pUserSelectRangeImp)}},
        {&CGXGridCore::InstallUserDragSelectRange,
         {GX_SLOT(m_pUserDragSelectRangeImp), GX_SLOT(m_pUserSelectRangeImp), GX_SLOT(m_pMoveRowsColsImp)}},
        {&CGXGridCore::InstallCoveredCells, {GX_SLOT(m_pCoveredCellsImp), GX_SLOT(m_pDrawSpannedCellsImp)}},
        {&CGXGridCore::InstallMergeCells, {GX_SLOT(m_pMergeCellsImp), GX_SLOT(m_pDrawSpannedCellsImp)}},
        {&CGXGridCore::InstallFloatCells,
         {GX_SLOT(m_pFloatCellsImp), GX_SLOT(m_pDrawSpannedCellsImp), GX_SLOT(m_pCalcSizeImp)}},
        {&CGXGridCore::InstallResizeToFit, {GX_SLOT(m_pResizeToFitImp), GX_SLOT(m_pCalcSizeImp)}},
    };
    for (const Case& c : cases) {
        CGXGridCore::s_bNoFeatures = TRUE;
        CGXGridCore grid;
        CGXGridCore::s_bNoFeatures = FALSE;
        for (const FeatureSlot& slot : c.slots)
            ASSERT_EQ(slot.get(grid), nullptr) << slot.name;
        (grid.*c.install)();
        for (const FeatureSlot& slot : c.slots)
            EXPECT_NE(slot.get(grid), nullptr) << c.slots[0].name << " leaves " << slot.name << " out";
        // Installed again, with its own feature there, it still installs a dependency gone missing.
        for (size_t i = 1; i < c.slots.size(); i++) {
            const void* pOld = c.slots[i].get(grid);
            c.slots[i].forget(grid);
            (grid.*c.install)();
            EXPECT_NE(c.slots[i].get(grid), nullptr) << c.slots[0].name << " again: " << c.slots[i].name;
            EXPECT_NE(c.slots[i].get(grid), pOld);
        }
    }
    // With a parameter object the covered-cells installer gives it its pool.
    CGXGridCore::s_bNoFeatures = TRUE;
    CGXGridCore grid;
    CGXGridCore::s_bNoFeatures = FALSE;
    grid.InitGridCore();
    delete grid.GetParam()->m_pCoveredCellPool;
    grid.GetParam()->m_pCoveredCellPool = nullptr;
    grid.InstallCoveredCells();
    EXPECT_NE(grid.GetParam()->GetCoveredCellPool(), nullptr);
}
#undef GX_SLOT

TEST_F(CoreTest, ExcelLikeFillIsAttachedAndListedOnlyWhenAsked)
{
    CGXGridCore grid;
    const INT_PTR nInstalled = grid.GetFeatureList().GetSize();
    FakeCGXGridExcelLikeFillImp* pFill = new FakeCGXGridExcelLikeFillImp;
    grid.AttachExcelLikeFill(pFill, TRUE);
    EXPECT_EQ(grid.m_pExcelLikeFillImp, pFill);
    EXPECT_EQ(grid.GetFeatureList().GetSize(), nInstalled + 1);
    FakeCGXGridExcelLikeFillImp other;
    grid.AttachExcelLikeFill(&other, FALSE);
    EXPECT_EQ(grid.m_pExcelLikeFillImp, &other);
    EXPECT_EQ(grid.GetFeatureList().GetSize(), nInstalled + 1);
    grid.m_pExcelLikeFillImp = nullptr;
}

TEST_F(CoreTest, GridRectangleIsPrintExplicitOrClientAndNeverInverted)
{
    CGXGridCore grid;
    EXPECT_TRUE(grid.GetGridRect().IsRectEmpty()); // no window: empty client area
    CRect explicitRect(10, 20, 110, 220);
    grid.SetGridRect(TRUE, &explicitRect);
    EXPECT_EQ(grid.GetGridRect(), explicitRect);
    CRect inverted(50, 50, 10, 10);
    grid.SetGridRect(TRUE, &inverted);
    EXPECT_EQ(grid.GetGridRect(), CRect(0, 0, 0, 0));
    grid.SetGridRect(FALSE);
    EXPECT_TRUE(grid.GetGridRect().IsRectEmpty());
}

TEST_F(CoreTest, PrintingUsesThePrintRectangleAndFirstRowsAfterTheFrozenOnes)
{
    CGXGridCore grid;
    grid.InitGridCore();
    grid.SetRowCount(30);
    grid.SetColCount(8);
    grid.SetFrozenRows(2, 1);
    grid.SetFrozenCols(1, 1);
    grid.SetTopRow(10, 0);
    grid.SetPrinting(TRUE, TRUE);
    EXPECT_TRUE(grid.IsPrinting());
    EXPECT_EQ(grid.GetTopRow(), 3u); // the print top row, not the screen's
    EXPECT_EQ(grid.GetLeftCol(), 2u);
    EXPECT_EQ(grid.GetZoom(), 100);
    grid.SetPrinting(FALSE);
    EXPECT_EQ(grid.GetTopRow(), 10u);
}

TEST_F(CoreTest, ReadOnlySwitchAndLockUpdateAnswerTheirPreviousState)
{
    CGXGridCore grid;
    EXPECT_FALSE(grid.IsReadOnly());
    EXPECT_FALSE(grid.SetReadOnly(TRUE)); // no parameter object yet
    grid.InitGridCore();
    EXPECT_TRUE(grid.SetReadOnly(TRUE));
    EXPECT_TRUE(grid.IsReadOnly());
    EXPECT_TRUE(grid.SetReadOnly(FALSE));
    EXPECT_FALSE(grid.IsReadOnly());
    EXPECT_FALSE(grid.LockUpdate(TRUE));
    EXPECT_TRUE(grid.LockUpdate(FALSE));
    EXPECT_FALSE(grid.LockUpdate(FALSE));
}

TEST_F(CoreTest, GridsOnOneParameterObjectShareItsReadOnlySwitch)
{
    CGXGridCore first;
    first.InitGridCore();
    CGXGridCore second;
    second.SetParam(first.GetParam(), FALSE);
    second.InitGridCore();
    EXPECT_TRUE(first.SetReadOnly(TRUE));
    EXPECT_TRUE(second.IsReadOnly());
    EXPECT_TRUE(second.SetReadOnly(FALSE));
    EXPECT_FALSE(first.IsReadOnly());
}

TEST_F(CoreTest, ValueRangeStoresTheTextInEveryCell)
{
    CGXGridCore grid;
    grid.InitGridCore();
    grid.SetRowCount(5);
    grid.SetColCount(5);
    EXPECT_TRUE(grid.SetValueRange(CGXRange(2, 2, 3, 3), "abc"));
    EXPECT_STREQ(grid.GetStoredValueRowCol(3, 3), "abc");
    EXPECT_STREQ(grid.GetStoredValueRowCol(2, 2), "abc");
    EXPECT_STREQ(grid.GetStoredValueRowCol(4, 4), "");
}

TEST_F(CoreTest, AGridNotInitialisedYetTakesValuesAndAnswersStylesAndADeletedGridIsNotActive)
{
    // Before InitGridCore: a parameter object of the caller's, the scratch styles not made yet.
    {
        CGXGridParam param;
        param.SetData(new CGXData);
        param.SetStylesMap(new CGXStylesMap);
        param.GetStylesMap()->CreateStandardStyles();
        CGXGridCore grid;
        grid.SetParam(&param, FALSE);
        grid.GetData()->SetRowCount(3);
        grid.GetData()->SetColCount(3);
        grid.SetValueRange(CGXRange(1, 1), "early");
        EXPECT_NE(grid.LookupStyleRowCol(1, 1), nullptr);
    }
    // The grid activated last goes away: nothing answers for it any more.
    CGXGridCore* pGrid = new CGXGridCore;
    pGrid->InitGridCore();
    pGrid->OnActivateGrid(TRUE);
    ASSERT_EQ(CGXGridCore::GetActiveGrid(), pGrid);
    delete pGrid;
    EXPECT_EQ(CGXGridCore::GetActiveGrid(), nullptr);
}

// A control whose window has the focus: as it goes, it tells the grid that no window took the
// focus, as an edit window that had it does when it is destroyed.
class FocusedControl : public CGXControl {
public:
    explicit FocusedControl(CGXGridCore* pGrid) : CGXControl(pGrid) {}
    ~FocusedControl() override { NotifyGridKillFocus(nullptr); }
};

// Deleting the active grid whose cell control has the focus, with cell tips on: the focus loss
// reaches a grid whose cell tips still exist, and the grid is not the active one afterwards.
TEST_F(CoreTest, TheFocusLossOfAControlDeletedWithItsGridReachesAWholeGrid)
{
    CGXGridCore* pGrid = new CGXGridCore;
    pGrid->InitGridCore();
    pGrid->EnableCellTips(TRUE);
    pGrid->RegisterControl(900, new FocusedControl(pGrid));
    pGrid->OnActivateGrid(TRUE);
    delete pGrid;
    EXPECT_EQ(CGXGridCore::GetActiveGrid(), nullptr);
}

// Span features that answer a fixed block, or nothing.
class SpanCovered : public FakeCGXGridCoveredCellsImp {
public:
    CGXRange* GetCoveredCellsRowCol(CGXGridCore*, ROWCOL, ROWCOL, CGXRange& range) override
    {
        return bAnswer ? &(range = CGXRange(1, 1, 2, 2)) : nullptr;
    }
    bool bAnswer = false;
};
class SpanMerged : public FakeCGXGridMergeCellsImp {
public:
    CGXRange* GetMergedCellsRange(CGXGridCore*, ROWCOL, ROWCOL, CGXRange& range, UINT) override
    {
        return bAnswer ? &(range = CGXRange(1, 1, 3, 3)) : nullptr;
    }
    bool bAnswer = false;
};
class SpanFloated : public FakeCGXGridFloatCellsImp {
public:
    CGXRange* GetFloatedCellsRange(CGXGridCore*, ROWCOL, ROWCOL, CGXRange& range) override
    {
        return bAnswer ? &(range = CGXRange(1, 1, 1, 4)) : nullptr;
    }
    bool bAnswer = false;
};

TEST_F(CoreTest, SpanPrefersCoveredThenMergedThenFloated)
{
    struct Case {
        bool covered, merged, floated;
        int expected; // 0 none, 1 covered, 2 merged, 3 floated
    };
    const Case cases[] = {
        {false, false, false, 0}, {true, true, true, 1},  {false, true, true, 2},
        {false, false, true, 3},  {true, false, true, 1}, {false, true, false, 2},
    };
    const CGXRange blocks[] = {CGXRange(), CGXRange(1, 1, 2, 2), CGXRange(1, 1, 3, 3), CGXRange(1, 1, 1, 4)};
    for (const Case& c : cases) {
        CGXGridCore grid;
        CGXRange range;
        EXPECT_EQ(grid.GetSpanRangeAt(1, 1, range), nullptr); // no span features at all
        auto* pCovered = new SpanCovered;
        auto* pMerged = new SpanMerged;
        auto* pFloated = new SpanFloated;
        pCovered->bAnswer = c.covered;
        pMerged->bAnswer = c.merged;
        pFloated->bAnswer = c.floated;
        grid.m_pCoveredCellsImp = pCovered;
        grid.m_pMergeCellsImp = pMerged;
        grid.m_pFloatCellsImp = pFloated;
        grid.AddFeature(pCovered);
        grid.AddFeature(pMerged);
        grid.AddFeature(pFloated);
        CGXRange* pRange = grid.GetSpanRangeAt(1, 1, range);
        if (c.expected == 0) {
            EXPECT_EQ(pRange, nullptr);
        } else {
            ASSERT_EQ(pRange, &range) << c.expected;
            EXPECT_EQ(range, blocks[c.expected]) << c.expected;
        }
    }
}

// A frame feature that keeps its lock state and records every change.
class LockingFrame : public FakeCGXGridExcelLikeFrameImp {
public:
    BOOL LockExcelFrame(CGXGridCore*, BOOL bLock, BOOL bRedraw) override
    {
        BOOL bOld = bLocked;
        bLocked = bLock;
        calls.push_back({bLock, bRedraw});
        return bOld;
    }
    BOOL bLocked = FALSE;
    std::vector<std::pair<BOOL, BOOL>> calls;
};

TEST_F(CoreTest, ExcelFrameLockSwitchesTheFrameOffAndRestoresItsState)
{
    for (BOOL bBefore : {FALSE, TRUE}) {
        CGXGridCore grid;
        auto* pFrame = new LockingFrame;
        pFrame->bLocked = bBefore;
        grid.m_pExcelLikeFrameImp = pFrame;
        grid.AddFeature(pFrame);
        {
            CGXExcelFrameLock lock(&grid);
            EXPECT_TRUE(pFrame->bLocked);
            {
                CGXExcelFrameLock nested(&grid);
                EXPECT_TRUE(pFrame->bLocked);
            }
            EXPECT_TRUE(pFrame->bLocked); // the inner lock restores the outer's state
        }
        EXPECT_EQ(pFrame->bLocked, bBefore);
        ASSERT_EQ(pFrame->calls.size(), 4u);
        for (const auto& call : pFrame->calls)
            EXPECT_TRUE(call.second); // every change redraws
    }
    CGXGridCore bare;
    { CGXExcelFrameLock lock(&bare); } // no frame feature: nothing to do
    { CGXExcelFrameLock lock(nullptr); }
}

TEST_F(CoreTest, SelectedRowsComeFromTheSelectionOrTheCurrentCell)
{
    CGXGridCore grid;
    grid.InitGridCore();
    grid.SetRowCount(20);
    grid.SetColCount(5);
    CDWordArray starts, ends, rows;
    EXPECT_FALSE(grid.GetSelectedRowSpans(starts, ends));
    ASSERT_TRUE(grid.SetCurrentCell(7, 2));
    ASSERT_TRUE(grid.GetSelectedRowSpans(starts, ends));
    ASSERT_EQ(starts.GetSize(), 1);
    EXPECT_EQ(starts[0], 7u);
    EXPECT_EQ(ends[0], 7u);
    EXPECT_FALSE(grid.GetSelectedRowSpans(starts, ends, FALSE));

    CGXRangeList& sel = grid.GetParam()->m_SelRects;
    sel.AddTail(new CGXRange(1, 1, 3, 2));
    sel.AddTail(new CGXRange(4, 1, 6, 1));
    sel.AddTail(new CGXRange(10, 3, 12, 3));
    ASSERT_TRUE(grid.GetSelectedRowSpans(starts, ends));
    ASSERT_EQ(starts.GetSize(), 2);
    EXPECT_EQ(starts[0], 1u);
    EXPECT_EQ(ends[0], 6u);
    EXPECT_EQ(starts[1], 10u);
    EXPECT_EQ(ends[1], 12u);
    ASSERT_TRUE(grid.GetSelectedRows(rows));
    std::vector<DWORD> got(rows.GetData(), rows.GetData() + rows.GetSize());
    EXPECT_EQ(got, (std::vector<DWORD>{1, 2, 3, 4, 5, 6, 10, 11, 12}));

    CGXRangeList copy;
    EXPECT_TRUE(grid.CopySelectedRanges(copy));
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(*copy.GetTail(), CGXRange(10, 3, 12, 3));
    EXPECT_NE(copy.GetTail(), sel.GetTail()); // copies, not the selection's own ranges
    EXPECT_TRUE(grid.IsCellInRanges(5, 1, sel));
    EXPECT_FALSE(grid.IsCellInRanges(5, 2, sel));
}

TEST_F(CoreTest, CellHooksAgreeAndSmallModesReadTheParameterObject)
{
    CGXGridCore grid;
    EXPECT_EQ(grid.GetFloatCellsMode(), 0);
    EXPECT_EQ(grid.GetFloatCellsPool(), nullptr);
    EXPECT_TRUE(grid.OnStartEditing(1, 1));
    EXPECT_TRUE(grid.OnValidateCell(1, 1));
    EXPECT_TRUE(grid.OnCellHook(1, 2, 3));
    EXPECT_TRUE(grid.OnCanDropCells(1, 2, 3, 4, 5));
    grid.InitGridCore();
    grid.GetParam()->m_wFloatCellsMode = 3;
    grid.GetParam()->m_wMergeCellsMode = 5;
    EXPECT_EQ(grid.GetFloatCellsMode(), 3);
    EXPECT_EQ(grid.GetMergeCellsMode(), 5);
    CString text = "x";
    grid.GetCurrentCellControlText(text);
    EXPECT_TRUE(text.IsEmpty()); // no current cell
}

// A plug-in that takes, declines or stops the walk.
class TestPlugin : public CGXPluginComponent {
public:
    explicit TestPlugin(int mode) : m_nMode(mode) {}
    BOOL HandlePluginMessage(UINT, WPARAM, LPARAM, LRESULT* pResult) override
    {
        nCalls++;
        m_bHandled = m_nMode == 1;
        m_bStop = m_nMode == 2;
        if (m_bHandled && pResult)
            *pResult = 42;
        return m_bHandled;
    }
    BOOL PlugIn(HWND hWnd) override
    {
        nPlugIns++;
        CGXPluginComponent::PlugIn(hWnd);
        return m_nMode != 3;
    }
    int m_nMode;
    int nCalls = 0;
    int nPlugIns = 0;
};

TEST_F(CoreTest, PluginsAreAskedInOrderUntilOneTakesOrStops)
{
    CGXGridCore grid;
    TestPlugin decline(0), take(1), after(0), stop(2);
    grid.AddPlugin(&decline);
    grid.AddPlugin(&take);
    grid.AddPlugin(&after);
    LRESULT result = 0;
    EXPECT_FALSE(grid.DispatchToPlugins(0x200, 0, 0, &result)); // not initialised yet
    EXPECT_EQ(decline.nCalls, 0);
    grid.InitGridCore();
    EXPECT_TRUE(grid.DispatchToPlugins(0x200, 0, 0, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(decline.nCalls, 1);
    EXPECT_EQ(after.nCalls, 0);

    CGXGridCore stopped;
    stopped.InitGridCore();
    stopped.AddPlugin(&stop);
    stopped.AddPlugin(&take);
    EXPECT_FALSE(stopped.DispatchToPlugins(0x200, 0, 0, &result));
    EXPECT_EQ(take.nCalls, 1);
}

// A plug-in deleted while its grid lives leaves the grid's list: the next message reaches only the
// plug-ins that are left. One that outlives its grid is let go by the grid.
TEST_F(CoreTest, ADeletedPluginLeavesItsGridsList)
{
    CGXGridCore grid;
    grid.InitGridCore();
    TestPlugin stays(0);
    auto* pGone = new TestPlugin(1);
    grid.AddPlugin(pGone);
    grid.AddPlugin(&stays);
    delete pGone;
    ASSERT_EQ(grid.m_Plugins.GetCount(), 1);
    LRESULT result = 0;
    EXPECT_FALSE(grid.DispatchToPlugins(0x200, 0, 0, &result));
    EXPECT_EQ(stays.nCalls, 1);

    TestPlugin outlives(0);
    {
        CGXGridCore shortLived;
        shortLived.AddPlugin(&outlives);
    }
    EXPECT_EQ(outlives.m_pPluginGrid, nullptr);
}

// A plug-in added to a second grid leaves the first one's list: the first grid's messages no
// longer reach it.
TEST_F(CoreTest, APluginAddedToAnotherGridLeavesTheFirst)
{
    CGXGridCore first, second;
    first.InitGridCore();
    second.InitGridCore();
    TestPlugin moved(1);
    first.AddPlugin(&moved);
    second.AddPlugin(&moved);
    EXPECT_EQ(first.m_Plugins.GetCount(), 0);
    EXPECT_EQ(moved.m_pPluginGrid, &second);
    LRESULT result = 0;
    EXPECT_FALSE(first.DispatchToPlugins(0x200, 0, 0, &result));
    EXPECT_EQ(moved.nCalls, 0);
    EXPECT_TRUE(second.DispatchToPlugins(0x200, 0, 0, &result));
    EXPECT_EQ(moved.nCalls, 1);
}

// Adding a plug-in attaches it to the grid window and answers what attaching answered; adding it
// again lists it once. The auto-scroll installer lists its plug-in once.
TEST_F(CoreTest, AddingAPluginAttachesIt)
{
    CGXGridCore grid;
    TestPlugin plugin(0), refuses(3);
    EXPECT_TRUE(grid.AddPlugin(&plugin));
    EXPECT_TRUE(grid.AddPlugin(&plugin));
    EXPECT_FALSE(grid.AddPlugin(&refuses));
    EXPECT_FALSE(grid.AddPlugin(nullptr));
    EXPECT_EQ(plugin.nPlugIns, 2);
    EXPECT_EQ(refuses.nPlugIns, 1);
    EXPECT_EQ(grid.m_Plugins.GetCount(), 2);

    CGXGridCore::s_bNoFeatures = TRUE;
    CGXGridCore scrolled;
    CGXGridCore::s_bNoFeatures = FALSE;
    scrolled.m_bAutoScrollOnDrag = FALSE;
    scrolled.InstallAutoScroll();
    scrolled.InstallAutoScroll();
    ASSERT_NE(scrolled.m_pAutoScrollPlugin, nullptr);
    EXPECT_TRUE(scrolled.m_bAutoScrollOnDrag);
    ASSERT_EQ(scrolled.m_Plugins.GetCount(), 1);
    EXPECT_EQ(scrolled.m_Plugins.GetHead(), static_cast<CGXPluginComponent*>(scrolled.m_pAutoScrollPlugin));
}

} // namespace

}  // namespace core_test
