// A property sheet or wizard: its standard buttons and its current page.
#pragma once

#include <windows.h>

#include <string>

#include "qeluidriver/Window.h"

namespace qel::ui {

class PropertySheetWindow {
public:
    // Standard button ids of a wizard sheet.
    static constexpr int kBack = 12323;
    static constexpr int kNext = 12324;
    static constexpr int kFinish = 12325;

    explicit PropertySheetWindow(Window sheet) : sheet_(sheet) {}

    Window Sheet() const { return sheet_; }
    Window CurrentPage() const;          // PSM_GETCURRENTPAGEHWND
    int CurrentPageIndex() const;        // PSM_HWNDTOINDEX of the current page; -1 if none
    Window Button(int id) const;         // the visible button with that id; null if none shown
    bool CanPress(int id) const;         // visible and enabled

    // Clicks Back/Next/Finish/Cancel as a user would; throws when the button is hidden or disabled.
    void Back() const { Press(kBack); }
    void Next() const { Press(kNext); }
    void Finish() const { Press(kFinish); }
    void Cancel() const { Press(IDCANCEL); }
    void Press(int id) const;

    // Waits until the current page is page `index`.
    void WaitForPage(int index, unsigned timeoutMs) const;

private:
    Window sheet_;
};

}  // namespace qel::ui
