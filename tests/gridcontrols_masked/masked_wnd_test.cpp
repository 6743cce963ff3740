// The masked edit cell in a grid window under Wine, driven by real key presses through the grid's
// own key handling: typing a phone number fills the input positions around the literals and
// refuses letters, Backspace and Delete shift the digits back across the literals, Delete on a
// cell not being edited empties it (also while the grid's own clipboard format is on the
// clipboard), and a paste of the shown form and of the typed digits alone give the same value;
// the cell's own clipboard format carries the typed digits; Replace All on the edited cell goes
// through the mask and typing goes on from its result; with the text-click option a click starts
// editing only on a drawn character, the caret at the input position there.
#include <gtest/gtest.h>

#include <string>

#include <afxwin.h>

#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXMaskControl.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

const char kPhone[] = "(###) ###-####";

void Chord(UINT vkModifier, UINT vk)
{
    INPUT in[4] = {};
    const UINT keys[4] = {vkModifier, vk, vk, vkModifier};
    for (int i = 0; i < 4; i++) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = (WORD)keys[i];
        in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, in, sizeof(INPUT));
}

bool PutClipboard(UINT nFormat, const char* psz, HWND hOwner)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    const size_t n = strlen(psz) + 1;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(::GlobalLock(h), psz, n);
    ::GlobalUnlock(h);
    const bool ok = ::SetClipboardData(nFormat, h) != nullptr;
    ::CloseClipboard();
    return ok;
}

CString GetClipboard(UINT nFormat, HWND hOwner)
{
    CString s;
    if (!::OpenClipboard(hOwner))
        return "<not open>";
    if (HANDLE h = ::GetClipboardData(nFormat)) {
        s = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    } else {
        s = "<none>";
    }
    ::CloseClipboard();
    return s;
}

class MaskedWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "masked test", CRect(60, 60, 640, 320), CRect(0, 0, 560, 240), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(6);
        m_grid.SetColCount(3);
        m_grid.SetColWidth(2, 2, 160);
        CGXStyle style;
        style.SetControl(CGXMaskControl::idControl).SetUserAttribute(CGXMaskControl::idInputMask, kPhone);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(1, 2, 6, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }
    CGXMaskControl* Mask()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXMaskControl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXMaskControl)) ? static_cast<CGXMaskControl*>(p) : nullptr;
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
        ASSERT_NE(Mask(), nullptr);
    }
    static void Key(UINT vk) { qel::ui::Keyboard::SendInputKey(vk); }
    static void Keys(const char* psz)
    {
        for (; *psz; psz++)
            Key((UINT)(unsigned char)*psz);
    }
    CString WndText()
    {
        char buf[256] = {};
        if (Mask() != nullptr && Mask()->GetEditHwnd() != nullptr)
            ::GetWindowText(Mask()->GetEditHwnd(), buf, sizeof buf);
        return buf;
    }
    bool WaitText(const char* psz) { return PumpMessagesUntil([&] { return WndText() == psz; }, 3000); }
    bool WaitValue(ROWCOL nRow, ROWCOL nCol, const char* psz)
    {
        return PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, nCol) == psz; }, 3000);
    }
    void Settle() { PumpMessagesUntil([] { return false; }, 60); }

    HWND m_parent = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(MaskedWndTest, TypingAPhoneNumberFillsTheInputPositionsAndRefusesLetters)
{
    Focus(2, 2);
    Key('5'); // starts editing: the typed digit replaces the content
    ASSERT_TRUE(WaitText("(5__) ___-____")) << (LPCTSTR)WndText();
    EXPECT_TRUE(Mask()->IsActive());
    Keys("55X1234"); // the letter is refused, the digits skip the literals
    ASSERT_TRUE(WaitText("(555) 123-4___")) << (LPCTSTR)WndText();
    Keys("567");
    ASSERT_TRUE(WaitText("(555) 123-4567")) << (LPCTSTR)WndText();
    Key('9'); // full: insert mode changes nothing
    Settle();
    EXPECT_STREQ(WndText(), "(555) 123-4567");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(2, 2, "5551234567")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    EXPECT_FALSE(Mask()->IsActive());

    // Shown through the mask while not edited, stored as the digits alone.
    CString sShown;
    CGXStyle* pStyle = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(2, 2, pStyle);
    Mask()->GetControlText(sShown, 2, 2, NULL, *pStyle);
    m_grid.RecycleStyle(pStyle);
    EXPECT_STREQ(sShown, "(555) 123-4567");
}

