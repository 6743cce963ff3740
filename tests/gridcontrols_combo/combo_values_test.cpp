// The combo cell's values on a grid without a window (both trees): what each control id stores for
// a typed or pasted text, what a stored value shows, which typed texts pass, and where the dropped
// list goes on the screen.
#include <gtest/gtest.h>

#include "CGXComboBox.h"
#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"

namespace combo_values_test {

namespace {

const char kChoices[] = "Apple\napricot\nBanana";

// A window-less grid of 10 x 10 cells; column n of row 1 uses the combo id given to Use.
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
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    CGXComboBox* Use(ROWCOL nRow, ROWCOL nCol, UINT nID, const char* pszChoices = kChoices)
    {
        CGXStyle style;
        style.SetControl(nID).SetChoiceList(pszChoices);
        SetStyleRangeBasic(CGXRange(nRow, nCol), &style);
        CGXControl* p = GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXComboBox)) ? static_cast<CGXComboBox*>(p) : nullptr;
    }
    CString Shown(ROWCOL nRow, ROWCOL nCol)
    {
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(nRow, nCol, pStyle);
        CString s;
        GetRegisteredControl(pStyle->GetControl())->GetControlText(s, nRow, nCol, NULL, *pStyle);
        RecycleStyle(pStyle);
        return s;
    }
};

TEST(ComboValues, FactoryGivesEachComboIdItsFlags)
{
    ComboGrid grid;
    const struct {
        UINT nID;
        UINT nFlags;
    } cases[] = {{52527, 1}, {52517, 2}, {52525, 4}, {52526, 8}, {52531, 24}, {52532, 20}};
    for (const auto& c : cases) {
        CGXComboBox* p = grid.Use(1, 1, c.nID);
        ASSERT_NE(p, nullptr) << c.nID;
        EXPECT_EQ(p->GetFlags(), c.nFlags) << c.nID;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CGXComboBox");
    }
}

// A text that reaches a cell from outside (paste, stored text) is stored as the flags say, and the
// stored value shows as the flags say. Where only choices are stored, a text that fits none is
// refused and the cell keeps its value (it used to be emptied, with success reported).
TEST(ComboValues, StoredTextFollowsTheFlagTable)
{
    const struct {
        UINT nID;
        const char* pszText;
        bool bTaken;
        const char* pszStored;
        const char* pszShown;
    } cases[] = {
        {52527, "ap", true, "Apple", "Apple"},     // text-fit: the first line that begins with it
        {52527, "APRICOT", true, "apricot", "apricot"}, // ... an exact line wins, case aside
        {52527, "x", false, "1", "1"},             // ... fits nothing: refused
        {52527, "", true, "", ""},                 // ... the empty text clears the cell
        {52517, "ap", true, "ap", "ap"},           // no text-fit: as typed
        {52517, "x", true, "x", "x"},
        {52525, "ap", true, "ap", "ap"},           // zero-based: typed text is kept as typed
        {52525, "2", true, "2", "2"},
        {52526, "3", true, "3", "3"},              // one-based
        {52531, "banana", true, "3", "Banana"},    // display choice, one-based: the position from 1
        {52531, "ap", true, "1", "Apple"},
        {52531, "x", false, "1", "Apple"},
        {52532, "banana", true, "2", "Banana"},    // display choice, zero-based: the position from 0
        {52532, "Apple", true, "0", "Apple"},
        {52532, "Cherry", false, "1", "apricot"},
    };
    for (const auto& c : cases) {
        ComboGrid grid;
        ASSERT_NE(grid.Use(2, 2, c.nID), nullptr);
        ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 2), "1"));
        EXPECT_EQ(grid.SetControlTextRowCol(2, 2, c.pszText, GX_INVALIDATE, nullptr) != FALSE, c.bTaken)
            << c.nID << " " << c.pszText;
        EXPECT_STREQ(grid.GetValueRowCol(2, 2), c.pszStored) << c.nID << " " << c.pszText;
        EXPECT_STREQ(grid.Shown(2, 2), c.pszShown) << c.nID << " " << c.pszText;
    }
}

// A display-choice value names an item by its whole position; anything that names no item of the
// list shows nothing (65537 used to wrap around to the second item).
TEST(ComboValues, DisplayChoiceShowsOnlyItemsOfTheList)
{
    const struct {
        UINT nID;
        const char* pszValue;
        const char* pszShown;
    } cases[] = {
        {52531, "2", "apricot"}, {52531, "1", "Apple"},   {52531, "3", "Banana"}, {52531, "0", ""},
        {52531, "4", ""},        {52531, "abc", ""},      {52531, "65537", ""},   {52531, "65538", ""},
        {52532, "0", "Apple"},   {52532, "2", "Banana"},  {52532, "65536", ""},   {52532, "65537", ""},
        {52532, "-1", ""},       {52532, "-65535", ""},   {52532, "4294967297", ""},
        {52532, "99999999999999999999", ""},
    };
    for (const auto& c : cases) {
        ComboGrid grid;
        ASSERT_NE(grid.Use(3, 1, c.nID), nullptr);
        ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 1), c.pszValue));
        EXPECT_STREQ(grid.Shown(3, 1), c.pszShown) << c.nID << " " << c.pszValue;
    }
}

