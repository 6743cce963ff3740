// The process-wide ring of report lines that every capture thread writes through, one critical
// section. Each report gets the next number (the first is 1), the main window is told the number
// by a posted message, and the line is also appended to the thread's log file. The ring holds the
// last kHeld lines, as many as a window's message queue holds posted messages, so a message that
// the window handles late still finds its own line, however many reports came meanwhile.
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <ctime>
#include <deque>
#include <functional>

class CMessageRing {
public:
    enum { kHeld = 10000 };
    enum : UINT { kSystemMessage = 0x1400, kInstanceMessage = 0x2400, kHostMessage = 0x3400 };
    enum class PostResult { Posted, Failed, NoWindow };
    // Posts (message, slot) to the application's main window.
    using Poster = std::function<PostResult(UINT message, LPARAM slot)>;

    CMessageRing();
    static CMessageRing& Instance();

    void SetPoster(Poster poster);
    // How long a failing post is retried (every 10 ms) before the line is left unposted.
    void SetPostBound(DWORD milliseconds) { m_postBoundMs = milliseconds; }

    // Formats "time : text" (name empty) or "time : name : text", stores it under the next
    // number, posts the number and appends the line to logPath (when given). Returns the number.
    int Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath, std::time_t now);
    int Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath);

    // The line of that number; empty when the ring no longer holds it.
    CString Get(int slot) const;
    // Tells the main window that the capture was aborted: the system message with slot -1,
    // retried like every post.
    void PostAbort();

    // "  %#I:%M %p   %a, %b %#d, %Y  " in English, the same on every platform.
    static CString FormatTime(const struct tm& local);
    static void AppendLine(LPCTSTR path, const CString& line);

private:
    void Post(const Poster& poster, UINT message, LPARAM slot) const;

    mutable CCriticalSection m_lock;
    std::deque<CString> m_lines;  // numbers m_first to m_counter
    int m_first = 1;
    int m_counter = 0;
    Poster m_poster;
    DWORD m_postBoundMs = 5000;
};
