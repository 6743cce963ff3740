/*
 * Reads and operates a property sheet through the messages and button ids it shares with other
 * dialogs. The sheet is asked for its current page each time, so no page is remembered here and
 * WaitForPage can follow a change by polling.
 */
#include "qeluidriver/PropertySheetWindow.h"

#include <commctrl.h>
#include <prsht.h>

#include "qeluidriver/UiError.h"
#include "qeluidriver/Wait.h"

namespace qel::ui {

Window PropertySheetWindow::CurrentPage() const {
    return Window(reinterpret_cast<HWND>(sheet_.Send(PSM_GETCURRENTPAGEHWND)));
}

int PropertySheetWindow::CurrentPageIndex() const {
    const Window page = CurrentPage();
    // No current page gives -1, which WaitForPage treats as not there yet.
    if (!page) return -1;
    return static_cast<int>(sheet_.Send(PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page.Handle())));
}

Window PropertySheetWindow::Button(int id) const {
    Window b(GetDlgItem(sheet_.Handle(), id));  // the sheet's own buttons, not a page's controls
    // A hidden button is reported like a missing one.
    return b.IsVisible() ? b : Window();
}

bool PropertySheetWindow::CanPress(int id) const {
    const Window b = Button(id);
    return b && b.IsEnabled();
}

void PropertySheetWindow::Press(int id) const {
    // Looks the button up directly, not through Button, so that a hidden one fails in Click with
    // an error saying so.
    Window b(GetDlgItem(sheet_.Handle(), id));
    if (!b) throw UiError("no button " + std::to_string(id) + " in " + sheet_.Describe());
    b.Click();
}

void PropertySheetWindow::WaitForPage(int index, unsigned timeoutMs) const {
    Wait::Until([&] { return CurrentPageIndex() == index; }, "page " + std::to_string(index) + " of " + sheet_.Describe(),
                timeoutMs);
}

}  // namespace qel::ui
