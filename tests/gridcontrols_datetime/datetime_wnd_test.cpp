// The date-time cell in a grid window under real input: typed digits fill a field and move on to
// the next, a month step from 31 January lands on the month's last day, the spin steps the current
// field (1 at once, then repeating, capped at 2 for minutes), the edited cell keeps its own font,
// the drop-down calendar opens above and right-aligned near the work area's bottom-right corner, and
// Delete empties only cells that may change, whichever window has the keyboard. Find and replace in
// an edited cell work field by field, the clipboard keys reach the edited field, a new format
// reaches the edited cell, and a click on a cell's margin starts no editing. The grid's drop-down
// calendar: a click only moves the focus day, a right click marks, a click elsewhere cancels, the
// notifications reach the date-time window, and it keeps the grid's own constants beside the toolkit's:
// colours, bevel width, panel styles and behaviour copies, days of other months, Space, the release,
// focus-move and 0x40000 rules, and calendar-time overloads.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "CGXBDateTimeCtrl.h"
#include "CGXBPanel.h"
#include "CGXBPopupCalendar.h"
#include "CGXBCalTitle.h"
#include "CGXBDayBar.h"
#include "CGXBDayBox.h"
#include "SECPopupCalendar.h"
#include "CGXDateTimeCtrl.h"
#include "CGXDateTimeWndPart.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

// Records the minute the window shows at every change it reports.
class RecordingGrid : public CGXGridWnd {
public:
    std::vector<int> minutes;
    int beeps = 0;
    CGXDateTimeCtrl* pControl = nullptr;
    void Beep(UINT nType = 0) override
    {
        ++beeps;
        CGXGridWnd::Beep(nType);
    }
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override
    {
        CGXGridWnd::OnModifyCell(nRow, nCol);
        if (pControl != nullptr && pControl->GetDateTimeWnd() != nullptr)
            minutes.push_back(pControl->GetDateTimeWnd()->GetDateTime().GetMinute());
    }
};

class DateTimeInGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void TearDown() override
    {
        if (m_grid.m_hWnd != nullptr)
            m_grid.DestroyWindow();
        if (m_parent != nullptr)
            ::DestroyWindow(m_parent);
    }
    void Host()
    {
        m_parent = CreateGridHost(m_grid, "date-time grid test", CRect(40, 40, 560, 240), CRect(0, 0, 520, 200), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(4);
        m_grid.SetColCount(2);
        m_grid.SetColWidth(1, 1, 260);
        m_grid.SetRowHeight(1, 1, 40);
    }
    CGXDateTimeCtrl* Use(const char* pszFormat, const char* pszValue, double dPoints = 0, ROWCOL nRow = 1)
    {
        CGXStyle style;
        style.SetControl(52543).SetValue(pszValue);
        style.SetUserAttribute(CGXDateTimeCtrl::idFormatType, "3");
        style.SetUserAttribute(CGXDateTimeCtrl::idCustomFormat, pszFormat);
        if (dPoints > 0)
            style.SetFont(CGXFont().SetSize(dPoints));
        m_grid.SetStyleRangeBasic(CGXRange(nRow, 1), &style);
        CGXControl* p = m_grid.GetRegisteredControl(52543);
        m_grid.pControl = p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXDateTimeCtrl)) ? static_cast<CGXDateTimeCtrl*>(p) : nullptr;
        return m_grid.pControl;
    }
    void Focus(ROWCOL nRow = 1)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, 1));
        qel::ui::Window(m_parent).BringToTop();
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 50);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
    }
    static void Key(UINT vk)
    {
        qel::ui::Keyboard::SendInputKey(vk);
        PumpMessagesUntil([] { return false; }, 60);
    }
    // Focus on cell (1, 1), Home, the digits and Return, each a real key.
    void TypeFromHome(CGXDateTimeCtrl* pControl, const char* pszDigits)
    {
        Focus();
        Key(VK_HOME);
        CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
        for (const char* p = pszDigits; *p != 0; p++)
            Key((UINT)*p);
        Key(VK_RETURN);
    }
    // Each character a real key, then the edit left by Return, or by a real click on a window beside
    // the grid when one is given.
    static void TypeThenLeave(const char* pszKeys, HWND beside)
    {
        for (const char* p = pszKeys; *p != 0; p++)
            Key((UINT)*p);
        if (beside == nullptr) {
            Key(VK_RETURN);
            return;
        }
        qel::ui::Window(beside).MouseClick();
        EXPECT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == beside; }, 3000));
    }
    // The id of the current gadget of the cell's window.
    static int CurrentField(CGXDateTimeWndPart* pWnd)
    {
        const int i = pWnd->GetCurrentGadget();
        return i >= 0 && i < pWnd->GetGadgetCount() ? pWnd->GetGadget(i)->GetID() : 0;
    }
    // The window's gadget of a kind (button 16384, spin 32768, a field id).
    static SECDTGadget* Gadget(CGXDateTimeWndPart* pWnd, int nID)
    {
        for (int i = 0; i < pWnd->GetGadgetCount(); i++)
            if (pWnd->GetGadget(i)->GetID() == nID)
                return pWnd->GetGadget(i);
        return nullptr;
    }

    RecordingGrid m_grid;
    HWND m_parent = nullptr;
};

// Digits typed at a cell that is not being edited start editing on the first field; a field that
// has all its digits hands over to the next one; Return stores the serial number.
TEST_F(DateTimeInGridTest, TypedDigitsFillFieldsAndMoveOn)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "36556"); // 31.01.2000
    ASSERT_NE(pControl, nullptr);
    Focus();
    Key('1');
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_NE(pWnd, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    // The format's gadgets: day, ".", month, ".", year after the button and the spin.
    std::vector<int> ids;
    for (int i = pWnd->GetFixedCount(); i < pWnd->GetGadgetCount(); i++)
        ids.push_back(pWnd->GetGadget(i)->GetID());
    EXPECT_EQ(ids, (std::vector<int>{SECDT_DAY, SECDT_LITERAL, SECDT_MONTH, SECDT_LITERAL, SECDT_YEAR4}));
    EXPECT_EQ(CurrentField(pWnd), SECDT_DAY);
    Key('5');
    EXPECT_EQ(CurrentField(pWnd), SECDT_MONTH);
    Key('0');
    Key('3');
    EXPECT_EQ(CurrentField(pWnd), SECDT_YEAR4);
    for (UINT c : {'2', '0', '0', '4'})
        Key(c);
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 15);
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 3);
    EXPECT_EQ(pWnd->GetDateTime().GetYear(), 2004);
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("38061"); }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

// Home starts editing on the first field; Right and Up step the month of 31 January to the last
// day of February. The window shows the cell's own 20-point font while it edits.
TEST_F(DateTimeInGridTest, MonthStepLandsOnTheLastDayAndTheCellKeepsItsFont)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "36556", 20); // 31.01.2000
    ASSERT_NE(pControl, nullptr);
    Focus();
    Key(VK_HOME);
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    Key(VK_RIGHT);
    EXPECT_EQ(CurrentField(pWnd), SECDT_MONTH);
    Key(VK_UP);
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 2);
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 29); // 2000 is a leap year
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 4);
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 29);

    // A repaint of the cell leaves the cell's font in the window.
    m_grid.Invalidate();
    m_grid.UpdateWindow();
    PumpMessagesUntil([] { return false; }, 50);
    LOGFONT lf = {};
    HFONT hFont = (HFONT)::SendMessage(pWnd->m_hWnd, WM_GETFONT, 0, 0);
    ASSERT_NE(hFont, nullptr);
    ::GetObject(hFont, sizeof lf, &lf);
    HDC hDC = ::GetDC(m_grid.m_hWnd);
    const int nExpected = ::MulDiv(20, ::GetDeviceCaps(hDC, LOGPIXELSY), 72);
    ::ReleaseDC(m_grid.m_hWnd, hDC);
    EXPECT_NEAR(std::abs(lf.lfHeight), nExpected, 2);
}

// A click on the spin's upper half steps the current field once at once; held, it repeats with
// steps of 1 for the first 20 repeats and of 2 after (minutes cap their steps at 2).
TEST_F(DateTimeInGridTest, SpinStepsTheCurrentField)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("HH:mm", "0.5"); // 12:00
    ASSERT_NE(pControl, nullptr);
    Focus();
    Key(VK_END); // editing on the last field: minutes
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    ASSERT_EQ(CurrentField(pWnd), SECDT_MINUTE);
    SECDTGadget* pSpin = Gadget(pWnd, SECDT_SPIN);
    ASSERT_NE(pSpin, nullptr);
    const RECT r = pSpin->GetRect();
    const POINT upper = {(r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4};
    const POINT lower = {(r.left + r.right) / 2, r.bottom - (r.bottom - r.top) / 4};

    realmouse::Press(pWnd->m_hWnd, lower, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(pWnd->m_hWnd, lower), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pWnd->GetDateTime().GetMinute() == 59; }, 2000));
    EXPECT_EQ(pWnd->GetDateTime().GetHour(), 12); // the minute wraps alone

    m_grid.minutes.clear();
    realmouse::Press(pWnd->m_hWnd, upper, MOUSEEVENTF_LEFTDOWN);
    // Held until the repeats have passed the 21st.
    PumpMessagesUntil([&] { return m_grid.minutes.size() >= 26; }, 8000);
    realmouse::Send(realmouse::ToScreen(pWnd->m_hWnd, upper), MOUSEEVENTF_LEFTUP);
    PumpMessagesUntil([] { return false; }, 100);
    ASSERT_GE(m_grid.minutes.size(), 26u);
    int previous = 59;
    for (size_t i = 0; i < m_grid.minutes.size(); i++) {
        const int step = (m_grid.minutes[i] - previous + 60) % 60;
        // The press itself and repeats 1-20 step by 1, later repeats by 2.
        EXPECT_EQ(step, i <= 20 ? 1 : 2) << i;
        previous = m_grid.minutes[i];
    }
}

