// The worker loop that every capture thread runs: wait (200 ms at a time) for the exit event or
// one of the step events; the events found set run their steps in turn (none is passed over
// because a lower one is set again meanwhile), each unless the cancel event is set, with the
// idle event cleared while it works; log a failed step and go on. Stop cancels, lets the owner close its
// connection so a call in flight fails, and waits a bounded time for idle; End stops the loop and
// joins the thread, so nothing the steps use is freed while they run.
#pragma once

#include <afx.h>

#include <atomic>
#include <functional>
#include <vector>

class CWinThread;

class CCaptureWorker {
public:
    using Step = std::function<void(int index)>;
    using Log = std::function<void(const CString& text)>;

    // stepEvents: number of auto-reset step events (indices 1..stepEvents; 0 is exit).
    // cancel and idle are the connection's manual-reset events (idle set when not working).
    CCaptureWorker(int stepEvents, HANDLE cancel, HANDLE idle, Step step, Log log);
    ~CCaptureWorker();  // End()
    CCaptureWorker(const CCaptureWorker&) = delete;
    CCaptureWorker& operator=(const CCaptureWorker&) = delete;

    // Creates the worker suspended and resumes it.
    void Start();
    void Signal(int index);
    // A step clears its own event at its end, so ticks that came while it ran are dropped.
    void Clear(int index);
    // Sets cancel, runs closeConnection (may be empty), waits up to waitMs for idle. Returns
    // false when the worker did not become idle in time.
    bool Stop(const std::function<void()>& closeConnection, DWORD waitMs = 10000);
    // Ends the loop and waits for the thread.
    void End();

    bool Running() const;
    // Steps run to their end (or to their failure) since Start; lets a driver wait for a tick.
    long StepsDone() const { return m_steps.load(); }
    HANDLE Event(int index) const { return m_events.at(static_cast<std::size_t>(index)); }

private:
    static UINT ThreadProc(LPVOID param);
    void Loop();
    // Waits up to 200 ms and marks every step event that is set; false when exit is set.
    bool Collect(std::vector<bool>& pending);
    // The first pending step after last (round robin), taken off; 0 when none is pending.
    static int Next(std::vector<bool>& pending, int last);

    std::vector<HANDLE> m_events;
    HANDLE m_cancel;
    HANDLE m_idle;
    Step m_step;
    Log m_log;
    CWinThread* m_thread = nullptr;
    std::atomic<long> m_steps{0};
};