TEST_F(MaskedWndTest, BackspaceAndDeleteShiftTheDigitsBackAcrossTheLiterals)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), "0123456789"));
    Focus(3, 2);
    Key(VK_HOME); // editing starts at the first input position, not on the "("
    ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
    ASSERT_STREQ(WndText(), "(012) 345-6789");
    Key(VK_DELETE);
    ASSERT_TRUE(WaitText("(123) 456-789_")) << (LPCTSTR)WndText();
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RIGHT); // past the literals, behind the ")" and the blank
    Key(VK_BACK); // deletes the digit before the literals
    ASSERT_TRUE(WaitText("(124) 567-89__")) << (LPCTSTR)WndText();
    Key(VK_END);
    Key(VK_BACK);
    ASSERT_TRUE(WaitText("(124) 567-8___")) << (LPCTSTR)WndText();
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(3, 2, "1245678")) << (LPCTSTR)m_grid.GetValueRowCol(3, 2);
}

// Left at the first input position, behind the leading "(", has nothing to move over in the cell:
// the grid takes it and the cell to the left becomes the current one. One input position further
// on, Left stays in the cell.
TEST_F(MaskedWndTest, LeftAtTheFirstInputPositionMovesToTheCellBefore)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), "0123456789"));
    Focus(4, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
    Key(VK_RIGHT);
    Key(VK_LEFT);
    Settle();
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(m_grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nCol, 2u) << "Left from the second input position stays in the cell";
    Key(VK_LEFT);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetCurrentCell(&nRow, &nCol) && nCol == 1; }, 3000))
        << "still in column " << nCol;
    EXPECT_EQ(nRow, 4u);
    EXPECT_STREQ(m_grid.GetValueRowCol(4, 2), "0123456789");
}

// Delete on a cell not being edited: an empty mask that Enter stores, or, with the parameter
// object's direct deletion, the grid clears the cell at once without an edit.
TEST_F(MaskedWndTest, DeleteEmptiesACellNotBeingEditedWhateverIsOnTheClipboard)
{
    for (BOOL bDirect : {FALSE, TRUE}) {
        SCOPED_TRACE(bDirect ? "direct deletion" : "edit");
        m_grid.GetParam()->m_bDirectDeletion = bDirect;
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), "0123456789"));
        // The grid's own clipboard format waiting to be pasted is no reason to keep Delete from the cell.
        const UINT nStyles = GXGetAppData()->m_uiStylesClipboardFormat;
        ASSERT_TRUE(PutClipboard(nStyles != 0 ? nStyles : ::RegisterClipboardFormat("Grid Styles"), "styles",
                                 m_grid.m_hWnd));
        Focus(4, 2);
        EXPECT_FALSE(Mask()->IsActive());
        Key(VK_DELETE);
        if (bDirect) {
            ASSERT_TRUE(WaitValue(4, 2, "")) << (LPCTSTR)m_grid.GetValueRowCol(4, 2);
            EXPECT_FALSE(Mask()->IsActive());
        } else {
            ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive() && WndText() == "(___) ___-____"; }, 3000))
                << (LPCTSTR)WndText();
            EXPECT_STREQ(m_grid.GetValueRowCol(4, 2), "0123456789");
            Key(VK_RETURN);
            ASSERT_TRUE(WaitValue(4, 2, ""));
        }
    }
}

TEST_F(MaskedWndTest, PastingTheShownFormOrTheDigitsAloneGivesTheSameValue)
{
    struct Case {
        ROWCOL nRow;
        const char* pszClip;
        const char* pszValue;
    };
    const Case cases[] = {
        {1, "(012) 345-6789", "0123456789"},
        {5, "0123456789", "0123456789"},
        {6, "(0x2) 345-6789", "777"}, // fits neither form: the content stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszClip);
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(c.nRow, 2), "777"));
        Focus(c.nRow, 2);
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
        Chord(VK_SHIFT, VK_END); // the whole content selected
        Settle();
        ASSERT_TRUE(PutClipboard(CF_TEXT, c.pszClip, m_grid.m_hWnd));
        Chord(VK_CONTROL, 'V');
        if (c.nRow == 6) {
            Settle();
            EXPECT_STREQ(WndText(), "(777) ___-____");
        } else {
            ASSERT_TRUE(WaitText("(012) 345-6789")) << (LPCTSTR)WndText();
        }
        Key(VK_RETURN);
        ASSERT_TRUE(WaitValue(c.nRow, 2, c.pszValue)) << (LPCTSTR)m_grid.GetValueRowCol(c.nRow, 2);
    }
}

