// Sorting without a window: key types decided from the texts (numbers, dates, texts), stable
// order both ways, several keys, a range of rows, columns, and undo and redo of a sort through
// the grid's command factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "CGXSortInfoArray.h"
#include "GXGridEngine.h"

namespace sort_test {

namespace {

class SortGrid : public CellsGrid {
public:
    SortGrid()
    {
        InstallCommandFactory();
        InstallSort();
    }
    void Fill(const std::vector<std::vector<const char*>>& rows)
    {
        for (size_t i = 0; i < rows.size(); i++)
            for (size_t j = 0; j < rows[i].size(); j++)
                StoreCell((ROWCOL)i + 1, (ROWCOL)j + 1, ValueStyle(rows[i][j]));
    }
    std::string Column(ROWCOL nCol, ROWCOL nRows)
    {
        std::string s;
        for (ROWCOL nRow = 1; nRow <= nRows; nRow++)
            s += (nRow > 1 ? "|" : "") + std::string((LPCTSTR)GetValueRowCol(nRow, nCol));
        return s;
    }
};

CGXSortInfo Key(ROWCOL nCol, LONG nType = CGXSortInfo::autodetect, BOOL bDescending = FALSE)
{
    CGXSortInfo k = {};
    k.nRC = (LONG)nCol;
    k.sortType = nType;
    k.sortOrder = bDescending;
    return k;
}

TEST(Sorting, KeyTypesComeFromTheTextsAndEqualKeysKeepTheirOrder)
{
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        BOOL bDescending;
        const char* expected; // the second column after the sort
    };
    const Case cases[] = {
        {"numbers", {"10", "9", "-3"}, FALSE, "c|b|a"},
        {"numbers descending", {"10", "9", "-3"}, TRUE, "a|b|c"},
        {"equal keys ascending", {"5", "1", "5", "1"}, FALSE, "b|d|a|c"},
        {"equal keys descending", {"5", "1", "5", "1"}, TRUE, "a|c|b|d"},
        {"an empty key counts as 0", {"2", "", "-1"}, FALSE, "c|b|a"},
        {"dates", {"03/01/2001", "12/31/1999", "01/15/2001"}, FALSE, "b|c|a"},
        {"dates written year first", {"2024-03-01", "2023-12-31", "2024-01-15"}, FALSE, "b|c|a"},
        // Decimals are numbers even where a date reader could take them for days and months.
        {"decimals", {"1.5", "1.25", "1.3", "2.1"}, FALSE, "b|c|a|d"},
        {"decimals descending", {"1.9", "1.10", "1.75", "2.5"}, TRUE, "d|a|c|b"},
        // A percent is the number it shows, as a cell of the percent format shows its value.
        {"percents", {"50%", "100%", "5%", "7.5%"}, FALSE, "c|d|a|b"},
        {"percents and numbers descending", {"0.25", "-5%", "10%", "1"}, TRUE, "d|a|c|b"},
        {"a lone percent sign is a text", {"%", "10%", "9%"}, FALSE, "a|b|c"},
    };
    const char* const names[] = {"a", "b", "c", "d"};
    for (const Case& c : cases) {
        SortGrid g;
        std::vector<std::vector<const char*>> rows;
        for (size_t i = 0; i < c.keys.size(); i++)
            rows.push_back({c.keys[i], names[i]});
        g.Fill(rows);
        g.GetData()->SetRowCount((ROWCOL)c.keys.size());
        CGXSortInfoArray keys;
        keys.Add(Key(1, CGXSortInfo::autodetect, c.bDescending));
        ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys, 0)) << c.what;
        EXPECT_EQ(g.Column(2, (ROWCOL)c.keys.size()), c.expected) << c.what;
    }
}

