// The SMTP client's stream socket: a blocking socket whose waits also end when the run's stop
// event is set.
#pragma once

#include <afxsock.h>

class CSMTPSocket : public CSocket {
public:
    CSMTPSocket() : m_hStopEvent(NULL), m_bStopped(FALSE) {}

    void SetStopEvent(HANDLE hStopEvent) { m_hStopEvent = hStopEvent; }
    // TRUE once a wait ended because the stop event was set.
    BOOL WasStopped() const { return m_bStopped; }
    // Tests the stop event without waiting.
    BOOL StopRequested() const;

protected:
    BOOL OnMessagePending() override;

private:
    HANDLE m_hStopEvent;
    BOOL m_bStopped;
};
