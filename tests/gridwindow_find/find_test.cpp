// Find and replace on a window-less grid: the column search up and down without wrapping, match
// case, an empty find text refused, replacement results of any length, and Replace All as one
// undo step once the dialog used it.
#include <gtest/gtest.h>

#include <string>

#include "../gridwindow_clipboard/ClipboardGrid.h"

namespace {

TEST(FindReplace, SearchesTheColumnWithoutWrapAndHonoursCase)
{
    ClipboardGrid g;
    g.Value(2, 2, "Hello World");
    g.Value(5, 2, "hello there");
    g.Value(3, 3, "hello elsewhere");
    g.SetCurrentCell(1, 2);
    ASSERT_TRUE(g.FindNext("WORLD", TRUE, FALSE));
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
    EXPECT_FALSE(g.FindNext("WORLD", TRUE, TRUE)); // match case: no hit below
    ASSERT_TRUE(g.FindNext("hello", TRUE, TRUE));
    EXPECT_TRUE(g.IsCurrentCell(5, 2));
    EXPECT_FALSE(g.FindNext("hello", TRUE, TRUE)); // no wrap to the top
    EXPECT_TRUE(g.IsCurrentCell(5, 2));
    ASSERT_TRUE(g.FindNext("Hello", FALSE, TRUE)); // upwards
    EXPECT_TRUE(g.IsCurrentCell(2, 2));
}

TEST(FindReplace, EmptyFindTextIsRefusedAndLongResultsAreKept)
{
    ClipboardGrid g;
    g.Value(1, 1, "abc");
    g.SetCurrentCell(1, 1);
    EXPECT_FALSE(g.FindNext("", TRUE, FALSE));
    EXPECT_FALSE(g.ReplaceAll("", "x", FALSE)); // would otherwise never end
    EXPECT_FALSE(g.ReplaceSel("", TRUE, FALSE, "x"));
    EXPECT_EQ(g.At(1, 1), "abc");

    // Each of 600 letters grows to 3: a result far beyond 1024 bytes.
    g.Value(2, 1, std::string(600, 'a').c_str());
    g.Value(3, 1, "Aa above stays");
    g.SetCurrentCell(2, 1);
    ASSERT_TRUE(g.ReplaceAll("A", "xyz", FALSE));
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
    ASSERT_TRUE(g.ReplaceAll("cat", "dog", TRUE));
    GXGetFindReplaceState()->bReplaceAllInBlock = FALSE;
    EXPECT_EQ(g.At(4, 1), "dog and dog");
    EXPECT_EQ(g.UndoCount(), 1);
    EXPECT_EQ(g.OpenBlocks(), 0);
    EXPECT_EQ(g.Lock(), 0);
    ASSERT_TRUE(g.Undo());
    for (ROWCOL r = 1; r <= 4; r++)
        EXPECT_EQ(g.At(r, 1), "cat and cat") << r;
}

} // namespace
