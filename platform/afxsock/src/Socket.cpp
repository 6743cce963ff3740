/*
 * Turns the non-blocking calls of CAsyncSocket into blocking ones with a time-out and a cancel.
 * Accept, Send and Receive try the base call first and enter WaitFor only when it would block,
 * then try again. WaitFor sleeps in short slices, checks the cancel flag and the deadline between
 * them, and gives OnMessagePending a turn. On Windows it waits on a socket event and a cancel
 * event; natively it polls the descriptor.
 */
#include "SocketPlatform.h"

#include <algorithm>
#include <chrono>

using namespace qelsock;

namespace {

// Longest single wait, so that OnMessagePending runs regularly and a cancel is seen natively.
const int kSliceMs = 50;

// Monotonic, so changing the system time neither shortens nor extends a time-out.
typedef std::chrono::steady_clock Clock;

#ifdef _WIN32
const long kSocketEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;
#endif

// Marks the object as blocking for the duration of one call.
class BlockingScope {
public:
    // A count rather than a flag, so overlapping calls, such as one sending and one receiving
    // thread, keep IsBlocking true until the last one leaves. The destructor covers the early
    // returns.
    explicit BlockingScope(std::atomic<int>& count) : m_count(count) { ++m_count; }
    ~BlockingScope() { --m_count; }

private:
    std::atomic<int>& m_count;
};

bool WouldBlock(int error) { return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS; }

} // namespace

// The cancel event is manual-reset and stays signalled until WaitFor consumes the request.
CSocket::CSocket()
    : m_nTimeOut(DefaultTimeOut), m_nBlocking(0), m_bCancel(false), m_hCancelEvent(NULL),
      m_hSocketEvent(NULL), m_nConnectError(0) {
#ifdef _WIN32
    m_hCancelEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hSocketEvent = WSACreateEvent();
#endif
}

// The socket is closed before the event it reports to. The base destructor then finds
// INVALID_SOCKET and does not close it twice.
CSocket::~CSocket() {
    Close();
#ifdef _WIN32
    if (m_hCancelEvent)
        CloseHandle(m_hCancelEvent);
    if (m_hSocketEvent != WSA_INVALID_EVENT && m_hSocketEvent != NULL)
        WSACloseEvent(m_hSocketEvent);
#endif
}

BOOL CSocket::Create(UINT nSocketPort, int nSocketType, LPCTSTR lpszSocketAddress) {
    return CAsyncSocket::Create(nSocketPort, nSocketType, 63, lpszSocketAddress);
}

BOOL CSocket::OnAttach() {
    if (!CAsyncSocket::OnAttach())
        return FALSE;
#ifdef _WIN32
    // Accepted sockets inherit the listener's selection: give each socket its own event.
    if (m_hSocketEvent == NULL || m_hSocketEvent == WSA_INVALID_EVENT) {
        SetLastError(WSAENOBUFS);
        return FALSE;
    }
    // Clears a signal left by an earlier socket of this object, which would wake the first wait
    // for nothing.
    WSAResetEvent(m_hSocketEvent);
    if (WSAEventSelect(m_hSocket, m_hSocketEvent, kSocketEvents) != 0) {
        Fail();
        return FALSE;
    }
#endif
    return TRUE;
}

// The flag carries the request; the event only ends the Windows wait early, while natively the
// flag is seen after at most one slice. A call that finishes without waiting leaves the request
// pending for a later wait.
void CSocket::CancelBlockingCall() {
    m_bCancel = true;
#ifdef _WIN32
    if (m_hCancelEvent)
        SetEvent(m_hCancelEvent);
#endif
}

BOOL CSocket::OnMessagePending() {
#ifdef _WIN32
    // Keep the thread's windows alive: repaint and run timers, nothing else (no input, so that
    // the user cannot start another action from inside this call). Bounded so that a window
    // that never validates cannot hold us here.
    MSG msg;
    for (int i = 0; i < 64 && PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        DispatchMessageA(&msg);
    for (int i = 0; i < 64 && PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE); ++i)
        DispatchMessageA(&msg);
#endif
    return FALSE;
}

