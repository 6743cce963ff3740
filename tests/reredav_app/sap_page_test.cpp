// The information wizard's SAP page while its installation date holds an entry the user has not
// finished: digits not yet filling their field, or a typed day waiting for a month that has it
// (4/31 over 5/3/2001). The wizard runs modally here; a second thread is the user, with real keys
// and clicks. Every way the page or the focus ends the entry: Return, Escape, Tab, Alt+N, a click
// on another control, Next, Back and Cancel (the page carries no Finish: the machine page
// follows). The page stores the date the user typed or keeps the user on the page with "Please
// enter a valid installation date."; never a date nobody typed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "CReredavPropertySheet.h"
#include "FieldCodec.h"
#include "GXGridEngine.h"
#include "WizardFields.h"
#include "qeluidriver/uidriver.h"
#include "reredav_res.h"

using namespace qel::reduction;

namespace sap_page_test {

namespace {

constexpr unsigned kTimeout = 10000;

struct Records {
    unsigned char customer[tagCUSTOMER_CTL::size] = {};
    unsigned char salesRep[tagSALESREP_CTL::size] = {};
    unsigned char system[tagSYSTEM_CTL::size] = {};
    int kernel64 = 0, database64 = 0;
};

// Required fields filled so the first two pages pass; the system installed on 5/3/2001 17:25.
void Fill(Records& r, double installed)
{
    for (const WizardPageFields* page : {&kCustomerFields, &kSalesRepFields}) {
        unsigned char* record = page == &kCustomerFields ? r.customer : r.salesRep;
        for (int i = 0; i < page->count; ++i)
            if (page->fields[i].missing != nullptr) StoreFieldText(record, page->fields[i].field, "x");
    }
    StoreFieldText(r.system, tagSYSTEM_CTL::sid, "QEL");
    SetDouble(r.system, tagSYSTEM_CTL::installDate, installed);
}

// The box that comes within `ms`, answered with OK; "" when none comes, or when the wizard left the
// SAP page or ended first.
std::string AnswerBox(const qel::ui::PropertySheetWindow& wizard, HWND sheet, unsigned ms)
{
    const DWORD until = ::GetTickCount() + ms;
    const auto onThePage = [&] {
        try {
            return ::IsWindow(sheet) && wizard.CurrentPageIndex() == 2;
        } catch (const qel::ui::UiError&) {
            return false; // ended meanwhile
        }
    };
    do {
        try {
            const qel::ui::MessageBoxWindow box = qel::ui::MessageBoxWindow::WaitFor(::GetCurrentProcessId(), 100);
            const std::string text = box.Text();
            box.Press(IDOK);
            box.WaitClosed(kTimeout);
            return text;
        } catch (const qel::ui::UiError&) {
        }
    } while (onThePage() && ::GetTickCount() < until);
    return "";
}

void Key(UINT vk)
{
    qel::ui::Keyboard::SendInputKey(vk);
    ::Sleep(60);
}

void AltKey(UINT vk)
{
    INPUT in[4] = {};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_MENU;
    in[1].ki.wVk = static_cast<WORD>(vk);
    in[2].ki.wVk = static_cast<WORD>(vk);
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_MENU;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, in, sizeof(INPUT));
    ::Sleep(60);
}

// What the user saw and what the record holds after the wizard.
struct Seen {
    std::string box;
    int page = -1;          // the page shown after the way
    bool dateFocused = false;
    std::string shown;      // the date control's text then
    INT_PTR result = 0;
    double stored = 0;
};

// Runs the wizard: the user goes to the SAP page, types `keys` into the date from its first field,
// ends the entry by `way` and answers a box; on the SAP page still, with the focus gone from the
// date, Next; then Finish where the page let the user go on, else Cancel.
Seen RunWizard(double installed, const char* keys, const std::string& way)
{
    Records records;
    Fill(records, installed);
    CReredavPropertySheet sheet;
    sheet.m_customerPage.m_pRecord = records.customer;
    sheet.m_qelPage.m_pRecord = records.salesRep;
    sheet.m_sapPage.m_pSystem = records.system;
    sheet.m_sapPage.m_pKernel64 = &records.kernel64;
    sheet.m_sapPage.m_pDatabase64 = &records.database64;
    sheet.m_machinePage.m_pSystem = records.system;
    Seen seen;
    std::string failure;
    std::thread user([&] {
        try {
            qel::ui::Wait::Until([&] { return sheet.m_hWnd != nullptr && ::IsWindowVisible(sheet.m_hWnd); },
                                 "the wizard", kTimeout);
            const qel::ui::Window dlg(sheet.m_hWnd);
            const qel::ui::PropertySheetWindow wizard(dlg);
            wizard.Next();
            wizard.WaitForPage(1, kTimeout);
            wizard.Next();
            wizard.WaitForPage(2, kTimeout);
            dlg.BringToTop();
            ::SetForegroundWindow(dlg.Handle());
            HWND page = wizard.CurrentPage().Handle();
            HWND date = ::GetDlgItem(page, IDC_SAP_INSTALLED);
            for (int attempt = 0; attempt < 3 && qel::ui::Keyboard::FocusOf(dlg).Handle() != date; ++attempt) {
                qel::ui::Window(date).MouseClick();
                qel::ui::Wait::Poll([&] { return qel::ui::Keyboard::FocusOf(dlg).Handle() == date; }, 2000);
            }
            for (int i = 0; i < 3; ++i) Key(VK_LEFT);
            for (const char* k = keys; *k; ++k) Key(*k == '>' ? VK_RIGHT : static_cast<UINT>(*k));
            if (way == "Return") Key(VK_RETURN);
            else if (way == "Escape") Key(VK_ESCAPE);
            else if (way == "Tab") Key(VK_TAB);
            else if (way == "Alt+N") AltKey('N');
            else if (way == "click on another control") qel::ui::Window(::GetDlgItem(page, IDC_SAP_DBRELEASE)).MouseClick();
            else if (way == "click on Next") qel::ui::Window(wizard.Button(qel::ui::PropertySheetWindow::kNext)).MouseClick();
            else if (way == "click on Back") qel::ui::Window(wizard.Button(qel::ui::PropertySheetWindow::kBack)).MouseClick();
            else if (way == "click on Cancel") qel::ui::Window(wizard.Button(IDCANCEL)).MouseClick();
            seen.box = AnswerBox(wizard, dlg.Handle(), 1500);
            if (!::IsWindow(dlg.Handle())) return; // cancelled
            ::Sleep(200);
            seen.page = wizard.CurrentPageIndex();
            char text[64] = {};
            ::SendMessageA(date, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            seen.shown = text;
            if (seen.box.empty() && seen.page == 2 && way != "Return") {
                // The focus left the date before: Next now hears what became of the entry.
                wizard.Next();
                seen.box = AnswerBox(wizard, dlg.Handle(), 1500);
            }
            seen.dateFocused = !seen.box.empty() &&
                               qel::ui::Wait::Poll([&] { return qel::ui::Keyboard::FocusOf(dlg).Handle() == date; }, 2000);
            if (!seen.box.empty() || wizard.CurrentPageIndex() != 3) {
                wizard.Press(IDCANCEL);
                return;
            }
            wizard.Finish();
        } catch (const std::exception& e) {
            failure = e.what();
            ::PostMessageA(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        }
    });
    seen.result = sheet.DoModal();
    user.join();
    EXPECT_EQ(failure, "");
    seen.stored = GetDouble(records.system, tagSYSTEM_CTL::installDate);
    return seen;
}

} // namespace

TEST(SapPage, AnEntryTheUserHasNotFinishedIsNeverStoredAsAnotherDate)
{
    GXStartGridEngine(); // the machine page's grid
    const double installed = COleDateTime(2001, 5, 3, 17, 25, 0).m_dt;
    const double typedDay = COleDateTime(2001, 5, 1, 17, 25, 0).m_dt;
    const char* const kInvalid = "Please enter a valid installation date.";
    const struct {
        const char* entry;
        const char* keys;
        const char* way;
        const char* box;    // what the page said
        int page;           // where the user was then (-1: the wizard was cancelled)
        const char* shown;  // the date control then
        double stored;      // the record after Next and Finish; the wizard is cancelled where the
                            // page kept the user, and after Back
    } cases[] = {
        {"held day", "4>31", "Return", "", 2, "4/31/2001", installed},
        {"held day", "4>31", "Escape", "", -1, "", installed},
        {"held day", "4>31", "Tab", kInvalid, 2, "5/3/2001", installed},
        {"held day", "4>31", "Alt+N", kInvalid, 2, "5/3/2001", installed},
        {"held day", "4>31", "click on another control", kInvalid, 2, "5/3/2001", installed},
        {"held day", "4>31", "click on Next", kInvalid, 2, "5/3/2001", installed},
        {"held day", "4>31", "click on Back", "", 1, "5/3/2001", installed},
        {"held day", "4>31", "click on Cancel", "", -1, "", installed},
        {"pending digit", ">1", "Return", "", 3, "5/1/2001", typedDay},
        {"pending digit", ">1", "Escape", "", -1, "", installed},
        {"pending digit", ">1", "Tab", "", 2, "5/1/2001", typedDay},
        {"pending digit", ">1", "Alt+N", "", 3, "5/1/2001", typedDay},
        {"pending digit", ">1", "click on another control", "", 2, "5/1/2001", typedDay},
        {"pending digit", ">1", "click on Next", "", 3, "5/1/2001", typedDay},
        {"pending digit", ">1", "click on Back", "", 1, "5/1/2001", installed},
        {"pending digit", ">1", "click on Cancel", "", -1, "", installed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + ", then " + c.way);
        const Seen seen = RunWizard(installed, c.keys, c.way);
        EXPECT_EQ(seen.box, c.box);
        EXPECT_EQ(seen.page, c.page);
        if (c.page >= 0) EXPECT_EQ(seen.shown, c.shown);
        if (*c.box) EXPECT_TRUE(seen.dateFocused) << "the page keeps the user in the date";
        const bool finished = c.stored != installed;
        EXPECT_EQ(seen.result, finished ? ID_WIZFINISH : IDCANCEL);
        EXPECT_EQ(seen.stored, c.stored) << COleDateTime(seen.stored).Format("%Y-%m-%d %H:%M");
    }
}

} // namespace sap_page_test
