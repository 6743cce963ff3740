#include "qeluidriver/Wait.h"

#include <windows.h>

#include <algorithm>

#include "qeluidriver/UiError.h"

namespace qel::ui {
namespace {

bool Check(const std::function<bool()>& condition, std::string& lastError) {
    try {
        return condition();
    } catch (const UiError& e) {
        lastError = e.what();
        return false;
    }
}

// Quick at first, then less often: a condition that takes a while is asked a few times a second
// only, which leaves the processors and the shared wineserver to the programs under test.
bool PollFor(const std::function<bool()>& condition, unsigned timeoutMs, std::string& lastError) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    unsigned pause = Wait::kPollMs;
    for (;;) {
        if (Check(condition, lastError)) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(pause, deadline - now)));
        pause = std::min(pause * 3 / 2, Wait::kMaxPollMs);
    }
}

}  // namespace

bool Wait::Poll(const std::function<bool()>& condition, unsigned timeoutMs) {
    std::string ignored;
    return PollFor(condition, timeoutMs, ignored);
}

void Wait::Until(const std::function<bool()>& condition, const std::string& what, unsigned timeoutMs) {
    std::string lastError;
    if (PollFor(condition, timeoutMs, lastError)) return;
    std::string msg = "timed out after " + std::to_string(timeoutMs) + " ms waiting for " + what;
    if (!lastError.empty()) msg += " (last: " + lastError + ")";
    throw UiError(msg);
}

void Wait::Pause(unsigned ms) { Sleep(ms); }

}  // namespace qel::ui
