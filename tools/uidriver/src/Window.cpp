/*
 * Reads and operates a window through its handle, mostly by messages to the program that owns it.
 * Send waits for an answer within a time-out, while Post returns at once, which suits clicks and
 * closing that may open a modal dialog. Actions on controls first check that a user could perform
 * them, and selections made by message are followed by the notification the parent expects.
 * Nothing is cached: each call asks the window again, so the waiting methods simply repeat a
 * reading until it fits.
 */
#include "qeluidriver/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "qeluidriver/UiError.h"
#include "qeluidriver/Wait.h"

namespace qel::ui {
namespace {

// The character goes through unsigned char because tolower is undefined for negative values, which
// accented letters can have.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "&Next >" reads "Next >" to the user.
std::string WithoutMnemonic(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Drops the ampersand and keeps what follows unseen by this test, so "Save && Exit"
        // becomes "Save & Exit". An ampersand at the very end stays.
        if (s[i] == '&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// lp is the address of the vector in Descendants; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<Window>*>(lp)->emplace_back(hwnd);
    return TRUE;
}

}  // namespace

bool Window::Exists() const { return hwnd_ && IsWindow(hwnd_); }
// Windows also looks at the ancestors here: a control inside a hidden page is not visible, even
// with its own visible style set.
bool Window::IsVisible() const { return Exists() && IsWindowVisible(hwnd_); }
bool Window::IsEnabled() const { return Exists() && IsWindowEnabled(hwnd_); }

// No SMTO_ABORTIFHUNG in the driver: the system takes a program for hung once it has not looked
// at its messages for 5 s, which a program on a loaded machine often has not while it is only
// slow; it is given the whole time-out instead.
LRESULT Window::Send(UINT msg, WPARAM wp, LPARAM lp, UINT timeoutMs) const {
    DWORD_PTR result = 0;
    // Clears any older error, so the number in the message below cannot stem from an earlier call.
    SetLastError(0);
    // The return value tells only whether an answer came; the answer itself is in result, so a
    // reply of 0 is no failure.
    if (!SendMessageTimeoutA(hwnd_, msg, wp, lp, SMTO_BLOCK, timeoutMs, &result)) {
        char buf[64];
        // The error number is put into the buffer before Describe runs, whose own system calls
        // could change it.
        std::snprintf(buf, sizeof buf, "message 0x%04X failed (error %lu) to ", msg, GetLastError());
        throw UiError(buf + Describe());
    }
    return static_cast<LRESULT>(result);
}

void Window::Post(UINT msg, WPARAM wp, LPARAM lp) const {
    if (!PostMessageA(hwnd_, msg, wp, lp)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "posting 0x%04X failed (error %lu) to ", msg, GetLastError());
        throw UiError(buf + Describe());
    }
}

std::string Window::Text() const {
    if (!Exists()) throw UiError("no window to read the text of");
    const LRESULT len = Send(WM_GETTEXTLENGTH);
    // One more character than the length, for the terminating null that WM_GETTEXT writes.
    std::string text(static_cast<std::size_t>(len) + 1, '\0');
    const LRESULT got = Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The text may change between the two messages, so the second answer sets the size, held
    // between 0 and len. A text cut to "ab" after a length of 5 ends up with 2 characters.
    text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, len)));
    return text;
}

std::string Window::ClassName() const {
    char buf[256] = {};
    if (!hwnd_ || !GetClassNameA(hwnd_, buf, sizeof buf)) return {};
    return buf;
}

int Window::Id() const { return hwnd_ ? GetDlgCtrlID(hwnd_) : 0; }
LONG Window::Style() const { return hwnd_ ? GetWindowLongA(hwnd_, GWL_STYLE) : 0; }

DWORD Window::ProcessId() const {
    DWORD pid = 0;
    if (hwnd_) GetWindowThreadProcessId(hwnd_, &pid);
    return pid;
}

DWORD Window::ThreadId() const { return hwnd_ ? GetWindowThreadProcessId(hwnd_, nullptr) : 0; }

