// The cell control base and the real clipboard: whether a cell takes pasted text, what a copy
// puts there, and that odd clipboard blocks are read within their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "FakeGridCore.h"

using namespace controltest;

namespace {

// A grid core with a real (hidden) window, so that the clipboard has an owner.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "grid", WS_POPUP, 0, 0, 100, 100, NULL, NULL,
                                      ::GetModuleHandleA(NULL), NULL);
        ASSERT_NE(nullptr, hWnd);
        ASSERT_TRUE(wnd.Attach(hWnd));
        grid.SetGridWnd(&wnd);
    }
    void TearDown() override
    {
        grid.SetGridWnd(nullptr);
        if (HWND hWnd = wnd.Detach())
            ::DestroyWindow(hWnd);
    }

    // Puts one block on the clipboard as the given format; bytes as given, no terminator added.
    void PutOnClipboard(UINT nFormat, const void* pData, size_t nSize)
    {
        ASSERT_TRUE(::OpenClipboard(wnd.GetSafeHwnd()));
        ::EmptyClipboard();
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, nSize);
        ASSERT_NE(nullptr, h);
        std::memcpy(::GlobalLock(h), pData, nSize);
        ::GlobalUnlock(h);
        EXPECT_NE(nullptr, ::SetClipboardData(nFormat, h));
        ::CloseClipboard();
    }

    std::string ClipboardText()
    {
        std::string s;
        if (!::OpenClipboard(wnd.GetSafeHwnd()))
            return "<not opened>";
        if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
            const char* p = static_cast<const char*>(::GlobalLock(h));
            s.assign(p, strnlen(p, ::GlobalSize(h)));
            ::GlobalUnlock(h);
        } else {
            s = "<none>";
        }
        ::CloseClipboard();
        return s;
    }

    CWnd wnd;
    FakeGridCore grid;
};

TEST_F(ClipboardTest, CanPasteTextOnlyIntoWritableCells)
{
    PutOnClipboard(CF_TEXT, "pasted", 7);
    grid.Cell(1, 1).SetReadOnly(TRUE);
    CGXControl control(&grid);
    EXPECT_FALSE(control.CanPaste()); // not bound to a cell
    control.Init(1, 1);
    EXPECT_FALSE(control.CanPaste());
    control.Init(1, 2);
    EXPECT_TRUE(control.CanPaste());

    EXPECT_TRUE(control.Paste());
    ASSERT_EQ(1u, grid.valueStores.size());
    EXPECT_EQ("pasted", grid.valueStores[0].text);
    EXPECT_EQ(2u, grid.valueStores[0].col);

    // An empty clipboard has nothing to paste.
    ASSERT_TRUE(::OpenClipboard(wnd.GetSafeHwnd()));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(control.CanPaste());
    EXPECT_FALSE(control.Paste());
}

// A paste the cell does not take answers FALSE and stores nothing: a read-only cell, a read-only
// grid that locks its cells, a control bound to no cell.
TEST_F(ClipboardTest, PasteThatStoresNothingAnswersFalse)
{
    const struct {
        const char* name;
        BOOL bBound, bCellReadOnly, bGridLocked, bPasted;
    } cases[] = {
        {"writable", TRUE, FALSE, FALSE, TRUE},
        {"read-only cell", TRUE, TRUE, FALSE, FALSE},
        {"locked read-only grid", TRUE, FALSE, TRUE, FALSE},
        {"not bound", FALSE, FALSE, FALSE, FALSE},
    };
    CGXGridParam* pParam = new CGXGridParam;
    grid.SetParam(pParam, TRUE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(CF_TEXT, "pasted", 7);
        grid.valueStores.clear();
        grid.Cell(1, 1) = CGXStyle();
        grid.Cell(1, 1).SetReadOnly(c.bCellReadOnly);
        grid.readOnly = c.bGridLocked;
        pParam->m_nLockReadOnly = c.bGridLocked ? 1 : 0;
        CGXControl control(&grid);
        if (c.bBound)
            control.Init(1, 1);
        EXPECT_EQ(c.bPasted, control.Paste());
        EXPECT_EQ(c.bPasted ? 1u : 0u, grid.valueStores.size());
    }
    grid.readOnly = FALSE;
    pParam->m_nLockReadOnly = 0;
}

