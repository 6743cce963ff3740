// A direct cut waiting for its paste while the table changes, run by the plain grid and by the
// formula grid: B1..B6 hold 100..600, B5 (or a block) is cut, rows or columns are inserted,
// removed (and put back by undo), moved or sorted, and the paste goes to E1. Where the cut cells
// are still one block they are what the paste moves; where the change took them or split them,
// the cut is dropped and the paste moves nothing out of the table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXSortInfoArray.h"

namespace pending_cut {

const ROWCOL kPasteCol = 5; // E, outside every column the cases move

struct Case {
    const char* name;
    CGXRange cut;
    std::function<BOOL(CGXGridCore&)> edit;
    const char* after;  // every value but the paste column's, after the paste
    const char* pasted; // E1, E2, ... after the paste, to the last value; null when the cut was dropped
    const char* pending = nullptr; // what stands cut after the change, when the case says
};

inline BOOL SortDescendingByB(CGXGridCore& g, ROWCOL nFrom, ROWCOL nTo)
{
    CGXSortInfoArray keys;
    CGXSortInfo key = {};
    key.nRC = 2;
    key.sortType = CGXSortInfo::number;
    key.sortOrder = TRUE;
    keys.Add(key);
    return g.SortRows(CGXRange().SetRows(nFrom, nTo), keys, 0);
}

inline std::vector<Case> Cases()
{
    const CGXRange b5(5, 2);
    return {
        {"a row inserted above", b5, [](CGXGridCore& g) { return g.InsertRows(1, 1); },
         "2,2=100 3,2=200 4,2=300 5,2=400 7,2=600 ", "500"},
        {"a row removed above", b5, [](CGXGridCore& g) { return g.RemoveRows(1, 1); },
         "1,2=200 2,2=300 3,2=400 5,2=600 ", "500"},
        {"the cut row moved to the top", b5, [](CGXGridCore& g) { return g.MoveRows(5, 5, 1); },
         "2,2=100 3,2=200 4,2=300 5,2=400 6,2=600 ", "500"},
        {"rows above moved past the cut", b5, [](CGXGridCore& g) { return g.MoveRows(1, 2, 5); },
         "1,2=300 2,2=400 4,2=600 5,2=100 6,2=200 ", "500"},
        {"a row of the cut block removed", CGXRange(3, 2, 5, 2), [](CGXGridCore& g) { return g.RemoveRows(4, 4); },
         "1,2=100 2,2=200 5,2=600 ", "300,500"},
        {"a column inserted before", b5, [](CGXGridCore& g) { return g.InsertCols(1, 1); },
         "1,3=100 2,3=200 3,3=300 4,3=400 6,3=600 ", "500"},
        {"a column removed before", b5, [](CGXGridCore& g) { return g.RemoveCols(1, 1); },
         "1,1=100 2,1=200 3,1=300 4,1=400 6,1=600 ", "500"},
        {"the cut column moved", b5, [](CGXGridCore& g) { return g.MoveCols(2, 2, 4); },
         "1,4=100 2,4=200 3,4=300 4,4=400 6,4=600 ", "500"},
        {"rows beside the cut sorted", b5, [](CGXGridCore& g) { return SortDescendingByB(g, 1, 3); },
         "1,2=300 2,2=200 3,2=100 4,2=400 6,2=600 ", "500"},
        // A removal undone gives the cut back its lines, also those at its edges.
        {"the cut block's first row removed and put back", CGXRange(3, 2, 5, 2),
         [](CGXGridCore& g) { return g.RemoveRows(3, 3) && g.Undo(); }, "1,2=100 2,2=200 6,2=600 ", "300,400,500"},
        {"the cut block's last row removed and put back", CGXRange(3, 2, 5, 2),
         [](CGXGridCore& g) { return g.RemoveRows(5, 5) && g.Undo(); }, "1,2=100 2,2=200 6,2=600 ", "300,400,500"},
        {"the cut block's first column removed and put back", CGXRange(5, 1, 5, 2),
         [](CGXGridCore& g) { return g.RemoveCols(1, 1) && g.Undo(); },
         "1,2=100 1,6=500 2,2=200 3,2=300 4,2=400 6,2=600 ", ""},
        // Dropped: the cut cells went, were sorted among others, or are no longer one block.
        {"the cut row removed", b5, [](CGXGridCore& g) { return g.RemoveRows(5, 5); },
         "1,2=100 2,2=200 3,2=300 4,2=400 5,2=600 ", nullptr},
        {"the cut column removed", b5, [](CGXGridCore& g) { return g.RemoveCols(2, 2); }, "", nullptr},
        {"the rows sorted", b5, [](CGXGridCore& g) { return SortDescendingByB(g, 1, 6); },
         "1,2=600 2,2=500 3,2=400 4,2=300 5,2=200 6,2=100 ", nullptr},
        {"a move splitting the cut block", CGXRange(4, 2, 5, 2), [](CGXGridCore& g) { return g.MoveRows(5, 5, 1); },
         "1,2=500 2,2=100 3,2=200 4,2=300 5,2=400 6,2=600 ", nullptr},
        // The edges of a cut reached by the change itself, not through an undo.
        {"a row inserted inside the cut block", CGXRange(3, 2, 5, 2), [](CGXGridCore& g) { return g.InsertRows(5, 1); },
         "1,2=100 2,2=200 7,2=600 ", "300,400,,500", "3,2-6,2"},
        {"rows removed over the cut block's top", CGXRange(4, 2, 6, 2),
         [](CGXGridCore& g) { return g.RemoveRows(2, 4); }, "1,2=100 ", "500,600", "2,2-3,2"},
        {"rows removed over the cut block's end", CGXRange(2, 2, 4, 2),
         [](CGXGridCore& g) { return g.RemoveRows(4, 5); }, "1,2=100 4,2=600 ", "200,300", "2,2-3,2"},
        {"a row of the cut block moved out of it", CGXRange(3, 2, 5, 2),
         [](CGXGridCore& g) { return g.MoveRows(4, 4, 6); }, "1,2=100 2,2=200 3,2=300 4,2=500 5,2=600 6,2=400 ",
         nullptr, ""},
        {"rows inside the cut block sorted", CGXRange(2, 2, 5, 2),
         [](CGXGridCore& g) { return SortDescendingByB(g, 3, 4); }, "1,2=100 6,2=600 ", "200,400,300,500",
         "2,2-5,2"},
        {"rows across the cut block's end sorted", CGXRange(3, 2, 5, 2),
         [](CGXGridCore& g) { return SortDescendingByB(g, 5, 6); },
         "1,2=100 2,2=200 3,2=300 4,2=400 5,2=600 6,2=500 ", nullptr, ""},
        {"whole rows cut, a row inserted above", CGXRange().SetRows(3, 4),
         [](CGXGridCore& g) { return g.InsertRows(1, 1); }, nullptr, nullptr, "4,1-5,10"},
        // An undo gives back the cut the removal found only while the removal's own is pending.
        {"another cut made before the removal's undo", CGXRange(3, 2, 5, 2),
         [](CGXGridCore& g) {
             g.GetParam()->m_SelRects.DeleteAll();
             g.GetParam()->m_SelRects.AddTail(new CGXRange(1, 4));
             g.SetCurrentCell(1, 4);
             return g.RemoveRows(3, 3) && g.Cut() && g.Undo();
         },
         "1,2=100 2,2=200 3,2=300 4,2=400 5,2=500 6,2=600 ", "", "1,4-1,4"},
        {"the cut row removed and put back", b5, [](CGXGridCore& g) { return g.RemoveRows(5, 5) && g.Undo(); },
         "1,2=100 2,2=200 3,2=300 4,2=400 5,2=500 6,2=600 ", nullptr, ""},
    };
}

// The ranges standing cut, "top,left-bottom,right" each (whole rows stand cut as their cells); ""
// when no cut is pending.
inline std::string PendingRanges(CGXGridCore& g)
{
    std::string s;
    CGXGridParam* p = g.GetParam();
    if (!p->CutPending)
        return s;
    for (POSITION pos = p->ClipboardRanges.GetHeadPosition(); pos != NULL;) {
        const CGXRange& r = *p->ClipboardRanges.GetNext(pos);
        s += s.empty() ? "" : " ";
        s += std::to_string(r.top) + "," + std::to_string(r.left) + "-" + std::to_string(r.bottom) + "," +
             std::to_string(r.right);
    }
    return s;
}

// The paste column from E1 down to its last value, joined by commas.
inline std::string PasteColumn(CGXGridCore& g)
{
    std::vector<std::string> values;
    for (ROWCOL r = 1; r <= g.GetRowCount(); r++)
        values.push_back((LPCTSTR)g.GetValueRowCol(r, kPasteCol));
    while (!values.empty() && values.back().empty())
        values.pop_back();
    std::string s;
    for (size_t i = 0; i < values.size(); i++)
        s += (i ? "," : "") + values[i];
    return s;
}

// "r,c=value" for every value outside the paste column, row by row.
inline std::string Values(CGXGridCore& g)
{
    std::string s;
    for (ROWCOL r = 1; r <= g.GetRowCount(); r++)
        for (ROWCOL c = 1; c <= g.GetColCount(); c++) {
            const std::string value = (LPCTSTR)g.GetValueRowCol(r, c);
            if (c != kPasteCol && !value.empty())
                s += std::to_string(r) + "," + std::to_string(c) + "=" + value + " ";
        }
    return s;
}

inline void Select(CGXGridCore& g, const CGXRange& range)
{
    g.GetParam()->m_SelRects.DeleteAll();
    g.GetParam()->m_SelRects.AddTail(new CGXRange(range));
    g.SetCurrentCell(range.top, range.left);
}

// Runs every case on a fresh grid from make() (direct cut on, the features installed); store(r,
// c, text) puts a value in as the user would.
template <class GRID>
void RunCases(const std::function<std::unique_ptr<GRID>()>& make,
              const std::function<void(GRID&, ROWCOL, ROWCOL, const char*)>& store)
{
    for (const Case& k : Cases()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<GRID> g = make();
        for (ROWCOL r = 1; r <= 6; r++)
            store(*g, r, 2, std::to_string(r * 100).c_str());
        Select(*g, k.cut);
        ASSERT_TRUE(g->Cut());
        ASSERT_TRUE(g->GetParam()->CutPending);
        g->GetParam()->m_SelRects.DeleteAll();
        ASSERT_TRUE(k.edit(*g));
        if (k.pending)
            EXPECT_EQ(PendingRanges(*g), k.pending);
        if (!k.after)
            continue; // the case is about what stands cut
        EXPECT_EQ(g->GetParam()->CutPending != 0, k.pasted != nullptr);
        Select(*g, CGXRange(1, kPasteCol));
        g->Paste();
        g->GetParam()->m_SelRects.DeleteAll();
        EXPECT_EQ(Values(*g), k.after);
        if (k.pasted) {
            EXPECT_EQ(PasteColumn(*g), k.pasted);
        }
        EXPECT_FALSE(g->GetParam()->CutPending);
    }
}

} // namespace pending_cut