RECT Window::ScreenRect() const {
    RECT r = {};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r;
}

// GA_PARENT gives the real parent and never the owner, which GetParent would return for an owned
// pop-up.
Window Window::Parent() const { return Window(hwnd_ ? GetAncestor(hwnd_, GA_PARENT) : nullptr); }
Window Window::Owner() const { return Window(hwnd_ ? GetWindow(hwnd_, GW_OWNER) : nullptr); }

std::string Window::Describe() const {
    if (!hwnd_) return "(no window)";
    char buf[96];
    std::snprintf(buf, sizeof buf, "window %p class \"", static_cast<void*>(hwnd_));
    std::string s = buf + ClassName() + "\"";
    if (!Exists()) return s + " (destroyed)";
    // Only child windows have a control id; for others the same slot holds the menu.
    if (GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD) s += " id " + std::to_string(Id());
    char title[128] = {};
    GetWindowTextA(hwnd_, title, sizeof title);  // never blocks on a hung window of another process
    return s + " \"" + title + "\"";
}

std::vector<Window> Window::Children() const {
    std::vector<Window> out;
    for (HWND c = hwnd_ ? GetWindow(hwnd_, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT))
        out.emplace_back(c);
    return out;
}

std::vector<Window> Window::Descendants() const {
    std::vector<Window> out;
    if (hwnd_) EnumChildWindows(hwnd_, CollectChild, reinterpret_cast<LPARAM>(&out));
    return out;
}

Window Window::FindControl(int id) const {
    // A property sheet keeps earlier pages hidden: prefer what the user can see.
    Window hidden;
    for (const Window& w : Descendants()) {
        if (w.Id() != id) continue;
        if (w.IsVisible()) return w;
        // Only the first hidden match is kept, and it is returned only if the loop ends without a
        // visible one.
        if (!hidden) hidden = w;
    }
    return hidden;
}

Window Window::Control(int id) const {
    Window w = FindControl(id);
    if (!w) throw UiError("no control with id " + std::to_string(id) + " in " + Describe());
    return w;
}

// An empty class name matches any class. The class ignores case, the text does not.
Window Window::FindControlByText(const std::string& className, const std::string& text) const {
    const std::string want = WithoutMnemonic(text);
    Window hidden;
    for (const Window& w : Descendants()) {
        // The class is tested first because it needs no message, whereas reading the text sends
        // two to each remaining candidate.
        if (!className.empty() && Lower(w.ClassName()) != Lower(className)) continue;
        if (WithoutMnemonic(w.Text()) != want) continue;
        if (w.IsVisible()) return w;
        if (!hidden) hidden = w;
    }
    return hidden;
}

void Window::RequireUsable(const char* action) const {
    // A window that is gone has to be ruled out first, as it would otherwise be reported as
    // hidden.
    if (!Exists()) throw UiError(std::string("cannot ") + action + ": the window is gone");
    if (!IsWindowVisible(hwnd_)) throw UiError(std::string("cannot ") + action + " a hidden " + Describe());
    if (!IsWindowEnabled(hwnd_)) throw UiError(std::string("cannot ") + action + " a disabled " + Describe());
}

void Window::Click() const {
    RequireUsable("click");
    Post(BM_CLICK);
}

void Window::MouseClick() const {
    RequireUsable("click");
    BringToTop();
    const RECT r = ScreenRect();
    // Absolute mouse positions run from 0 to 65535 across the primary screen, whatever its
    // resolution. On a screen 1920 wide, x = 960 becomes 960 * 65535 / 1919 = 32784. The lower
    // bound of 1 keeps the divisor from being zero.
    const int sw = std::max(1, GetSystemMetrics(SM_CXSCREEN) - 1);
    const int sh = std::max(1, GetSystemMetrics(SM_CYSCREEN) - 1);
    const LONG x = ((r.left + r.right) / 2) * 65535 / sw;
    const LONG y = ((r.top + r.bottom) / 2) * 65535 / sh;
    INPUT in[3] = {};
    for (auto& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = x;
        i.mi.dy = y;
    }
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    // Move, press and release go in one call, so no other input can slip in between them.
    if (SendInput(3, in, sizeof(INPUT)) != 3) throw UiError("SendInput failed for " + Describe());
}

