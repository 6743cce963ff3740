// Find and replace on a window-less grid: the column search up and down without wrapping, match
// case, an empty find text refused, replacement results of any length, and Replace All as one
// undo step once the dialog used it. What the grid's data hooks hear from a search, a clear, a
// direct copy and a direct paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gridwindow_clipboard/ClipboardGrid.h"
#include "CGXData.h"

namespace find_test {

namespace {

TEST(FindReplace, SearchesTheColumnWithoutWrapAndHonoursCase)
{
    ClipboardGrid g;
    g.Value(2, 2, "Hello World");
    g.Value(5, 2, "hello there");
    g.Value(3, 3, "hello elsewhere");
    g.SetCurrentCell(1, 2);
    ASSERT_TRUE(g.FindNextText("WORLD", TRUE, FALSE));
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
    EXPECT_FALSE(g.FindNextText("WORLD", TRUE, TRUE)); // match case: no hit below
    ASSERT_TRUE(g.FindNextText("hello", TRUE, TRUE));
    EXPECT_TRUE(g.IsCurrentCell(5, 2));
    EXPECT_FALSE(g.FindNextText("hello", TRUE, TRUE)); // no wrap to the top
    EXPECT_TRUE(g.IsCurrentCell(5, 2));
    ASSERT_TRUE(g.FindNextText("Hello", FALSE, TRUE)); // upwards
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
}

TEST(FindReplace, EmptyFindTextIsRefusedAndLongResultsAreKept)
{
    ClipboardGrid g;
    g.Value(1, 1, "abc");
    g.SetCurrentCell(1, 1);
    EXPECT_FALSE(g.FindNextText("", TRUE, FALSE));
    EXPECT_FALSE(g.ReplaceAllText("", "x", FALSE)); // would otherwise never end
    EXPECT_FALSE(g.ReplaceText("", TRUE, FALSE, "x"));
    EXPECT_EQ(g.At(1, 1), "abc");

    // Each of 600 letters grows to 3: a result far beyond 1024 bytes.
    g.Value(2, 1, std::string(600, 'a').c_str());
    g.Value(3, 1, "Aa above stays");
    g.SetCurrentCell(2, 1);
    ASSERT_TRUE(g.ReplaceAllText("A", "xyz", FALSE));
    std::string expected;
    for (int i = 0; i < 600; i++)
        expected += "xyz";
    EXPECT_EQ(g.At(2, 1), expected);
    EXPECT_EQ(g.At(3, 1), "xyzxyz xyzbove stxyzys");
    EXPECT_EQ(g.At(1, 1), "abc"); // above the current row
}

TEST(FindReplace, ReplaceAllIsOneUndoStepOnceTheDialogUsedIt)
{
    ClipboardGrid g;
    for (ROWCOL r = 1; r <= 4; r++)
        g.Value(r, 1, "cat and cat");
    g.SetCurrentCell(1, 1);
    GXGetFindReplaceState()->bReplaceAllInBlock = TRUE;
    ASSERT_TRUE(g.ReplaceAllText("cat", "dog", TRUE));
    GXGetFindReplaceState()->bReplaceAllInBlock = FALSE;
    EXPECT_EQ(g.At(4, 1), "dog and dog");
    EXPECT_EQ(g.UndoCount(), 1);
    EXPECT_EQ(g.OpenBlocks(), 0);
    EXPECT_EQ(g.Lock(), 0);
    ASSERT_TRUE(g.Undo());
    for (ROWCOL r = 1; r <= 4; r++)
        EXPECT_EQ(g.At(r, 1), "cat and cat") << r;
}

// A single Replace on a cell whose control has no selection of its own (a static cell, an edit
// cell whose editor is not open) replaces the hit alone, the next hit in the same cell next, then
// goes on down the column; a replacement holding the find text is not found again.
TEST(FindReplace, ReplaceInACellWithoutItsOwnSelectionReplacesOnlyTheHit)
{
    struct Case {
        WORD control;
        const char* replace;
        const char* first;  // B2 after the first Replace
        const char* second; // B2 after the second
        const char* below;  // B4 after the third
    };
    const Case cases[] = {
        {52513, "dog", "dog and cat", "dog and dog", "a dog"},
        {GX_IDS_CTRL_EDIT, "dog", "dog and cat", "dog and dog", "a dog"},
        {52513, "cats", "cats and cat", "cats and cats", "a cats"},
        {GX_IDS_CTRL_EDIT, "bobcat", "bobcat and cat", "bobcat and bobcat", "a bobcat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + " " + c.replace);
        ClipboardGrid g;
        for (ROWCOL r : {2u, 4u}) {
            CGXStyle style = ValueStyle(r == 2 ? "cat and cat" : "a cat");
            style.SetControl(c.control);
            g.StoreCell(r, 2, style);
        }
        g.SetCurrentCell(2, 2);
        EXPECT_TRUE(g.ReplaceText("cat", TRUE, FALSE, c.replace));
        EXPECT_EQ(g.At(2, 2), c.first);
        EXPECT_TRUE(g.IsCurrentCell(2, 2)) << "the cell's next hit is the next to replace";
        EXPECT_TRUE(g.ReplaceText("cat", TRUE, FALSE, c.replace));
        EXPECT_EQ(g.At(2, 2), c.second);
        EXPECT_TRUE(g.IsCurrentCell(4, 2)) << "the search goes on down the column";
        EXPECT_FALSE(g.ReplaceText("cat", TRUE, FALSE, c.replace));
        EXPECT_EQ(g.At(4, 2), c.below);
        EXPECT_EQ(g.At(2, 2), c.second);
    }
}


// Replace passes over the hits of a cell the user may not change and goes on to the next cell it
// can replace in (seen failing: each Replace found the read-only cell's hit again and stayed there,
// B4 never reached).
TEST(FindReplace, ReplacePassesOverACellThatMayNotChange)
{
    for (WORD control : {(WORD)52513, (WORD)GX_IDS_CTRL_EDIT}) {
        SCOPED_TRACE(control);
        ClipboardGrid g;
        CGXStyle kept = ValueStyle("cat and cat");
        kept.SetControl(control).SetReadOnly(TRUE);
        g.StoreCell(2, 2, kept);
        CGXStyle open = ValueStyle("a cat");
        open.SetControl(control);
        g.StoreCell(4, 2, open);
        g.SetCurrentCell(2, 2);
        EXPECT_TRUE(g.ReplaceText("cat", TRUE, FALSE, "dog"));
        EXPECT_TRUE(g.IsCurrentCell(4, 2)) << "the search goes on past the read-only cell";
        EXPECT_FALSE(g.ReplaceText("cat", TRUE, FALSE, "dog"));
        EXPECT_EQ(g.At(4, 2), "a dog");
        EXPECT_EQ(g.At(2, 2), "cat and cat");
    }
}

// The place a Replace leaves in its cell (behind the replacement) holds only for the same search:
// a new find text, the other match case or the other direction searches the cell from its start,
// also once the replacement was undone and redone.
TEST(FindReplace, ACellsNextSearchStartsBehindAReplacementOnlyForTheSameSearch)
{
    struct Case {
        const char* name;
        const char* first;  // the first Replace's replacement of "cat" (match case off, down)
        const char* find;
        BOOL bCase;
        BOOL bDown;
        const char* after;  // B2 after the second Replace, by "dog"
    };
    const Case cases[] = {
        {"the same search", "xcat", "cat", FALSE, TRUE, "xcat and dog"},
        {"a new find text", "dgo", "dgo", FALSE, TRUE, "dog and cat"},
        {"a new find text after undo and redo", "dgo", "dgo", FALSE, TRUE, "dog and cat"},
        {"match case switched on", "xcat", "cat", TRUE, TRUE, "xdog and cat"},
        {"upwards", "xcat", "cat", FALSE, FALSE, "xdog and cat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardGrid g;
        CGXStyle style = ValueStyle("cat and cat");
        style.SetControl(GX_IDS_CTRL_EDIT);
        g.StoreCell(2, 2, style);
        g.SetCurrentCell(2, 2);
        ASSERT_TRUE(g.ReplaceText("cat", TRUE, FALSE, c.first));
        ASSERT_EQ(g.At(2, 2), std::string(c.first) + " and cat");
        if (std::string(c.name).find("undo") != std::string::npos) {
            ASSERT_TRUE(g.Undo());
            ASSERT_EQ(g.At(2, 2), "cat and cat");
            ASSERT_TRUE(g.Redo());
            ASSERT_EQ(g.At(2, 2), std::string(c.first) + " and cat");
            g.SetCurrentCell(2, 2);
        }
        g.ReplaceText(c.find, c.bDown, c.bCase, "dog");
        EXPECT_EQ(g.At(2, 2), c.after);
    }
}

// A password cell takes no part in find and replace: its masked text is not searched, so Replace
// All cannot store the replacement of its stars ("secret" became "xxxxxx" for "*" and "" for "**"),
// and neither its real nor its masked text is found or offered to the find dialog.
TEST(FindReplace, PasswordCellsTakeNoPartInFindOrReplace)
{
    struct Case {
        const char* find;
        const char* replace;
    };
    for (const Case& c : {Case{"*", "x"}, Case{"**", ""}, Case{"secret", "open"}, Case{"e", "E"}}) {
        ClipboardGrid g;
        CGXStyle password = ValueStyle("secret");
        password.SetControl(52537);
        g.StoreCell(2, 1, password);
        g.Value(3, 1, "text with * and e");
        g.SetCurrentCell(1, 1);
        g.FindNextText(c.find, TRUE, FALSE);
        EXPECT_FALSE(g.IsCurrentCell(2, 1)) << c.find;
        g.SetCurrentCell(1, 1);
        g.ReplaceAllText(c.find, c.replace, FALSE);
        EXPECT_EQ(g.At(2, 1), "secret") << c.find;
        g.SetCurrentCell(2, 1);
        CString sOffered;
        g.GetCurrentCellControlText(sOffered);
        EXPECT_STREQ(sOffered, "") << c.find;
    }
}

// A data object and a grid that log what their change hooks are told.
std::vector<std::string>* g_pHookLog = nullptr;

std::string Bounds(const CGXRange& r)
{
    return std::to_string(r.top) + "," + std::to_string(r.left) + "-" + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

class HookData : public CGXData {
public:
    void PrepareDataRange(const CGXRange& range) override { g_pHookLog->push_back("prepare " + Bounds(range)); }
    void FinishDataChange(BOOL) override { g_pHookLog->push_back("finish"); }
};

class HookGrid : public ClipboardGrid {
public:
    HookGrid()
    {
        g_pHookLog = &log;
        GetParam()->SetData(new HookData);
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
    }
    ~HookGrid() override { g_pHookLog = nullptr; }
    void PrepareCellsChange() override { log.push_back("cells change"); }
    void PrepareSearchRow(ROWCOL nRow, UINT) override { log.push_back("search row " + std::to_string(nRow)); }
    std::vector<std::string> log;
};

TEST(DataHooks, ChangesAreAnnouncedToTheDataObjectAndASearchTellsItsNextRow)
{
    {
        HookGrid g;
        g.Value(4, 2, "x");
        g.SetCurrentCell(1, 2);
        ASSERT_TRUE(g.FindNextText("x", TRUE, FALSE));
        EXPECT_EQ(g.log, (std::vector<std::string>{"search row 3", "search row 4"}));
    }
    {
        HookGrid g;
        g.Value(2, 2, "a");
        g.Value(3, 3, "b");
        CGXRangeList list;
        list.AddTail(new CGXRange(2, 2, 3, 3));
        ASSERT_TRUE(g.ClearCells(list, FALSE));
        EXPECT_EQ(g.log, std::vector<std::string>{"prepare 2,2-3,3"}) << "announced once, before the cells change";
        EXPECT_EQ(g.At(2, 2) + g.At(3, 3), "");
    }
    {
        HookGrid g;
        g.Value(1, 1, "a");
        ASSERT_TRUE(g.CopyCells(CGXRange(1, 1, 1, 2), 4, 4, GX_INVALIDATE));
        EXPECT_EQ(g.log, (std::vector<std::string>{"cells change", "prepare 4,4-4,5", "finish"}));
    }
    {
        HookGrid g;
        g.GetParam()->m_nDirectCopyMode = 2; // direct cut
        g.Value(1, 1, "cut me");
        g.SetCurrentCell(1, 1);
        ASSERT_TRUE(g.Cut());
        g.SetCurrentCell(4, 4);
        g.log.clear();
        ASSERT_TRUE(g.Paste());
        ASSERT_FALSE(g.log.empty());
        EXPECT_EQ(g.log.back(), "finish") << "the paste tells the data object it is done";
    }
}


// A hit in a cell hidden under a covered block's covering cell is passed over by Find Next, Replace
// and Replace All alike: the search goes on below the block, and the hidden text stays as it is.
TEST(FindReplace, ACoveredBlocksHiddenCellsAreNotSearched)
{
    enum Way { kFind, kReplace, kReplaceAll };
    for (Way way : {kFind, kReplace, kReplaceAll}) {
        SCOPED_TRACE(way);
        ClipboardGrid g;
        g.InstallCoveredCells();
        CGXStyle hidden = ValueStyle("cat hidden");
        hidden.SetControl(GX_IDS_CTRL_EDIT);
        g.StoreCell(3, 2, hidden);
        CGXStyle below = ValueStyle("a cat");
        below.SetControl(GX_IDS_CTRL_EDIT);
        g.StoreCell(6, 2, below);
        ASSERT_TRUE(g.SetCoveredRange(2, 2, 4, 2, GX_UPDATENOW, gxDo));
        g.SetCurrentCell(1, 2);
        if (way == kReplaceAll) {
            EXPECT_TRUE(g.ReplaceAllText("cat", "dog", FALSE));
        } else {
            for (int i = 0; i < 3; i++)
                way == kFind ? g.FindNextText("cat", TRUE, FALSE) : g.ReplaceText("cat", TRUE, FALSE, "dog");
            ROWCOL nRow = 0, nCol = 0;
            g.GetCurrentCell(&nRow, &nCol);
            EXPECT_EQ(nRow, 6u);
        }
        EXPECT_EQ(g.At(3, 2), "cat hidden");
        EXPECT_EQ(g.At(6, 2), way == kFind ? "a cat" : "a dog");
    }
}

// A grid whose cell (2, 2) refuses every text stored into it.
class RefusingGrid : public ClipboardGrid {
public:
    BOOL SetControlTextRowCol(ROWCOL nRow, ROWCOL nCol, const CString& strText, UINT flags,
                              const CGXStyle* pStyle) override
    {
        if (nRow == 2 && nCol == 2)
            return FALSE;
        return ClipboardGrid::SetControlTextRowCol(nRow, nCol, strText, flags, pStyle);
    }
};

// Which cells Replace takes its text to: a cell refusing the replacement is searched on behind the
// refused hit (its second hit next, then the cells below); a plain grid's text "=cat" is no formula
// and is replaced; a read-only grid whose read-only state is not locked replaces.
TEST(FindReplace, ReplaceGoesOnBehindARefusedHitAndReplacesWhatMayChange)
{
    {
        SCOPED_TRACE("refusing cell");
        RefusingGrid g;
        CGXStyle twice = ValueStyle("cat cat");
        twice.SetControl(GX_IDS_CTRL_EDIT);
        g.StoreCell(2, 2, twice);
        CGXStyle below = ValueStyle("a cat");
        below.SetControl(GX_IDS_CTRL_EDIT);
        g.StoreCell(4, 2, below);
        g.SetCurrentCell(2, 2);
        EXPECT_TRUE(g.ReplaceText("cat", TRUE, FALSE, "dog"));
        EXPECT_TRUE(g.IsCurrentCell(2, 2));
        EXPECT_EQ(GXGetFindReplaceState()->hit.nPos, 4) << "the next hit is the second cat";
        EXPECT_TRUE(g.ReplaceText("cat", TRUE, FALSE, "dog"));
        EXPECT_TRUE(g.IsCurrentCell(4, 2));
        g.ReplaceText("cat", TRUE, FALSE, "dog");
        EXPECT_EQ(g.At(4, 2), "a dog");
        EXPECT_EQ(g.At(2, 2), "cat cat");
    }
    struct Case {
        const char* name;
        const char* text;
        BOOL bReadOnly;
        const char* after;
    };
    for (const Case& c : {Case{"a text starting with =", "=cat", FALSE, "=dog"},
                          Case{"read-only, not locked", "a cat", TRUE, "a dog"}}) {
        SCOPED_TRACE(c.name);
        ClipboardGrid g;
        CGXStyle style = ValueStyle(c.text);
        style.SetControl(GX_IDS_CTRL_EDIT);
        g.StoreCell(2, 2, style);
        if (c.bReadOnly) {
            ASSERT_TRUE(g.SetReadOnly(TRUE));
            g.GetParam()->m_nLockReadOnly = 0;
        }
        g.SetCurrentCell(2, 2);
        g.ReplaceText("cat", TRUE, FALSE, "dog");
        EXPECT_EQ(g.At(2, 2), c.after);
    }
}

} // namespace

}  // namespace find_test
