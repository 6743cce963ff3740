// The edit cell's window-free rules as tables: the text a typed character or paste leaves, find,
// replace-all (with results far beyond a kilobyte), which keys the active window hands to the grid,
// the window style a cell needs and where the window lies in the cell.
#include <gtest/gtest.h>

#include <string>

#include "GXEditRules.h"

namespace edit_rules_test {

namespace {

TEST(EditRules, ReplaceSelectionBuildsTheTextTheWindowWouldHold)
{
    struct Case {
        const char* text;
        int nStart, nEnd;
        const char* insert;
        const char* expected;
    };
    const Case cases[] = {
        {"", 0, 0, "a", "a"},
        {"abc", 3, 3, "d", "abcd"},      // caret at the end
        {"abc", 0, 0, "x", "xabc"},      // caret at the start
        {"abcdef", 1, 4, "X", "aXef"},   // selection replaced
        {"abcdef", 4, 1, "X", "aXef"},   // a reversed selection is the same selection
        {"abc", 0, -1, "z", "z"},        // 0..-1 is the whole text
        {"abc", 7, 9, "!", "abc!"},      // beyond the end: at the end
        {"abc", -3, 1, "", "bc"},        // before the start: from the start
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GXEditRules::ReplaceSelection(c.text, c.nStart, c.nEnd, c.insert), c.expected)
            << c.text << " [" << c.nStart << "," << c.nEnd << ") " << c.insert;
}

TEST(EditRules, FindHonoursCaseAndStartPosition)
{
    struct Case {
        const char* text;
        int nFrom;
        const char* find;
        BOOL bCase;
        int expected;
    };
    const Case cases[] = {
        {"Hello World", 0, "world", FALSE, 6},
        {"Hello World", 0, "world", TRUE, -1},
        {"Hello World", 0, "World", TRUE, 6},
        {"abcabc", 1, "abc", TRUE, 3},   // the search starts at nFrom
        {"abcabc", 3, "abc", TRUE, 3},
        {"abcabc", 4, "abc", TRUE, -1},
        {"abc", 0, "", TRUE, -1},        // an empty text is never found
        {"abc", 9, "a", TRUE, -1},       // a start beyond the text finds nothing
        {"\xC4RGER", 0, "\xE4rger", FALSE, 0}, // letters beyond ASCII fold too (Windows tree)
    };
    for (const Case& c : cases) {
#ifndef _WIN32
        if (static_cast<unsigned char>(c.text[0]) >= 0x80)
            continue; // the native tree folds ASCII only
#endif
        EXPECT_EQ(GXEditRules::Find(c.text, c.nFrom, c.find, c.bCase), c.expected) << c.text << " / " << c.find;
    }
}

TEST(EditRules, ReplaceAllReplacesEveryOccurrenceFromTheStartPosition)
{
    struct Case {
        const char* text;
        int nFrom;
        const char* find;
        const char* replace;
        BOOL bCase;
        int nCount;
        const char* expected;
    };
    const Case cases[] = {
        {"a-b-c", 0, "-", "+", TRUE, 2, "a+b+c"},
        {"Cat cat CAT", 0, "cat", "dog", FALSE, 3, "dog dog dog"},
        {"Cat cat CAT", 0, "cat", "dog", TRUE, 1, "Cat dog CAT"},
        {"xx xx xx", 3, "xx", "y", TRUE, 2, "xx y y"},   // text before the start is kept
        {"aaa", 0, "aa", "b", TRUE, 1, "ba"},            // occurrences do not overlap
        {"aaa", 0, "a", "aa", TRUE, 3, "aaaaaa"},        // a replacement is not searched again
        {"abc", 0, "x", "y", TRUE, 0, "abc"},            // nothing found: the text unchanged
        {"abc", 0, "", "y", TRUE, 0, "abc"},             // an empty find text replaces nothing
        {"a.b", 0, ".", "", TRUE, 1, "ab"},              // replaced by nothing
    };
    for (const Case& c : cases) {
        CString sResult;
        EXPECT_EQ(GXEditRules::ReplaceAll(c.text, c.nFrom, c.find, c.replace, c.bCase, sResult), c.nCount) << c.text;
        EXPECT_STREQ(sResult, c.expected) << c.text;
    }
}

TEST(EditRules, ReplaceAllResultGrowsFarBeyondAKilobyte)
{
    // 600 separators each replaced by ten characters: 6,600 characters, all kept, the end intact.
    std::string text;
    for (int i = 0; i < 600; i++)
        text += ";";
    text += "END";
    CString sResult;
    ASSERT_EQ(GXEditRules::ReplaceAll(text.c_str(), 0, ";", "0123456789", TRUE, sResult), 600);
    ASSERT_EQ(sResult.GetLength(), 6003);
    EXPECT_STREQ(sResult.Right(13), "0123456789END");
    EXPECT_EQ(sResult.Find(';'), -1);
}

TEST(EditRules, KeysLeaveTheWindowAtTheTextEndsAndLineEnds)
{
    using GXEditRules::KeyState;
    // text "abc" on one line; a three-line text with the caret on the middle line.
    const KeyState start = {0, 0, 3, 0, 1, FALSE, FALSE};
    const KeyState middle = {1, 1, 3, 0, 1, FALSE, FALSE};
    const KeyState end = {3, 3, 3, 0, 1, FALSE, FALSE};
    const KeyState all = {0, 3, 3, 0, 1, FALSE, FALSE};
    const KeyState lines = {5, 5, 12, 1, 3, FALSE, FALSE};
    const KeyState rtlStart = {0, 0, 3, 0, 1, FALSE, TRUE};
    const KeyState rtlEnd = {3, 3, 3, 0, 1, FALSE, TRUE};
    const KeyState wantReturn = {1, 1, 3, 0, 1, TRUE, FALSE};
    struct Case {
        const char* name;
        UINT nKey;
        KeyState state;
        BOOL expected;
    };
    const Case cases[] = {
        {"left at start", VK_LEFT, start, TRUE},
        {"left inside", VK_LEFT, middle, FALSE},
        {"left with all selected", VK_LEFT, all, FALSE}, // collapses the selection first
        {"right at end", VK_RIGHT, end, TRUE},
        {"right inside", VK_RIGHT, middle, FALSE},
        {"right at start", VK_RIGHT, start, FALSE},
        {"rtl right at start", VK_RIGHT, rtlStart, TRUE},
        {"rtl left at end", VK_LEFT, rtlEnd, TRUE},
        {"rtl left at start", VK_LEFT, rtlStart, FALSE},
        {"up on first line", VK_UP, start, TRUE},
        {"down on last line", VK_DOWN, start, TRUE},
        {"up on middle line", VK_UP, lines, FALSE},
        {"down on middle line", VK_DOWN, lines, FALSE},
        {"return", VK_RETURN, middle, TRUE},
        {"return taken by the window", VK_RETURN, wantReturn, FALSE},
        {"tab", VK_TAB, middle, TRUE},
        {"escape", VK_ESCAPE, middle, TRUE},
        {"page up", VK_PRIOR, middle, TRUE},
        {"page down", VK_NEXT, middle, TRUE},
        {"F1", VK_F1, middle, TRUE},
        {"F24", VK_F24, middle, TRUE},
        {"home", 0x24, middle, FALSE},
        {"end", 0x23, middle, FALSE},
        {"backspace", 0x08, start, FALSE},
        {"delete", 0x2E, end, FALSE},
        {"letter", 'A', middle, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXEditRules::KeyGoesToGrid(c.nKey, c.state), c.expected) << c.name;
}

TEST(EditRules, WindowStyleFollowsWrappingScrollingReturnAndTextWidth)
{
    const DWORD kBase = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
    struct Case {
        const char* name;
        GXEditRules::StyleInput in;
        DWORD expected;
    };
    //                   align    noAlign allowEnter wrap vscroll  cx   cy line widest text
    const Case cases[] = {
        {"one line, short text keeps its alignment",
         {ES_RIGHT, FALSE, FALSE, FALSE, FALSE, 100, 16, 16, 10, 40}, kBase | ES_AUTOHSCROLL | ES_RIGHT},
        {"text wider than the window scrolls from its start",
         {ES_RIGHT, FALSE, FALSE, FALSE, FALSE, 100, 16, 16, 10, 95}, kBase | ES_AUTOHSCROLL},
        {"no alignment style when asked",
         {ES_CENTER, TRUE, FALSE, FALSE, FALSE, 100, 16, 16, 10, 10}, kBase | ES_AUTOHSCROLL},
        {"return taken when the cell allows it",
         {ES_LEFT, FALSE, TRUE, FALSE, FALSE, 100, 16, 16, 10, 10}, kBase | ES_AUTOHSCROLL | ES_WANTRETURN},
        {"wrapping in a tall cell: no sideways scrolling",
         {ES_CENTER, FALSE, FALSE, TRUE, FALSE, 100, 60, 16, 10, 300}, kBase | ES_CENTER},
        {"wrapping in a one-line cell scrolls sideways",
         {ES_LEFT, FALSE, FALSE, TRUE, FALSE, 100, 20, 16, 10, 10}, kBase | ES_AUTOHSCROLL},
        {"wrapping with a scroll bar asked for",
         {ES_LEFT, FALSE, FALSE, TRUE, TRUE, 100, 20, 16, 10, 10}, kBase | WS_VSCROLL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXEditRules::CalcStyle(c.in), c.expected) << c.name;
}

TEST(EditRules, WindowRectangleIsOneLineHighUnlessTheTextWraps)
{
    const CRect cell(10, 20, 110, 80); // 60 pixels high
    struct Case {
        const char* name;
        BOOL bWrap;
        DWORD dtVert, dtHorz;
        CRect expected;
    };
    const Case cases[] = {
        {"top", FALSE, DT_TOP, DT_LEFT, CRect(10, 20, 110, 36)},
        {"centre", FALSE, DT_VCENTER, DT_LEFT, CRect(10, 42, 110, 58)},
        {"bottom", FALSE, DT_BOTTOM, DT_LEFT, CRect(10, 64, 110, 80)},
        {"right-aligned gets a pixel more", FALSE, DT_TOP, DT_RIGHT, CRect(10, 20, 111, 36)},
        {"wrapped text takes the whole area", TRUE, DT_BOTTOM, DT_CENTER, CRect(10, 20, 110, 80)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXEditRules::TextRect(cell, 16, c.bWrap, c.dtVert, c.dtHorz), c.expected) << c.name;
    // A cell lower than one line keeps its own height.
    EXPECT_EQ(GXEditRules::TextRect(CRect(0, 0, 50, 10), 16, FALSE, DT_BOTTOM, DT_LEFT), CRect(0, 0, 50, 10));
    EXPECT_EQ(GXEditRules::EditAlignment(DT_CENTER), (DWORD)ES_CENTER);
    EXPECT_EQ(GXEditRules::EditAlignment(DT_RIGHT), (DWORD)ES_RIGHT);
    EXPECT_EQ(GXEditRules::EditAlignment(DT_LEFT), (DWORD)ES_LEFT);
}

} // namespace

}  // namespace edit_rules_test
