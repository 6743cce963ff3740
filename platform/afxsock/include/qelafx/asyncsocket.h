// CAsyncSocket: a non-blocking socket. Calls that cannot finish at once fail with
// WSAEWOULDBLOCK, as after asynchronous selection. Notifications are not dispatched to windows;
// CSocket builds its bounded blocking calls on top of this class.
#pragma once

#include "qelafx/sockdefs.h"

class CAsyncSocket {
public:
    SOCKET m_hSocket;

    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // nSocketType 1 is a stream socket, 2 a datagram socket; lEvent is accepted for
    // compatibility (every socket reports all its events). An address of NULL binds to any.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = 1, long lEvent = 63,
                LPCTSTR lpszSocketAddress = NULL);
    BOOL Bind(UINT nSocketPort, LPCTSTR lpszSocketAddress = NULL);
    BOOL Listen(int nConnectionBacklog = 5);
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket);

    // Host name or dotted IPv4 address.
    BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort);

    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    BOOL ShutDown(int nHow = 1);
    virtual void Close();

    // Local address as dotted text and port; STRING is any type assignable from const char*.
    template <class STRING>
    BOOL GetSockName(STRING& rSocketAddress, UINT& rSocketPort) {
        char text[64];
        if (!GetSockNameText(text, sizeof text, rSocketPort))
            return FALSE;
        rSocketAddress = text;
        return TRUE;
    }

    // The calling thread's last socket error (Winsock codes in both builds).
    static int GetLastError();
    static void SetLastError(int nError);

    operator SOCKET() const { return m_hSocket; }

protected:
    // Called with the handle of a fresh socket (created or accepted) before it is used.
    virtual BOOL OnAttach();
    // Connects to an IPv4 address in network order; non-blocking here, waiting in CSocket.
    virtual BOOL ConnectHelper(unsigned long nAddress, unsigned short nPort);

private:
    BOOL GetSockNameText(char* text, int size, UINT& port);
};