// Alt+Down opens the calendar on the cell's date; Right moves the focus day and Return takes it,
// with the value's time of day kept.
TEST_F(DateTimeInGridTest, CalendarChoiceKeepsTheTimeOfDay)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy HH:mm", "36556.5"); // 31.01.2000 12:00
    ASSERT_NE(pControl, nullptr);
    Focus();
    INPUT in[4] = {};
    const WORD keys[4] = {VK_MENU, VK_DOWN, VK_DOWN, VK_MENU};
    for (int i = 0; i < 4; i++) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i];
        in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, in, sizeof(INPUT));
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] {
        return pWnd->GetGridPopup() != nullptr && ::GetFocus() == pWnd->GetGridPopup()->m_hWnd;
    }, 3000));
    CRect anchor, placed;
    pWnd->GetWindowRect(&anchor);
    pWnd->GetGridPopup()->GetWindowRect(&placed);
    EXPECT_EQ(placed.top, anchor.bottom); // room below the cell
    EXPECT_EQ(placed.left, anchor.left);
    qel::ui::Keyboard::Press(qel::ui::Window(pWnd->GetGridPopup()->m_hWnd), VK_RIGHT);
    qel::ui::Keyboard::Press(qel::ui::Window(pWnd->GetGridPopup()->m_hWnd), VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pWnd->GetGridPopup() == nullptr; }, 3000));
    const COleDateTime dt = pWnd->GetDateTime();
    EXPECT_EQ(dt.GetMonth(), 2);
    EXPECT_EQ(dt.GetDay(), 1);
    EXPECT_EQ(dt.GetHour(), 12);
    EXPECT_TRUE(pControl->GetModify());
    // The cell was being edited all along: Return stores the chosen day.
    EXPECT_TRUE(pControl->IsActive());
    Key(VK_RETURN);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("36557.5"); }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

// Digits typed with real keys over another day: a day the value's month lacks waits for the month
// and year typed after it (31032024 over 10.02.2024 is 31 March); a finished date that does not
// exist is refused with a beep at its last digit and the value stays as it was.
TEST_F(DateTimeInGridTest, ATypedDayIsKeptForTheDateBeingTyped)
{
    const struct {
        const char* format;
        const char* before;
        const char* digits;
        const char* stored; // nullptr: refused
    } cases[] = {
        {"dd.MM.yyyy", "45332", "31032024", "45382"}, // over 10.02.2024: 31.03.2024
        {"MM/dd/yyyy", "44941", "02292024", "45351"}, // over 01/15/2023: 02/29/2024
        {"dd.MM.yyyy", "45322", "30042023", "45046"}, // over 31.01.2024: 30.04.2023
        {"dd.MM.yyyy", "45332", "31022024", nullptr},
        {"MM/dd/yyyy", "45382", "04312024", nullptr},
    };
    Host();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " over " << c.before << ": " << c.digits);
        CGXDateTimeCtrl* pControl = Use(c.format, c.before);
        ASSERT_NE(pControl, nullptr);
        TypeFromHome(pControl, c.digits);
        if (c.stored != nullptr) {
            EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString(c.stored); }, 3000))
                << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
            continue;
        }
        // The last digit gave the value back; Return stores it as it was.
        EXPECT_TRUE(PumpMessagesUntil([&] { return !pControl->IsActive(); }, 3000));
        EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), c.before);
        if (pControl->IsActive())
            Key(VK_ESCAPE);
    }
}

// A typed date that does not exist gives back the whole value the typing started from, time of day
// included, and the field refused takes the typing that goes on; a typed day waiting for a month
// that has it when the focus leaves the grid is refused the same way. The edit ends with Return or
// with a real click on a window beside the grid, which stores the cell.
TEST_F(DateTimeInGridTest, ARefusedTypedDateLeavesTheValueAsItWas)
{
    const struct {
        const char* format;
        COleDateTime before;
        const char* digits;
        bool click; // else Return
        COleDateTime stored;
    } cases[] = {
        {"dd.MM.yyyy HH:mm", COleDateTime(2024, 2, 10, 13, 45, 0), "29022023", true, COleDateTime(2024, 2, 10, 13, 45, 0)},
        {"HH:mm MM/dd/yyyy", COleDateTime(2023, 1, 15, 8, 30, 0), "211702302024", true, COleDateTime(2023, 1, 15, 8, 30, 0)},
        {"dd.MM.yyyy", COleDateTime(2024, 1, 10, 0, 0, 0), "3104", true, COleDateTime(2024, 1, 10, 0, 0, 0)},
        {"d.M.yyyy", COleDateTime(2024, 2, 10, 0, 0, 0), "29022023" "2028", false, COleDateTime(2028, 2, 10, 0, 0, 0)},
        // A month name typed last takes the next month beginning with the letters that has the
        // day (A and Jul after the 31st: August and July); letters no such month begins with are
        // refused.
        {"dd yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "312024A", false, COleDateTime(2024, 8, 31, 0, 0, 0)},
        {"dd yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "312024JUL", false, COleDateTime(2024, 7, 31, 0, 0, 0)},
        {"dd yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "312024AP", false, COleDateTime(2024, 1, 10, 0, 0, 0)},
        {"dd yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "312024N", true, COleDateTime(2024, 1, 10, 0, 0, 0)},
    };
    Host();
    HWND beside = ::CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 600, 60, 120, 24, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(beside, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " over " << c.before.Format("%Y-%m-%d %H:%M") << ": " << c.digits);
        CString sBefore;
        sBefore.Format("%.10f", double(c.before.m_dt));
        CGXDateTimeCtrl* pControl = Use(c.format, sBefore);
        ASSERT_NE(pControl, nullptr);
        Focus();
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive(); }, 3000));
        TypeThenLeave(c.digits, c.click ? beside : nullptr);
        const auto stored = [&] { return std::atof(m_grid.GetValueRowCol(1, 1)); };
        EXPECT_TRUE(PumpMessagesUntil([&] { return !pControl->IsActive() && std::fabs(stored() - c.stored.m_dt) < 1e-6; }, 3000))
            << "stored " << COleDateTime(DATE(stored())).Format("%Y-%m-%d %H:%M") << " (" << stored() << "), active "
            << pControl->IsActive();
        if (pControl->IsActive())
            Key(VK_ESCAPE);
    }
    ::DestroyWindow(beside);
}

// An empty cell's window stands in with today's date: a typed date that does not exist, refused,
// gives that back and leaves the cell empty, after Return or a held day the focus leaves; today's
// date typed in full is stored.
TEST_F(DateTimeInGridTest, ARefusedDateLeavesAnEmptyCellEmpty)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const CString sToday = now.Format("%d%m%Y");
    char today[16];
    std::snprintf(today, sizeof today, "%.0f", std::floor(double(COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0).m_dt)));
    const struct {
        const char* digits;
        bool click; // else Return
        const char* stored;
    } cases[] = {
        {"29022023", false, ""},
        {"31042023", false, ""},
        {"3104", true, ""},
        {(LPCTSTR)sToday, false, today},
    };
    Host();
    HWND beside = ::CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 600, 60, 120, 24, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(beside, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "");
        ASSERT_NE(pControl, nullptr);
        Focus();
        TypeThenLeave(c.digits, c.click ? beside : nullptr);
        EXPECT_TRUE(PumpMessagesUntil([&] { return !pControl->IsActive(); }, 3000));
        EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), c.stored);
        if (pControl->IsActive())
            Key(VK_ESCAPE);
    }
    ::DestroyWindow(beside);
}

// Digits that do not fill their field yet ("5" in a two-digit day) are the field's value when the
// edit ends: Return and Tab store them as the day, month, year or hour typed.
TEST_F(DateTimeInGridTest, DigitsNotFillingTheirFieldAreStored)
{
    const struct {
        const char* format;
        const char* before;
        std::vector<UINT> keys;
        const char* stored;
    } cases[] = {
        {"dd.MM.yyyy", "45332", {'5', VK_RETURN}, "45327"},             // over 10.02.2024: 05.02.2024
        {"dd.MM.yyyy", "45332", {VK_RIGHT, '3', VK_RETURN}, "45361"},   // 10.03.2024
        {"dd.MM.yyyy", "45332", {VK_RIGHT, VK_RIGHT, '1', '9', '9', VK_RETURN}, "-621235"}, // 10.02.0199
        {"HH:mm", "0.5", {'7', VK_RETURN}, "0.2916666666667"},          // 07:00
        {"dd.MM.yyyy", "45332", {'5', VK_TAB}, "45327"},
    };
    Host();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " over " << c.before << ", key " << c.keys.size());
        CGXDateTimeCtrl* pControl = Use(c.format, c.before);
        ASSERT_NE(pControl, nullptr);
        Focus();
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive(); }, 3000));
        for (UINT vk : c.keys)
            Key(vk);
        EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString(c.stored); }, 1000))
            << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
        if (pControl->IsActive())
            Key(VK_ESCAPE);
    }
}

// Home on a cell that is not being edited starts on the first field, End on the last, whatever
// field the window had in the cell edited before.
TEST_F(DateTimeInGridTest, HomeAndEndStartOnTheFirstAndTheLastField)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "45332");
    ASSERT_NE(pControl, nullptr);
    Use("dd.MM.yyyy", "45333", 0, 2);
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    for (UINT vk : {VK_END, VK_HOME, VK_END}) {
        const ROWCOL nRow = vk == VK_HOME ? 2 : 1;
        Focus(nRow);
        Key(vk);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
        EXPECT_EQ(CurrentField(pWnd), vk == VK_HOME ? SECDT_DAY : SECDT_YEAR4) << vk;
        Key(VK_ESCAPE);
    }
}

// The first and the last moment a value may have, typed with real keys: stored, shown again and
// the start of the next edit.
TEST_F(DateTimeInGridTest, TheFirstAndTheLastMomentAreKept)
{
    const struct {
        const char* digits;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"31129999235959", "2958465.999988", "31.12.9999 23:59:59"},
        {"01010100235959", "-657434.9999884", "01.01.100 23:59:59"},
    };
    Host();
    for (const auto& c : cases) {
        CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy HH:mm:ss", "45332");
        ASSERT_NE(pControl, nullptr);
        CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
        TypeFromHome(pControl, c.digits);
        EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString(c.stored); }, 3000))
            << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
        CString shown;
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(1, 1, pStyle);
        EXPECT_TRUE(pControl->GetControlText(shown, 1, 1, NULL, *pStyle));
        m_grid.RecycleStyle(pStyle);
        EXPECT_STREQ(shown, c.shown);
        ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive(); }, 3000));
        EXPECT_STREQ(pWnd->GetDateTime().Format("%Y-%m-%d %H:%M:%S"),
                     COleDateTime(DATE(std::atof(c.stored))).Format("%Y-%m-%d %H:%M:%S"));
        EXPECT_EQ(pWnd->GetDateTime().GetSecond(), 59);
        Key(VK_ESCAPE);
    }
}

