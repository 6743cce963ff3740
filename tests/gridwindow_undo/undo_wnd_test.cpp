// Undo and redo in a grid window under Wine: a value typed with real keys and stored with Enter
// goes back with Ctrl+Z and comes again with Ctrl+R; removed rows come back with their values and
// heights; Undo while a cell is being edited only drops the edit; the Undo and Redo menu items
// read the name of what they would undo or redo and are greyed when there is nothing; a range name
// set in a grid that keeps names goes and comes back through the Edit menu of a frame, chosen with
// real keys. A value typed again over the same value ends the edit as a store does (Return, Tab or a
// click elsewhere) and records no step, in every kind of edited cell tried.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "CGXEditControl.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "GXGridEngine.h"
#include "RangeNameGrid.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace undo_wnd_test {

namespace {

const UINT kIdUndo = 0xE12B; // the framework's Edit Undo and Redo command ids
const UINT kIdRedo = 0xE12C;

class UndoWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "undo test", CRect(60, 60, 600, 320), CRect(0, 0, 520, 240), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(6);
        m_grid.SetColCount(4);
        ASSERT_NE(m_grid.m_pCommandFactory, nullptr);
        // The grid's own set-up is not something to undo.
        m_grid.GetParam()->EmptyRedoList();
        while (!m_grid.GetParam()->m_UndoList.IsEmpty())
            delete m_grid.GetParam()->m_UndoList.RemoveHead();
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
    }
    static void Key(UINT vk) { qel::ui::Keyboard::SendInputKey(vk); }
    static void Keys(const char* psz)
    {
        for (; *psz; psz++)
            Key((UINT)(unsigned char)*psz);
    }
    bool WaitValue(ROWCOL nRow, ROWCOL nCol, const char* psz)
    {
        return PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, nCol) == psz; }, 3000);
    }
    CGXEditControl* Edit()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXEditControl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
    }

    HWND m_parent = nullptr;
    RangeNameGridT<CGXGridWnd> m_grid;
};

// A frame with an Edit menu whose Undo and Redo items the grid words and carries out, as an
// application's frame does: WM_INITMENUPOPUP asks the grid for each item's text and state,
// WM_COMMAND runs Undo or Redo.
class EditMenuFrame {
public:
    explicit EditMenuFrame(CGXGridCore* pGrid) : m_pGrid(pGrid)
    {
        static const bool registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &EditMenuFrame::WndProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = "QelEditMenuFrame";
            return ::RegisterClassA(&wc) != 0;
        }();
        if (!registered)
            return;
        HMENU hEdit = ::CreatePopupMenu();
        ::AppendMenuA(hEdit, MF_STRING, kIdUndo, "&Undo %1");
        ::AppendMenuA(hEdit, MF_STRING, kIdRedo, "&Redo %1");
        HMENU hBar = ::CreateMenu();
        ::AppendMenuA(hBar, MF_POPUP, (UINT_PTR)hEdit, "&Edit");
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, "QelEditMenuFrame", "edit menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80,
                                   380, 300, 120, nullptr, hBar, ::GetModuleHandleA(nullptr), this);
    }
    ~EditMenuFrame()
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd); // destroys the menu with it
    }
    // Edit, then the item with this mnemonic, typed with real keys into the frame.
    bool Choose(UINT vkItem)
    {
        ::SetForegroundWindow(m_hWnd);
        if (!PumpMessagesUntil([&] { return ::GetForegroundWindow() == m_hWnd; }, 2000))
            return false;
        const size_t nCommands = m_commands.size();
        INPUT in[6] = {};
        const WORD keys[6] = {VK_MENU, 'E', 'E', VK_MENU, (WORD)vkItem, (WORD)vkItem};
        for (int i = 0; i < 6; i++) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wVk = keys[i];
            in[i].ki.dwFlags = i == 2 || i == 3 || i == 5 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(6, in, sizeof(INPUT));
        return PumpMessagesUntil([&] { return m_commands.size() > nCommands; }, 3000);
    }

    HWND m_hWnd = nullptr;
    std::vector<std::string> m_items;  // each item's text and state at the last opening of the menu
    std::vector<UINT> m_commands;      // the commands carried out
    std::vector<BOOL> m_answers;       // what the grid answered when each item was worded

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_NCCREATE)
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                                (LONG_PTR)reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        auto* self = reinterpret_cast<EditMenuFrame*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (self && nMsg == WM_INITMENUPOPUP) {
            self->Word((HMENU)wParam);
            return 0;
        }
        if (self && nMsg == WM_COMMAND && (LOWORD(wParam) == kIdUndo || LOWORD(wParam) == kIdRedo)) {
            self->m_commands.push_back(LOWORD(wParam));
            if (LOWORD(wParam) == kIdUndo)
                self->m_pGrid->Undo();
            else
                self->m_pGrid->Redo();
            return 0;
        }
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    void Word(HMENU hMenu)
    {
        m_items.clear();
        CMenu menu;
        menu.Attach(hMenu);
        for (UINT nIndex = 0; nIndex < 2; nIndex++) {
            CCmdUI ui;
            ui.m_pMenu = &menu;
            ui.m_nIndex = nIndex;
            ui.m_nIndexMax = 2;
            ui.m_nID = nIndex == 0 ? kIdUndo : kIdRedo;
            m_answers.push_back(nIndex == 0 ? m_pGrid->UpdateUndoMenuText(&ui) : m_pGrid->UpdateRedoMenuText(&ui));
            char sz[256] = {};
            ::GetMenuStringA(hMenu, ui.m_nID, sz, sizeof sz, MF_BYCOMMAND);
            const bool bGrey = (::GetMenuState(hMenu, ui.m_nID, MF_BYCOMMAND) & MF_GRAYED) != 0;
            m_items.push_back(std::string(sz) + (bGrey ? " (grey)" : ""));
        }
        menu.Detach();
    }

    CGXGridCore* m_pGrid;
};