// Typed characters that equal the prompt are stored as typed; a paste longer than the room left
// behind the caret puts nothing in.
TEST_F(MaskedWndTest, TypedPromptCharactersAreStoredAndAPasteThatDoesNotFitIsRefused)
{
    const struct {
        const char* pszMask;
        const char* pszPrompt;
        const char* pszKeys;
        const char* pszValue;
    } cases[] = {{"####", "0", "1000", "1000"}, {"####", "0", "1020", "1020"}, {"&&&&&", "", "A\xBD" /* '_' */ "B", "a_b"}};
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszKeys);
        CGXStyle style;
        style.SetControl(CGXMaskControl::idControl).SetUserAttribute(CGXMaskControl::idInputMask, c.pszMask);
        style.SetUserAttribute(CGXMaskControl::idPromptChar, c.pszPrompt);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, 3), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        Focus(nRow, 3);
        for (const char* p = c.pszKeys; *p; p++) {
            if (*p == '\xBD')
                Chord(VK_SHIFT, VK_OEM_MINUS);
            else
                Key((UINT)(unsigned char)*p);
        }
        Settle();
        Key(VK_RETURN);
        EXPECT_TRUE(WaitValue(nRow, 3, c.pszValue)) << (LPCTSTR)m_grid.GetValueRowCol(nRow, 3);
        nRow++;
    }

    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), "012"));
    Focus(4, 2);
    Key(VK_END);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
    ASSERT_TRUE(PutClipboard(CF_TEXT, "34567890", m_grid.m_hWnd));
    Chord(VK_CONTROL, 'V');
    Settle();
    EXPECT_STREQ(WndText(), "(012) ___-____");
    ASSERT_TRUE(PutClipboard(CF_TEXT, "3456789", m_grid.m_hWnd));
    Chord(VK_CONTROL, 'V');
    ASSERT_TRUE(WaitText("(012) 345-6789")) << (LPCTSTR)WndText();
    Key(VK_RETURN);
    EXPECT_TRUE(WaitValue(4, 2, "0123456789")) << (LPCTSTR)m_grid.GetValueRowCol(4, 2);
}

// A paste over a selection replaces the selection only, in insert and in overwrite mode (Insert
// switches): the digits behind it move up and none is written over. Typing over the selection
// does the same.
TEST_F(MaskedWndTest, APasteOverASelectionReplacesItInEitherMode)
{
    const struct {
        const char* name;
        bool bOverwrite, bType;
    } cases[] = {
        {"insert mode", false, false},
        {"overwrite mode", true, false},
        {"typed in overwrite mode", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), "0123456789"));
        Focus(3, 2);
        Key(VK_HOME); // the caret behind the "("
        ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
        if ((Mask()->IsInsertMode() != FALSE) == c.bOverwrite) {
            Key(VK_INSERT); // switches the mode
            ASSERT_TRUE(PumpMessagesUntil([&] { return (Mask()->IsInsertMode() != FALSE) != c.bOverwrite; }, 3000));
        }
        Chord(VK_SHIFT, VK_RIGHT);
        Chord(VK_SHIFT, VK_RIGHT); // "01" selected
        Settle();
        if (c.bType) {
            Key('9');
        } else {
            ASSERT_TRUE(PutClipboard(CF_TEXT, "9", m_grid.m_hWnd));
            Chord(VK_CONTROL, 'V');
        }
        ASSERT_TRUE(WaitText("(923) 456-789_")) << (LPCTSTR)WndText();
        Key(VK_RETURN);
        ASSERT_TRUE(WaitValue(3, 2, "923456789")) << (LPCTSTR)m_grid.GetValueRowCol(3, 2);
    }
}

