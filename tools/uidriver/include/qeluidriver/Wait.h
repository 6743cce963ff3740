// Bounded polling: every wait of the driver ends after its time-out.
#pragma once

#include <functional>
#include <string>

namespace qel::ui {

class Wait {
public:
    static constexpr unsigned kDefaultTimeoutMs = 10000;
    static constexpr unsigned kPollMs = 20;      // the first pause between two looks
    static constexpr unsigned kMaxPollMs = 200;  // the longest

    // True as soon as `condition` holds, false when `timeoutMs` passed first. A UiError thrown by
    // the condition (a window not there yet) counts as "not yet".
    static bool Poll(const std::function<bool()>& condition, unsigned timeoutMs = kDefaultTimeoutMs);
    // Same, but throws UiError naming `what` (and the last error seen) on time-out.
    static void Until(const std::function<bool()>& condition, const std::string& what,
                      unsigned timeoutMs = kDefaultTimeoutMs);
    // Lets the program under test catch up (bounded sleep).
    static void Pause(unsigned ms);
};

}  // namespace qel::ui