// Delete, as a real key, on a cell that is not being edited (the grid window has the keyboard) and
// on one being edited (the date-time window has it): a changeable cell is emptied and leaves
// editing; a read-only cell keeps its value, and a read-only cell being looked at stays so.
TEST_F(DateTimeInGridTest, DeleteEmptiesOnlyCellsThatMayChange)
{
    const struct {
        BOOL bReadOnly;
        BOOL bEditing;
    } cases[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}};
    Host();
    // A row of its own for each case: a read-only cell refuses every later style, its own
    // read-only switch included.
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "read-only " << c.bReadOnly << ", editing " << c.bEditing);
        CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "36556", 0, nRow);
        ASSERT_NE(pControl, nullptr);
        if (c.bReadOnly) {
            CGXStyle ro;
            ro.SetReadOnly(TRUE);
            ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, 1), &ro, gxOverride));
        }
        Focus(nRow);
        CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
        ASSERT_NE(pWnd, nullptr);
        if (c.bEditing) {
            Key(VK_HOME);
            ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
        } else {
            ASSERT_FALSE(pControl->IsActive());
            ASSERT_EQ(::GetFocus(), m_grid.m_hWnd);
        }
        Key(VK_DELETE);
        PumpMessagesUntil([] { return false; }, 100);
        EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 1), c.bReadOnly ? "36556" : "");
        EXPECT_EQ(pControl->IsActive(), c.bEditing && c.bReadOnly);
        if (pControl->IsActive())
            Key(VK_ESCAPE);
        nRow++;
    }
}

// Ctrl held with a key, then what it caused handled.
void CtrlChordHandled(UINT vk)
{
    CtrlChord(vk);
    PumpMessagesUntil([] { return false; }, 80);
}

// Find Next in a cell being edited searches its fields (a month name containing the text, a number
// equal to it) from the last hit on, then the cells below by their shown text, where the hit's
// field is made current. Replace puts the text into the found field (the date stays a date) and
// Replace All changes every field that shows exactly the text, in cells that may change.
TEST_F(DateTimeInGridTest, FindAndReplaceWorkFieldByField)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd MMM yyyy", "36556", 0, 1); // 31 Jan 2000
    ASSERT_NE(pControl, nullptr);
    Use("dd MMM yyyy", "36557", 0, 2);                             // 01 Feb 2000
    Use("dd MMM yyyy", "36892", 0, 3);                             // 01 Jan 2001
    Use("dd MMM yyyy", "36161", 0, 4);                             // 01 Jan 1999, read-only
    CGXStyle ro;
    ro.SetReadOnly(TRUE);
    ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(4, 1), &ro, gxOverride));
    Focus(1);
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    // A typed day: the window's value is 15 Jan 2000, the cell's still 31 Jan.
    Key('1');
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    Key('5');
    ASSERT_EQ(pWnd->GetDateTime().GetDay(), 15);
    ASSERT_STREQ(m_grid.GetValueRowCol(1, 1), "36556");

    EXPECT_TRUE(m_grid.FindNextText("jan", TRUE, FALSE));
    EXPECT_EQ(CurrentField(pWnd), SECDT_MONTHNAME);
    EXPECT_FALSE(m_grid.FindNextText("jan", TRUE, TRUE)) << "case counts: the month shows as Jan";
    EXPECT_TRUE(m_grid.FindNextText("2000", TRUE, FALSE));
    EXPECT_EQ(CurrentField(pWnd), SECDT_YEAR4);
    CString sSelected;
    pControl->GetSelectedText(sSelected);
    EXPECT_STREQ(sSelected, "2000");
    EXPECT_TRUE(m_grid.IsCurrentCell(1, 1));

    // No further field here: the next cell showing 2000 becomes current, its year field too;
    // the edited day was stored on the way.
    EXPECT_TRUE(m_grid.FindNextText("2000", TRUE, FALSE));
    EXPECT_TRUE(m_grid.IsCurrentCell(2, 1));
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "36540");
    ASSERT_TRUE(pControl->IsActive());
    EXPECT_EQ(CurrentField(pWnd), SECDT_YEAR4);

    // Replace: the year field takes the text; nothing else below shows 2000 in a field that may
    // change, so the search leaves the cell, which stores it first.
    m_grid.ReplaceText("2000", TRUE, FALSE, "2004");
    EXPECT_EQ(pWnd->GetDateTime().GetYear(), 2004);
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 2);
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 1), "38018"); // 01 Feb 2004
    // A text that fits no field and is no date changes nothing.
    m_grid.ReplaceText("2004", TRUE, FALSE, "soon");
    EXPECT_EQ(pWnd->GetDateTime().GetYear(), 2004);

    // Replace All from row 2 on: days showing "1" become 7 (row 2's edit is stored first);
    // the read-only row keeps its value.
    EXPECT_TRUE(m_grid.ReplaceAllText("1", "7", FALSE));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 1), "38024"); // 07 Feb 2004
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), "36898"); // 07 Jan 2001
    EXPECT_STREQ(m_grid.GetValueRowCol(4, 1), "36161");
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "36540"); // above the current cell

    // A hit across fields ("15 Jan" in 15 Jan 2000) is replaced in the shown text, which becomes
    // the value; no single field takes the replacement.
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    ASSERT_FALSE(pControl->IsActive());
    m_grid.ReplaceText("15 jan", TRUE, FALSE, "03 Mar");
    ASSERT_TRUE(m_grid.IsCurrentCell(1, 1));
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 3);
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 3);
    EXPECT_EQ(pWnd->GetDateTime().GetYear(), 2000);
    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "36588");
}

// Replace All takes a field as it shows: a padded field is found by its own digits ("05" in
// 05.02.2024, "01" in 01:00 PM) as well as by its number, each field once.
TEST_F(DateTimeInGridTest, ReplaceAllFindsFieldsAsTheyShow)
{
    const struct {
        const char* format;
        const char* before;
        const char* find;
        const char* replacement;
        const char* stored;
    } cases[] = {
        {"dd.MM.yyyy", "45327", "05", "06", "45328"},                     // 05.02.2024: 06.02.2024
        {"dd.MM.yyyy", "45327", "02", "03", "45356"},                     // 05.03.2024
        {"dd.MM.yyyy", "45324", "02", "03", "45354"},                     // 02.02.2024: 03.03.2024
        {"hh:mm tt", "0.5416666666667", "01", "02", "0.5833333333333"},   // 01:00 PM: 02:00 PM
    };
    Host();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.before << ": " << c.find << " by " << c.replacement);
        ASSERT_NE(Use(c.format, c.before, 0, 3), nullptr);
        ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
        EXPECT_TRUE(m_grid.ReplaceAllText(c.find, c.replacement, FALSE));
        EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), c.stored);
    }
}

// The clipboard keys in a cell being edited: Ctrl+V puts the text into the current field (a
// number, a month name) or, a serial number, makes it the value; Ctrl+C copies the changed value
// as it shows; a cell not being edited takes no paste of its own.
TEST_F(DateTimeInGridTest, ClipboardKeysReachTheEditedField)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd MMM yyyy", "36556"); // 31 Jan 2000
    ASSERT_NE(pControl, nullptr);
    Focus();
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "12"));
    EXPECT_FALSE(pControl->CanPaste());
    Key(VK_HOME);
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    EXPECT_TRUE(pControl->CanPaste());
    CtrlChordHandled('V');
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 12);
    Key(VK_RIGHT);
    ASSERT_EQ(CurrentField(pWnd), SECDT_MONTHNAME);
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "mar"));
    CtrlChordHandled('V');
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 3);
    EXPECT_TRUE(pControl->GetModify());
    CtrlChordHandled('C');
    EXPECT_STREQ(ClipboardText(), "12 Mar 2000");
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("36597"); }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);

    // Ctrl+X in the edited cell, unchanged: the cell goes to the clipboard as it shows and is
    // emptied.
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "old"));
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    CtrlChordHandled('X');
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "");
    EXPECT_STREQ(ClipboardText(), "12 Mar 2000");

    // A serial number (what a date cell stores) fits no field: it becomes the whole value, as the
    // cell's value takes it.
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "37225.5"));
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    CtrlChordHandled('V');
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 30);
    EXPECT_EQ(pWnd->GetDateTime().GetMonth(), 11);
    EXPECT_EQ(pWnd->GetDateTime().GetHour(), 12);
    Key(VK_RETURN);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("37225.5"); }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

// A typed day held for a month that lacks it (31, then April, over 10.01.2024) makes no date: Return
// is refused with a beep and the window shows 31.04.2024. No other way out may store or copy the
// month's last day in its place: Ctrl+C, Tab, a click on another cell, a scroll, the edit taken over
// as a save takes it, or the grid made read-only; the cell keeps 10.01.2024 until Escape.
TEST_F(DateTimeInGridTest, AHeldDayRefusedByReturnGoesNowhereElse)
{
    const char* const ways[] = {"Ctrl+C", "Tab", "click", "wheel", "transfer", "read-only"};
    Host();
    m_grid.SetRowCount(40);
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "45301"); // 10.01.2024
        ASSERT_NE(pControl, nullptr);
        CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
        Focus();
        ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "old"));
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
        for (UINT c : {'3', '1', '0', '4'})
            Key(c);
        Key(VK_RETURN);
        ASSERT_TRUE(pControl->IsActive());
        ASSERT_EQ(pWnd->GetHeldDay(), 31);
        // The program reading the edit meanwhile gets no date: the text is the fields as typed.
        CString sValue, sText;
        EXPECT_FALSE(pControl->GetValue(sValue)) << "GetValue answered " << (LPCTSTR)sValue;
        pControl->GetCurrentText(sText);
        EXPECT_STREQ(sText, "31.04.2024");
        const CString sWay(way);
        if (sWay == "Ctrl+C") {
            CtrlChordHandled('C');
            EXPECT_STREQ(ClipboardText(), "31.04.2024"); // as it shows
        } else if (sWay == "Tab") {
            Key(VK_TAB);
        } else if (sWay == "click") {
            CRect rect = m_grid.CalcRectFromCell(2, 1);
            const POINT pt = {rect.left + 20, rect.top + rect.Height() / 2};
            realmouse::Press(m_grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
            realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
            PumpMessagesUntil([] { return false; }, 150);
        } else if (sWay == "wheel") {
            CRect rect = m_grid.CalcRectFromCell(3, 1);
            realmouse::MoveTo(m_grid.m_hWnd, POINT{rect.left + 20, rect.top + 5});
            INPUT in = {};
            in.type = INPUT_MOUSE;
            in.mi.mouseData = DWORD(-WHEEL_DELTA);
            in.mi.dwFlags = MOUSEEVENTF_WHEEL;
            ::SendInput(1, &in, sizeof(INPUT));
            PumpMessagesUntil([] { return false; }, 150);
        } else if (sWay == "transfer") {
            EXPECT_FALSE(m_grid.TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE));
        } else {
            EXPECT_FALSE(m_grid.SetReadOnly(TRUE));
            EXPECT_FALSE(m_grid.IsReadOnly());
        }
        EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "45301");
        EXPECT_EQ(m_grid.GetValueRowCol(2, 1), CString());
        EXPECT_TRUE(pControl->IsActive());
        Key(VK_ESCAPE);
        EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "45301");
        m_grid.SetReadOnly(FALSE);
        m_grid.SetTopRow(1);
    }
}

