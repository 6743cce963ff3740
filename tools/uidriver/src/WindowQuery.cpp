/*
 * Finds top-level windows of running programs by criteria that chained setters store in the query.
 * FindAll snapshots the windows and filters them through Matches; Find takes the first hit, and
 * the two waits repeat Find through Wait::Until. Nothing is cached between calls, so one query can
 * be reused as windows come and go.
 */
#include "qeluidriver/WindowQuery.h"

#include "qeluidriver/UiError.h"
#include "qeluidriver/Wait.h"

namespace qel::ui {
namespace {

BOOL CALLBACK CollectTop(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<Window>*>(lp)->emplace_back(hwnd);
    return TRUE;
}

}  // namespace

// An empty string is a real criterion here: it matches only windows whose title reads as empty.
// TitleContains("") instead drops the title test.
WindowQuery& WindowQuery::Title(std::string exact) {
    title_ = std::move(exact);
    titleExact_ = true;
    return *this;
}

WindowQuery& WindowQuery::TitleContains(std::string part) {
    title_ = std::move(part);
    titleExact_ = false;
    return *this;
}

WindowQuery& WindowQuery::ClassName(std::string exact) {
    className_ = std::move(exact);
    return *this;
}

WindowQuery& WindowQuery::Process(DWORD processId) {
    processId_ = processId;
    return *this;
}

WindowQuery& WindowQuery::IncludeHidden(bool include) {
    includeHidden_ = include;
    return *this;
}

// A negative width turns the size test off, whatever the height.
WindowQuery& WindowQuery::Size(int width, int height) {
    width_ = width;
    height_ = height;
    return *this;
}

// Every question about another program's window is a round trip to the wineserver, which all the
// programs of a test run share: the cheapest and most selective questions come first, so the many
// windows that are not wanted cost one each.
bool WindowQuery::Matches(const Window& w) const {
    if (processId_ && w.ProcessId() != processId_) return false;
    if (!title_.empty() || titleExact_) {
        char buf[512] = {};
        // Titles are cut to 511 characters plus the terminator, so a longer exact title cannot
        // match. If the call fails, the zeroed buffer reads as an empty title.
        GetWindowTextA(w.Handle(), buf, sizeof buf);  // top-level titles: no message, never blocks
        const std::string t = buf;
        if (titleExact_ ? t != title_ : t.find(title_) == std::string::npos) return false;
    }
    // Class names compare without regard to case, unlike titles.
    if (!className_.empty() && lstrcmpiA(w.ClassName().c_str(), className_.c_str()) != 0) return false;
    if (!includeHidden_ && !w.IsVisible()) return false;
    if (width_ >= 0) {
        const RECT r = w.ScreenRect();
        // Outer size in screen coordinates: left 100 and right 740 give a width of 640.
        if (r.right - r.left != width_ || r.bottom - r.top != height_) return false;
    }
    // The window may have been destroyed since it was enumerated.
    return w.Exists();
}

std::vector<Window> WindowQuery::FindAll() const {
    std::vector<Window> all;
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&all));
    std::vector<Window> out;
    for (const Window& w : all)
        if (Matches(w)) out.push_back(w);
    return out;
}

Window WindowQuery::Find() const {
    const std::vector<Window> all = FindAll();
    return all.empty() ? Window() : all.front();
}

Window WindowQuery::WaitFor(unsigned timeoutMs) const {
    Window found;
    // Each poll overwrites found, so the window returned is the one that ended the wait, without a
    // second search.
    Wait::Until([&] { return static_cast<bool>(found = Find()); }, Describe(), timeoutMs);
    return found;
}

void WindowQuery::WaitGone(unsigned timeoutMs) const {
    Wait::Until([&] { return !Find(); }, "no more " + Describe(), timeoutMs);
}

std::string WindowQuery::Describe() const {
    std::string s = "window";
    if (!className_.empty()) s += " of class \"" + className_ + "\"";
    if (titleExact_) s += " titled \"" + title_ + "\"";
    else if (!title_.empty()) s += " with \"" + title_ + "\" in its title";
    if (width_ >= 0) s += " of " + std::to_string(width_) + " x " + std::to_string(height_) + " pixels";
    if (processId_) s += " of process " + std::to_string(processId_);
    return s;
}

}  // namespace qel::ui