int Window::CheckState() const { return static_cast<int>(Send(BM_GETCHECK)); }

void Window::SetText(const std::string& text) const {
    const std::string cls = Lower(ClassName());
    if (cls == "combobox") {
        // A combo box that accepts typing has an Edit child, which does the work through a second
        // SetText call; a plain drop-down list has none.
        Window edit(FindWindowExA(hwnd_, nullptr, "Edit", nullptr));
        if (!edit) throw UiError("cannot type into a drop-down list " + Describe());
        RequireUsable("type into");
        edit.SetText(text);
        return;
    }
    RequireUsable("type into");
    // Rich edit classes carry varying suffixes, such as RichEdit20A, so part of the name is
    // enough.
    if (cls == "edit" || cls.find("richedit") != std::string::npos) {
        if (Style() & ES_READONLY) throw UiError("cannot type into a read-only " + Describe());
        // The range 0 to -1 selects the whole text, so the next message replaces all of it; an
        // empty string clears the control. TRUE lets the user undo the change.
        Send(EM_SETSEL, 0, -1);
        Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool Window::IsListBox() const { return Lower(ClassName()) == "listbox"; }
bool Window::IsComboBox() const { return Lower(ClassName()) == "combobox"; }

int Window::ItemCount() const {
    if (IsListBox()) return static_cast<int>(Send(LB_GETCOUNT));
    if (IsComboBox()) return static_cast<int>(Send(CB_GETCOUNT));
    throw UiError("not a list or combo box: " + Describe());
}

std::vector<std::string> Window::Items() const {
    // Wide messages: Wine hands another process's ANSI LB_GETTEXT back unconverted.
    const bool list = IsListBox();
    // ItemCount throws for other classes, so from here on list being false means a combo box.
    const int count = ItemCount();
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        DWORD_PTR len = 0;
        if (!SendMessageTimeoutW(hwnd_, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, i, 0, SMTO_NORMAL, 5000, &len))
            throw UiError("cannot read item " + std::to_string(i) + " of " + Describe());
        if (static_cast<LRESULT>(len) < 0) break;  // the list shrank while we read it
        std::wstring w(static_cast<std::size_t>(len) + 1, L'\0');
        DWORD_PTR got = 0;
        if (!SendMessageTimeoutW(hwnd_, list ? LB_GETTEXT : CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(w.data()),
                                 SMTO_NORMAL, 5000, &got))
            throw UiError("cannot read item " + std::to_string(i) + " of " + Describe());
        if (static_cast<LRESULT>(got) < 0) break;
        // The item may have changed since its length was read, so the smaller of the two counts
        // holds.
        w.resize(std::min<std::size_t>(got, len));
        std::string s(w.size() * 2 + 1, '\0');
        // The length is passed explicitly, so n counts no terminating null. For an empty item the
        // call returns 0, which leaves an empty string.
        const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(),
                                          static_cast<int>(s.size()), nullptr, nullptr);
        s.resize(static_cast<std::size_t>(std::max(n, 0)));
        items.push_back(std::move(s));
    }
    return items;
}

int Window::SelectedIndex() const {
    // Both messages answer -1 when nothing is selected, which is passed on as it is.
    if (IsListBox()) return static_cast<int>(Send(LB_GETCURSEL));
    if (IsComboBox()) return static_cast<int>(Send(CB_GETCURSEL));
    throw UiError("not a list or combo box: " + Describe());
}

std::string Window::SelectedText() const {
    const int sel = SelectedIndex();
    if (sel < 0) return {};
    const std::vector<std::string> items = Items();
    // The list may have shrunk between the two readings, so the index is checked again.
    return sel < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(sel)] : std::string();
}