BOOL CSocket::WaitFor(bool bWrite) {
    // Set anew on entry, so the time-out limits one wait without progress, not a whole transfer.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_nTimeOut);
    for (;;) {
        // Reading and clearing in one step makes one cancel end just one wait.
        if (m_bCancel.exchange(false)) {
#ifdef _WIN32
            ResetEvent(m_hCancelEvent);
#endif
            SetLastError(WSAEINTR);
            return FALSE;
        }
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A time-out of 0 therefore fails before the socket is looked at. With 120 ms and no
        // activity, the native slices are about 50, 50 and 20 ms.
        if (left <= 0) {
            SetLastError(WSAETIMEDOUT);
            return FALSE;
        }
        DWORD slice = static_cast<DWORD>(std::min<long long>(left, kSliceMs));
#ifdef _WIN32
        HANDLE handles[2] = {m_hSocketEvent, m_hCancelEvent};
        DWORD r = MsgWaitForMultipleObjects(2, handles, FALSE, slice, QS_PAINT | QS_TIMER);
        if (r == WAIT_OBJECT_0) {
            WSANETWORKEVENTS events;
            // Fetching the events also resets the event object and clears the record, so a connect
            // result has to be kept now.
            if (WSAEnumNetworkEvents(m_hSocket, m_hSocketEvent, &events) != 0) {
                Fail();
                return FALSE;
            }
            if (events.lNetworkEvents & FD_CONNECT)
                m_nConnectError = events.iErrorCode[FD_CONNECT_BIT];
            // FD_CLOSE ends both kinds of wait, so that the retried call can report the closed
            // connection. Other events are dropped, which works because callers try their call
            // before waiting.
            long wanted = bWrite ? (FD_WRITE | FD_CONNECT | FD_CLOSE) : (FD_READ | FD_ACCEPT | FD_CLOSE | FD_OOB);
            if (events.lNetworkEvents & wanted)
                return TRUE;
        } else if (r == WAIT_OBJECT_0 + 1) {
            continue; // the cancel flag is read at the top
        } else if (r == WAIT_FAILED) {
            SetLastError(static_cast<int>(::GetLastError()));
            return FALSE;
        } else {
            OnMessagePending(); // messages arrived or a slice passed
        }
#else
        pollfd p;
        p.fd = NativeOf(m_hSocket);
        p.events = bWrite ? POLLOUT : POLLIN;
        p.revents = 0;
        int r = ::poll(&p, 1, static_cast<int>(slice));
        // A signal is no failure: the loop goes on under the same deadline.
        if (r < 0 && errno != EINTR) {
            Fail();
            return FALSE;
        }
        if (r > 0)
            return TRUE; // also on errors and hang-up: the next call reports them
        OnMessagePending();
#endif
    }
}

BOOL CSocket::ConnectHelper(unsigned long nAddress, unsigned short nPort) {
    BlockingScope scope(m_nBlocking);
    m_nConnectError = 0;
    if (CAsyncSocket::ConnectHelper(nAddress, nPort))
        return TRUE;
    if (!WouldBlock(GetLastError()))
        return FALSE;
#ifdef _WIN32
    // FD_CONNECT carries the result; a write notification without it means connected.
    for (;;) {
        // A marker that tells "no connect result yet" from 0, which means success.
        m_nConnectError = -1;
        if (!WaitFor(true))
            return FALSE;
        // The wake came from another event, so wait again, with a new deadline.
        if (m_nConnectError == -1)
            continue;
        if (m_nConnectError != 0) {
            SetLastError(m_nConnectError);
            return FALSE;
        }
        return TRUE;
    }
#else
    // The socket becomes writable whether the attempt succeeded or failed; SO_ERROR tells which,
    // as an errno value.
    if (!WaitFor(true))
        return FALSE;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(NativeOf(m_hSocket), SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        Fail();
        return FALSE;
    }
    if (error != 0) {
        SetLastError(ErrnoToWinsock(error));
        return FALSE;
    }
    return TRUE;
#endif
}

BOOL CSocket::Accept(CAsyncSocket& rConnectedSocket) {
    BlockingScope scope(m_nBlocking);
    for (;;) {
        if (CAsyncSocket::Accept(rConnectedSocket))
            return TRUE;
        if (!WouldBlock(GetLastError()) || !WaitFor(false))
            return FALSE;
    }
}

// Of 1000 bytes, if the first call takes 600, p moves on by 600 and 400 remain. On failure the
// caller does not learn how much was already sent. A length of 0 returns at once.
int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
    BlockingScope scope(m_nBlocking);
    const char* p = static_cast<const char*>(lpBuf);
    int left = nBufLen;
    while (left > 0) {
        int n = CAsyncSocket::Send(p, left, nFlags);
        if (n == SOCKET_ERROR) {
            if (!WouldBlock(GetLastError()) || !WaitFor(true))
                return SOCKET_ERROR;
            continue;
        }
        p += n;
        left -= n;
    }
    return nBufLen;
}

// Returns what one call delivers, possibly less than nBufLen; callers that need a fixed amount
// have to loop.
int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
    BlockingScope scope(m_nBlocking);
    for (;;) {
        int n = CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
        if (n != SOCKET_ERROR)
            return n;
        if (!WouldBlock(GetLastError()) || !WaitFor(false))
            return SOCKET_ERROR;
    }
}

// Both event handles stay, so the object can be used for another socket.
void CSocket::Close() {
    CAsyncSocket::Close();
}
