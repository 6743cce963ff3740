// The combo-box cell over a system combo box on a grid without a window (both trees): the factory
// makes it for both its ids; where a key pressed in the window goes (Home and End stay, at their
// real key codes); the window height that shows at most 8 dropped items; a visit that changed
// nothing stores nothing; replacing in a cell keeps a result far beyond a kilobyte whole.
#include <gtest/gtest.h>

#include <string>

#include "CGXComboBoxWnd.h"
#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXFindRecord.h"
#include "GXGridEngine.h"

namespace combo_cells_test {

namespace {

class ComboGrid : public CGXGridCore {
public:
    ComboGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(5);
        GetData()->SetColCount(5);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    CGXComboBoxWnd* Combo(UINT nID)
    {
        CGXControl* p = GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXComboBoxWnd)) ? static_cast<CGXComboBoxWnd*>(p) : nullptr;
    }
    void ComboCell(ROWCOL nRow, ROWCOL nCol, UINT nID, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl((WORD)nID).SetChoiceList("apple\r\nbanana").SetValue(pszValue);
        SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    }
};

TEST(ComboWndCells, FactoryMakesTheComboWindowCellForBothIds)
{
    ComboGrid grid;
    CGXControlFactory factory;
    for (UINT nID : {52528u, 52529u}) {
        CGXControl* p = factory.CreateControl(nID, &grid);
        ASSERT_NE(p, nullptr) << nID;
        ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXComboBoxWnd))) << nID;
        EXPECT_EQ(static_cast<CGXComboBoxWnd*>(p)->IsDropDownList(), nID == 52529u);
        EXPECT_EQ(p->GetWndPtr(), nullptr); // no grid window: no combo window either
        delete p;
    }
}

// A combo window cell that stores positions (the switches a program sets on its own control).
class PositionCombo : public CGXComboBoxWnd {
public:
    PositionCombo(CGXGridCore* pGrid, int nBase, BOOL bDisplayChoice) : CGXComboBoxWnd(pGrid)
    {
        m_nIndexValue = nBase;
        m_bDispChoice = bDisplayChoice;
        CreateControlWindows(styleDropDownList, kPositionId);
    }
    enum { kPositionId = 52600 };
};

// A stored position names its item by the whole number (65537 wrapped to the second item), and a
// text that fits no choice is refused instead of emptying the cell.
TEST(ComboWndCells, PositionCellsShowOnlyTheirItemsAndRefuseOtherTexts)
{
    struct Shown {
        int nBase;
        const char* value;
        const char* shown;
    };
    for (const Shown& c : {Shown{0, "1", "banana"}, Shown{0, "0", "apple"}, Shown{0, "65537", ""},
                           Shown{0, "65536", ""}, Shown{1, "1", "apple"}, Shown{1, "65538", ""},
                           Shown{1, "-1", ""}, Shown{0, "4294967297", ""}, Shown{1, "65535", ""}}) {
        ComboGrid grid;
        grid.RegisterControl(PositionCombo::kPositionId, new PositionCombo(&grid, c.nBase, TRUE));
        grid.ComboCell(2, 2, PositionCombo::kPositionId, c.value);
        CGXStyle* pStyle = grid.CreateStyle();
        grid.ComposeStyleRowCol(2, 2, pStyle);
        CString s;
        grid.GetRegisteredControl(PositionCombo::kPositionId)->GetControlText(s, 2, 2, nullptr, *pStyle);
        grid.RecycleStyle(pStyle);
        EXPECT_STREQ(s, c.shown) << c.nBase << " " << c.value;
    }
    struct Stored {
        BOOL bDisplayChoice;
        const char* text;
        bool bTaken;
        const char* stored;
    };
    for (const Stored& c : {Stored{TRUE, "ban", true, "1"}, Stored{TRUE, "cherry", false, "0"},
                            Stored{FALSE, "ban", true, "banana"}, Stored{FALSE, "cherry", false, "0"}}) {
        ComboGrid grid;
        grid.RegisterControl(PositionCombo::kPositionId, new PositionCombo(&grid, 0, c.bDisplayChoice));
        grid.ComboCell(2, 2, PositionCombo::kPositionId, "0");
        EXPECT_EQ(grid.SetControlTextRowCol(2, 2, c.text, GX_INVALIDATE, nullptr) != FALSE, c.bTaken) << c.text;
        EXPECT_STREQ(grid.GetValueRowCol(2, 2), c.stored) << c.text;
    }
}