// A number pasted into a field that it fits ("75" into the minutes, "2025" into the year of a day
// held for a month without it) is that field's: refused with a beep, the value kept; never read as
// a serial day number (15.03.1900, 17.07.1905). A longer number is a copied serial and replaces
// the value.
TEST_F(DateTimeInGridTest, APastedNumberTheFieldRefusesIsNoSerialDay)
{
    const struct {
        const char* format;
        const char* before;
        const char* typed; // before the paste, from the first field
        int field;         // the field pasted into
        const char* pasted;
        const char* after; // the window's value
        int beeps;
    } cases[] = {
        {"dd.MM.yyyy HH:mm", "45301.5", "", SECDT_MINUTE, "75", "2024-01-10 12:00", 1},
        {"dd.MM.yyyy", "45301", "3104", SECDT_YEAR4, "2025", "2024-01-10 00:00", 1},
        {"dd.MM.yyyy HH:mm", "45301.5", "", SECDT_MINUTE, "45302.25", "2024-01-11 06:00", 0},
    };
    Host();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " over " << c.before << ": " << c.typed << ", " << c.pasted);
        CGXDateTimeCtrl* pControl = Use(c.format, c.before);
        ASSERT_NE(pControl, nullptr);
        CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
        Focus();
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
        for (const char* p = c.typed; *p != 0; p++)
            Key((UINT)*p);
        while (CurrentField(pWnd) != c.field && !pWnd->IsLastField())
            Key(VK_RIGHT);
        ASSERT_EQ(CurrentField(pWnd), c.field);
        ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, c.pasted));
        m_grid.beeps = 0;
        CtrlChordHandled('V');
        EXPECT_EQ(std::string(pWnd->GetDateTime().Format("%Y-%m-%d %H:%M")), c.after);
        EXPECT_EQ(m_grid.beeps, c.beeps);
        Key(VK_ESCAPE);
        EXPECT_TRUE(PumpMessagesUntil([&] { return !pControl->IsActive(); }, 3000));
    }
}

// Ctrl+C while digits are being typed ("5" into the day of 10.01.2024) copies the date the window
// shows and Return stores, 05.01.2024, not the value before the digit.
TEST_F(DateTimeInGridTest, CopyWhileTypingCopiesWhatShows)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "45301");
    ASSERT_NE(pControl, nullptr);
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    Focus();
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    Key('5');
    char shown[64] = {0};
    ::SendMessageA(pWnd->m_hWnd, WM_GETTEXT, sizeof shown, (LPARAM)shown);
    EXPECT_STREQ(shown, "05.01.2024");
    CtrlChordHandled('C');
    EXPECT_STREQ(ClipboardText(), "05.01.2024");
    Key(VK_RETURN);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("45296"); }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

// A cell's own text, days up to 12 in a day-first format, comes back as the same day every way in:
// copied with Ctrl+C and pasted with Ctrl+V into a cell not being edited, pasted into the edited
// cell, set by program into the edited cell, and put in by Replace across fields.
TEST_F(DateTimeInGridTest, OwnTextReadsBackAsTheSameDay)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "45293"); // 02.01.2024
    ASSERT_NE(pControl, nullptr);
    Use("dd.MM.yyyy", "", 0, 2);
    Focus();
    CtrlChordHandled('C');
    EXPECT_STREQ(ClipboardText(), "02.01.2024");
    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    CtrlChordHandled('V');
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 1), "45293") << "grid paste";

    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "03.01.2024"));
    Key(VK_HOME);
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    CtrlChordHandled('V');
    Key(VK_RETURN);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 1) == CString("45294"); }, 3000))
        << "paste into the edited cell: " << (LPCTSTR)m_grid.GetValueRowCol(2, 1);

    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    EXPECT_TRUE(pControl->SetCurrentText("04.01.2024"));
    EXPECT_EQ(pWnd->GetDateTime().m_dt, 45295.0) << "set text";
    Key(VK_ESCAPE);

    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    ASSERT_FALSE(pControl->IsActive());
    m_grid.ReplaceText("02.01", TRUE, FALSE, "05.01");
    ASSERT_TRUE(m_grid.IsCurrentCell(1, 1));
    EXPECT_EQ(pWnd->GetDateTime().m_dt, 45296.0) << "replace";
}

// Ctrl+V on a cell, edited or not, reads the text over the cell's value: the fields its format
// does not show keep it (29 February's day too, where the month pasted has it).
TEST_F(DateTimeInGridTest, APasteOverTheCellKeepsWhatItsFormatDoesNotShow)
{
    const struct {
        const char* format;
        const char* before;
        const char* pasted;
        const char* stored;
    } cases[] = {
        {"HH:mm", "45000.25", "13:45", "45000.57291667"},    // 2023-03-15 kept
        {"d.M", "45000.25", "5.3", "44990.25"},              // 2023 and 06:00 kept
        {"M/d/yyyy", "45000.25", "3/5/2024", "45356.25"},    // 06:00 kept
        {"MMM yyyy", "45000.25", "May 2024", "45427.25"},    // the 15th and 06:00 kept
        {"MMM yyyy", "45351.25", "Mar 2023", "45014.25"},    // the 29th and 06:00 kept
    };
    Host();
    for (const bool bEdited : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (bEdited ? "edited " : "") << c.format << " " << c.before << ": "
                                            << c.pasted);
            CGXDateTimeCtrl* pControl = Use(c.format, c.before);
            ASSERT_NE(pControl, nullptr);
            Focus();
            if (bEdited) {
                Key(VK_HOME);
                CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
                ASSERT_TRUE(
                    PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
            }
            ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, c.pasted));
            CtrlChordHandled('V');
            if (bEdited)
                Key(VK_RETURN);
            EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString(c.stored); }, 3000))
                << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
        }
    }
}

// Replace across fields changes only what the replaced text shows: the time of day of a date-only
// format, the century of a two-digit year and the year of a format without one are kept.
TEST_F(DateTimeInGridTest, AReplacementAcrossFieldsKeepsWhatItDoesNotShow)
{
    const struct {
        const char* format;
        const char* before;
        const char* find;
        const char* replacement;
        const char* stored;
    } cases[] = {
        {"dd.MM.yyyy", "45293.5", "02.01", "05.01", "45296.5"}, // 02.01.2024 12:00
        {"dd.MM.yy", "9206", "15.03", "16.03", "9207"},         // 15.03.1925
        {"d.M", "43832", "2.1", "5.1", "43835"},                // 2 January 2020
        {"dd.MM.yy", "9206", "15.03.25", "16.03.26", "46097"},  // a new year: 2026
    };
    Host();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.before << ": " << c.find << " by " << c.replacement);
        ASSERT_NE(Use(c.format, c.before), nullptr);
        ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
        m_grid.ReplaceText(c.find, TRUE, FALSE, c.replacement);
        ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
        EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), c.stored);
    }
}

// A style stored into the cell being edited: a new format shows the edited value in it and the
// edit goes on; a new value while nothing was changed ends the edit and shows the new value.
TEST_F(DateTimeInGridTest, StyleChangesReachTheEditedCell)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "36556"); // 31.01.2000
    ASSERT_NE(pControl, nullptr);
    Focus();
    Key('1');
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    Key('5'); // 15.01.2000, not stored

    CGXStyle format;
    format.SetUserAttribute(CGXDateTimeCtrl::idCustomFormat, "yyyy-MM-dd");
    ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(1, 1), &format));
    std::vector<int> ids;
    for (int i = pWnd->GetFixedCount(); i < pWnd->GetGadgetCount(); i++)
        ids.push_back(pWnd->GetGadget(i)->GetID());
    EXPECT_EQ(ids, (std::vector<int>{SECDT_YEAR4, SECDT_LITERAL, SECDT_MONTH, SECDT_LITERAL, SECDT_DAY}));
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 15);
    EXPECT_TRUE(pControl->IsActive());
    EXPECT_TRUE(pControl->GetModify());
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("36540"); }, 3000));

    // Edited again without a change; a value from outside ends the edit.
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive(); }, 3000));
    ASSERT_FALSE(pControl->GetModify());
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(1, 1), "36557"));
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_FALSE(pControl->IsActive());
    EXPECT_FALSE(::IsWindowVisible(pWnd->m_hWnd));
}

// A style without a value or a format (a colour a grid gives an edited cell) leaves the edit as
// the user left it: still active and modified, and Enter stores what was typed.
TEST_F(DateTimeInGridTest, AColourStoredIntoTheEditedCellKeepsTheEdit)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "36556"); // 31.01.2000
    ASSERT_NE(pControl, nullptr);
    Focus();
    Key('1');
    CGXDateTimeWndPart* pWnd = pControl->GetDateTimeWnd();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->IsActive() && ::GetFocus() == pWnd->m_hWnd; }, 3000));
    Key('5'); // 15.01.2000, not stored

    CGXStyle colour;
    colour.SetInterior(RGB(255, 255, 0));
    ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(1, 1), &colour));
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_TRUE(pControl->IsActive());
    EXPECT_TRUE(pControl->GetModify());
    EXPECT_EQ(pWnd->GetDateTime().GetDay(), 15);
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == CString("36540"); }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

