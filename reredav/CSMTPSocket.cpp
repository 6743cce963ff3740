/*
 * Ends a blocking socket wait early by polling the stop event from CSocket's hook for pending
 * messages.
 */
#include "CSMTPSocket.h"

#include <afx.h>

BOOL CSMTPSocket::StopRequested() const {
    return m_hStopEvent != NULL && WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0;
}

BOOL CSMTPSocket::OnMessagePending() {
    if (StopRequested()) {
        m_bStopped = TRUE;
        CancelBlockingCall();
    }
    return CSocket::OnMessagePending();
}
