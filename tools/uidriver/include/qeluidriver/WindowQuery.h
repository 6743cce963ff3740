// Finds top-level windows and dialogs the way a user picks them out: by title, class and owning
// program. Built up fluently:  WindowQuery().Process(pid).ClassName("#32770").WaitFor(5000)
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "qeluidriver/Window.h"

namespace qel::ui {

class WindowQuery {
public:
    WindowQuery& Title(std::string exact);
    WindowQuery& TitleContains(std::string part);
    WindowQuery& ClassName(std::string exact);  // case-insensitive, e.g. "#32770" for dialogs
    WindowQuery& Process(DWORD processId);
    WindowQuery& IncludeHidden(bool include = true);
    // Outer size in pixels, e.g. a splash picture's; other dialogs rarely match it exactly.
    WindowQuery& Size(int width, int height);

    bool Matches(const Window& w) const;
    std::vector<Window> FindAll() const;
    Window Find() const;                                   // null when none
    Window WaitFor(unsigned timeoutMs) const;              // throws UiError on time-out
    void WaitGone(unsigned timeoutMs) const;               // throws UiError on time-out
    std::string Describe() const;

private:
    std::string title_;
    bool titleExact_ = false;
    std::string className_;
    DWORD processId_ = 0;
    bool includeHidden_ = false;
    int width_ = -1;
    int height_ = -1;
};

}  // namespace qel::ui