// Real cells sort by what they hold: a cell of a number value by its number whatever its format
// shows (currency, thousands with negatives in brackets, scientific, hex, fractions, month and
// year, day-first dates), a currency or date-time cell by the number it keeps; a text cell by its
// text, where "2E2" is the number 200.
TEST(Sorting, CellsSortByTheNumbersTheyHoldWhateverTheirFormatShows)
{
    struct Cell {
        const char* value;
        bool bNumber; // stored as a number value (else as a text)
    };
    struct Case {
        const char* what;
        unsigned nFormat; // 0: none
        WORD nControl;    // 0: the default
        std::vector<Cell> cells;
        const char* expected; // the second column after an ascending sort
    };
    const Case cases[] = {
        {"Dollars", 4, 0, {{"1234.5", true}, {"5", true}, {"-20", true}}, "c|b|a"},
        {"Comma with negatives", 5, 0, {{"1234.5", true}, {"-1234.5", true}, {"2", true}}, "b|c|a"},
        {"thousands, negatives in brackets", 23, 0, {{"1234.5", true}, {"-5", true}, {"30", true}}, "b|c|a"},
        {"Scientific", 1, 0, {{"200", true}, {"3e-05", true}, {"1e+20", true}, {"-7", true}}, "d|b|a|c"},
        {"Hex", 6, 0, {{"16", true}, {"9", true}, {"255", true}}, "b|a|c"},
        {"fractions", 24, 0, {{"0.5", true}, {"0.25", true}, {"1.75", true}}, "b|a|c"},
        {"month and year", 10, 0, {{"44958", true}, {"36526", true}, {"44197", true}}, "b|c|a"}, // Feb-23, Jan-00, Jan-21
        {"day-first dates", 16, 0, {{"45323", true}, {"45627", true}, {"45306", true}}, "c|a|b"}, // 01.02., 01.12., 15.01.2024
        {"currency cells", 0, 52545, {{"1234.50", false}, {"5.00", false}, {"-20.00", false}}, "c|b|a"},
        {"date-time cells holding numbers", 0, 52543, {{"45323", false}, {"45627", false}, {"45306", false}}, "c|a|b"},
        {"held numbers among number texts", 4, 0, {{"7", false}, {"1234.5", true}, {"-1", false}}, "c|a|b"},
        {"a 2E2 among numbers", 0, 0, {{"2E2", false}, {"10", false}, {"3", false}, {"1e+3", false}}, "c|b|a|d"},
    };
    const char* const names[] = {"a", "b", "c", "d"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortGrid g;
        g.GetData()->SetRowCount((ROWCOL)c.cells.size());
        for (size_t i = 0; i < c.cells.size(); i++) {
            CGXStyle style;
            style.SetValueText(c.cells[i].value);
            if (c.cells[i].bNumber)
                style.SetValueType(1);
            if (c.nFormat != 0)
                style.SetFormat(c.nFormat).SetPlaces(2);
            if (c.nControl != 0)
                style.SetControl(c.nControl);
            g.StoreCell((ROWCOL)i + 1, 1, style);
            g.StoreCell((ROWCOL)i + 1, 2, ValueStyle(names[i]));
        }
        CGXSortInfoArray keys;
        keys.Add(Key(1));
        ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys, 0));
        EXPECT_EQ(g.Column(2, (ROWCOL)c.cells.size()), c.expected);
        EXPECT_NE(keys[0].sortType, CGXSortInfo::text);
    }
}

// Date-time cells holding date texts sort by the dates they show, whatever order their format
// writes day and month in, with a cell holding a serial among them.
TEST(Sorting, DateTimeCellsHoldingDateTextsSortByTheirDates)
{
    GXStartGridEngine(); // the cell controls
    SortGrid g;
    const char* const values[] = {"2024-01-02", "2024-01-10", "2023-12-31", "45303"}; // 2.1., 10.1., 31.12., 12.1.
    g.GetData()->SetRowCount(4);
    for (ROWCOL r = 1; r <= 4; r++) {
        CGXStyle style;
        style.SetControl(52543).SetValueText(values[r - 1]);
        style.SetUserAttribute(51038, "3"); // a custom format
        style.SetUserAttribute(51039, "d.M.yyyy");
        g.StoreCell(r, 1, style);
        const char name[] = {char('a' + r - 1), 0};
        g.StoreCell(r, 2, ValueStyle(name));
    }
    for (BOOL bDescending : {FALSE, TRUE}) {
        CGXSortInfoArray keys;
        keys.Add(Key(1, CGXSortInfo::autodetect, bDescending));
        ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys, 0));
        EXPECT_EQ(g.Column(1, 4), bDescending ? "45303|2024-01-10|2024-01-02|2023-12-31" : "2023-12-31|2024-01-02|2024-01-10|45303");
        EXPECT_NE(keys[0].sortType, CGXSortInfo::text);
    }
}

