// CSocket: a blocking stream socket. Every blocking call is bounded: it fails with WSAETIMEDOUT
// when it has made no progress for the time-out, and with WSAEINTR when CancelBlockingCall is
// called, from any thread. On Windows the waiting thread keeps its windows painted and its
// timers running.
#pragma once

#include "qelafx/asyncsocket.h"

#include <atomic>

class CSocket : public CAsyncSocket {
public:
    enum { DefaultTimeOut = 60000 };

    CSocket();
    ~CSocket() override;

    BOOL Create(UINT nSocketPort = 0, int nSocketType = 1, LPCTSTR lpszSocketAddress = NULL);

    BOOL Accept(CAsyncSocket& rConnectedSocket) override;
    // Sends every byte unless the call fails; returns nBufLen or SOCKET_ERROR.
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
    // Waits for at least one byte; 0 when the peer closed the connection.
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
    void Close() override;

    BOOL IsBlocking() const { return m_nBlocking.load() != 0; }

    // Ends the blocking call in progress, or the next one when none is, with WSAEINTR. Safe from
    // any thread while the object exists.
    void CancelBlockingCall();

    // Longest wait without progress, in milliseconds.
    void SetTimeOut(UINT nMilliseconds) { m_nTimeOut = nMilliseconds; }
    UINT GetTimeOut() const { return m_nTimeOut; }

protected:
    // Called at least every 100 ms while a call waits, and when window messages arrive. The
    // default dispatches paint and timer messages of the calling thread (Windows). An override
    // may call CancelBlockingCall.
    virtual BOOL OnMessagePending();

    BOOL OnAttach() override;
    BOOL ConnectHelper(unsigned long nAddress, unsigned short nPort) override;

private:
    // Waits until the socket is readable (bWrite false) or writable; FALSE with the error set on
    // time-out, cancel or failure.
    BOOL WaitFor(bool bWrite);

    UINT m_nTimeOut;
    std::atomic<int> m_nBlocking;
    std::atomic<bool> m_bCancel;
    [[maybe_unused]] HANDLE m_hCancelEvent; // Windows: wakes the waiting thread at once
    [[maybe_unused]] HANDLE m_hSocketEvent; // Windows: network events of the socket
    int m_nConnectError;    // Windows: result of the last connect notification
};
