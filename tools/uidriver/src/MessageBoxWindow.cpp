/*
 * Finds a message box of a program by its shape, reads its text and captions and presses its
 * buttons. WaitFor polls the program's dialogs until one looks right and wraps it; the other
 * methods then work on that dialog's child controls. A press is only posted, so WaitClosed is what
 * tells that the box has gone.
 */
#include "qeluidriver/MessageBoxWindow.h"

#include <cctype>

#include "qeluidriver/UiError.h"
#include "qeluidriver/Wait.h"
#include "qeluidriver/WindowQuery.h"

namespace qel::ui {
namespace {

bool IsClass(const Window& w, const char* name) { return lstrcmpiA(w.ClassName().c_str(), name) == 0; }

// A message box: a dialog whose children are only statics and buttons, with at least one of each.
bool LooksLikeMessageBox(const Window& dialog) {
    int statics = 0, buttons = 0;
    for (const Window& c : dialog.Children()) {
        if (IsClass(c, "Static")) ++statics;
        else if (IsClass(c, "Button")) ++buttons;
        else return false;
    }
    return statics > 0 && buttons > 0;
}

}  // namespace

MessageBoxWindow MessageBoxWindow::WaitFor(DWORD processId, unsigned timeoutMs) {
    const WindowQuery dialogs = WindowQuery().ClassName("#32770").Process(processId);
    Window found;
    // Each look searches afresh, since the box may open at any moment. Until throws on time-out,
    // so found is set whenever the code after it runs.
    Wait::Until(
        [&] {
            for (const Window& w : dialogs.FindAll())
                if (LooksLikeMessageBox(w)) {
                    found = w;
                    return true;
                }
            return false;
        },
        "a message box of process " + std::to_string(processId), timeoutMs);
    return MessageBoxWindow(found);
}

std::string MessageBoxWindow::Text() const {
    std::string text;
    for (const Window& c : dialog_.Children()) {
        if (!IsClass(c, "Static") || !c.IsVisible()) continue;
        // The static's type is a number in the low style bits, not a set of flags, so it is masked
        // out and compared whole.
        const LONG type = c.Style() & SS_TYPEMASK;
        if (type == SS_ICON || type == SS_BITMAP) continue;
        const std::string t = c.Text();
        if (t.empty()) continue;
        if (!text.empty()) text += '\n';
        text += t;
    }
    return text;
}

std::vector<std::string> MessageBoxWindow::Buttons() const {
    std::vector<std::string> out;
    for (const Window& c : dialog_.Children())
        if (IsClass(c, "Button") && c.IsVisible()) out.push_back(c.Text());
    return out;
}

void MessageBoxWindow::Press(int buttonId) const {
    Window b(GetDlgItem(dialog_.Handle(), buttonId));
    if (!b) throw UiError("no button " + std::to_string(buttonId) + " in message box " + dialog_.Describe());
    b.Click();
}

void MessageBoxWindow::Press(const std::string& caption) const {
    // Mnemonics are ignored, so "Yes" finds a button captioned "&Yes".
    Window b = dialog_.FindControlByText("Button", caption);
    if (!b) throw UiError("no button \"" + caption + "\" in message box " + dialog_.Describe());
    b.Click();
}

void MessageBoxWindow::WaitClosed(unsigned timeoutMs) const {
    const Window d = dialog_;
    // A destroyed window also reads as not visible, so hiding and destroying both count as closed.
    Wait::Until([d] { return !d.IsVisible(); }, "message box to close", timeoutMs);
}

}  // namespace qel::ui
