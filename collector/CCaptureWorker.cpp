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

void CCaptureWorker::Loop()
{
    for (;;) {
        DWORD r = ::WaitForMultipleObjects(static_cast<DWORD>(m_events.size()), m_events.data(),
                                           FALSE, 200);
        if (r == WAIT_TIMEOUT)
            continue;
        if (r < WAIT_OBJECT_0 || r >= WAIT_OBJECT_0 + m_events.size())
            return;  // the handles are gone: nothing sensible is left to wait for
        int index = static_cast<int>(r - WAIT_OBJECT_0);
        if (index == 0)
            return;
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
