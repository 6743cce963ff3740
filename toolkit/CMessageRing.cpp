/*
 * Turns a worker thread's report into a numbered line held in memory and tells a window the
 * number. A report is formatted, stored under the next number, posted and then, when a path is
 * given, appended to a log file; the receiver fetches the text with Get. The lines, both counters,
 * the poster and the retry bound share one lock, which is released before posting and before file
 * writing. Until a poster is set, lines are stored and can be fetched, but nothing is announced.
 */
#include "CMessageRing.h"

CMessageRing::CMessageRing() = default;

CMessageRing& CMessageRing::Instance()
{
    static CMessageRing ring;
    return ring;
}

#ifdef _WIN32
CMessageRing::Poster CMessageRing::PosterTo(HWND window)
{
    // The window is tested at each call, not when the poster is made. A window destroyed later
    // gives NoWindow, which ends the loop in Post at once, while a refused PostMessage gives
    // Failed and is tried again.
    return [window](UINT message, WPARAM wParam, LPARAM lParam) {
        if (!::IsWindow(window)) return PostResult::NoWindow;
        return ::PostMessage(window, message, wParam, lParam) ? PostResult::Posted : PostResult::Failed;
    };
}
#endif

void CMessageRing::SetPoster(Poster poster)
{
    CSingleLock lock(&m_lock, TRUE);
    m_poster = std::move(poster);
}

void CMessageRing::SetPostBound(DWORD milliseconds)
{
    CSingleLock lock(&m_lock, TRUE);
    m_postBoundMs = milliseconds;
}

CString CMessageRing::FormatTime(const struct tm& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Hours 0 and 12 both leave remainder 0 and must show as 12: hour 0 gives 12 AM, hour 12 gives
    // 12 PM and hour 15 gives 3 PM.
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    CString s;
    // The weekday and month are wrapped before they index the tables, negative values too: a
    // weekday of -1 becomes (-1 + 7) % 7 = 6, "Sat".
    s.Format("  %d:%02d %s   %s, %s %d, %d  ", hour12, t.tm_min, t.tm_hour < 12 ? "AM" : "PM",
             days[(t.tm_wday % 7 + 7) % 7], months[(t.tm_mon % 12 + 12) % 12], t.tm_mday,
             t.tm_year + 1900);
    return s;
}

CString CMessageRing::FormatLine(const struct tm& local, LPCTSTR text)
{
    CString line;
    line.Format("%s : %s", (LPCTSTR)FormatTime(local), text ? text : "");
    return line;
}

bool CMessageRing::AppendLine(LPCTSTR path, const CString& line, CString* why)
{
    try {
        // modeNoTruncate keeps the content of an existing file, which modeCreate alone would
        // empty. shareDenyNone lets other openers read and write the log meanwhile.
        CStdioFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                  CFile::shareDenyNone | CFile::typeText);
        file.SeekToEnd();
        file.WriteString(line + "\n");
        file.Close();
        return true;
    } catch (CException* e) {
        // A log that cannot be written must not end the step; the caller decides whether to show it.
        if (why != nullptr) {
            char text[512] = "";
            *why = e->GetErrorMessage(text, sizeof text) ? CString(text)
                                                         : CString("CException: no error message text available.");
        }
        e->Delete();
        return false;
    }
}

int CMessageRing::Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath)
{
    return Report(message, name, text, logPath, std::time(nullptr));
}

int CMessageRing::Report(UINT message, LPCTSTR name, LPCTSTR text, LPCTSTR logPath,
                         std::time_t now)
{
    struct tm local;
    CTime(now).GetLocalTm(&local);
    CString line;
    if (name != NULL && *name != '\0')
        line.Format("%s : %s : %s", (LPCTSTR)FormatTime(local), name, text);
    else
        line = FormatLine(local, text);
    // Store cleans its own copy, so the breaks are replaced here as well; otherwise a report could
    // spread over several lines of the log.
    line.Replace('\n', ' ');
    const int number = Store(message, line);
    if (logPath != NULL && *logPath != '\0')
        AppendLine(logPath, line);
    return number;
}

int CMessageRing::Store(UINT message, const CString& line)
{
    CString shown = line;
    shown.Replace('\n', ' ');
    int number;
    {
        CSingleLock lock(&m_lock, TRUE);
        number = ++m_counter;
        m_lines.push_back(shown);
        if (m_lines.size() > kHeld) {
            m_lines.pop_front();
            ++m_first;
        }
    }
    // Posted outside the lock and for a bounded time: a window that is gone or a full queue
    // must not hold every other worker at the ring, and the window reads the ring as it handles
    // the message.
    Post(message, 0, number);
    return number;
}

CString CMessageRing::Get(int number) const
{
    CSingleLock lock(&m_lock, TRUE);
    // This also covers an empty ring: m_first is 1 and m_counter 0, so number 1 is too high and
    // number 0 too low.
    if (number < m_first || number > m_counter)
        return CString();
    return m_lines[static_cast<std::size_t>(number - m_first)];
}

bool CMessageRing::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    Poster poster;
    DWORD bound;
    {
        // Copies are taken so that the poster runs without the lock, even if another thread sets a
        // new one meanwhile.
        CSingleLock lock(&m_lock, TRUE);
        poster = m_poster;
        bound = m_postBoundMs;
    }
    if (!poster)
        return false;
    // The sleeps alone are counted, not the time spent in the poster. A bound of 0 gives one
    // attempt; 5000 gives up to 501 attempts, at 0, 10 and so on to 5000.
    for (DWORD waited = 0;; waited += 10) {
        const PostResult r = poster(message, wParam, lParam);
        if (r != PostResult::Failed)
            return r == PostResult::Posted;
        if (waited >= bound)
            return false;
        ::Sleep(10);
    }
}