TEST_F(MaskedWndTest, CopyPutsTheTypedDigitsInTheCellsOwnFormatAndShiftInsertPastesThem)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(1, 2), "5551234567"));
    Focus(1, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
    Chord(VK_SHIFT, VK_END);
    Settle();
    Chord(VK_CONTROL, 'C');
    const UINT nMask = ::RegisterClipboardFormat("GX_MASKDATA");
    ASSERT_TRUE(PumpMessagesUntil([&] { return GetClipboard(nMask, m_grid.m_hWnd) == "5551234567"; }, 3000))
        << (LPCTSTR)GetClipboard(nMask, m_grid.m_hWnd);
    // As text, the selection as shown: from the first input position on.
    EXPECT_STREQ(GetClipboard(CF_TEXT, m_grid.m_hWnd), "555) 123-4567");
    Key(VK_ESCAPE);
    Settle();

    Focus(2, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
    Chord(VK_SHIFT, VK_INSERT);
    ASSERT_TRUE(WaitText("(555) 123-4567")) << (LPCTSTR)WndText();
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(2, 2, "5551234567"));
}

TEST_F(MaskedWndTest, ReplaceAllOnTheEditedCellGoesThroughTheMaskAndTypingGoesOnFromIt)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "5551234"));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), "5550000000"));
    Focus(2, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
    EXPECT_TRUE(m_grid.ReplaceAllText("555", "9", FALSE));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "91234");
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 2), "90000000");
    ASSERT_TRUE(m_grid.IsCurrentCell(2, 2));
    if (!Mask()->IsActive())
        Key(VK_HOME);
    ASSERT_TRUE(WaitText("(912) 34_-____")) << (LPCTSTR)WndText();
    Key(VK_END);
    Key('7'); // the next key works on the replaced content, it does not bring the old one back
    ASSERT_TRUE(WaitText("(912) 347-____")) << (LPCTSTR)WndText();
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(2, 2, "912347")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
}

TEST_F(MaskedWndTest, WithTheTextClickOptionAClickStartsEditingOnADrawnCharacterOnly)
{
    m_grid.GetParam()->m_wActivateCell = GXCellWindow::activateOnTextClick;
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), "5551234"));
    Focus(1, 2);
    CGXMaskControl* pControl = Mask();
    // The x of the middle of character n of the shown text "(555) 123-4___", drawn left-aligned.
    auto CharX = [&](ROWCOL nRow, int n) {
        pControl->Init(nRow, 2);
        CRect rectItem = m_grid.CalcRectFromCell(nRow, 2);
        const CRect text = pControl->GetCellRect(nRow, 2, &rectItem);
        CClientDC dc(&m_grid);
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(nRow, 2, pStyle);
        CFont* pOld = pControl->LoadFont(&dc, *pStyle, NULL);
        SIZE before = {0, 0}, upTo = {0, 0};
        ::GetTextExtentPoint32(dc.m_hDC, "(555) 123-4___", n, &before);
        ::GetTextExtentPoint32(dc.m_hDC, "(555) 123-4___", n + 1, &upTo);
        if (pOld != nullptr)
            dc.SelectObject(pOld);
        m_grid.RecycleStyle(pStyle);
        return POINT{text.left + (before.cx + upTo.cx) / 2, (text.top + text.bottom) / 2};
    };
    const struct {
        ROWCOL nRow;
        int nChar;
        bool bEdits;
        int nCaret;
    } cases[] = {
        {2, 1, false, 0}, // an empty cell shows nothing: nothing to hit where a digit would be
        {3, 4, true, 6},  // the ")" hit: the caret goes to the next input position
        {3, 12, true, 11}, // a prompt beyond the typed digits: the caret stops behind them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.nRow << " char " << c.nChar);
        const POINT pt = CharX(c.nRow, c.nChar);
        Focus(c.nRow, 2);
        realmouse::Press(m_grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([&] { return pControl->IsActive() != FALSE; }, c.bEdits ? 3000 : 300);
        EXPECT_TRUE(m_grid.IsCurrentCell(c.nRow, 2));
        EXPECT_EQ(pControl->IsActive() != FALSE, c.bEdits);
        if (pControl->IsActive()) {
            DWORD nStart = 0, nEnd = 0;
            ::SendMessage(pControl->GetEditHwnd(), EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd);
            EXPECT_EQ((int)nStart, c.nCaret);
            EXPECT_EQ((int)nEnd, c.nCaret);
            Key(VK_ESCAPE);
            Settle();
        }
    }
}

