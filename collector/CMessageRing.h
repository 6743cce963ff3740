// The process-wide ring of report lines that every capture thread writes through: 100 slots,
// the counter advanced before use, one critical section. The main window is told the slot by a
// posted message; the line is also appended to the thread's log file.
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <ctime>
#include <functional>

class CMessageRing {
public:
    enum { kSlots = 100 };
    enum : UINT { kSystemMessage = 0x1400, kInstanceMessage = 0x2400, kHostMessage = 0x3400 };
    enum class PostResult { Posted, Failed, NoWindow };
    // Posts (message, slot) to the application's main window.
    using Poster = std::function<PostResult(UINT message, LPARAM slot)>;

    CMessageRing();
    static CMessageRing& Instance();

    void SetPoster(Poster poster);
    // How long a failing post is retried (every 10 ms) before the line is left unposted.
    void SetPostBound(DWORD milliseconds) { m_postBoundMs = milliseconds; }

    // Formats "time : text" (name empty) or "time : name : text", stores it in the next slot,
    // posts the slot and appends the line to logPath (when given). Returns the slot.
    int Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath, std::time_t now);
    int Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath);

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
    CString m_slots[kSlots];
    int m_counter = 0;
    Poster m_poster;
    DWORD m_postBoundMs = 5000;
};
