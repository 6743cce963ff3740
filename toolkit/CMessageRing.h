// The process-wide ring of report lines that a program's worker threads write through, one
// critical section; the Collector's capture threads and the Reredav's run thread both use it.
// Each line gets the next number (the first is 1), the main window is told the number by a
// posted message and reads the line when it handles it. The ring holds the last kHeld lines, as
// many as a window's message queue holds posted messages, so a message that the window handles
// late (a burst of reports, a window held by a Stop or a box) still finds its own line, however
// many came meanwhile.
#pragma once

#include <afx.h>
#include <afxmt.h>

#include <ctime>
#include <deque>
#include <functional>

class CMessageRing {
public:
    enum { kHeld = 10000 };
    // The Collector's reports: system thread (number -1: the capture was aborted), instance
    // threads, host threads.
    enum : UINT { kSystemMessage = 0x1400, kInstanceMessage = 0x2400, kHostMessage = 0x3400 };
    // The Reredav's: a status line (number -1: the run has ended) and a bar's percentage
    // (wParam the bar).
    enum : UINT { kStatusMessage = 0x1400, kProgressMessage = 0x2400 };
    enum class PostResult { Posted, Failed, NoWindow };
    // Posts (message, wParam, lParam) to the application's main window.
    using Poster = std::function<PostResult(UINT message, WPARAM wParam, LPARAM lParam)>;

    CMessageRing();
    static CMessageRing& Instance();
#ifdef _WIN32
    // Posts to the window while it exists; a window that is gone is no main window.
    static Poster PosterTo(HWND window);
#endif

    void SetPoster(Poster poster);
    // How long a failing post is retried (every 10 ms) before the line is left unposted.
    void SetPostBound(DWORD milliseconds);

    // Stores the line (line breaks made blanks) under the next number and posts (message, 0,
    // number). Returns the number.
    int Store(UINT message, const CString& line);
    // Formats "time : text" (name empty) or "time : name : text", stores and posts it, and
    // appends the line to logPath (when given). Returns the number.
    int Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath, std::time_t now);
    int Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath);

    // The line of that number; empty when the ring no longer holds it.
    CString Get(int number) const;
    // Posts with the bounded retry; false when it never went or there is no main window.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Tells the Collector's main window that the capture was aborted.
    void PostAbort() const { Post(kSystemMessage, 0, -1); }

    // "  %#I:%M %p   %a, %b %#d, %Y  " in English, the same on every platform.
    static CString FormatTime(const struct tm& local);
    // "%s : %s" of the time and the text.
    static CString FormatLine(const struct tm& local, LPCTSTR text);
    // Appends the line to the file; false when it could not, with the exception's text in why.
    static bool AppendLine(LPCTSTR path, const CString& line, CString* why = nullptr);

private:
    mutable CCriticalSection m_lock;
    std::deque<CString> m_lines;  // numbers m_first to m_counter
    int m_first = 1;
    int m_counter = 0;
    Poster m_poster;
    DWORD m_postBoundMs = 5000;
};