// With clicks that start editing anywhere, a real click on the cell's margin (outside its text
// area) leaves the cell as it is; a click on its text starts editing on the field under it.
TEST_F(DateTimeInGridTest, ClickOnTheMarginStartsNoEditing)
{
    Host();
    CGXDateTimeCtrl* pControl = Use("dd.MM.yyyy", "36556");
    ASSERT_NE(pControl, nullptr);
    m_grid.GetParam()->m_wActivateCell = 2;
    Focus(2);
    const CRect cell = m_grid.CalcRectFromCell(1, 1);
    pControl->Init(1, 1);
    CRect rectItem = cell;
    const CRect text = pControl->GetCellRect(1, 1, &rectItem);
    ASSERT_GT(text.left, cell.left + 1);
    const struct {
        POINT pt;
        bool bEdits;
    } cases[] = {{{cell.left + 1, (text.top + text.bottom) / 2}, false},
                 {{text.left + 3, (text.top + text.bottom) / 2}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.pt.x);
        realmouse::Press(m_grid.m_hWnd, c.pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, c.pt), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([&] { return pControl->IsActive(); }, c.bEdits ? 3000 : 300);
        EXPECT_TRUE(m_grid.IsCurrentCell(1, 1));
        EXPECT_EQ(pControl->IsActive(), c.bEdits);
        if (c.bEdits) {
            EXPECT_EQ(CurrentField(pControl->GetDateTimeWnd()), SECDT_DAY);
        }
    }

    // A cell without a value: a single click on its text area starts nothing either.
    Use("dd.MM.yyyy", "", 0, 3);
    Focus(2);
    const CRect empty = m_grid.CalcRectFromCell(3, 1);
    const POINT pt = {text.left + 3, (empty.top + empty.bottom) / 2};
    realmouse::Press(m_grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
    PumpMessagesUntil([&] { return pControl->IsActive() != FALSE; }, 300);
    EXPECT_TRUE(m_grid.IsCurrentCell(3, 1));
    EXPECT_FALSE(pControl->IsActive());
}

// The drop-down calendar next to a control at the work area's bottom-right corner opens above it,
// right-aligned; at the top-left it opens below, left-aligned.
TEST(DateTimePopup, PlacedInsideTheWorkArea)
{
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        bool bottomRight;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        const int w = 160, h = 24;
        const int x = c.bottomRight ? work.right - w - 4 : work.left + 4;
        const int y = c.bottomRight ? work.bottom - h - 4 : work.top + 4;
        HWND host = ::CreateWindowExA(0, "STATIC", "popup host", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                      AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(host, nullptr);
        {
            CGXBDateTimeCtrl ctrl;
            ASSERT_TRUE(ctrl.Create(0, WS_VISIBLE | 0x3, CRect(0, 0, w, h), CWnd::FromHandle(host), 1));
            ctrl.ShowPopupCalendar();
            CGXBPopupCalendar* pPopup = ctrl.GetGridPopup();
            ASSERT_NE(pPopup, nullptr);
            CRect anchor, placed;
            ctrl.GetWindowRect(&anchor);
            pPopup->GetWindowRect(&placed);
            if (c.bottomRight) {
                EXPECT_EQ(placed.bottom, anchor.top);
                EXPECT_EQ(placed.right, anchor.right);
            } else {
                EXPECT_EQ(placed.top, anchor.bottom);
                EXPECT_EQ(placed.left, anchor.left);
            }
            EXPECT_GE(placed.top, work.top);
            EXPECT_LE(placed.bottom, work.bottom);
            // Escape closes it without a choice.
            const COleDateTime before = ctrl.GetDateTime();
            ::SendMessage(pPopup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            ASSERT_TRUE(PumpMessagesUntil([&] { return ctrl.GetGridPopup() == nullptr; }, 2000));
            EXPECT_EQ(double(DATE(ctrl.GetDateTime())), double(DATE(before)));
        }
        ::DestroyWindow(host);
    }
}

} // namespace

namespace {

// The date-time window, keeping every notification of its drop-down calendar that reaches it.
class RecordingDateTime : public CGXBDateTimeCtrl {
public:
    struct Note {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Note> notes;
    int Count(UINT message) const
    {
        int n = 0;
        for (const Note& note : notes)
            n += note.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if ((message >= 0x600 && message <= 0x603) || (message >= 2005 && message <= 2008))
            notes.push_back({message, wParam, lParam});
        return CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
    }
};

// A date-time window on 14 February 2001, 9:30, whose drop-down is open and has the keyboard.
class GridPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "grid popup host",
                                    WS_POPUP | WS_VISIBLE, 40, 40, 440, 120, nullptr, nullptr));
        ASSERT_TRUE(m_ctrl.Create(0, WS_VISIBLE | 0x3, CRect(10, 10, 170, 34), &m_host, 1));
        ASSERT_TRUE(m_ctrl.SetDateTimeValue(COleDateTime(2001, 2, 14, 9, 30, 0)));
        qel::ui::Window(m_host.m_hWnd).BringToTop();
        ::SetForegroundWindow(m_host.m_hWnd);
        m_ctrl.SetFocus();
        m_ctrl.ShowPopupCalendar();
        m_pPopup = m_ctrl.GetGridPopup();
        ASSERT_NE(m_pPopup, nullptr);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == m_pPopup->m_hWnd; }, 3000));
        m_pPopup->UpdateWindow();
        PumpMessagesUntil([] { return false; }, 100);
        m_ctrl.notes.clear();
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        m_ctrl.DestroyWindow();
        m_host.DestroyWindow();
    }
    SECDayBox* Box(int nDay) const
    {
        for (int i = 0; i < SECCalendar::kBoxCount; i++) {
            SECDayBox* pBox = m_pPopup->GetDayBox(i);
            if (pBox->GetDate().GetMonth() == 2 && pBox->GetDate().GetDay() == nDay)
                return pBox;
        }
        return nullptr;
    }
    int FocusDay() const
    {
        const COleDateTime focus = m_pPopup->GetFocusDate();
        return focus.GetStatus() == COleDateTime::valid ? focus.GetDay() : 0;
    }
    bool Posted(UINT message, WPARAM wParam, SECDayBox* pBox) const
    {
        for (const RecordingDateTime::Note& note : m_ctrl.notes)
            if (note.message == message && note.wParam == wParam && note.lParam == reinterpret_cast<LPARAM>(pBox))
                return true;
        return false;
    }
    // The colour on screen one pixel inside a day box's top-left corner (the bevel a pressed day shows).
    COLORREF Corner(SECDayBox* pBox) const
    {
        m_pPopup->UpdateWindow();
        PumpMessagesUntil([] { return false; }, 50);
        HDC dc = ::GetDC(m_pPopup->m_hWnd);
        const COLORREF cr = ::GetPixel(dc, pBox->GetRect().left + 1, pBox->GetRect().top + 1);
        ::ReleaseDC(m_pPopup->m_hWnd, dc);
        return cr;
    }
    void Click(SECDayBox* pBox, DWORD dwDown, DWORD dwUp)
    {
        const POINT pt = pBox->GetRect().CenterPoint();
        realmouse::Press(m_pPopup->m_hWnd, pt, dwDown);
        realmouse::Send(realmouse::ToScreen(m_pPopup->m_hWnd, pt), dwUp);
    }

    CWnd m_host;
    RecordingDateTime m_ctrl;
    CGXBPopupCalendar* m_pPopup = nullptr;
};

} // namespace

// A real click on a day only moves the focus there (2005 reaches the date-time window with the day
// box, the popup stays open, the value stays); a right click marks and unmarks a day (2006 with the
// new mark); a click on another window cancels (2008, no choice) and the value keeps its day.
TEST_F(GridPopupTest, ClickMovesTheFocusRightClickMarksAndClickingElsewhereCancels)
{
    SECDayBox* p14 = Box(14);
    SECDayBox* p20 = Box(20);
    SECDayBox* p22 = Box(22);
    ASSERT_TRUE(p14 != nullptr && p20 != nullptr && p22 != nullptr);
    EXPECT_EQ(Corner(p14), ::GetSysColor(COLOR_3DSHADOW)) << "the value's day does not look pressed";

    Click(p20, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil([&] { return FocusDay() == 20 && ::GetCapture() == nullptr; }, 3000));
    PumpMessagesUntil([] { return false; }, 150);
    EXPECT_TRUE(Posted(2005, 1, p20));
    EXPECT_EQ(m_ctrl.Count(2007) + m_ctrl.Count(2008), 0);
    EXPECT_EQ(m_ctrl.GetGridPopup(), m_pPopup);
    EXPECT_TRUE(::IsWindowVisible(m_pPopup->m_hWnd));
    EXPECT_EQ(m_ctrl.GetDateTime().GetDay(), 14);
    EXPECT_EQ(Corner(p20), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(Corner(p14), ::GetSysColor(COLOR_BTNFACE));

    const struct {
        BOOL bMarked;
    } marks[] = {{TRUE}, {FALSE}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.bMarked);
        m_ctrl.notes.clear();
        ::Sleep(::GetDoubleClickTime() + 50); // a second click, not a double click
        Click(p22, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPopup->IsDateMarked(p22->GetDate()) == m.bMarked; }, 3000));
        PumpMessagesUntil([] { return false; }, 100);
        EXPECT_TRUE(Posted(2006, WPARAM(m.bMarked), p22));
        EXPECT_EQ(p22->GetSecondState() != 0, m.bMarked != FALSE);
        EXPECT_EQ(FocusDay(), 20);
        EXPECT_EQ(m_ctrl.Count(2007) + m_ctrl.Count(2008), 0);
    }

    m_ctrl.notes.clear();
    const POINT elsewhere = {420, 15};
    realmouse::Press(m_host.m_hWnd, elsewhere, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(m_host.m_hWnd, elsewhere), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_ctrl.GetGridPopup() == nullptr; }, 3000)) << "the popup stayed open";
    m_pPopup = nullptr;
    EXPECT_EQ(m_ctrl.Count(2008), 1);
    EXPECT_EQ(m_ctrl.Count(2007), 0);
    EXPECT_EQ(m_ctrl.GetDateTime().GetDay(), 14);
}