void Window::NotifyParent(int code) const {
    // The control itself would send this; a handler that opens a modal box keeps it busy, so the
    // wait is short and its end is not an error.
    Window parent = Parent();
    DWORD_PTR ignored = 0;
    // WM_COMMAND carries the control id in the low word, the code in the high word and the
    // control's handle in lParam.
    SendMessageTimeoutA(parent.Handle(), WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(hwnd_),
                        SMTO_NORMAL, 1000, &ignored);
}

void Window::Select(int index) const {
    RequireUsable("choose an item of");
    const int count = ItemCount();
    if (index < 0 || index >= count)
        throw UiError("no item " + std::to_string(index) + " (of " + std::to_string(count) + ") in " + Describe());
    if (IsListBox()) {
        // LB_SETCURSEL works only for single-selection lists. Here the old selection is cleared
        // first (-1 means all items), then the item is selected and the caret moved to it, as a
        // plain click would.
        if (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
            Send(LB_SETSEL, FALSE, -1);
            Send(LB_SETSEL, TRUE, index);
            Send(LB_SETCARETINDEX, index, FALSE);
        } else {
            Send(LB_SETCURSEL, index);
        }
        // Selecting by message sends no notification, so it is sent here, but only if the list box
        // has the style that makes it report to its parent.
        if (Style() & LBS_NOTIFY) NotifyParent(LBN_SELCHANGE);
    } else {
        Send(CB_SETCURSEL, index);
        NotifyParent(CBN_SELCHANGE);
    }
}

void Window::Select(const std::string& itemText) const {
    const std::vector<std::string> items = Items();
    // The match is exact, and of several equal items the first is taken. Whether the control is
    // usable is checked in the other Select.
    const auto it = std::find(items.begin(), items.end(), itemText);
    if (it == items.end()) throw UiError("no item \"" + itemText + "\" in " + Describe());
    Select(static_cast<int>(it - items.begin()));
}

void Window::WaitForText(const std::string& text, unsigned timeoutMs) const {
    std::string seen;
    // Poll rather than Until, so that the error can quote the last text read.
    if (!Wait::Poll([&] { return (seen = Text()) == text; }, timeoutMs))
        throw UiError("timed out after " + std::to_string(timeoutMs) + " ms waiting for text \"" + text + "\" (now \"" +
                      seen + "\") in " + Describe());
}

void Window::WaitForEnabled(bool enabled, unsigned timeoutMs) const {
    // A destroyed window reads as disabled, so without the Exists test a wait for disabling would
    // succeed on a window that is gone.
    Wait::Until([&] { return Exists() && IsEnabled() == enabled; },
                std::string(enabled ? "enabling of " : "disabling of ") + Describe(), timeoutMs);
}

void Window::WaitForItemCount(int count, unsigned timeoutMs) const {
    // Stays -1 in the error if the count could never be read.
    int seen = -1;
    if (!Wait::Poll([&] { return (seen = ItemCount()) == count; }, timeoutMs))
        throw UiError("timed out after " + std::to_string(timeoutMs) + " ms waiting for " + std::to_string(count) +
                      " items (now " + std::to_string(seen) + ") in " + Describe());
}

void Window::WaitGone(unsigned timeoutMs) const {
    // Hiding is not enough here; the window must be destroyed. Its description is built before the
    // wait starts, while it can still be read.
    Wait::Until([&] { return !Exists(); }, "the end of " + Describe(), timeoutMs);
}

void Window::BringToTop() const {
    // A control cannot come to the front by itself, so its top-level window is raised;
    // SWP_SHOWWINDOW also shows that one if it was hidden.
    HWND top = hwnd_ ? GetAncestor(hwnd_, GA_ROOT) : nullptr;
    if (!top) return;
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetForegroundWindow(top);
}

// The program may still ask the user or refuse, so a caller that needs the window closed follows
// this with WaitGone.
void Window::Close() const { Post(WM_CLOSE); }

}  // namespace qel::ui