TEST_F(UndoWndTest, CtrlZTakesATypedValueBackAndCtrlRBringsItAgain)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "old"));
    Focus(2, 2);
    Keys("NEW");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(2, 2, "new")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    CtrlChord('Z');
    EXPECT_TRUE(WaitValue(2, 2, "old")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    CtrlChord('R');
    EXPECT_TRUE(WaitValue(2, 2, "new")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    CtrlChord('Z');
    CtrlChord('Z');
    EXPECT_TRUE(WaitValue(2, 2, "")) << "both changes undone";
}

TEST_F(UndoWndTest, CtrlZBringsRemovedRowsBackWithValuesAndHeights)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 1), "three"));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), "four"));
    // Row 6 is given the same height: it shows what row 4 must show again, whatever font the
    // grid measures by the time of the undo (it measures the standard font again on the focus).
    ASSERT_TRUE(m_grid.SetRowHeight(4, 4, 37));
    ASSERT_TRUE(m_grid.SetRowHeight(6, 6, 37));
    LONG nStored = 0;
    ASSERT_TRUE(m_grid.GetParam()->m_RowHeights.Lookup(4, nStored));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(5, 1), "five"));
    ASSERT_TRUE(m_grid.RemoveRows(3, 4));
    ASSERT_EQ(m_grid.GetRowCount(), 4u);
    ASSERT_STREQ(m_grid.GetValueRowCol(3, 1), "five");
    Focus(1, 1);
    CtrlChord('Z');
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetRowCount() == 6; }, 3000));
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), "three");
    EXPECT_STREQ(m_grid.GetValueRowCol(4, 2), "four");
    LONG nBack = 0;
    EXPECT_TRUE(m_grid.GetParam()->m_RowHeights.Lookup(4, nBack));
    EXPECT_EQ(nBack, nStored);
    EXPECT_EQ(m_grid.GetRowHeight(4), m_grid.GetRowHeight(6));
    EXPECT_FALSE(m_grid.GetParam()->m_RowHeights.Lookup(3, nBack)) << "row 3 had no height of its own";
    EXPECT_STREQ(m_grid.GetValueRowCol(5, 1), "five");
}

TEST_F(UndoWndTest, UndoWhileEditingOnlyDropsTheEdit)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(1, 3), "kept"));
    const INT_PTR nUndo = m_grid.GetParam()->m_UndoList.GetCount();
    Focus(1, 3);
    Keys("ZZ");
    ASSERT_TRUE(PumpMessagesUntil([&] { return Edit() && Edit()->IsActive() && Edit()->GetModify(); }, 3000));
    EXPECT_TRUE(m_grid.Undo());
    EXPECT_FALSE(Edit()->IsActive());
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 3), "kept");
    EXPECT_EQ(m_grid.GetParam()->m_UndoList.GetCount(), nUndo);
}