// Items that differ only in case, or that repeat: a text-fit cell stores the item written as the
// text is; a display-choice cell bound to the third of "A", "B", "A" answers its own position.
TEST(ComboValues, ItemsDifferingInCaseOrRepeatedKeepTheirOwnPlace)
{
    const struct {
        UINT nID;
        const char* pszChoices;
        const char* pszText;
        const char* pszStored;
    } typed[] = {
        {52527, "abc\nABC", "ABC", "ABC"}, {52527, "abc\nABC", "abc", "abc"}, {52527, "abc\nABC", "Ab", "abc"},
        {52531, "a\nB\nA", "A", "3"},     {52532, "a\nB\nA", "a", "0"},
    };
    for (const auto& c : typed) {
        ComboGrid grid;
        ASSERT_NE(grid.Use(2, 2, c.nID, c.pszChoices), nullptr);
        EXPECT_TRUE(grid.SetControlTextRowCol(2, 2, c.pszText, GX_INVALIDATE, nullptr)) << c.nID << " " << c.pszText;
        EXPECT_STREQ(grid.GetValueRowCol(2, 2), c.pszStored) << c.nID << " " << c.pszText;
    }
    const struct {
        UINT nID;
        const char* pszValue;
    } bound[] = {{52531, "3"}, {52531, "1"}, {52532, "2"}, {52532, "0"}};
    for (const auto& c : bound) {
        ComboGrid grid;
        CGXComboBox* pCombo = grid.Use(4, 4, c.nID, "A\nB\nA");
        ASSERT_NE(pCombo, nullptr);
        ASSERT_TRUE(grid.SetValueRange(CGXRange(4, 4), c.pszValue));
        pCombo->Init(4, 4);
        CString s;
        ASSERT_TRUE(pCombo->GetValue(s));
        EXPECT_STREQ(s, c.pszValue) << c.nID;
    }
}

// The bound cell answers the value it would store: a display-choice cell keeps its position.
TEST(ComboValues, BoundCellAnswersItsStoredForm)
{
    ComboGrid grid;
    CGXComboBox* pCombo = grid.Use(4, 4, 52531);
    ASSERT_NE(pCombo, nullptr);
    ASSERT_TRUE(grid.SetValueRange(CGXRange(4, 4), "2"));
    pCombo->Init(4, 4);
    CString s;
    ASSERT_TRUE(pCombo->GetValue(s));
    EXPECT_STREQ(s, "2");
    pCombo->GetCurrentText(s);
    EXPECT_STREQ(s, "apricot");
}

TEST(ComboValues, TypingIsHeldToTheChoicesOnlyWhereTheFlagsSaySo)
{
    const struct {
        UINT nID;
        const char* pszText;
        bool bPasses;
    } cases[] = {
        {52527, "ap", true},  {52527, "APR", true},   {52527, "x", false}, {52527, "", true},
        {52531, "ban", true}, {52531, "bx", false},   {52532, "q", false},
        {52517, "x", true},   {52525, "x", true},     {52526, "x", true},
    };
    for (const auto& c : cases) {
        ComboGrid grid;
        CGXComboBox* pCombo = grid.Use(5, 5, c.nID);
        ASSERT_NE(pCombo, nullptr);
        pCombo->Init(5, 5);
        EXPECT_EQ(pCombo->ValidateString(c.pszText) != FALSE, c.bPasses) << c.nID << " " << c.pszText;
    }
    // A text-fit cell without a choice list takes no text at all.
    ComboGrid grid;
    CGXComboBox* pCombo = grid.Use(6, 6, 52527, "");
    CGXStyle noList;
    noList.SetIncludeChoiceList(FALSE);
    grid.SetStyleRangeBasic(CGXRange(6, 6), &noList, gxExclude);
    pCombo->Init(6, 6);
    EXPECT_FALSE(pCombo->ValidateString("a"));
}

// The list's screen rectangle: fitted to its items (a list shorter than the drop-down height
// shrinks, a longer one keeps it), moved left at the right edge, above the cell at the bottom.
TEST(ComboValues, ListPlacementFitsTheItemsAndStaysOnTheDesktop)
{
    const CRect desktop(0, 0, 800, 600);
    struct Case {
        const char* pszName;
        CRect cell;
        int nItems;
        CRect expected;
    };
    const Case cases[] = {
        // 3 items of text height 13, item height 16: 13 * 3 + 8 = 47 pixels below the cell.
        {"below", CRect(100, 100, 200, 120), 3, CRect(100, 120, 200, 167)},
        // 10 items would need 138: the drop-down height of 100 stays.
        {"long list", CRect(100, 100, 200, 120), 10, CRect(100, 120, 200, 220)},
        // Near the bottom: the list moves up by the cell's and its own height.
        {"above", CRect(100, 570, 200, 590), 3, CRect(100, 523, 200, 570)},
        // Past the right edge: moved left by the list's extra width (none here), then clipped.
        {"right edge", CRect(750, 100, 850, 120), 3, CRect(750, 120, 800, 167)},
    };
    for (const Case& c : cases) {
        const CRect list(c.cell.left, c.cell.bottom, c.cell.right, c.cell.bottom + CGXComboBox::nDropDownHeight);
        const CRect placed = CGXComboBox::PlaceList(list, c.cell, desktop, 13, c.nItems, 16);
        EXPECT_EQ(placed, c.expected) << c.pszName;
    }
}

} // namespace

}  // namespace combo_values_test
