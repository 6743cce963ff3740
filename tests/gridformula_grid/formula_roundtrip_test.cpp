// Every command of a window-less grid on a formula sheet, through the grid's real command factory
// and its real cell controls, on a sheet with formulas, numbers of 16 digits, a number with all
// its digits and a date with a time of day: after the command every value a formula shows is the
// one a full recalculation gives and every reference still names its cell; Undo gives back every
// cell exactly (value, formula text, format); Redo gives back exactly what the command left.
#include <gtest/gtest.h>

#include "CGXGridClearCellsImp.h"
#include "CGXGridCutPasteImp.h"
#include "CGXGridDirectCopyMoveCellsImp.h"
#include "CGXGridExcelLikeFillImp.h"
#include "CGXGridFindReplaceImp.h"
#include "CGXGridTextDataExchangeImp.h"
#include "CGXSortInfoArray.h"
#include "FeatureFixture.h"
#include "FormulaGrid.h"
#include "GXGridEngine.h"
#include "GXSheetCells.h"

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

namespace formula_roundtrip_test {

namespace {

// The control id of the column whose cells the test types into.
const WORD kTypedControl = 30001;
const ROWCOL kRows = 12, kCols = 6;

class RoundTripGrid : public FormulaGridOf<CGXGridCore> {
public:
    RoundTripGrid()
    {
        InitGridCore();
        GetData()->SetRowCount(kRows);
        GetData()->SetColCount(kCols);
        InstallCommandFactory();
        InstallDirectCopyMoveCells();
        InstallTextDataExchange();
        InstallCutPaste();
        InstallClearCells();
        InstallFindReplace();
        InstallSort();
        InstallExcelLikeFill();
        InstallMoveRowsCols();
        InstallFreezeMenuHelper();
        m_pEdit = new FakeEditControl(this);
        RegisterControl(kTypedControl, m_pEdit);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

// One engine cell exactly: kind, value with all its digits, formula text, own format.
std::string Exact(CGXFormulaSheet& sheet, ROWCOL r, ROWCOL c)
{
    GX_CELL* cell = sheet.LookupCell(r, c);
    if (!cell)
        return "";
    char buf[64];
    std::string s = std::to_string(GXCellKind(cell)) + ":";
    switch (GXCellKind(cell)) {
    case GX_CV_NUMBER:
        std::snprintf(buf, sizeof(buf), "%.17g", cell->value.number);
        s += buf;
        break;
    case GX_CV_LONG_TEXT:
    case GX_CV_SHORT_TEXT: s += (LPCTSTR)gxsheet::CellText(cell); break;
    default: break;
    }
    if (cell->formula)
        s += " " + GXFormulaString(sheet.GetEngine(), cell->formula);
    unsigned places = 0;
    if (const unsigned format = sheet.GetFormatRowCol(r, c, &places))
        s += " f" + std::to_string(format) + "." + std::to_string(places);
    return s;
}

// Every cell the commands can reach, exactly, with the value it shows (read from the sheet: the
// grid hands the current cell's formula to its editor).
std::string Picture(RoundTripGrid& g)
{
    std::string s;
    for (ROWCOL r = 1; r <= kRows + 3; r++)
        for (ROWCOL c = 1; c <= kCols + 2; c++) {
            const std::string exact = Exact(*g.Sheet(), r, c);
            if (!exact.empty())
                s += std::to_string(r) + "," + std::to_string(c) + "=" + exact + " [" + g.Shown(r, c) + "]\n";
        }
    return s;
}

// What the grid shows for its cells, against what a full recalculation gives.
std::string Stale(RoundTripGrid& g)
{
    std::vector<std::string> shown;
    for (ROWCOL r = 1; r <= g.GetRowCount(); r++)
        for (ROWCOL c = 1; c <= g.GetColCount(); c++)
            shown.push_back(std::string(g.GetValueRowCol(r, c)));
    g.Sheet()->Recalc(TRUE);
    std::string s;
    size_t i = 0;
    for (ROWCOL r = 1; r <= g.GetRowCount(); r++)
        for (ROWCOL c = 1; c <= g.GetColCount(); c++, i++) {
            const std::string now = std::string(g.GetValueRowCol(r, c));
            if (now != shown[i])
                s += std::to_string(r) + "," + std::to_string(c) + " showed " + shown[i] + ", is " + now + "\n";
        }
    return s;
}

void Select(RoundTripGrid& g, const CGXRange& range)
{
    CGXGridParam* p = g.GetParam();
    p->m_SelRects.DeleteAll();
    p->m_SelRects.AddTail(new CGXRange(range));
}

struct Shown {
    ROWCOL row, col;
    const char* value;
};

struct Case {
    const char* name;
    std::function<void(RoundTripGrid&)> prepare; // not part of the command (may be empty)
    std::function<BOOL(RoundTripGrid&)> command;
    std::vector<Shown> after;
};

class FormulaRoundTrip : public gridtest::FeatureTest {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    // A1 a 16-digit number, A2 a number with all its digits, A3 a date with a time of day; A4..A8
    // plain numbers; formulas on them in B..D, one in F (typed into) and E10.
    static void Fill(RoundTripGrid& g)
    {
        CGXFormulaSheet& s = *g.Sheet();
        s.SetNumberRowCol(1, 1, 1234567890123456.0);
        s.SetNumberRowCol(2, 1, 3.141592653589793);
        ASSERT_TRUE(s.SetExpressionRowCol(3, 1, "1/2/2024 18:00"));
        const char* cells[][3] = {
            {"4", "1", "10"},  {"5", "1", "20"},      {"6", "1", "30"},      {"7", "1", "70"},
            {"8", "1", "80"},  {"1", "2", "=A1+1"},   {"2", "2", "=A2*2"},   {"3", "2", "=A3+1"},
            {"4", "2", "=A4+A5"}, {"5", "2", "=B4*2"}, {"7", "2", "=A7+A8"}, {"1", "3", "=A7"},
            {"2", "3", "=A8-A6"}, {"3", "3", "=B2"},   {"8", "3", "=A3"},     {"1", "4", "=$A$4+A5"},
            {"1", "5", "'hello world"}, {"10", "5", "=A1"}, {"4", "6", "7"}, {"1", "6", "=F4+1"},
        };
        for (const auto& c : cells)
            ASSERT_TRUE(s.SetExpressionRowCol(std::stoul(c[0]), std::stoul(c[1]), c[2])) << c[0] << "," << c[1];
        s.Recalc(TRUE);
        CGXStyle typed;
        typed.SetControl(kTypedControl);
        ASSERT_TRUE(g.SetStyleRange(CGXRange().SetCols(6), &typed, gxOverride, 0, nullptr, GX_INVALIDATE, gxRollback));
    }
};

void DescendingByA(CGXSortInfoArray& keys)
{
    CGXSortInfo key = {};
    key.nRC = 1;
    key.sortType = CGXSortInfo::number;
    key.sortOrder = TRUE;
    keys.Add(key);
}

// A4:E4 filled down to row 6 (fill mode 1 values, 2 whole cells): B4's formula goes along with
// its references following the rows; the text constants in C4:E4 that would read as a number, a
// formula and a date stay those texts.
Case Filling(const char* name, WORD wMode)
{
    return {name,
            [](RoundTripGrid& g) {
                CGXFormulaSheet& s = *g.Sheet();
                ASSERT_TRUE(s.SetExpressionRowCol(4, 3, "'007"));
                ASSERT_TRUE(s.SetExpressionRowCol(4, 4, "'=x"));
                ASSERT_TRUE(s.SetExpressionRowCol(4, 5, "'1/2/2020"));
            },
            [=](RoundTripGrid& g) {
                g.GetParam()->m_wFillMode = wMode;
                g.m_pExcelLikeFillImp->FillRange(&g, CGXRange(4, 1, 4, 5), CGXRange(4, 1, 6, 5));
                for (ROWCOL r = 5; r <= 6; r++)
                    for (ROWCOL c = 3; c <= 5; c++)
                        EXPECT_EQ(Exact(*g.Sheet(), r, c), Exact(*g.Sheet(), 4, c)) << r << "," << c;
                return TRUE;
            },
            {{5, 1, "10"}, {6, 1, "10"}, {5, 2, "20"}, {6, 2, "80"}, {2, 3, "70"}, {6, 3, "007"}, {5, 4, "=x"},
             {6, 5, "1/2/2020"}}};
}

// Frozen lines (moved to the front) are moved back by the unfreeze: over fewer lines than they
// are, so their way back overlaps them.
Case Unfreezing(const char* name, const CGXRange& lines, bool bRows)
{
    return {name,
            [=](RoundTripGrid& g) {
                Select(g, lines);
                if (bRows)
                    g.FreezeRows();
                else
                    g.FreezeCols();
            },
            [=](RoundTripGrid& g) {
                if (bRows)
                    g.UnfreezeRows();
                else
                    g.UnfreezeCols();
                return TRUE;
            },
            {{1, 3, "70"}, {4, 2, "30"}}};
}

TEST_F(FormulaRoundTrip, EveryCommandShowsCurrentValuesAndUndoesAndRedoesExactly)
{
    const std::vector<Case> cases = {
        {"typed edit", nullptr,
         [](RoundTripGrid& g) {
             g.SetCurrentCell(4, 6);
             g.m_pEdit->Type("9");
             return g.SetCurrentCell(5, 6);
         },
         {{1, 6, "10"}}},
        {"SetValueRange", nullptr, [](RoundTripGrid& g) { return g.SetValueRange(CGXRange(4, 1), "5"); },
         {{4, 2, "25"}, {5, 2, "50"}, {1, 4, "25"}}},
        {"SetValueRange of a long number", nullptr,
         [](RoundTripGrid& g) { return g.SetValueRange(CGXRange(1, 1), "2"); }, {{1, 2, "3"}, {10, 5, "2"}}},
        {"paste text", nullptr,
         [](RoundTripGrid& g) {
             const char text[] = "5\r\n6\r\n";
             return g.m_pTextDataExchangeImp->PasteText(&g, text, sizeof(text) - 1, CGXRange(4, 1));
         },
         {{4, 2, "11"}, {5, 2, "22"}}},
        // What a cut clears (without a clipboard here: the direct cut below moves on paste).
        {"clear whole cells", nullptr,
         [](RoundTripGrid& g) {
             CGXRangeList list;
             list.AddTail(new CGXRange(7, 1, 8, 1));
             return g.ClearCells(list, TRUE);
         },
         {{1, 3, "Error!"}, {7, 2, "Error!"}}},
        {"clear values", nullptr,
         [](RoundTripGrid& g) {
             CGXRangeList list;
             list.AddTail(new CGXRange(6, 1, 7, 1));
             return g.ClearCells(list, FALSE);
         },
         {}},
        {"direct cut and paste over formulas",
         [](RoundTripGrid& g) {
             g.GetParam()->m_nDirectCopyMode = 2;
             Select(g, CGXRange(7, 1, 8, 1));
             g.SetCurrentCell(7, 1);
             g.Cut();
             Select(g, CGXRange(1, 2));
             g.SetCurrentCell(1, 2);
         },
         [](RoundTripGrid& g) { return g.Paste(); }, {{1, 3, "70"}, {7, 2, "150"}}},
        Filling("fill values", 1),
        Filling("fill whole cells", 2),
        {"replace all", [](RoundTripGrid& g) { g.SetCurrentCell(1, 1); },
         [](RoundTripGrid& g) { return g.ReplaceAllText("70", "75", FALSE); }, {{1, 3, "75"}, {7, 2, "155"}}},
        {"insert rows", nullptr, [](RoundTripGrid& g) { return g.InsertRows(5, 2); },
         {{1, 3, "70"}, {4, 2, "30"}, {1, 4, "30"}}},
        {"remove rows", nullptr, [](RoundTripGrid& g) { return g.RemoveRows(2, 3); },
         {{1, 3, "70"}, {2, 2, "30"}, {3, 2, "60"}}},
        // A formula with one reference behind the removed rows and one into them.
        {"remove rows under a formula reaching over them",
         [](RoundTripGrid& g) { ASSERT_TRUE(g.Sheet()->SetExpressionRowCol(9, 3, "=A8+A5")); },
         [](RoundTripGrid& g) { return g.RemoveRows(4, 5); }, {{7, 3, "Error!"}, {1, 3, "70"}}},
        // A range its cell's row ends, grown by the insert: undo used to put a copy of the cell
        // back before the rows went, leaving it one row up as well.
        {"insert rows inside a range",
         [](RoundTripGrid& g) { ASSERT_TRUE(g.Sheet()->SetExpressionRowCol(11, 5, "=A4:B11")); },
         [](RoundTripGrid& g) { return g.InsertRows(8, 1); }, {{1, 3, "70"}}},
        {"insert columns inside a range",
         [](RoundTripGrid& g) { ASSERT_TRUE(g.Sheet()->SetExpressionRowCol(11, 5, "=A1:E1")); },
         [](RoundTripGrid& g) { return g.InsertCols(3, 1); }, {{1, 4, "70"}}},
        {"insert columns", nullptr, [](RoundTripGrid& g) { return g.InsertCols(2, 1); },
         {{1, 4, "70"}, {4, 3, "30"}}},
        {"remove columns", nullptr, [](RoundTripGrid& g) { return g.RemoveCols(4, 5); }, {{1, 4, "8"}}},
        {"move rows forward over fewer rows", nullptr, [](RoundTripGrid& g) { return g.MoveRows(3, 6, 4); },
         {{3, 1, "70"}, {1, 3, "70"}, {2, 3, "50"}}},
        {"move rows forward past themselves", nullptr, [](RoundTripGrid& g) { return g.MoveRows(3, 4, 6); },
         {{1, 3, "70"}, {1, 4, "30"}}},
        {"move rows backward over fewer rows", nullptr, [](RoundTripGrid& g) { return g.MoveRows(5, 8, 4); },
         {{1, 3, "70"}, {2, 3, "50"}, {8, 1, "10"}}},
        {"move rows backward past themselves", nullptr, [](RoundTripGrid& g) { return g.MoveRows(7, 8, 2); },
         {{1, 3, "70"}, {4, 3, "50"}}},
        {"move columns forward over fewer columns", nullptr, [](RoundTripGrid& g) { return g.MoveCols(2, 4, 3); },
         {{1, 4, "70"}, {4, 3, "30"}}},
        {"move columns backward over fewer columns", nullptr, [](RoundTripGrid& g) { return g.MoveCols(2, 4, 1); },
         {{1, 2, "70"}, {4, 1, "30"}}},
        {"sort", nullptr,
         [](RoundTripGrid& g) {
             CGXSortInfoArray keys;
             DescendingByA(keys);
             return g.SortRows(CGXRange().SetRows(4, 8), keys, 0);
         },
         {{4, 1, "80"}, {8, 2, "30"}}},
        {"CopyCells over formulas", nullptr,
         [](RoundTripGrid& g) { return g.CopyCells(CGXRange(4, 1, 5, 2), 1, 2, GX_INVALIDATE); },
         {{1, 2, "10"}, {2, 2, "20"}, {1, 3, "30"}, {2, 3, "60"}}},
        {"MoveCells over formulas", nullptr,
         [](RoundTripGrid& g) {
             CObject* pInfo = nullptr;
             return g.MoveCells(CGXRange(7, 1, 8, 1), 1, 2, pInfo, GX_INVALIDATE, gxDo);
         },
         {{1, 3, "70"}, {7, 2, "150"}}},
        Unfreezing("unfreeze columns moved back over fewer columns", CGXRange().SetCols(2, 4), false),
        Unfreezing("unfreeze rows moved back over fewer rows", CGXRange().SetRows(2, 5), true),
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RoundTripGrid g;
        Fill(g);
        if (k.prepare)
            k.prepare(g);
        const std::string before = Picture(g);
        const INT_PTR nUndo = g.GetParam()->m_UndoList.GetCount();
        ASSERT_TRUE(k.command(g));
        for (const Shown& s : k.after)
            EXPECT_EQ(g.Shown(s.row, s.col), s.value) << s.row << "," << s.col;
        EXPECT_EQ(Stale(g), "");
        const std::string after = Picture(g);
        ASSERT_GT(g.GetParam()->m_UndoList.GetCount(), nUndo);
        // Undo as often as the command recorded steps (a frozen block's way back is two).
        const INT_PTR nSteps = g.GetParam()->m_UndoList.GetCount() - nUndo;
        for (INT_PTR i = 0; i < nSteps; i++)
            ASSERT_TRUE(g.Undo());
        EXPECT_EQ(Picture(g), before);
        EXPECT_EQ(Stale(g), "");
        for (INT_PTR i = 0; i < nSteps; i++)
            ASSERT_TRUE(g.Redo());
        EXPECT_EQ(Picture(g), after);
        EXPECT_EQ(Stale(g), "");
    }
}

// Find, Replace and Replace All look at the text a cell shows; a formula cell is found by its
// result and a replacement keeps its formula (Replace All used to rewrite formula texts: "1" by "7"
// made =A1*2 into =A7*2, and "10" passed over =A1*10 showing 10 where Find stopped).
TEST_F(FormulaRoundTrip, FindAndReplaceLookAtTheShownTextAndKeepFormulas)
{
    auto make = [](RoundTripGrid& g) {
        CGXFormulaSheet& s = *g.Sheet();
        const char* cells[] = {"1", "=A1*10", "=A1*2", "10", "'x1"};
        ROWCOL r = 1;
        for (const char* text : cells)
            ASSERT_TRUE(s.SetExpressionRowCol(r++, 1, text)) << text;
        s.Recalc(TRUE);
        g.SetCurrentCell(1, 1);
    };
    {
        SCOPED_TRACE("find");
        RoundTripGrid g;
        make(g);
        ASSERT_TRUE(g.FindNextText("10", TRUE, FALSE));
        EXPECT_EQ(g.Current(), std::make_pair(ROWCOL(2), ROWCOL(1)));
        ASSERT_TRUE(g.FindNextText("10", TRUE, FALSE));
        EXPECT_EQ(g.Current(), std::make_pair(ROWCOL(4), ROWCOL(1)));
        g.SetCurrentCell(1, 1);
        ASSERT_TRUE(g.FindNextText("A1", TRUE, FALSE) == FALSE) << "the formula's text is not searched";
    }
    struct Case {
        const char* find;
        const char* replace;
        const char* shown;  // A1..A5 after Replace All
    };
    const Case cases[] = {
        {"1", "7", "7 70 14 70 x7"},
        {"10", "20", "1 10 2 20 x1"},
        {"A1", "B1", "1 10 2 10 x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("replace all ") + c.find);
        RoundTripGrid g;
        make(g);
        g.ReplaceAllText(c.find, c.replace, FALSE);
        std::string shown;
        for (ROWCOL r = 1; r <= 5; r++)
            shown += (r > 1 ? " " : "") + g.Shown(r, 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(g.Entered(2, 1), "=A1*10");
        EXPECT_EQ(g.Entered(3, 1), "=A1*2");
    }
    {
        SCOPED_TRACE("replace");
        RoundTripGrid g;
        make(g);
        ASSERT_TRUE(g.ReplaceText("10", TRUE, FALSE, "20"));  // the first hit: the formula cell
        EXPECT_EQ(g.Current(), std::make_pair(ROWCOL(2), ROWCOL(1)));
        ASSERT_TRUE(g.ReplaceText("10", TRUE, FALSE, "20"));  // kept; on to the next hit
        EXPECT_EQ(g.Entered(2, 1), "=A1*10");
        EXPECT_EQ(g.Current(), std::make_pair(ROWCOL(4), ROWCOL(1)));
        g.ReplaceText("10", TRUE, FALSE, "20");
        EXPECT_EQ(g.Shown(4, 1), "20");
        EXPECT_EQ(g.Entered(2, 1), "=A1*10");
    }
}

// A model of formula cells for the random structural tests: constants by id, and formulas that
// sum multiples of constants; where each sits, and the text and value a formula then has.
struct Term {
    int coef;
    int target;  // the constant's id
    int dollars; // bit 0: the column absolute, bit 1: the row
};
struct Model {
    std::map<int, std::pair<ROWCOL, ROWCOL>> at;  // id -> position; gone when removed or overwritten
    std::map<int, long> value;                      // constants
    std::map<int, std::vector<Term>> terms;         // formulas
};
std::string A1(std::pair<ROWCOL, ROWCOL> p, int dollars = 0)
{
    return std::string(dollars & 1 ? "$" : "") + char('A' + p.second - 1) + (dollars & 2 ? "$" : "") +
           std::to_string(p.first);
}
std::string FormulaText(const Model& m, int id)
{
    std::string s = "=";
    bool first = true;
    for (const Term& t : m.terms.at(id)) {
        if (!first || t.coef < 0)
            s += t.coef < 0 ? "-" : "+";
        first = false;
        s += m.at.count(t.target) ? A1(m.at.at(t.target), t.dollars) : "??";
        if (std::abs(t.coef) != 1)
            s += "*" + std::to_string(std::abs(t.coef));
    }
    return s;
}
std::string ShownValue(const Model& m, int id)
{
    long sum = 0;
    for (const Term& t : m.terms.at(id)) {
        if (!m.at.count(t.target))
            return std::string("Error!");
        sum += t.coef * m.value.at(t.target);
    }
    return std::to_string(sum);
}
// Constants of 100 to 999 in about two cells of three of columns 1 to nCols, rows 1 to kRows, in the
// sheet and the model; ids from id on. The ids given.
std::vector<int> SeedConstants(CGXFormulaSheet& sheet, Model& m, std::mt19937& rng, ROWCOL nCols, int& id)
{
    std::vector<int> constants;
    for (ROWCOL c = 1; c <= nCols; c++)
        for (ROWCOL r = 1; r <= kRows; r++)
            if (rng() % 3) {
                m.at[id] = {r, c};
                m.value[id] = long(rng() % 900) + 100;
                EXPECT_TRUE(sheet.SetExpressionRowCol(r, c, std::to_string(m.value[id]).c_str()));
                constants.push_back(id++);
            }
    return constants;
}

// Random inserts, removals and moves of rows and columns on the grid against a model of where
// every cell and every reference goes: a reference follows its cell, one into removed lines is the
// error literal; each formula's text and value are checked after every edit, and Undo of all the
// edits gives back every cell exactly, Redo every cell the edits left.
TEST_F(FormulaRoundTrip, StructuralEditsAgreeWithAModelAndUndoExactly)
{

    std::mt19937 rng(74);
    auto pick = [&](ROWCOL lo, ROWCOL hi) { return lo + ROWCOL(rng() % (hi - lo + 1)); };
    for (int scenario = 0; scenario < 60; scenario++) {
        SCOPED_TRACE("scenario " + std::to_string(scenario));
        RoundTripGrid g;
        CGXFormulaSheet& sheet = *g.Sheet();
        Model m;
        int id = 0;
        const std::vector<int> constants = SeedConstants(sheet, m, rng, 2, id);
        ASSERT_FALSE(HasFatalFailure());
        for (ROWCOL c = 3; c <= 5; c++)
            for (ROWCOL r = 1; r <= kRows; r++)
                if (rng() % 2) {
                    m.at[id] = {r, c};
                    for (int n = 1 + int(rng() % 3); n > 0; n--) {
                        static const int coefs[] = {-2, -1, 1, 2, 3};
                        m.terms[id].push_back({coefs[rng() % 5], constants[rng() % constants.size()]});
                    }
                    ASSERT_TRUE(sheet.SetExpressionRowCol(r, c, FormulaText(m, id).c_str())) << FormulaText(m, id);
                    id++;
                }
        sheet.Recalc(TRUE);
        const std::string before = Picture(g);
        const INT_PTR nUndo = g.GetParam()->m_UndoList.GetCount();
        for (int step = 0; step < 3; step++) {
            const bool rows = rng() % 3 != 0;
            const ROWCOL lines = rows ? g.GetRowCount() : g.GetColCount();
            const int kind = int(rng() % 3);
            std::function<bool(ROWCOL&)> follow;  // a line's new place, false when removed
            std::string what;
            BOOL ok = FALSE;
            if (kind == 0) {
                const ROWCOL at = pick(1, lines), n = pick(1, 2);
                what = "insert " + std::to_string(n) + " at " + std::to_string(at);
                ok = rows ? g.InsertRows(at, n) : g.InsertCols(at, n);
                follow = [=](ROWCOL& p) { p += p >= at ? n : 0; return true; };
            } else if (kind == 1 && lines > 3) {
                const ROWCOL from = pick(1, lines - 1), to = std::min(lines - 1, from + pick(0, 2));
                what = "remove " + std::to_string(from) + ".." + std::to_string(to);
                ok = rows ? g.RemoveRows(from, to) : g.RemoveCols(from, to);
                follow = [=](ROWCOL& p) {
                    if (p >= from && p <= to)
                        return false;
                    p -= p > to ? to - from + 1 : 0;
                    return true;
                };
            } else {
                const ROWCOL n = pick(1, 2), from = pick(1, lines - n + 1), dest = pick(1, lines - n + 1);
                if (dest == from)
                    continue;
                what = "move " + std::to_string(from) + "+" + std::to_string(n) + " to " + std::to_string(dest);
                ok = rows ? g.MoveRows(from, from + n - 1, dest) : g.MoveCols(from, from + n - 1, dest);
                follow = [=](ROWCOL& p) {
                    const ROWCOL last = from + n - 1;
                    if (p >= from && p <= last)
                        p = p - from + dest;
                    else if (dest < from && p >= dest && p < from)
                        p += n;
                    else if (dest > from && p > last && p < dest + n)
                        p -= n;
                    return true;
                };
            }
            SCOPED_TRACE(std::string(rows ? "rows: " : "columns: ") + what);
            ASSERT_TRUE(ok);
            for (auto it = m.at.begin(); it != m.at.end();) {
                ROWCOL& p = rows ? it->second.first : it->second.second;
                if (follow(p))
                    ++it;
                else
                    it = m.at.erase(it);
            }
            for (const auto& [fid, where] : m.at) {
                if (!m.terms.count(fid))
                    continue;
                EXPECT_EQ(g.Entered(where.first, where.second), FormulaText(m, fid)) << A1(where);
                EXPECT_EQ(g.Shown(where.first, where.second), ShownValue(m, fid)) << A1(where) << " " << FormulaText(m, fid);
            }
            if (HasFailure())
                return;
        }
        const std::string after = Picture(g);
        const INT_PTR nSteps = g.GetParam()->m_UndoList.GetCount() - nUndo;
        for (INT_PTR i = 0; i < nSteps; i++)
            ASSERT_TRUE(g.Undo());
        EXPECT_EQ(Picture(g), before);
        for (INT_PTR i = 0; i < nSteps; i++)
            ASSERT_TRUE(g.Redo());
        EXPECT_EQ(Picture(g), after);
        if (HasFailure())
            return;
    }
}

// Random blocks moved by MoveCells and by the user's cut and paste, onto constants and formulas
// and onto themselves, against a model: a cell in the block moves with it, a cell where the block
// lands is gone, and so a reference follows its moving cell and one to an overwritten cell is the
// error literal, whether written relative, absolute or mixed. Each formula's text and value are
// checked after every move; Undo of all the moves gives back every cell exactly, Redo every cell
// the moves left.
TEST_F(FormulaRoundTrip, BlockMovesOntoReferencedCellsAgreeWithAModelAndUndoExactly)
{

    std::mt19937 rng(86);
    auto pick = [&](ROWCOL lo, ROWCOL hi) { return lo + ROWCOL(rng() % (hi - lo + 1)); };
    int moves = 0;
    for (int scenario = 0; scenario < 80; scenario++) {
        SCOPED_TRACE("scenario " + std::to_string(scenario));
        RoundTripGrid g;
        CGXFormulaSheet& sheet = *g.Sheet();
        Model m;
        int id = 0;
        const std::vector<int> constants = SeedConstants(sheet, m, rng, 3, id);
        ASSERT_FALSE(HasFatalFailure());
        for (ROWCOL c = 4; c <= kCols; c++)
            for (ROWCOL r = 1; r <= kRows; r++)
                if (rng() % 2) {
                    m.at[id] = {r, c};
                    for (int n = 1 + int(rng() % 3); n > 0; n--) {
                        static const int coefs[] = {-2, -1, 1, 2, 3};
                        m.terms[id].push_back({coefs[rng() % 5], constants[rng() % constants.size()], int(rng() % 4)});
                    }
                    ASSERT_TRUE(sheet.SetExpressionRowCol(r, c, FormulaText(m, id).c_str())) << FormulaText(m, id);
                    id++;
                }
        sheet.Recalc(TRUE);
        const std::string before = Picture(g);
        const INT_PTR nUndo = g.GetParam()->m_UndoList.GetCount();
        for (int step = 0; step < 4; step++) {
            const ROWCOL h = pick(1, 3), w = pick(1, 3);
            const ROWCOL top = pick(1, kRows - h + 1), left = pick(1, kCols - w + 1);
            // Near the block half the time, so that source and destination overlap.
            ROWCOL dtop = pick(1, kRows - h + 1), dleft = pick(1, kCols - w + 1);
            if (rng() % 2) {
                dtop = std::min(kRows - h + 1, std::max<ROWCOL>(1, top + pick(0, 2) - 1));
                dleft = std::min(kCols - w + 1, std::max<ROWCOL>(1, left + pick(0, 2) - 1));
            }
            if (dtop == top && dleft == left)
                continue;
            const bool cut = rng() % 2;
            const CGXRange src(top, left, top + h - 1, left + w - 1);
            const std::string what = std::string(cut ? "cut " : "move ") + A1({top, left}) + ":" +
                                     A1({top + h - 1, left + w - 1}) + " to " + A1({dtop, dleft});
            SCOPED_TRACE(what);
            if (cut) {
                Select(g, src);
                ASSERT_TRUE(g.Cut());
                Select(g, CGXRange(dtop, dleft));
                ASSERT_TRUE(g.Paste());
            } else {
                CObject* pInfo = nullptr;
                ASSERT_TRUE(g.MoveCells(src, dtop, dleft, pInfo, GX_INVALIDATE, gxDo));
            }
            moves++;
            auto inBlock = [](std::pair<ROWCOL, ROWCOL> p, ROWCOL t, ROWCOL l, ROWCOL hh, ROWCOL ww) {
                return p.first >= t && p.first < t + hh && p.second >= l && p.second < l + ww;
            };
            for (auto it = m.at.begin(); it != m.at.end();) {
                auto& p = it->second;
                if (inBlock(p, top, left, h, w)) {
                    p = {p.first - top + dtop, p.second - left + dleft};
                    ++it;
                } else if (inBlock(p, dtop, dleft, h, w)) {
                    it = m.at.erase(it);
                } else {
                    ++it;
                }
            }
            for (const auto& [fid, where] : m.at) {
                if (!m.terms.count(fid))
                    continue;
                EXPECT_EQ(g.Entered(where.first, where.second), FormulaText(m, fid)) << A1(where);
                EXPECT_EQ(g.Shown(where.first, where.second), ShownValue(m, fid)) << A1(where) << " " << FormulaText(m, fid);
            }
            EXPECT_EQ(Stale(g), "");
            if (HasFailure())
                return;
        }
        const std::string after = Picture(g);
        const INT_PTR nSteps = g.GetParam()->m_UndoList.GetCount() - nUndo;
        for (INT_PTR i = 0; i < nSteps; i++)
            ASSERT_TRUE(g.Undo());
        EXPECT_EQ(Picture(g), before);
        EXPECT_EQ(Stale(g), "");
        for (INT_PTR i = 0; i < nSteps; i++)
            ASSERT_TRUE(g.Redo());
        EXPECT_EQ(Picture(g), after);
        EXPECT_EQ(Stale(g), "");
        if (HasFailure())
            return;
    }
    EXPECT_GT(moves, 200);
}

// A fill carries a formula's constants with all their digits, in both fill modes.
TEST_F(FormulaRoundTrip, AFillKeepsEveryDigitOfAFormulasConstants)
{
    for (WORD wMode : {WORD(1), WORD(2)}) {
        SCOPED_TRACE(wMode);
        RoundTripGrid g;
        CGXFormulaSheet& s = *g.Sheet();
        for (ROWCOL r = 1; r <= 3; r++)
            ASSERT_TRUE(s.SetNumberRowCol(r, 1, 123456789012345.0));
        ASSERT_TRUE(s.SetExpressionRowCol(1, 2, "=A1-123456789012345"));
        ASSERT_TRUE(s.SetExpressionRowCol(1, 3, "=A1*0.1234567890123456-15241578753238.742"));
        g.GetParam()->m_wFillMode = wMode;
        g.m_pExcelLikeFillImp->FillRange(&g, CGXRange(1, 2, 1, 3), CGXRange(1, 2, 3, 3));
        for (ROWCOL r = 2; r <= 3; r++) {
            const std::string a = "A" + std::to_string(r);
            EXPECT_EQ(g.Entered(r, 2), "=" + a + "-123456789012345");
            EXPECT_EQ(g.Entered(r, 3), "=" + a + "*0.1234567890123456-15241578753238.742");
            EXPECT_EQ(g.Shown(r, 2), "0");
            EXPECT_EQ(g.Shown(r, 3), "0");
        }
    }
}

// A fill carries a number with all its digits, in both fill modes: the cell shows 14 of them, and
// the filled cell holds the number typed, not the one shown.
TEST_F(FormulaRoundTrip, AFillKeepsEveryDigitOfANumber)
{
    const double values[] = {123456789012345.0, 0.1234567890123456, 12345678901234567.0, -9.87654321098765e-5,
                             1.0 / 3.0};
    for (WORD wMode : {WORD(1), WORD(2)}) {
        SCOPED_TRACE(wMode);
        RoundTripGrid g;
        CGXFormulaSheet& s = *g.Sheet();
        ROWCOL nCol = 1;
        for (double v : values)
            ASSERT_TRUE(s.SetNumberRowCol(1, nCol++, v));
        g.GetParam()->m_wFillMode = wMode;
        g.m_pExcelLikeFillImp->FillRange(&g, CGXRange(1, 1, 1, nCol - 1), CGXRange(1, 1, 3, nCol - 1));
        for (ROWCOL r = 2; r <= 3; r++) {
            nCol = 1;
            for (double v : values) {
                double d = 0;
                EXPECT_TRUE(s.GetNumberRowCol(r, nCol, d)) << r << "," << nCol;
                EXPECT_EQ(d, v) << r << "," << nCol << ": " << g.Entered(r, nCol);
                nCol++;
            }
        }
    }
}

} // namespace

} // namespace formula_roundtrip_test