TEST_F(UndoWndTest, MenuItemsNameTheCommandAndAreGreyedWhenEmpty)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, kIdUndo, "&Undo %1\tCtrl+Z");
    menu.AppendMenu(MF_STRING, kIdRedo, "&Redo %1");
    auto update = [&](UINT nId, UINT nIndex, BOOL bUndo) {
        CCmdUI ui;
        ui.m_pMenu = &menu;
        ui.m_nID = nId;
        ui.m_nIndex = nIndex;
        if (bUndo)
            m_grid.UpdateUndoMenuText(&ui);
        else
            m_grid.UpdateRedoMenuText(&ui);
        char sz[256] = {};
        menu.GetMenuString(nId, sz, sizeof sz, MF_BYCOMMAND);
        const BOOL bGrey = (menu.GetMenuState(nId, MF_BYCOMMAND) & MF_GRAYED) != 0;
        return std::string(sz) + (bGrey ? " (grey)" : "");
    };
    EXPECT_EQ(update(kIdUndo, 0, TRUE), "&Undo \tCtrl+Z (grey)");
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 3), "x"));
    EXPECT_EQ(update(kIdUndo, 0, TRUE), "&Undo Cells\tCtrl+Z");
    EXPECT_EQ(update(kIdRedo, 1, FALSE), "&Redo  (grey)");
    ASSERT_TRUE(m_grid.InsertRows(2, 1));
    EXPECT_EQ(update(kIdUndo, 0, TRUE), "&Undo Insert Rows\tCtrl+Z");
    ASSERT_TRUE(m_grid.Undo());
    EXPECT_EQ(update(kIdRedo, 1, FALSE), "&Redo Insert Rows");
    EXPECT_EQ(update(kIdUndo, 0, TRUE), "&Undo Cells\tCtrl+Z");
    // A cell being edited is what Undo takes back first.
    Focus(3, 3);
    Keys("Q");
    ASSERT_TRUE(PumpMessagesUntil([&] { return Edit() && Edit()->GetModify(); }, 3000));
    EXPECT_EQ(update(kIdUndo, 0, TRUE), "&Undo Current Cell\tCtrl+Z");
    menu.DestroyMenu();
}

TEST_F(UndoWndTest, ARangeNameGoesAndComesBackThroughTheEditMenu)
{
    const CGXRange rate(2, 2, 3, 3);
    ASSERT_TRUE(m_grid.SetRangeName("Rate", &rate));
    EditMenuFrame frame(&m_grid);
    ASSERT_NE(frame.m_hWnd, nullptr);

    ASSERT_TRUE(frame.Choose('U')) << "Undo was not chosen";
    EXPECT_EQ(frame.m_items, (std::vector<std::string>{"&Undo Set Range Name", "&Redo  (grey)"}));
    EXPECT_EQ(frame.m_commands.back(), kIdUndo);
    EXPECT_EQ(m_grid.Names(), "") << "the name is gone";

    ASSERT_TRUE(frame.Choose('R')) << "Redo was not chosen";
    EXPECT_EQ(frame.m_items, (std::vector<std::string>{"&Undo  (grey)", "&Redo Delete Range Name"}));
    EXPECT_EQ(frame.m_commands.back(), kIdRedo);
    EXPECT_EQ(m_grid.Names(), "Rate=2,2:3,3 ") << "the name is back with its range";
    EXPECT_EQ(frame.m_answers, (std::vector<BOOL>{TRUE, FALSE, FALSE, TRUE}));
}

// How the user leaves a cell whose text was typed again: Return, Tab or a click on another cell.
enum class Leave { Return, Tab, Click };

struct TypedAgain {
    const char* name;
    WORD nControl;        // the cell's kind
    const char* pszValue; // what the cell holds first
    const char* pszKeys;  // typed over it twice: a change, then the same value again
    Leave leave;
    const char* pszMask = nullptr;
};

