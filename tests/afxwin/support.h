// Helpers of the window-layer tests: a message-box recorder and a script that drives a modal loop
// from its idle time.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <afxwin.h>

// Answers every message box of the layer instead of showing it, and remembers what was asked.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() { AfxSetMessageBoxHook(&Hook, this); }
    ~MessageBoxRecorder() { AfxSetMessageBoxHook(nullptr, nullptr); }
    void Answer(int nResult)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(nResult);
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    std::vector<UINT> Types()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_types;
    }
    std::vector<std::string> Captions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_captions;
    }

private:
    static int Hook(HWND, LPCTSTR text, LPCTSTR caption, UINT type, void* ctx)
    {
        MessageBoxRecorder* self = static_cast<MessageBoxRecorder*>(ctx);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_texts.push_back(text ? text : "");
        self->m_captions.push_back(caption ? caption : "");
        self->m_types.push_back(type);
        if (self->m_answers.empty())
            return IDOK;
        int r = self->m_answers.front();
        self->m_answers.pop_front();
        return r;
    }
    std::mutex m_mutex;
    std::vector<std::string> m_texts, m_captions;
    std::vector<UINT> m_types;
    std::deque<int> m_answers;
};

// Steps run one per idle period of a modal loop (called from the window's WM_KICKIDLE). A thread
// timer keeps the loop waking up, and a deadline ends the loop so a broken test cannot hang.
class IdleScript {
public:
    explicit IdleScript(DWORD timeoutMs = 15000) : m_timeoutMs(timeoutMs)
    {
        m_start = ::GetTickCount();
        m_timer = ::SetTimer(nullptr, 0, 50, nullptr);
    }
    ~IdleScript() { ::KillTimer(nullptr, m_timer); }
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    size_t Done() const { return m_next; }
    BOOL timedOut = FALSE;
    // Returns what WM_KICKIDLE should answer.
    LRESULT Kick(CWnd* pWnd, LPARAM lCount)
    {
        if (lCount != 0)
            return FALSE;
        if (::GetTickCount() - m_start > m_timeoutMs) {
            timedOut = TRUE;
            pWnd->EndModalLoop(-2);
            return FALSE;
        }
        if (m_next < m_steps.size())
            m_steps[m_next++]();
        return FALSE;
    }

private:
    std::vector<std::function<void()>> m_steps;
    size_t m_next = 0;
    DWORD m_start;
    DWORD m_timeoutMs;
    UINT_PTR m_timer;
};

inline std::string WindowText(HWND hWnd)
{
    char buf[512] = {};
    ::GetWindowText(hWnd, buf, sizeof buf);
    return buf;
}