// Dragging with the button held moves the focus day along; a WM_CANCELMODE in the middle of the
// drag releases the mouse and gives the focus back to the day that had it before the press.
TEST_F(GridPopupTest, CancelModeDuringADragGivesTheFocusBack)
{
    SECDayBox* p20 = Box(20);
    SECDayBox* p21 = Box(21);
    ASSERT_TRUE(p20 != nullptr && p21 != nullptr);
    realmouse::Press(m_pPopup->m_hWnd, p20->GetRect().CenterPoint(), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return FocusDay() == 20; }, 3000));
    EXPECT_EQ(::GetCapture(), m_pPopup->m_hWnd);
    realmouse::MoveTo(m_pPopup->m_hWnd, p21->GetRect().CenterPoint());
    ASSERT_TRUE(PumpMessagesUntil([&] { return FocusDay() == 21; }, 3000));
    ::SendMessage(m_pPopup->m_hWnd, WM_CANCELMODE, 0, 0);
    EXPECT_NE(::GetCapture(), m_pPopup->m_hWnd);
    EXPECT_EQ(FocusDay(), 14);
    realmouse::Send(realmouse::ToScreen(m_pPopup->m_hWnd, p21->GetRect().CenterPoint()), MOUSEEVENTF_LEFTUP);
    PumpMessagesUntil([] { return false; }, 150);
    EXPECT_EQ(FocusDay(), 14);
    EXPECT_TRUE(Box(14)->IsSelected());
    EXPECT_EQ(m_ctrl.Count(2007) + m_ctrl.Count(2008), 0);
}

// The toolkit's drop-down and the grid's side by side: the same engine with each family's window
// name, class style, title button ids, notification numbers, months and meaning of bit 0x400000.
TEST(GridCalendarFamily, EachCalendarKeepsItsOwnConstants)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "calendar family host", WS_POPUP | WS_VISIBLE, 40, 40, 200, 60,
                              nullptr, nullptr));
    SECPopupCalendar toolkit;
    CGXBPopupCalendar grid;
    const struct {
        SECCalendar* pCalendar;
        const char* name;
        bool bSaveBits;
        UINT idNextMonth;
        UINT msgFocus;
        bool bNaturalSizeKept;
        bool bDecember9999;
        bool bFrozen;
    } cases[] = {
        {&toolkit, "SECCalendar", false, 20520, 0x600, false, true, false},
        {&grid, "CGXBCalendar", true, 20029, 2005, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SECCalendar& cal = *c.pCalendar;
        const COleDateTime day(2001, 2, 14, 12, 0, 0);
        cal.SetDisplayDate(day, FALSE);
        if (c.pCalendar == &grid) {
            grid.SetFocusDate(day, TRUE);
            ASSERT_TRUE(grid.CreatePopup(0x90040001, CRect(60, 60, 200, 80), &host, 0));
        } else {
            toolkit.SelectDate(day, TRUE);
            ASSERT_TRUE(toolkit.Create(0x90040001, CRect(60, 60, 200, 80), &host, 0, &host));
        }
        char text[64] = {};
        ::GetWindowTextA(cal.m_hWnd, text, sizeof text);
        EXPECT_STREQ(text, c.name);
        const ULONG_PTR classStyle = ::GetClassLongPtrA(cal.m_hWnd, GCL_STYLE);
        EXPECT_EQ((classStyle & CS_SAVEBITS) != 0, c.bSaveBits);
        EXPECT_NE(classStyle & CS_DBLCLKS, 0u);
        EXPECT_EQ((cal.GetBehavior() & 0x20000) != 0, c.bNaturalSizeKept);

        // The title's ">" button shows the next month.
        HWND next = ::GetDlgItem(cal.m_hWnd, int(c.idNextMonth));
        ASSERT_NE(next, nullptr);
        ::GetWindowTextA(next, text, sizeof text);
        EXPECT_STREQ(text, ">");
        ::SendMessage(cal.m_hWnd, WM_COMMAND, MAKEWPARAM(c.idNextMonth, BN_CLICKED), (LPARAM)next);
        EXPECT_EQ(cal.GetDisplayDate().GetMonth(), 3);

        // A focus change reaches the notify window under the family's number.
        MSG msg;
        while (::PeekMessageA(&msg, host.m_hWnd, 0x600, 2008, PM_REMOVE)) {
        }
        ::SendMessage(cal.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_TRUE(::PeekMessageA(&msg, host.m_hWnd, c.msgFocus, c.msgFocus, PM_REMOVE));

        // Months: the grid's end with November 9999 and begin with February 100.
        const struct {
            COleDateTime date;
            bool bShown;
        } months[] = {{COleDateTime(9999, 11, 30, 12, 0, 0), true},
                      {COleDateTime(9999, 12, 1, 12, 0, 0), c.bDecember9999},
                      {COleDateTime(100, 2, 1, 12, 0, 0), true},
                      {COleDateTime(100, 1, 31, 12, 0, 0), c.bDecember9999}};
        for (const auto& m : months) {
            SCOPED_TRACE(m.date.GetMonth());
            EXPECT_EQ(cal.SetDisplayDate(m.date, TRUE) != FALSE, m.bShown);
        }
        // Bit 0x400000: the toolkit shows any date, the grid shows no other month once created.
        ASSERT_TRUE(cal.SetDisplayDate(COleDateTime(2001, 2, 14, 12, 0, 0), TRUE));
        cal.SetBehavior(cal.GetBehavior() | 0x400000);
        EXPECT_EQ(cal.SetDisplayDate(COleDateTime(2001, 5, 14, 12, 0, 0), TRUE) == FALSE, c.bFrozen);
        cal.DestroyWindow();
    }
    host.DestroyWindow();
}

// The grid's fonts start from DEFAULT_GUI_FONT in Arial, draft quality, the title with string
// precision and variable pitch, the weekday bar and days TrueType only; its panels carry the grid's
// class names; a year step from any month of 9999 is refused.
TEST(GridCalendarFamily, FontsPanelsAndTheLastYear)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "calendar family host", WS_POPUP | WS_VISIBLE, 40, 40, 200, 60,
                              nullptr, nullptr));
    CGXBPopupCalendar grid;
    grid.SetDate(COleDateTime(9999, 6, 15, 12, 0, 0), FALSE);
    grid.SetFocusDate(COleDateTime(9999, 6, 15, 12, 0, 0), TRUE);
    ASSERT_TRUE(grid.CreatePopup(0x90040001, CRect(60, 60, 200, 80), &host, 0));
    LOGFONT title = {}, days = {};
    ASSERT_TRUE(grid.GetTitleFont()->GetLogFont(&title));
    ASSERT_TRUE(grid.GetDayBoxFont()->GetLogFont(&days));
    EXPECT_STREQ(title.lfFaceName, "Arial");
    EXPECT_EQ(title.lfQuality, DRAFT_QUALITY);
    EXPECT_EQ(title.lfOutPrecision, OUT_STRING_PRECIS);
    EXPECT_EQ(title.lfPitchAndFamily & 3, VARIABLE_PITCH);
    EXPECT_EQ(days.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_TRUE(grid.GetDayBox(0)->IsKindOf(RUNTIME_CLASS(CGXBDayBox)));
    EXPECT_TRUE(grid.GetDayBar()->IsKindOf(RUNTIME_CLASS(CGXBDayBar)));
    EXPECT_TRUE(grid.GetTitle()->IsKindOf(RUNTIME_CLASS(CGXBCalTitle)));
    // Every panel the calendar made is a grid panel (the drawing test compares the grid panels'
    // rings with the toolkit's).
    for (int i = 0; i < SECCalendar::kBoxCount; i++)
        EXPECT_TRUE(grid.GetDayBox(i) != nullptr && grid.GetDayBox(i)->IsKindOf(RUNTIME_CLASS(CGXBPanel))) << i;
    EXPECT_TRUE(grid.GetDayBar()->IsKindOf(RUNTIME_CLASS(CGXBPanel)));
    EXPECT_TRUE(grid.GetTitle()->IsKindOf(RUNTIME_CLASS(CGXBPanel)));
    EXPECT_TRUE(grid.IsKindOf(RUNTIME_CLASS(CGXBCalendar)));
    for (BOOL (SECCalendar::*step)(BOOL) : {&SECCalendar::NextYear, &SECCalendar::PrevYear}) {
        EXPECT_FALSE((grid.*step)(TRUE));
        EXPECT_EQ(grid.GetFocusDate().GetYear(), 9999);
        EXPECT_EQ(grid.GetDisplayDate().GetMonth(), 6);
    }
    grid.DestroyWindow();
    host.DestroyWindow();
}

