// Controls of a grid: made by the engine's control factory on first use of an id and kept, ids
// taken by their low 16 bits, a cell's control from its composed style, and a control registered
// again over itself or over the default still usable (the address sanitizer watches the calls).
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CellsGrid.h"
#include "CGXAbstractControlFactory.h"
#include "CGXControl.h"
#include "CGXGridGlobals.h"

namespace controls_test {

namespace {

std::set<const void*> g_alive;

class TestControl : public CGXControl {
public:
    TestControl(CGXGridCore* pGrid, UINT nID) : CGXControl(pGrid), id(nID) { g_alive.insert(this); }
    ~TestControl() override { g_alive.erase(this); }
    BOOL StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT, const CGXStyle* pStyle) override
    {
        stored = str;
        storedValue = pStyle ? pStyle->GetValue() : CString("(none)");
        return nRow == 1 && nCol == 1;
    }
    UINT id;
    CString stored, storedValue;
};

// Makes controls for ids 100..199 and the edit control, and counts what it was asked; installed in the engine's record
// for the life of a test.
class CountingFactory : public CGXAbstractControlFactory {
public:
    CGXControl* CreateControl(UINT nID, CGXGridCore* pGrid) override
    {
        asked[nID]++;
        const bool bMade = nID == GX_IDS_CTRL_EDIT || (nID >= 100 && nID < 200);
        return bMade ? new TestControl(pGrid, nID) : nullptr;
    }
    void RegisterControlNames(CGXStylesMap*) override {}
    void RegisterControlStyles(CGXStylesMap*) override {}
    void InstallGridFeatures(CGXGridCore*) override {}
    void InstallDataFeatures() override {}
    void RegisterGridWndClasses(HINSTANCE) override {}
    void UnregisterGridWndClasses(HINSTANCE) override {}
    std::map<UINT, int> asked;
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_alive.clear();
        m_pSaved = GXGetAppData()->m_pControlFactory;
        GXGetAppData()->m_pControlFactory = &factory;
    }
    void TearDown() override
    {
        GXGetAppData()->m_pControlFactory = m_pSaved;
        EXPECT_TRUE(g_alive.empty()); // every control freed once with its grid
    }
    CountingFactory factory;

private:
    CGXAbstractControlFactory* m_pSaved = nullptr;
};

TEST_F(ControlsTest, MadeOnFirstUsePerIdAndKept)
{
    CellsGrid grid;
    CGXControl* pFirst = grid.GetRegisteredControl(150);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(((TestControl*)pFirst)->id, 150u);
    grid.GetRegisteredControl(120); // another id in between: the one-entry cache moves on
    EXPECT_EQ(grid.GetRegisteredControl(150), pFirst);
    EXPECT_EQ(factory.asked[150], 1);

    // Ids by their low 16 bits: the same control, nothing made again.
    EXPECT_EQ(grid.GetRegisteredControl(0x00010000u | 150u), pFirst);
    EXPECT_EQ(grid.GetRegisteredControl(0xFFFF0000u | 150u), pFirst);
    EXPECT_EQ(factory.asked[150], 1);
    EXPECT_EQ(factory.asked.count(0x10096), 0u);
    // Id 0 and the id 0x10000 (0 in 16 bits) are the default control.
    EXPECT_EQ(grid.GetRegisteredControl(0x10000), grid.GetRegisteredControl(0));

    // An id the factory makes nothing for answers the default and is asked again next time.
    CGXControl* pDefault = grid.GetRegisteredControl(0);
    EXPECT_EQ(grid.GetRegisteredControl(7), pDefault);
    EXPECT_EQ(grid.GetRegisteredControl(7), pDefault);
    EXPECT_EQ(factory.asked[7], 2);
}

TEST_F(ControlsTest, ACellsControlComesFromItsComposedStyle)
{
    CellsGrid grid;
    CGXStyle col;
    col.SetControl(160);
    grid.StoreRowCol(0, 4, col);
    CGXStyle cell;
    cell.SetControl((WORD)170);
    grid.StoreCell(2, 4, cell);
    EXPECT_EQ(((TestControl*)grid.GetControl(3, 4))->id, 160u);
    EXPECT_EQ(((TestControl*)grid.GetControl(2, 4))->id, 170u);
    EXPECT_EQ(factory.asked[160], 1);
}

TEST_F(ControlsTest, RegisteringOverTheSameControlOrTheDefaultKeepsItUsable)
{
    CellsGrid grid;
    CGXControl* pDefault = grid.GetRegisteredControl(0);
    ASSERT_NE(pDefault, nullptr); // the grid's edit control, made by the factory at initialisation
    auto* pA = new TestControl(&grid, 101);
    grid.RegisterControl(101, pA);
    grid.RegisterControl(101, pA); // the same control again
    ASSERT_TRUE(g_alive.count(pA));
    EXPECT_EQ(grid.GetRegisteredControl(101), pA);
    EXPECT_TRUE(grid.SetControlTextRowCol(1, 1, "typed", 0)); // a virtual call on the kept control
    EXPECT_STREQ(pA->stored, ""); // cell (1, 1) has the default control, not 101

    // Over the default control's id: the default stays alive and in use.
    void* pDefaultEntry = nullptr;
    WORD nDefaultId = 0;
    for (POSITION pos = grid.m_ControlMap.GetStartPosition(); pos;) {
        grid.m_ControlMap.GetNextAssoc(pos, nDefaultId, pDefaultEntry);
        if (pDefaultEntry == pDefault)
            break;
    }
    ASSERT_EQ(pDefaultEntry, pDefault);
    grid.RegisterControl(nDefaultId, pA);
    EXPECT_EQ(grid.GetRegisteredControl(0), pDefault);
    EXPECT_EQ(grid.GetRegisteredControl(nDefaultId), pA);
    EXPECT_FALSE(pDefault->IsActive()); // still a live object

    // The control of a typed text is the cell's: a style given is used as it is.
    CGXStyle style;
    style.SetControl(101).SetValue("given");
    EXPECT_TRUE(grid.SetControlTextRowCol(1, 1, "typed", 0, &style));
    EXPECT_STREQ(pA->stored, "typed");
    EXPECT_STREQ(pA->storedValue, "given");
    CGXStyle cell;
    cell.SetControl(101).SetValue("composed");
    grid.StoreCell(2, 2, cell);
    EXPECT_FALSE(grid.SetControlTextRowCol(2, 2, "again", 0));
    EXPECT_STREQ(pA->stored, "again");
    EXPECT_STREQ(pA->storedValue, "composed");
}

} // namespace

}  // namespace controls_test