// A grid that gives its own key texts keeps them, for cells holding numbers too.
TEST(Sorting, OwnKeyTextsOverNumberCellsAreKept)
{
    class ReversedKeys : public SortGrid {
    public:
        BOOL GetSortKeyTexts(ROWCOL nRow, CGXSortInfoArray& sortInfo, CStringArray& texts) override
        {
            texts.SetSize(sortInfo.GetSize());
            texts[0].Format("%u", 10 - nRow);
            return TRUE;
        }
    } g;
    g.GetData()->SetRowCount(3);
    for (ROWCOL r = 1; r <= 3; r++) {
        CGXStyle style;
        style.SetValueText(std::to_string(r).c_str()).SetValueType(1);
        g.StoreCell(r, 1, style);
    }
    CGXSortInfoArray keys;
    keys.Add(Key(1));
    ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys, 0));
    EXPECT_EQ(g.Column(1, 3), "3|2|1");
}

TEST(Sorting, ATextThatIsNoNumberMakesTheKeyTextAndLetterCaseCountsOnlyWhenAsked)
{
    SortGrid g;
    g.GetData()->SetRowCount(4);
    g.Fill({{"10", "a"}, {"1-2", "b"}, {"9", "c"}, {"2", "d"}});
    CGXSortInfoArray keys;
    keys.Add(Key(1));
    ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys, 0));
    const std::string sorted = "|" + g.Column(1, 4) + "|";
    EXPECT_LT(sorted.find("|10|"), sorted.find("|2|")) << sorted;
    EXPECT_LT(sorted.find("|2|"), sorted.find("|9|")) << sorted;
    EXPECT_EQ(keys[0].sortType, CGXSortInfo::text);

    SortGrid h;
    h.GetData()->SetRowCount(3);
    h.Fill({{"b", "1"}, {"B", "2"}, {"a", "3"}});
    CGXSortInfoArray noCase;
    noCase.Add(Key(1, CGXSortInfo::text));
    ASSERT_TRUE(h.SortRows(CGXRange().SetTable(), noCase, 0));
    EXPECT_EQ(h.Column(2, 3), "3|1|2") << "b and B compare equal and keep their order";
}

TEST(Sorting, SeveralKeysARangeOfRowsAndColumns)
{
    SortGrid g;
    g.GetData()->SetRowCount(5);
    g.Fill({{"x", "2", "r1"}, {"y", "1", "r2"}, {"x", "1", "r3"}, {"y", "2", "r4"}, {"a", "0", "r5"}});
    CGXSortInfoArray keys;
    keys.Add(Key(1));
    keys.Add(Key(2, CGXSortInfo::number, TRUE));
    // Only rows 1 to 4: row 5 stays where it is.
    ASSERT_TRUE(g.SortRows(CGXRange().SetRows(1, 4), keys, 0));
    EXPECT_EQ(g.Column(3, 5), "r1|r3|r4|r2|r5");

    SortGrid c;
    c.GetData()->SetRowCount(2);
    c.GetData()->SetColCount(3);
    c.Fill({{"30", "10", "20"}, {"c", "a", "b"}});
    CGXSortInfoArray byRow;
    byRow.Add(Key(1));
    ASSERT_TRUE(c.SortCols(CGXRange().SetTable(), byRow, 0));
    EXPECT_EQ(c.Column(1, 2) + c.Column(2, 2) + c.Column(3, 2), "10|a20|b30|c") << "the columns follow row 1";
}

TEST(Sorting, UndoPutsTheRowsBackAndRedoSortsAgain)
{
    SortGrid g;
    g.GetData()->SetRowCount(4);
    g.Fill({{"3", "a"}, {"1", "b"}, {"4", "c"}, {"2", "d"}});
    CGXSortInfoArray keys;
    keys.Add(Key(1));
    ASSERT_TRUE(g.SortRows(CGXRange().SetTable(), keys, 0));
    ASSERT_EQ(g.Column(2, 4), "b|d|a|c");
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Column(2, 4), "a|b|c|d");
    EXPECT_EQ(g.Column(1, 4), "3|1|4|2");
    ASSERT_TRUE(g.Redo());
    EXPECT_EQ(g.Column(2, 4), "b|d|a|c");
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.Column(2, 4), "a|b|c|d");
}

// The class layer's memory exception while the keys are read (composing the third row's style):
// the sort ends unchanged and the exception goes no further.
class ShortOfMemoryGrid : public SortGrid {
public:
    void ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle* pStyle, BOOL bApplyStandard) override
    {
        if (bThrow && nRow == 3)
            AfxThrowMemoryException();
        SortGrid::ComposeStyleRowCol(nRow, nCol, pStyle, bApplyStandard);
    }
    BOOL bThrow = FALSE;
};

