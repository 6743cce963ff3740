// Header and footer texts and the page layout of a printed grid: token replacement, date formats
// that never reach strftime with a specifier it may reject, page numbers, and the splitting of the
// printed columns and rows into pages with forced breaks.
#include <gtest/gtest.h>

#include <string>

#include "GXPrintLayout.h"

namespace print_layout_test {

using namespace GXPrintLayout;

namespace {

struct tm FixedTime()
{
    struct tm t = {};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 3;
    t.tm_hour = 4;
    t.tm_min = 5;
    t.tm_sec = 6;
    t.tm_wday = 4;
    t.tm_yday = 336;
    return t;
}

struct Tokens {
    CStringArray names, values;
    Tokens()
    {
        for (const char* n : {"$F", "$A", "$P", "$N", "$D", "$R"})
            names.Add(n);
        for (const char* v : {"book.grd", "Reredav", "2", "5", "", "Machines"})
            values.Add(v);
    }
};

TEST(PrintTokens, TextsOfTheHeaderAndFooter)
{
    const Tokens tokens;
    const struct tm when = FixedTime();
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Page $P of $N", "Page 2 of 5"},
        {"$R ($F, $A)", "Machines (book.grd, Reredav)"},
        {"$D{%Y}", "2026"},
        {"$D{%d.%m.%Y %H:%M}", "03.12.2026 04:05"},
        {"$D{%#d.%#m.}", "3.12."},
        {"$D{}x", "x"},                 // an empty format is %c: checked below
        {"$X stays", "$X stays"},       // no such token
        {"$", "$"},
        {"$$P", "$2"},
        {"100% $D{%%}", "100% %"},
        // Specifiers outside the known set are printed as written, never given to strftime.
        {"$D{%Q %Ez %n %}", "%Q %Ez %n %"},
        {"$D{%#}", "%#"},
        {"$D{%Y-%Q-%#Y}", "2026-%Q-2026"},
    };
    for (const Case& c : cases) {
        if (std::string(c.text) == "$D{}x")
            continue;
        EXPECT_EQ(std::string(ReplaceTokens(c.text, tokens.names, tokens.values, when)), c.expected) << c.text;
    }
    // "%c" for an empty format, also when the format is not closed; the rest then stays.
    const CString c = FormatDate("%c", when);
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_EQ(ReplaceTokens("$D{}x", tokens.names, tokens.values, when), c + "x");
    EXPECT_EQ(ReplaceTokens("$D{%Y", tokens.names, tokens.values, when), c + "{%Y");
}

TEST(PrintTokens, UnsetAndAddedTokensPrintTheirValuesOrNothing)
{
    Tokens tokens;
    const struct tm when = FixedTime();
    tokens.values.SetSize(2); // the page values were never set
    EXPECT_EQ(ReplaceTokens("[$P/$N/$R]", tokens.names, tokens.values, when), "[//]");
    tokens.names.Add("$USER");
    tokens.values.SetSize(7);
    tokens.values[6] = "jo";
    EXPECT_EQ(ReplaceTokens("by $USER", tokens.names, tokens.values, when), "by jo");
}

TEST(PrintTokens, LongDateFormatsAreCutAt255Characters)
{
    std::string fmt;
    for (int i = 0; i < 200; i++)
        fmt += "%A";
    const CString s = FormatDate(fmt.c_str(), FixedTime());
    EXPECT_EQ(s.GetLength(), 255);
    EXPECT_EQ(std::string(s.Left(16)), "ThursdayThursday");
}

TEST(PrintTokens, PageNumbersCountFromTheFirstPageNumber)
{
    EXPECT_EQ(PageNumberText(2, 1, -1), "2");
    EXPECT_EQ(PageNumberText(2, 1, 10), "11");
    EXPECT_EQ(PageNumberText(1, 1, 0), "0");
}

// Columns 1..20 of 50 pixels each with a 40-pixel header on a 300-pixel wide page: five columns fit.
Axis Columns()
{
    Axis a;
    a.nFirst = 1;
    a.nLast = 20;
    a.nCount = 20;
    a.nExtent = 300;
    a.nFixed = 40;
    a.size = [](ROWCOL) { return 50; };
    return a;
}

std::vector<ROWCOL> Starts(const Axis& a) { return PageAxis(a).starts; }

TEST(PrintPaging, ColumnsSplitWhereTheEdgeCutsThem)
{
    EXPECT_EQ(Starts(Columns()), (std::vector<ROWCOL>{1, 6, 11, 16, 21}));
    Axis a = Columns();
    a.nFirst = 4;
    a.nLast = 12;
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{4, 9, 13}));
    // Everything fits: one page.
    a = Columns();
    a.nExtent = 5000;
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{1, 21}));
    // Nothing fits: still one column per page.
    a = Columns();
    a.nLast = a.nCount = 3;
    a.nExtent = 0;
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{1, 2, 3, 4}));
    // Hidden columns take no room.
    a = Columns();
    a.size = [](ROWCOL c) { return c % 2 == 0 ? 0 : 50; };
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{1, 11, 21}));
}

