#include "qeluidriver/Wait.h"

#include <windows.h>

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

bool PollFor(const std::function<bool()>& condition, unsigned timeoutMs, std::string& lastError) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (Check(condition, lastError)) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(Wait::kPollMs);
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
