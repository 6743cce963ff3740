// What the window tests of the combo cells share: a grid window in a host at a screen place, the
// keyboard focus on a cell, Alt+Down and single keys as the keyboard sends them, and the dropped
// list of a combo cell with its own list (CGXComboBox and the cells derived from it).
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXComboBox.h"
#include "CGXGridCombo.h"
#include "CGXGridWnd.h"
#include "GXGridEngine.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

class ComboWndFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void TearDown() override
    {
        if (m_grid.m_hWnd != nullptr)
            m_grid.DestroyWindow();
        if (m_parent != nullptr)
            ::DestroyWindow(m_parent);
    }
    // The host at a screen rectangle, the grid filling it, with the rows and columns given.
    void HostAt(const char* pszTitle, const CRect& rectHost, ROWCOL nRows, ROWCOL nCols)
    {
        m_parent = CreateGridHost(m_grid, pszTitle, rectHost, CRect(0, 0, rectHost.Width(), rectHost.Height()), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(nRows);
        m_grid.SetColCount(nCols);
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
    // Alt+Down as the keyboard sends it.
    static void AltDown()
    {
        INPUT in[4] = {};
        const WORD keys[4] = {VK_MENU, VK_DOWN, VK_DOWN, VK_MENU};
        for (int i = 0; i < 4; i++) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wVk = keys[i];
            in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(4, in, sizeof(INPUT));
    }
    static HWND ListHwnd(CGXComboBox* p)
    {
        CGXGridCombo* pPopup = p->GetPopup();
        return pPopup != nullptr && pPopup->GetListBox() != nullptr ? pPopup->GetListBox()->m_hWnd : nullptr;
    }
    // Alt+Down, then the list open with the keyboard.
    static bool DropList(CGXComboBox* p)
    {
        AltDown();
        return PumpMessagesUntil([&] { return ListHwnd(p) != nullptr && ::GetFocus() == ListHwnd(p); }, 3000);
    }
    static bool WaitClosed(CGXComboBox* p)
    {
        return PumpMessagesUntil([&] { return p->GetPopup() == nullptr; }, 3000);
    }

    HWND m_parent = nullptr;
    CGXGridWnd m_grid;
};
