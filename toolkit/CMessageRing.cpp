#include "CMessageRing.h"

CMessageRing::CMessageRing() = default;

CMessageRing& CMessageRing::Instance()
{
    static CMessageRing ring;
    return ring;
}

void CMessageRing::SetPoster(Poster poster)
{
    CSingleLock lock(&m_lock, TRUE);
    m_poster = std::move(poster);
}

CString CMessageRing::FormatTime(const struct tm& t)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    CString s;
    s.Format("  %d:%02d %s   %s, %s %d, %d  ", hour12, t.tm_min, t.tm_hour < 12 ? "AM" : "PM",
             days[(t.tm_wday % 7 + 7) % 7], months[(t.tm_mon % 12 + 12) % 12], t.tm_mday,
             t.tm_year + 1900);
    return s;
}

void CMessageRing::AppendLine(LPCTSTR path, const CString& line)
{
    try {
        CStdioFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                  CFile::shareDenyNone | CFile::typeText);
        file.SeekToEnd();
        file.WriteString(line + "\n");
        file.Close();
    } catch (CException* e) {
        // The line is already in the ring; a log that cannot be written must not end the step.
        e->Delete();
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
        line.Format("%s : %s", (LPCTSTR)FormatTime(local), text);
    line.Replace('\n', ' ');

    int slot;
    Poster poster;
    {
        CSingleLock lock(&m_lock, TRUE);
        slot = ++m_counter;
        m_lines.push_back(line);
        if (m_lines.size() > kHeld) {
            m_lines.pop_front();
            ++m_first;
        }
        poster = m_poster;
    }
    // Posted outside the lock and for a bounded time: a window that is gone or a full queue
    // must not hold every other worker at the ring.
    Post(poster, message, slot);
    if (logPath != NULL && *logPath != '\0')
        AppendLine(logPath, line);
    return slot;
}

CString CMessageRing::Get(int slot) const
{
    CSingleLock lock(&m_lock, TRUE);
    if (slot < m_first || slot > m_counter)
        return CString();
    return m_lines[static_cast<std::size_t>(slot - m_first)];
}

void CMessageRing::Post(const Poster& poster, UINT message, LPARAM slot) const
{
    if (!poster)
        return;
    DWORD waited = 0;
    for (;;) {
        PostResult r = poster(message, slot);
        if (r != PostResult::Failed || waited >= m_postBoundMs)
            break;
        ::Sleep(10);
        waited += 10;
    }
}

void CMessageRing::PostAbort()
{
    Poster poster;
    {
        CSingleLock lock(&m_lock, TRUE);
        poster = m_poster;
    }
    Post(poster, kSystemMessage, -1);
}