// What a mask cell copies pastes back as the value it holds, where the shown text alone cannot
// tell a typed prompt character from an empty position: every way out (the grid's copy with its
// own format, that copy's text alone as another program leaves it, the edited cell's own copy)
// with every way in (the grid's paste over a value and into an empty cell, Ctrl+V in the edited
// cell), with real keys.
TEST_F(MaskedWndTest, WhatACellCopiesPastesBackAsTheValueItHolds)
{
    const struct {
        const char* pszMask;
        const char* pszPrompt;
        const char* pszValue;
        const char* pszOther; // what the target cells hold before the paste
    } values[] = {
        {"####", "0", "1000", "9999"}, {"####", "0", "1020", "9999"}, {"####", "0", "1", "9999"},
        {"&&&&&", "", "aa_b", "zzzzz"}, {"&&&&&", "", "aa b", "zzzzz"},
    };
    enum Out { gridCopy, textOnly, cellCopy };
    enum In { gridOverValue, gridIntoEmpty, inTheCell };
    const char* const outNames[] = {"the grid's copy", "its text alone", "the edited cell's copy"};
    const char* const inNames[] = {"the grid's paste over a value", "the grid's paste into an empty cell",
                                   "Ctrl+V in the edited cell"};
    for (const auto& v : values)
    for (Out out : {gridCopy, textOnly, cellCopy})
    for (In in : {gridOverValue, gridIntoEmpty, inTheCell}) {
        SCOPED_TRACE(std::string(v.pszValue) + " under " + v.pszMask + ", " + outNames[out] + ", " + inNames[in]);
        CGXStyle style;
        style.SetControl(CGXMaskControl::idControl).SetUserAttribute(CGXMaskControl::idInputMask, v.pszMask);
        style.SetUserAttribute(CGXMaskControl::idPromptChar, v.pszPrompt);
        style.SetValue(v.pszValue);
        m_grid.SetStyleRange(CGXRange(1, 3), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo); // FALSE: no change
        style.SetValue(in == gridIntoEmpty ? "" : v.pszOther);
        m_grid.SetStyleRange(CGXRange(2, 3), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo);
        ASSERT_STREQ(m_grid.GetValueRowCol(1, 3), v.pszValue);
        ASSERT_STREQ(m_grid.GetValueRowCol(2, 3), in == gridIntoEmpty ? "" : v.pszOther);
        ::OpenClipboard(m_grid.m_hWnd);
        ::EmptyClipboard();
        ::CloseClipboard();
        Focus(1, 3);
        if (out == cellCopy) {
            Key(VK_HOME);
            ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
            Chord(VK_SHIFT, VK_END);
            Settle();
        }
        Chord(VK_CONTROL, 'C');
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsClipboardFormatAvailable(CF_TEXT) != FALSE; }, 3000));
        if (out == cellCopy) {
            Key(VK_ESCAPE);
            Settle();
        }
        if (out == textOnly) {
            const CString sText = GetClipboard(CF_TEXT, m_grid.m_hWnd);
            ASSERT_TRUE(PutClipboard(CF_TEXT, sText, m_grid.m_hWnd));
        }
        Focus(2, 3);
        if (in == inTheCell) {
            Key(VK_HOME);
            ASSERT_TRUE(PumpMessagesUntil([&] { return Mask()->IsActive(); }, 3000));
            Chord(VK_SHIFT, VK_END);
            Settle();
        }
        Chord(VK_CONTROL, 'V');
        Settle();
        if (in == inTheCell)
            Key(VK_RETURN);
        EXPECT_TRUE(WaitValue(2, 3, v.pszValue))
            << "[" << (LPCTSTR)m_grid.GetValueRowCol(2, 3) << "], pasted from ["
            << (LPCTSTR)GetClipboard(CF_TEXT, m_grid.m_hWnd) << "]";
        Key(VK_ESCAPE);
        Settle();
    }
}

} // namespace
