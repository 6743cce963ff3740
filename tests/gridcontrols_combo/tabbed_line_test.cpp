// Tabbed list lines: which fields land in which column (extra fields share the last column up to
// the item's right, a zero-width column shows nothing), and, in the Windows tree, the pixels of a
// drawn line: the background, one-pixel separators 2 pixels left of each column's right edge and
// the fields' text inside their columns.
#include <gtest/gtest.h>

#include "GXTabbedLine.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

namespace tabbed_line_test {

namespace {

TEST(TabbedLine, FieldsAndTheirColumns)
{
    const struct {
        const char* pszLine;
        BOOL bTextOnly;
        int nTextCol;
        int nCols;
        const char* pszFields; // the fields drawn, joined by '|'
    } cases[] = {
        {"a\tb\tc", FALSE, 0, 2, "a|b|c"},
        {"a\tb\tc\td", FALSE, 0, 2, "a|b|c\td"},   // extra fields share the last column
        {"a\tb", FALSE, 0, 3, "a|b"},             // fewer fields than columns
        {"b\ta\tb", FALSE, 1, 2, "a|b"},          // the leading copy of the text field is skipped
        {"b\ta\tb", TRUE, 1, 2, "b"},             // text only: the copy alone
        {"a\tb", TRUE, 0, 2, "a"},
    };
    for (const auto& c : cases) {
        const CString sShown = GXTabbedLineShown(c.pszLine, c.bTextOnly, c.nTextCol);
        CStringArray fields;
        GXSplitTabbedLine(sShown, c.bTextOnly ? 1 : c.nCols + 1, fields);
        CString sJoined;
        for (int i = 0; i < (int)fields.GetSize(); i++)
            sJoined += (i ? "|" : "") + fields[i];
        EXPECT_STREQ(sJoined, c.pszFields) << c.pszLine;
    }

    // Right edges 40, 40 (a zero-width column), 90 of an item from 10 to 200.
    const int anRight[] = {40, 40, 90};
    const CRect item(10, 5, 200, 21);
    const CRect expected[] = {CRect(10, 5, 50, 21), CRect(50, 5, 50, 21), CRect(50, 5, 100, 21),
                              CRect(100, 5, 200, 21)};
    for (int i = 0; i < 4; i++) {
        CRect rect;
        GXTabbedFieldRect(item, i, 3, anRight, rect);
        EXPECT_EQ(rect, expected[i]) << i;
    }
}

#ifdef _WIN32
TEST(TabbedLine, DrawnLineShowsSeparatorsAndFieldsInTheirColumns)
{
    const int cx = 200, cy = 20;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    DWORD* pBits = nullptr;
    HDC hMem = ::CreateCompatibleDC(nullptr);
    HBITMAP hBmp = ::CreateDIBSection(hMem, &bmi, DIB_RGB_COLORS, (void**)&pBits, nullptr, 0);
    ASSERT_NE(hBmp, nullptr);
    HGDIOBJ hOldBmp = ::SelectObject(hMem, hBmp);
    HGDIOBJ hOldFont = ::SelectObject(hMem, ::GetStockObject(DEFAULT_GUI_FONT));
    const COLORREF kSep = RGB(255, 0, 0), kBack = RGB(0, 0, 255), kText = RGB(255, 255, 255);
    const int anRight[] = {60, 60, 130};
    CDC* pDC = CDC::FromHandle(hMem);
    DrawTabbedLine(pDC, CRect(0, 0, cx, cy), "WWW\tXXX\tMMM\tEnd\tmore", FALSE, 0, 3, anRight, kSep, kBack, kText);
    ::GdiFlush();
    auto px = [&](int x, int y) { return pBits[y * cx + x] & 0xFFFFFF; };
    auto columnHasText = [&](int left, int right) {
        for (int x = left; x < right; x++)
            for (int y = 0; y < cy; y++)
                if (px(x, y) == 0xFFFFFF)
                    return true;
        return false;
    };
    // Separators: one pixel at each right edge - 2 (two columns share x = 58), over the whole height.
    for (int y = 0; y < cy; y++) {
        EXPECT_EQ(px(58, y), 0xFF0000u) << y;
        EXPECT_EQ(px(128, y), 0xFF0000u) << y;
    }
    EXPECT_EQ(px(59, 10), 0x0000FFu);
    EXPECT_EQ(px(127, 2), 0x0000FFu);
    EXPECT_EQ(px(cx - 1, 0), 0x0000FFu);
    // Text in the first, third and last field; the zero-width column draws nothing.
    EXPECT_TRUE(columnHasText(0, 58));
    EXPECT_TRUE(columnHasText(60, 128));
    EXPECT_TRUE(columnHasText(130, cx));
    ::SelectObject(hMem, hOldFont);
    ::SelectObject(hMem, hOldBmp);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}
#endif

} // namespace

}  // namespace tabbed_line_test
