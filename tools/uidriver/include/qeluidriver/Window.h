// A window of another process (or of this one), seen as a user sees it. The handle is not owned:
// the window lives and dies with its program. Every cross-process send is bounded by a time-out,
// so a hung program turns into a UiError, never into a hung test.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qel::ui {

class Window {
public:
    Window() = default;
    explicit Window(HWND hwnd) : hwnd_(hwnd) {}

    HWND Handle() const { return hwnd_; }
    explicit operator bool() const { return hwnd_ != nullptr; }
    bool operator==(const Window& other) const { return hwnd_ == other.hwnd_; }
    bool operator!=(const Window& other) const { return hwnd_ != other.hwnd_; }

    // --- reading
    bool Exists() const;
    bool IsVisible() const;
    bool IsEnabled() const;
    std::string Text() const;          // WM_GETTEXT
    std::string ClassName() const;
    int Id() const;                    // control id
    LONG Style() const;
    DWORD ProcessId() const;
    DWORD ThreadId() const;
    RECT ScreenRect() const;
    Window Parent() const;
    Window Owner() const;
    std::string Describe() const;      // for error messages: class, id, text

    // Direct children (in z-order), or all descendants.
    std::vector<Window> Children() const;
    std::vector<Window> Descendants() const;
    // Descendant with the control id; throws when there is none.
    Window Control(int id) const;
    Window FindControl(int id) const;  // null when there is none
    // First descendant of the class whose text equals `text` (mnemonic '&' ignored); null if none.
    Window FindControlByText(const std::string& className, const std::string& text) const;

    // --- buttons
    // Clicks as a user would: refuses a hidden or disabled button. Posted, so a click that opens a
    // modal dialog does not block the caller; use the wait helpers to see its effect.
    void Click() const;
    // Real mouse input at the centre of the window (SendInput); the window is brought to the top.
    void MouseClick() const;
    int CheckState() const;            // BST_CHECKED / BST_UNCHECKED / BST_INDETERMINATE

    // --- edit controls and other texts
    // Edits are changed the way typing does (select all, replace), so the parent gets EN_UPDATE
    // and EN_CHANGE; other windows get WM_SETTEXT. Refuses hidden, disabled or read-only edits.
    void SetText(const std::string& text) const;

    // --- list boxes and combo boxes
    bool IsListBox() const;
    bool IsComboBox() const;
    std::vector<std::string> Items() const;
    int ItemCount() const;
    int SelectedIndex() const;         // -1 when none
    std::string SelectedText() const;  // empty when none
    // Selects as a user's choice would, with the parent notified (LBN_SELCHANGE / CBN_SELCHANGE).
    void Select(int index) const;
    void Select(const std::string& itemText) const;

    // --- waiting (UiError on time-out, naming what was last seen)
    void WaitForText(const std::string& text, unsigned timeoutMs) const;
    void WaitForEnabled(bool enabled, unsigned timeoutMs) const;
    void WaitForItemCount(int count, unsigned timeoutMs) const;
    void WaitGone(unsigned timeoutMs) const;

    // --- focus, order, closing
    void BringToTop() const;
    void Close() const;                // posts WM_CLOSE

    // Bounded SendMessage; throws UiError when the program does not answer within `timeoutMs`.
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0, UINT timeoutMs = 5000) const;
    void Post(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;

private:
    void RequireUsable(const char* action) const;
    void NotifyParent(int code) const;

    HWND hwnd_ = nullptr;
};

}  // namespace qel::ui
