#include "CCaptureWorker.h"

#include <afxmt.h>
#include <qelafx/thread.h>

#include "CaptureErrorText.h"

CCaptureWorker::CCaptureWorker(int stepEvents, HANDLE cancel, HANDLE idle, Step step, Log log)
    : m_cancel(cancel), m_idle(idle), m_step(std::move(step)), m_log(std::move(log))
{
    for (int i = 0; i <= stepEvents; ++i)
        m_events.push_back(::CreateEvent(NULL, FALSE, FALSE, NULL));
}

CCaptureWorker::~CCaptureWorker()
{
    End();
    for (HANDLE h : m_events)
        ::CloseHandle(h);
}

void CCaptureWorker::Start()
{
    if (m_thread != nullptr)
        return;
    m_thread = AfxBeginThread(&CCaptureWorker::ThreadProc, this, THREAD_PRIORITY_NORMAL, 0,
                              CREATE_SUSPENDED);
    if (m_thread == nullptr)
        AfxThrowMemoryException();
    m_thread->m_bAutoDelete = FALSE;
    m_thread->ResumeThread();
}

void CCaptureWorker::Signal(int index)
{
    ::SetEvent(Event(index));
}

void CCaptureWorker::Clear(int index)
{
    ::ResetEvent(Event(index));
}

bool CCaptureWorker::Running() const
{
    return m_thread != nullptr && ::WaitForSingleObject(m_thread->m_hThread, 0) == WAIT_TIMEOUT;
}

bool CCaptureWorker::Stop(const std::function<void()>& closeConnection, DWORD waitMs)
{
    ::SetEvent(m_cancel);
    if (closeConnection) {
        try {
            closeConnection();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    return ::WaitForSingleObject(m_idle, waitMs) == WAIT_OBJECT_0;
}

void CCaptureWorker::End()
{
    if (m_thread == nullptr)
        return;
    if (Running()) {
        ::SetEvent(m_events[0]);
        m_thread->ResumeThread();
        m_thread->SetThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
        ::WaitForSingleObject(m_thread->m_hThread, INFINITE);
    }
    delete m_thread;
    m_thread = nullptr;
}

UINT CCaptureWorker::ThreadProc(LPVOID param)
{
    static_cast<CCaptureWorker*>(param)->Loop();
    return 0;
}

int CCaptureWorker::Next(std::vector<bool>& pending, int last)
{
    const int n = static_cast<int>(pending.size());
    for (int k = 1; k < n; ++k) {
        int index = (last - 1 + k) % (n - 1) + 1;  // after last, round 1..n-1
        if (pending[static_cast<std::size_t>(index)]) {
            pending[static_cast<std::size_t>(index)] = false;
            return index;
        }
    }
    return 0;
}

bool CCaptureWorker::Collect(std::vector<bool>& pending)
{
    DWORD r = ::WaitForMultipleObjects(static_cast<DWORD>(m_events.size()), m_events.data(), FALSE, 200);
    if (r == WAIT_TIMEOUT)
        return true;
    std::size_t first = r - WAIT_OBJECT_0;  // WAIT_OBJECT_0 is 0: a failure lands past the end
    if (first >= m_events.size())
        return false;  // the handles are gone: nothing sensible is left to wait for
    if (first == 0)
        return false;
    pending[first] = true;
    // Every other event set now joins it, so each gets its turn before any runs twice.
    for (std::size_t i = 1; i < m_events.size(); ++i)
        if (i != first && ::WaitForSingleObject(m_events[i], 0) == WAIT_OBJECT_0)
            pending[i] = true;
    return true;
}

void CCaptureWorker::Loop()
{
    // A wait for several events answers the lowest signalled one. A step whose event is set
    // again before it ends (a hung host is sampled every minute, its call takes longer) would so
    // keep every higher event from ever running: the signalled steps run in turn instead.
    std::vector<bool> pending(m_events.size(), false);
    int last = 0;
    for (;;) {
        int index = Next(pending, last);
        if (index == 0) {
            if (!Collect(pending))
                return;
            continue;
        }
        if (::WaitForSingleObject(m_events[0], 0) == WAIT_OBJECT_0)
            return;  // exit goes before any step still waiting
        last = index;
        if (::WaitForSingleObject(m_cancel, 0) == WAIT_OBJECT_0)
            continue;
        ::ResetEvent(m_idle);
        try {
            m_step(index);
        } catch (CException* e) {
            CString text = CaptureErrorText(e);
            e->Delete();
            m_log(text);
        } catch (...) {
            m_log("exception trapped.");
        }
        ++m_steps;
        ::SetEvent(m_idle);
    }
}