TEST_F(ClipboardTest, CopyPutsTheCurrentTextOnTheClipboard)
{
    PutOnClipboard(CF_TEXT, "before", 7);
    EditingControl control(&grid);
    control.Type(3, 4, "typed text");
    EXPECT_TRUE(control.Copy());
    EXPECT_EQ("typed text", ClipboardText());

    // An inactive control copies nothing (the grid copies cells then).
    control.active = FALSE;
    control.typed = "other";
    EXPECT_FALSE(control.Copy());
    EXPECT_EQ("typed text", ClipboardText());

    // Cut copies and empties the selection.
    control.active = TRUE;
    struct CutControl : EditingControl {
        using EditingControl::EditingControl;
        void ReplaceSel(LPCTSTR p) override { replaced = p; }
        std::string replaced = "none";
    } cutter(&grid);
    cutter.Type(3, 4, "cut me");
    EXPECT_TRUE(cutter.Cut());
    EXPECT_EQ("cut me", ClipboardText());
    EXPECT_EQ("", cutter.replaced);
}

TEST_F(ClipboardTest, PasteReadsABlockWithoutTerminatorWithinItsSize)
{
    // 64 letters and no terminator: the paste must stop at the block's end.
    char block[64];
    std::memset(block, 'x', sizeof block);
    PutOnClipboard(CF_TEXT, block, sizeof block);
    CGXControl control(&grid);
    control.Init(1, 1);
    ASSERT_TRUE(control.Paste());
    ASSERT_EQ(1u, grid.valueStores.size());
    const std::string& s = grid.valueStores[0].text;
    EXPECT_GE(s.size(), 1u);
    EXPECT_LE(s.size(), sizeof block + 16); // the platform may round the block up, never more
    EXPECT_EQ(std::string(std::min(s.size(), sizeof block), 'x'), s.substr(0, sizeof block));
}

TEST_F(ClipboardTest, ControlsOwnCheckRefusesAPaste)
{
    PutOnClipboard(CF_TEXT, "12a", 4);
    struct Digits : CGXControl {
        using CGXControl::CGXControl;
        BOOL ValidatePaste(const CString& s) override
        {
            return std::strspn((LPCTSTR)s, "0123456789") == (size_t)s.GetLength();
        }
    } control(&grid);
    control.Init(1, 1);
    EXPECT_FALSE(control.Paste());
    EXPECT_TRUE(grid.valueStores.empty());
    PutOnClipboard(CF_TEXT, "123", 4);
    EXPECT_TRUE(control.Paste());
    ASSERT_EQ(1u, grid.valueStores.size());
    EXPECT_EQ("123", grid.valueStores[0].text);
}

// A cut-and-paste feature that does nothing: its presence is what counts.
class NoCutPaste : public CGXGridCutPasteImp {
public:
#define GX_NOTHING_OP(member, ret, entry, op, params, args) \
    ret op GX_WITH_GRID_PARAMS params override { return ret(); }
    GX_CUTPASTE_ENTRIES(GX_NOTHING_OP, _)
#undef GX_NOTHING_OP
};

// With the grid's own style format on the clipboard, a grid that pastes styles takes the paste
// itself: the control neither offers nor does one. A grid without that feature leaves the text to
// the control.
TEST_F(ClipboardTest, GridsStyleFormatGoesToTheGridThatPastesStyles)
{
    UINT& nFormat = GXGetAppData()->m_uiStylesClipboardFormat;
    const UINT nOldFormat = nFormat;
    nFormat = ::RegisterClipboardFormatA("Grid Styles control test");
    ASSERT_NE(0u, nFormat);
    ASSERT_TRUE(::OpenClipboard(wnd.GetSafeHwnd()));
    ::EmptyClipboard();
    for (UINT f : {(UINT)CF_TEXT, nFormat}) {
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 5);
        std::memcpy(::GlobalLock(h), "text", 5);
        ::GlobalUnlock(h);
        EXPECT_NE(nullptr, ::SetClipboardData(f, h));
    }
    ::CloseClipboard();

    CGXControl control(&grid);
    control.Init(1, 1);
    EXPECT_TRUE(control.CanPaste());
    NoCutPaste cutPaste;
    grid.m_pCutPasteImp = &cutPaste;
    EXPECT_FALSE(control.CanPaste());
    EXPECT_FALSE(control.Paste());
    EXPECT_TRUE(grid.valueStores.empty());
    grid.m_pCutPasteImp = nullptr;
    EXPECT_TRUE(control.Paste());
    ASSERT_EQ(1u, grid.valueStores.size());
    EXPECT_EQ("text", grid.valueStores[0].text);
    nFormat = nOldFormat;
}

} // namespace