namespace {

// A window keeping the calendar notifications that reach it.
class NoteHost : public CWnd {
public:
    std::vector<MSG> notes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if ((message >= 0x600 && message <= 0x603) || (message >= 2005 && message <= 2008))
            notes.push_back(MSG{m_hWnd, message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A toolkit or grid drop-down calendar on 14 February 2001 over a host window that receives its
// notifications, open and active, for real input.
struct FamilyPopup {
    NoteHost host;
    SECPopupCalendar toolkit;
    CGXBPopupCalendar grid;
    SECCalendar* pCal = nullptr;

    // bFocus: 14 February also takes the focus; dwAddBehavior is added to the behaviour before
    // creation; dwPrePostStyle (when not 0) is the style of the days of other months.
    bool Open(bool bGrid, bool bFocus, DWORD dwAddBehavior = 0, DWORD dwPrePostStyle = 0)
    {
        if (!host.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "calendar family host",
                           WS_POPUP | WS_VISIBLE, 40, 40, 200, 40, nullptr, nullptr))
            return false;
        qel::ui::Window(host.m_hWnd).BringToTop();
        ::SetForegroundWindow(host.m_hWnd);
        pCal = bGrid ? static_cast<SECCalendar*>(&grid) : static_cast<SECCalendar*>(&toolkit);
        const COleDateTime day(2001, 2, 14, 12, 0, 0);
        pCal->SetDisplayDate(day, FALSE);
        if (bFocus)
            bGrid ? grid.SetFocusDate(day, TRUE) : toolkit.SelectDate(day, TRUE);
        if (dwAddBehavior != 0)
            pCal->SetBehavior(pCal->GetBehavior() | dwAddBehavior);
        if (dwPrePostStyle != 0)
            pCal->SetPrePostDayStyle(dwPrePostStyle);
        const BOOL created = bGrid ? grid.CreatePopup(0x90040001, CRect(60, 60, 200, 80), &host, 0)
                                   : toolkit.Create(0x90040001, CRect(60, 60, 200, 80), &host, 0, &host);
        if (!created)
            return false;
        pCal->SetFocus();
        if (!PumpMessagesUntil([&] { return ::GetFocus() == pCal->m_hWnd; }, 3000))
            return false;
        pCal->UpdateWindow();
        PumpMessagesUntil([] { return false; }, 100);
        return true;
    }
    ~FamilyPopup()
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        if (pCal != nullptr && pCal->m_hWnd != nullptr)
            pCal->DestroyWindow();
        if (host.m_hWnd != nullptr)
            host.DestroyWindow();
    }
    SECDayBox* Box(int nMonth, int nDay) const
    {
        for (int i = 0; i < SECCalendar::kBoxCount; i++) {
            SECDayBox* pBox = pCal->GetDayBox(i);
            if (pBox->GetDate().GetMonth() == nMonth && pBox->GetDate().GetDay() == nDay)
                return pBox;
        }
        return nullptr;
    }
    COLORREF Pixel(int x, int y) const
    {
        HDC dc = ::GetDC(pCal->m_hWnd);
        const COLORREF cr = ::GetPixel(dc, x, y);
        ::ReleaseDC(pCal->m_hWnd, dc);
        return cr;
    }
    // The colour on screen n pixels inside a day box's top-left corner.
    COLORREF Inside(SECDayBox* pBox, int n) const
    {
        pCal->UpdateWindow();
        PumpMessagesUntil([] { return false; }, 50);
        return Pixel(pBox->GetRect().left + n, pBox->GetRect().top + n);
    }
    // Counts the notifications with the number (and the arguments, when given) the host has had,
    // and forgets them all.
    int Take(UINT message, const WPARAM* pwParam = nullptr, const void* pBox = nullptr)
    {
        PumpMessagesUntil([] { return false; }, 50);
        int n = 0;
        for (const MSG& note : host.notes)
            n += note.message == message && (pwParam == nullptr || (note.wParam == *pwParam && note.lParam == LPARAM(pBox)))
                     ? 1
                     : 0;
        host.notes.clear();
        return n;
    }
};

} // namespace

// System colours for the length of a test, given back afterwards.
class ScopedSysColors {
public:
    ScopedSysColors(std::initializer_list<std::pair<int, COLORREF>> colors)
    {
        for (const auto& c : colors) {
            m_index.push_back(c.first);
            m_old.push_back(::GetSysColor(c.first));
            m_new.push_back(c.second);
        }
        ::SetSysColors(int(m_index.size()), m_index.data(), m_new.data());
    }
    ~ScopedSysColors() { ::SetSysColors(int(m_index.size()), m_index.data(), m_old.data()); }

private:
    std::vector<INT> m_index;
    std::vector<COLORREF> m_old, m_new;
};

// Every panel of the grid's calendar draws in the window-text colour (the toolkit's title takes the
// caption text colour and its weekday bar the button text colour), and its bevels are 2 pixels wide
// where the toolkit's are 3: a pressed day shows the shadow on its first two lines only.
TEST(GridCalendarFamily, PanelsDrawInWindowTextWithBevelsTwoPixelsWide)
{
    const ScopedSysColors colors({{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
                                  {COLOR_CAPTIONTEXT, RGB(0, 0, 255)},
                                  {COLOR_BTNTEXT, RGB(0, 160, 0)}});
    const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    ASSERT_EQ(::GetSysColor(COLOR_CAPTIONTEXT), RGB(0, 0, 255));
    const struct {
        bool bGrid;
        COLORREF titleText, barText;
        bool bInWindowText;
        COLORREF thirdLine;
    } cases[] = {
        {false, RGB(0, 0, 255), RGB(0, 160, 0), false, shadow},
        {true, windowText, windowText, true, face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bGrid ? "grid" : "toolkit");
        FamilyPopup popup;
        ASSERT_TRUE(popup.Open(c.bGrid, true));
        SECCalendar& cal = *popup.pCal;
        EXPECT_EQ(cal.GetTitle()->GetTextColor(), c.titleText);
        EXPECT_EQ(cal.GetDayBar()->GetTextColor(), c.barText);
        EXPECT_EQ(cal.GetDayBox(20)->GetTextColor(), windowText);

        // On screen: the month and year between the title's inner buttons, and the weekday names,
        // are drawn in grey tones (black text on the grey face, smoothed or not); blue or green text
        // has none.
        const auto count = [&](const CRect& r) {
            int n = 0;
            for (int y = r.top; y < r.bottom; y++)
                for (int x = r.left; x < r.right; x++) {
                    const COLORREF cr = popup.Pixel(x, y);
                    n += cr != face && GetRValue(cr) == GetGValue(cr) && GetGValue(cr) == GetBValue(cr) ? 1 : 0;
                }
            return n;
        };
        const CRect title = cal.GetTitle()->GetInteriorRect();
        const int nTitle = count(CRect(title.left + title.Width() * 55 / 200, title.top,
                                       title.left + title.Width() * 145 / 200, title.bottom));
        const int nBar = count(cal.GetDayBar()->GetInteriorRect());
        EXPECT_EQ(nTitle > 0, c.bInWindowText) << nTitle;
        EXPECT_EQ(nBar > 0, c.bInWindowText) << nBar;

        SECDayBox* p14 = popup.Box(2, 14);
        ASSERT_NE(p14, nullptr);
        ASSERT_TRUE(p14->IsSelected());
        EXPECT_EQ(popup.Inside(p14, 0), shadow);
        EXPECT_EQ(popup.Inside(p14, 1), shadow);
        EXPECT_EQ(popup.Inside(p14, 2), c.thirdLine);
    }
}

// The grid's title and weekday bar take the behaviour with bits 8-13 copied from bits 16-21 (the
// toolkit's bar loses the pressed and marked states, its title takes the word as it is). A day of
// another month may not be marked in the grid's calendar: a day marked with a real right click
// shows no mark ring once a click on ">" has made it a day of the previous month, though the date
// stays marked; the days of the shown month may be both. With behaviour 0x200 such a day may still
// be pressed.
TEST(GridCalendarFamily, BehaviourCopiesAndDaysOfOtherMonths)
{
    const DWORD kRingStyle = 0x17F; // frame and bevel when not pressed, the marked ring, centred, grey
    const struct {
        bool bGrid;
        int nRingAt; // lines in from the corner: frame and bevel
        bool bRingOnOtherMonth;
    } cases[] = {{false, 4, true}, {true, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bGrid ? "grid" : "toolkit");
        FamilyPopup popup;
        ASSERT_TRUE(popup.Open(c.bGrid, true, 0, kRingStyle));
        SECCalendar& cal = *popup.pCal;
        const DWORD b = cal.GetBehavior();
        const DWORD bar = c.bGrid ? (b & ~DWORD(0x3F00)) | ((b >> 8) & 0x3F00) : b & ~DWORD(0xC000);
        EXPECT_EQ(cal.GetDayBar()->GetBehavior(), bar);
        EXPECT_EQ(cal.GetTitle()->GetBehavior(), c.bGrid ? bar : b);

        SECDayBox* p28 = popup.Box(2, 28);
        ASSERT_NE(p28, nullptr);
        realmouse::Press(cal.m_hWnd, p28->GetRect().CenterPoint(), MOUSEEVENTF_RIGHTDOWN);
        realmouse::Send(realmouse::ToScreen(cal.m_hWnd, p28->GetRect().CenterPoint()), MOUSEEVENTF_RIGHTUP);
        ASSERT_TRUE(PumpMessagesUntil([&] { return cal.IsDateMarked(p28->GetDate()); }, 3000));
        EXPECT_EQ(p28->GetSecondState(), 1u);

        HWND next = ::GetDlgItem(cal.m_hWnd, int(cal.GetTraits().idNextMonth));
        ASSERT_NE(next, nullptr);
        CRect button;
        ::GetClientRect(next, &button);
        realmouse::Press(next, button.CenterPoint(), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(next, button.CenterPoint()), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpMessagesUntil([&] { return cal.GetDisplayDate().GetMonth() == 3; }, 3000));

        SECDayBox* pGrey = popup.Box(2, 28);
        ASSERT_NE(pGrey, nullptr);
        ASSERT_TRUE(pGrey->IsOutside());
        EXPECT_TRUE(cal.IsDateMarked(pGrey->GetDate()));
        EXPECT_EQ(pGrey->GetSecondState() != 0, c.bRingOnOtherMonth);
        EXPECT_EQ(popup.Inside(pGrey, c.nRingAt) == RGB(255, 0, 0), c.bRingOnOtherMonth);
        EXPECT_EQ((pGrey->GetBehavior() & 0xC000) == 0, c.bGrid);
        EXPECT_EQ(popup.Box(3, 14)->GetBehavior() & 0xC000, 0xC000u);

        cal.SetBehavior(cal.GetBehavior() | 0x200);
        EXPECT_EQ(pGrey->GetBehavior() & 0xC000, c.bGrid ? 0x4000u : 0xC000u);
        if (c.bGrid) {
            popup.grid.SetFocusDate(pGrey->GetDate(), TRUE);
            EXPECT_TRUE(pGrey->IsSelected());
            EXPECT_EQ(cal.GetDisplayDate().GetMonth(), 3);
        }
    }
}

// Space toggles the keyboard date: in the grid's calendar the shown date takes the focus (2005)
// though no day had it, and a second Space releases it; the toolkit's Space needs a focus day.
TEST(GridCalendarFamily, SpaceTogglesTheKeyboardDate)
{
    const struct {
        bool bGrid;
        UINT msgFocus;
        int nFocusDay;
    } cases[] = {{false, 0x600, 0}, {true, 2005, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bGrid ? "grid" : "toolkit");
        FamilyPopup popup;
        ASSERT_TRUE(popup.Open(c.bGrid, false));
        SECCalendar& cal = *popup.pCal;
        ASSERT_EQ(cal.GetCurrentDayBox(), nullptr);
        popup.Take(c.msgFocus);
        qel::ui::Keyboard::SendInputKey(VK_SPACE);
        PumpMessagesUntil([&] { return cal.GetCurrentDayBox() != nullptr; }, c.bGrid ? 3000 : 300);
        const COleDateTime focus = cal.GetFocusDate();
        EXPECT_EQ(focus.GetStatus() == COleDateTime::valid ? focus.GetDay() : 0, c.nFocusDay);
        EXPECT_EQ(popup.Take(c.msgFocus), c.bGrid ? 1 : 0);
        if (!c.bGrid)
            continue;
        SECDayBox* p14 = popup.Box(2, 14);
        EXPECT_TRUE(p14->IsSelected());
        EXPECT_EQ(popup.Inside(p14, 1), ::GetSysColor(COLOR_3DSHADOW));
        qel::ui::Keyboard::SendInputKey(VK_SPACE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !p14->IsSelected(); }, 3000));
        EXPECT_EQ(popup.Inside(p14, 1), ::GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(::IsWindowVisible(cal.m_hWnd));
    }
}

// With behaviour 0x100 a drag released inside the grid's calendar but off the days (on the title)
// ends the choice: 2007 reaches the host and the calendar hides. The toolkit's stays open.
TEST(GridCalendarFamily, ReleaseInsideOffTheDaysEndsTheChoice)
{
    const struct {
        bool bGrid;
        UINT msgChosen;
        bool bChosen;
    } cases[] = {{false, 0x602, false}, {true, 2007, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bGrid ? "grid" : "toolkit");
        FamilyPopup popup;
        ASSERT_TRUE(popup.Open(c.bGrid, true, 0x1000100));
        SECCalendar& cal = *popup.pCal;
        SECDayBox* p20 = popup.Box(2, 20);
        ASSERT_NE(p20, nullptr);
        popup.Take(c.msgChosen);
        realmouse::Press(cal.m_hWnd, p20->GetRect().CenterPoint(), MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetCapture() == cal.m_hWnd; }, 3000));
        const CRect title = cal.GetTitle()->GetRect();
        const POINT onTitle = {title.CenterPoint().x, title.top + 2};
        realmouse::MoveTo(cal.m_hWnd, onTitle);
        realmouse::Send(realmouse::ToScreen(cal.m_hWnd, onTitle), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([&] { return ::GetCapture() == nullptr && !::IsWindowVisible(cal.m_hWnd); }, c.bGrid ? 3000 : 300);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(popup.Take(c.msgChosen), c.bChosen ? 1 : 0);
        EXPECT_EQ(::IsWindowVisible(cal.m_hWnd) == FALSE, c.bChosen);
        EXPECT_EQ(cal.GetFocusDate().GetDay(), 20);
    }
}