TEST(ComboWndCells, KeysPressedInTheWindow)
{
    struct Case {
        const char* what;
        UINT nChar;
        BOOL bCtrl, bKeep, bDropped, bEditable;
        int nStart, nEnd, nLen;
        BOOL bGrid;
    };
    const Case cases[] = {
        {"Home stays", 0x24, FALSE, FALSE, FALSE, TRUE, 0, 0, 5, FALSE},
        {"End stays", 0x23, FALSE, FALSE, FALSE, TRUE, 5, 5, 5, FALSE},
        {"Delete stays", 0x2E, FALSE, FALSE, FALSE, TRUE, 0, 0, 5, FALSE},
        {"Up moves the grid", 0x26, FALSE, FALSE, FALSE, FALSE, 0, 0, 0, TRUE},
        {"Up in a dropped list", 0x26, FALSE, FALSE, TRUE, FALSE, 0, 0, 0, FALSE},
        {"PgDn with keep-keys", 0x22, FALSE, TRUE, FALSE, FALSE, 0, 0, 0, FALSE},
        {"Left inside the text", 0x25, FALSE, FALSE, FALSE, TRUE, 2, 2, 5, FALSE},
        {"Left at the start", 0x25, FALSE, FALSE, FALSE, TRUE, 0, 0, 5, TRUE},
        {"Left in a drop-down list", 0x25, FALSE, FALSE, FALSE, FALSE, 3, 3, 0, TRUE},
        {"Right before the end", 0x27, FALSE, FALSE, FALSE, TRUE, 4, 4, 5, FALSE},
        {"Right at the end", 0x27, FALSE, FALSE, FALSE, TRUE, 5, 5, 5, TRUE},
        {"Enter", 0x0D, FALSE, FALSE, FALSE, TRUE, 0, 0, 0, TRUE},
        {"Enter in a dropped list", 0x0D, FALSE, FALSE, TRUE, TRUE, 0, 0, 0, FALSE},
        {"Tab", 0x09, FALSE, TRUE, TRUE, TRUE, 0, 0, 0, TRUE},
        {"Escape", 0x1B, FALSE, FALSE, TRUE, FALSE, 0, 0, 0, TRUE},
        {"F2", 0x71, FALSE, FALSE, FALSE, TRUE, 0, 0, 0, TRUE},
        {"a letter", 'B', FALSE, FALSE, FALSE, FALSE, 0, 0, 0, FALSE},
        {"Ctrl+Home", 0x24, TRUE, FALSE, FALSE, TRUE, 0, 0, 5, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXComboBoxWnd::KeyGoesToGrid(c.nChar, c.bCtrl, c.bKeep, c.bDropped, c.bEditable, c.nStart, c.nEnd,
                                                c.nLen),
                  c.bGrid)
            << c.what;
}

TEST(ComboWndCells, TheWindowReachesDownForAtMostEightItems)
{
    // The items, the list's border and half an item to spare (the list keeps whole items only).
    EXPECT_EQ(CGXComboBoxWnd::DroppedWindowHeight(24, 16, 20), 24 + 8 * 16 + 2 + 8);
    EXPECT_EQ(CGXComboBoxWnd::DroppedWindowHeight(24, 16, 8), 24 + 8 * 16 + 2 + 8);
    EXPECT_EQ(CGXComboBoxWnd::DroppedWindowHeight(24, 16, 3), 24 + 3 * 16 + 2 + 8);
    EXPECT_EQ(CGXComboBoxWnd::DroppedWindowHeight(24, 16, 0), 24 + 16 + 2 + 8); // room for an empty list's line
}

TEST(ComboWndCells, AVisitThatChangedNothingStoresNothing)
{
    ComboGrid grid;
    CGXComboBoxWnd* pCombo = grid.Combo(52529);
    ASSERT_NE(pCombo, nullptr);
    grid.ComboCell(2, 2, 52529, "cherry"); // no choice
    pCombo->Init(2, 2);
    CString s;
    ASSERT_TRUE(pCombo->GetValue(s));
    EXPECT_STREQ(s, "cherry");
    EXPECT_FALSE(pCombo->GetModify());
    EXPECT_TRUE(pCombo->Store());
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "cherry");
    // A drop-down list takes no empty text from outside.
    EXPECT_TRUE(pCombo->StoreTextToCells(2, 2, "", 0, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "cherry");
}

TEST(ComboWndCells, ReplaceAllKeepsAResultFarBeyondAKilobyte)
{
    ComboGrid grid;
    CGXComboBoxWnd* pCombo = grid.Combo(52528);
    ASSERT_NE(pCombo, nullptr);
    std::string value;
    for (int i = 0; i < 400; i++)
        value += "ab";
    grid.ComboCell(1, 1, 52528, value.c_str());
    GXFindRecord record;
    record.strFind = "B";
    record.strReplace = "<b/>";
    record.bCase = TRUE;
    EXPECT_FALSE(pCombo->ReplaceAll(&record, 1, 1)); // no capital B in the cell
    record.bCase = FALSE;
    ASSERT_TRUE(pCombo->ReplaceAll(&record, 1, 1));
    std::string expected;
    for (int i = 0; i < 400; i++)
        expected += "a<b/>";
    EXPECT_EQ(std::string((LPCTSTR)grid.GetValueRowCol(1, 1)), expected); // 2,000 characters, whole
    record.strFind = "zz";
    EXPECT_FALSE(pCombo->ReplaceAll(&record, 1, 1));
}

} // namespace

}  // namespace combo_cells_test
