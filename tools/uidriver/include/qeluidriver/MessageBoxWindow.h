// A standard message box (a "#32770" dialog): its text, its buttons, and pressing one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "qeluidriver/Window.h"

namespace qel::ui {

class MessageBoxWindow {
public:
    explicit MessageBoxWindow(Window dialog) : dialog_(dialog) {}

    // The first message box of the process that appears within `timeoutMs`; throws UiError otherwise.
    static MessageBoxWindow WaitFor(DWORD processId, unsigned timeoutMs);

    Window Dialog() const { return dialog_; }
    std::string Title() const { return dialog_.Text(); }
    // The message: the texts of its static controls (icons left out), joined by '\n'.
    std::string Text() const;
    std::vector<std::string> Buttons() const;
    // Presses the button by id (IDOK, IDYES, ...) or by its caption ("&Yes" and "Yes" both match).
    void Press(int buttonId) const;
    void Press(const std::string& caption) const;
    // Waits for the box to close after a press.
    void WaitClosed(unsigned timeoutMs) const;

private:
    Window dialog_;
};

}  // namespace qel::ui