// The grid's calendar takes a calendar time (seconds since 1970, local time) or a count of seconds
// wherever it takes a date or a span: the focus, marks, moves and scrolls land on the same days.
TEST(GridCalendarFamily, CalendarTimesAndSecondCounts)
{
    CGXBPopupCalendar grid;
    ASSERT_TRUE(grid.SetDate(COleDateTime(2001, 2, 14, 12, 0, 0), FALSE));
    const CTime t20(2001, 2, 20, 15, 30, 0);
    const CTime t25(2001, 2, 25, 1, 0, 0);
    const struct {
        const char* step;
        std::function<BOOL()> call;
        int nFocusDay, nShownMonth;
        bool b25Marked;
    } steps[] = {
        {"focus", [&] { return grid.SetFocusDate(t20, TRUE); }, 20, 2, false},
        {"mark", [&] { return grid.SelectDate(t25, TRUE); }, 20, 2, true},
        {"toggle mark", [&] { return grid.ToggleSelect(t25); }, 20, 2, false},
        {"move 2 days and 1 hour", [&] { return grid.MoveFocusBy(CTimeSpan(2, 1, 0, 0)); }, 22, 2, false},
        {"toggle focus", [&] { return grid.ToggleDate(CTime(2001, 2, 22, 9, 0, 0)) && !grid.GetFocusDayBox()->IsSelected(); }, 22, 2, false},
        {"scroll back 31 days", [&] { return grid.ScrollBy(CTimeSpan(-31, 0, 0, 0)); }, 0, 1, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_TRUE(s.call());
        if (s.nFocusDay != 0)
            EXPECT_EQ(grid.GetFocusDate().GetDay(), s.nFocusDay);
        EXPECT_EQ(grid.GetDisplayDate().GetMonth(), s.nShownMonth);
        EXPECT_EQ(grid.IsDateMarked(COleDateTime(2001, 2, 25, 12, 0, 0)) != FALSE, s.b25Marked);
    }
}

// The grid's title takes the day style with centred text and its weekday bar the day style: the
// plain calendar's title shows the full month name, the popup's the short one, and with the popup's
// day style neither has a frame line (the toolkit's panels keep their own style, framed). The
// grid's calendar takes the keyboard focus when created.
TEST(GridCalendarFamily, TitleAndWeekdayBarTakeTheDayStyle)
{
    char full[64] = {}, abbrev[64] = {};
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME2, full, sizeof full), 0);
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVMONTHNAME2, abbrev, sizeof abbrev), 0);
    ASSERT_STRNE(full, abbrev);
    enum Kind { ToolkitChild, GridChild, GridPopup };
    const struct {
        Kind kind;
        DWORD titleStyle, barStyle;
        const char* month;
        bool bFramed, bTakesFocus;
    } cases[] = {
        {ToolkitChild, 0x17F, 0x17F, abbrev, true, false},
        {GridChild, 0x1000017F, 0x1000017F, full, true, true},
        {GridPopup, 0x83, 0x83, abbrev, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        NoteHost host;
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "calendar style host",
                                  WS_POPUP | WS_VISIBLE, 40, 40, 300, 260, nullptr, nullptr));
        qel::ui::Window(host.m_hWnd).BringToTop();
        ::SetForegroundWindow(host.m_hWnd);
        host.SetFocus();
        SECCalendar toolkit;
        CGXBCalendar grid;
        CGXBPopupCalendar popup;
        SECCalendar& cal = c.kind == ToolkitChild ? toolkit : c.kind == GridChild ? static_cast<SECCalendar&>(grid) : popup;
        cal.SetDisplayDate(COleDateTime(2001, 2, 14, 12, 0, 0), FALSE);
        const BOOL created = c.kind == GridPopup ? popup.CreatePopup(0x90040001, CRect(60, 60, 200, 80), &host, 0)
                                                 : cal.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 240), &host, 1);
        ASSERT_TRUE(created);
        cal.UpdateWindow();
        PumpMessagesUntil([] { return false; }, 100);
        EXPECT_EQ(cal.GetTitle()->GetStyle(), c.titleStyle | 0x80);
        EXPECT_EQ(cal.GetDayBar()->GetStyle(), c.barStyle);
        EXPECT_EQ(cal.GetTitle()->TitleText(), CString(c.month) + " 2001");
        EXPECT_EQ(::GetFocus() == cal.m_hWnd, c.bTakesFocus);

        // The title's and the weekday bar's top-left pixel: the frame line (black) or the face.
        const CRect title = cal.GetTitle()->GetRect();
        const CRect bar = cal.GetDayBar()->GetRect();
        HDC dc = ::GetDC(cal.m_hWnd);
        const COLORREF crTitle = ::GetPixel(dc, title.left, title.top);
        const COLORREF crBar = ::GetPixel(dc, bar.left, bar.top);
        ::ReleaseDC(cal.m_hWnd, dc);
        EXPECT_EQ(crTitle, c.bFramed ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(crBar, c.bFramed ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNFACE));
        cal.DestroyWindow();
        host.DestroyWindow();
    }
}

// With behaviour 0x40000 a day the grid's calendar gives the focus to (a real click) also posts
// 2007 with the select flag and the day box; the toolkit's reports a choice only with (0, 0).
TEST(GridCalendarFamily, FocusReportsTheChoiceWithBehaviour40000)
{
    const struct {
        bool bGrid;
        UINT msgChosen;
        int nWithBox;
    } cases[] = {{false, 0x602, 0}, {true, 2007, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bGrid ? "grid" : "toolkit");
        FamilyPopup popup;
        ASSERT_TRUE(popup.Open(c.bGrid, true, 0x1040000));
        SECDayBox* p20 = popup.Box(2, 20);
        ASSERT_NE(p20, nullptr);
        popup.Take(c.msgChosen);
        realmouse::Press(popup.pCal->m_hWnd, p20->GetRect().CenterPoint(), MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return popup.pCal->GetFocusDate().GetDay() == 20; }, 3000));
        PumpMessagesUntil([] { return false; }, 100);
        const WPARAM selected = 1;
        EXPECT_EQ(popup.Take(c.msgChosen, &selected, p20), c.nWithBox);
        realmouse::Send(realmouse::ToScreen(popup.pCal->m_hWnd, p20->GetRect().CenterPoint()), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([] { return false; }, 100);
    }
}

// In the date-time window's popup a click on a day of the next month gives it the focus without
// showing that month; a step with the arrow key from there shows the month of the new focus day.
TEST_F(GridPopupTest, AFocusMoveShowsTheMonthOfItsTarget)
{
    SECDayBox* pMarch3 = nullptr;
    for (int i = 0; i < SECCalendar::kBoxCount; i++)
        if (m_pPopup->GetDayBox(i)->GetDate().GetMonth() == 3 && m_pPopup->GetDayBox(i)->GetDate().GetDay() == 3)
            pMarch3 = m_pPopup->GetDayBox(i);
    ASSERT_NE(pMarch3, nullptr);
    Click(pMarch3, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil([&] { return FocusDay() == 3 && ::GetCapture() == nullptr; }, 3000));
    EXPECT_EQ(m_pPopup->GetDisplayDate().GetMonth(), 2);
    EXPECT_TRUE(pMarch3->IsSelected());
    qel::ui::Keyboard::SendInputKey(VK_RIGHT);
    ASSERT_TRUE(PumpMessagesUntil([&] { return FocusDay() == 4; }, 3000));
    EXPECT_EQ(m_pPopup->GetFocusDate().GetMonth(), 3);
    EXPECT_EQ(m_pPopup->GetDisplayDate().GetMonth(), 3);
    EXPECT_FALSE(m_pPopup->GetFocusDayBox()->IsOutside());
    EXPECT_EQ(m_ctrl.Count(2007) + m_ctrl.Count(2008), 0);
}