class UndoTypedAgain : public UndoWndTest, public ::testing::WithParamInterface<TypedAgain> {
protected:
    // Types the keys into cell (2, 2) and leaves it; the edit has ended where the user went.
    void TypeAndLeave(CGXControl* pControl, ROWCOL& nRow, ROWCOL& nCol)
    {
        Focus(2, 2);
        Keys(GetParam().pszKeys);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && pControl->GetModify(); }, 3000));
        if (GetParam().leave == Leave::Return) {
            Key(VK_RETURN);
        } else if (GetParam().leave == Leave::Tab) {
            Key(VK_TAB);
        } else {
            const CRect rect = m_grid.CalcRectFromCell(3, 3);
            realmouse::Press(m_grid.m_hWnd, rect.CenterPoint(), MOUSEEVENTF_LEFTDOWN);
            realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, rect.CenterPoint()), MOUSEEVENTF_LEFTUP);
        }
        // Return ends the edit in the cell; Tab and the click go on to another.
        const bool bStays = GetParam().leave == Leave::Return;
        const bool bEnded = PumpMessagesUntil(
            [&] {
                return !pControl->IsActive() && ::GetKeyState(VK_LBUTTON) >= 0 && m_grid.IsCurrentCell(2, 2) == bStays;
            },
            3000);
        ASSERT_TRUE(bEnded) << "the edit did not end: " << (pControl->IsActive() ? "still active" : "the cell kept");
        ASSERT_TRUE(m_grid.GetCurrentCell(&nRow, &nCol));
    }
};

// The value typed again ends the edit as the first did, and records no step: one Ctrl+Z takes the
// first change back (seen failing: a second "Cells" step was recorded, so the first Ctrl+Z showed
// nothing).
TEST_P(UndoTypedAgain, EndsTheEditAndRecordsNoStep)
{
    const TypedAgain& t = GetParam();
    CGXStyle style;
    style.SetControl(t.nControl).SetValue(t.pszValue);
    if (t.pszMask)
        style.SetUserAttribute(51023, t.pszMask); // the input mask
    ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(2, 2), &style, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo));
    const CString sFirst = m_grid.GetValueRowCol(2, 2);
    CObList& undo = m_grid.GetParam()->m_UndoList;
    while (!undo.IsEmpty())
        delete undo.RemoveHead();
    CGXControl* pControl = m_grid.GetRegisteredControl(t.nControl);

    ROWCOL nRow = 0, nCol = 0;
    TypeAndLeave(pControl, nRow, nCol);
    const CString sTyped = m_grid.GetValueRowCol(2, 2);
    ASSERT_STRNE(sTyped, sFirst);
    ASSERT_EQ(undo.GetCount(), 1);

    ROWCOL nRowAgain = 0, nColAgain = 0;
    TypeAndLeave(pControl, nRowAgain, nColAgain);
    EXPECT_EQ(nRowAgain * 100 + nColAgain, nRow * 100 + nCol) << "the user went elsewhere";
    EXPECT_FALSE(pControl->GetModify());
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), sTyped);
    EXPECT_EQ(undo.GetCount(), 1) << "a step that changes nothing";

    CtrlChord('Z');
    EXPECT_TRUE(WaitValue(2, 2, sFirst)) << "the first Ctrl+Z left " << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoTypedAgain,
    ::testing::Values(TypedAgain{"EditReturn", 52512, "old", "NEW", Leave::Return},
                      TypedAgain{"EditTab", 52512, "old", "NEW", Leave::Tab},
                      TypedAgain{"EditClick", 52512, "old", "NEW", Leave::Click},
                      TypedAgain{"Spin", 52519, "5", "7", Leave::Tab},
                      TypedAgain{"Mask", 52535, "123", "456", Leave::Return, "###"},
                      TypedAgain{"Currency", 52545, "125", "200", Leave::Tab},
                      TypedAgain{"DateTime", 52544, "45327", "10022024", Leave::Click},
                      TypedAgain{"Password", 52537, "old", "NEW", Leave::Return},
                      TypedAgain{"ComboBox", 52517, "old", "NEW", Leave::Tab},
                      TypedAgain{"RichEdit", 52534, "old", "NEW", Leave::Tab}),
    [](const ::testing::TestParamInfo<TypedAgain>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace undo_wnd_test