// Natively only: under Windows the sort's "Not enough memory" box is modal and waits for a user.
#ifndef _WIN32
TEST(Sorting, RunningOutOfMemoryWhileReadingTheKeysLeavesTheRowsAsTheyWere)
{
    ShortOfMemoryGrid g;
    g.GetData()->SetRowCount(4);
    g.Fill({{"3", "a"}, {"1", "b"}, {"4", "c"}, {"2", "d"}});
    CGXSortInfoArray keys;
    keys.Add(Key(1));
    g.bThrow = TRUE;
    BOOL bSorted = TRUE;
    try {
        bSorted = g.SortRows(CGXRange().SetTable(), keys, 0);
    } catch (CMemoryException* e) {
        e->Delete();
        ADD_FAILURE() << "the memory exception left the sort";
    }
    g.bThrow = FALSE;
    EXPECT_FALSE(bSorted);
    EXPECT_EQ(g.Column(2, 4), "a|b|c|d");
    EXPECT_TRUE(g.GetParam()->m_UndoList.IsEmpty());
}
#endif

TEST(Sorting, AHeaderDoubleClickSortsByItsColumnAndAgainTheOtherWay)
{
    SortGrid g;
    g.GetData()->SetRowCount(3);
    g.Fill({{"10", "a"}, {"9", "b"}, {"-3", "c"}});
    EXPECT_FALSE(g.OnLButtonDblClkRowCol(1, 1, 0, CPoint(0, 0))) << "a cell is no header";
    EXPECT_FALSE(g.OnLButtonDblClkRowCol(1, 0, 0, CPoint(0, 0))) << "columns do not sort by a row header here";
    ASSERT_TRUE(g.OnLButtonDblClkRowCol(0, 1, 0, CPoint(0, 0)));
    EXPECT_EQ(g.Column(1, 3), "-3|9|10");
    ASSERT_TRUE(g.OnLButtonDblClkRowCol(0, 1, 0, CPoint(0, 0)));
    EXPECT_EQ(g.Column(1, 3), "10|9|-3");
    ASSERT_TRUE(g.OnLButtonDblClkRowCol(0, 2, 0, CPoint(0, 0)));
    EXPECT_EQ(g.Column(2, 3), "a|b|c") << "another column starts ascending";
}

// A derived grid's steps of the sort are the ones run: its key texts decide the order, and its
// data move may refuse the order, which then changes nothing and records no undo step.
class KeyedSortGrid : public SortGrid {
public:
    BOOL GetSortKeyTexts(ROWCOL nRow, CGXSortInfoArray& keys, CStringArray& texts) override
    {
        SortGrid::GetSortKeyTexts(nRow, keys, texts);
        if (bByLength)
            for (INT_PTR k = 0; k < texts.GetSize(); k++)
                texts[k].Format("%d", texts[k].GetLength());
        return TRUE;
    }
    BOOL StoreMoveDataRows(const CGXRange& range, const CDWordArray& awOrder) override
    {
        return bMoveAllowed && SortGrid::StoreMoveDataRows(range, awOrder);
    }
    BOOL bByLength = FALSE;
    BOOL bMoveAllowed = TRUE;
};

TEST(Sorting, TheGridsOwnKeyTextsAndDataMoveDecideTheSort)
{
    struct Case {
        const char* what;
        BOOL bByLength, bMoveAllowed;
        BOOL bSorted;
        const char* expected;
        INT_PTR nUndoSteps;
    };
    const Case cases[] = {
        {"the cells' texts", FALSE, TRUE, TRUE, "a|yyy|zz", 1},
        {"the grid's key texts: lengths", TRUE, TRUE, TRUE, "a|zz|yyy", 1},
        {"the grid refuses the data move", FALSE, FALSE, FALSE, "zz|a|yyy", 0},
    };
    for (const Case& c : cases) {
        KeyedSortGrid g;
        g.GetData()->SetRowCount(3);
        g.Fill({{"zz"}, {"a"}, {"yyy"}});
        g.bByLength = c.bByLength;
        g.bMoveAllowed = c.bMoveAllowed;
        CGXSortInfoArray keys;
        keys.Add(Key(1, CGXSortInfo::text));
        EXPECT_EQ(g.SortRows(CGXRange().SetTable(), keys, 0), c.bSorted) << c.what;
        EXPECT_EQ(g.Column(1, 3), c.expected) << c.what;
        EXPECT_EQ(g.GetParam()->m_UndoList.GetCount(), c.nUndoSteps) << c.what;
    }
}


} // namespace

}  // namespace sort_test