TEST(PrintPaging, ForcedBreaksStartPages)
{
    Axis a = Columns();
    a.breaks = {3, 5};
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{1, 3, 5, 10, 15, 20, 21}));
    // Breaks behind the first printed column are skipped, not taken backwards.
    a.nFirst = 8;
    a.breaks = {3, 5, 9};
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{8, 9, 14, 19, 21}));
    // All columns fit: a break beyond the last printed column ends the paging at that break.
    a = Columns();
    a.nExtent = 5000;
    a.nLast = 12;
    a.breaks = {15};
    EXPECT_EQ(Starts(a), (std::vector<ROWCOL>{1, 15}));
}

// A selection prints its own lines only, forced breaks or not: rows 5..8 of a table that fits one
// page.
TEST(PrintPaging, ASelectionsPagesStayInsideIt)
{
    struct Case {
        std::vector<ROWCOL> breaks;
        std::vector<ROWCOL> starts;
    } cases[] = {
        {{}, {5, 9}},
        {{3}, {5, 9}},
        {{7}, {5, 7, 9}},
        {{5, 8}, {5, 8, 9}},
        {{12}, {5, 9}},
    };
    for (const Case& c : cases) {
        Axis a = Columns();
        a.nCount = 30;
        a.nExtent = 5000;
        a.nFirst = 5;
        a.nLast = 8;
        a.bSelection = true;
        a.breaks = c.breaks;
        EXPECT_EQ(Starts(a), c.starts) << ::testing::PrintToString(c.breaks);
    }
}

TEST(PrintPaging, TheWindowsFirstColumnFindsItsPage)
{
    Axis a = Columns();
    a.nWindowFirst = 12;
    EXPECT_EQ(PageAxis(a).nWindowPage, 2);
    a.nWindowFirst = 1;
    EXPECT_EQ(PageAxis(a).nWindowPage, 0);
}

TEST(PrintPaging, PagesInBothOrders)
{
    struct Case {
        UINT p;
        int order, cols, rows, col, row;
    } cases[] = {
        {3, 1, 2, 3, 1, 0}, // down, then across: page 4 is page column 1, page row 0
        {3, 0, 2, 3, 1, 1}, // across, then down
        {0, 0, 2, 3, 0, 0},
        {5, 1, 2, 3, 1, 2},
    };
    for (const Case& c : cases) {
        int col = -1, row = -1;
        PagePosition(c.p, c.order, c.cols, c.rows, col, row);
        EXPECT_EQ(col, c.col) << c.p << " order " << c.order;
        EXPECT_EQ(row, c.row) << c.p << " order " << c.order;
        EXPECT_EQ(PageOf(col, row, c.order, c.cols, c.rows), c.p + 1);
    }
    Paging cols, rows;
    cols.starts = {1, 6, 11};
    rows.starts = {1, 40, 80, 101};
    EXPECT_EQ(PageCount(cols, rows), 6u);
    cols.starts.assign(70000, 1);
    rows.starts.assign(3, 1);
    EXPECT_EQ(PageCount(cols, rows), 0xFFFFu);
}

} // namespace

}  // namespace print_layout_test
