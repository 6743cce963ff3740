// Makes message text safe for the DATA phase: every line that starts with '.' gets one more '.'
// in front. Lines are tracked across calls, so a line may be split between chunks anywhere.
#pragma once

#include <cstddef>
#include <string>

class CSMTPDotStuffer {
public:
    // Back to the start of a line (the start of the DATA text).
    void Reset() { m_state = LineStart; }
    // Appends the stuffed form of the bytes to out.
    void Stuff(const char* data, size_t length, std::string& out);
    // The text so far ends with CR LF (or nothing was sent yet).
    bool AtLineStart() const { return m_state == LineStart; }

private:
    enum State { LineStart, InLine, AfterCR };
    State m_state = LineStart;
};
