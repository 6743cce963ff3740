/*
 * Wraps an IPv4 socket handle in non-blocking calls that return at once and leave a Winsock code
 * as the thread's last error. Create or Accept stores the handle, then runs the virtual OnAttach,
 * so a derived class can prepare the socket before it carries data. Connect resolves the host and
 * hands a network-order address to the virtual ConnectHelper, where CSocket adds its waiting.
 * AfxSocketInit has to succeed before the other calls work on Windows; natively it does nothing.
 */
#include "SocketPlatform.h"

#include <cstring>

using namespace qelsock;

namespace {

// Has to run directly after the failing call, because Fail reads the platform's error state, which
// later calls may overwrite.
BOOL FailBool() {
    Fail();
    return FALSE;
}

// Parses a dotted IPv4 address or resolves a host name (first IPv4 address).
BOOL ResolveIPv4(LPCTSTR host, unsigned long& address) {
    // A missing host is an error here, since a connection needs a target; MakeAddress handles the
    // same input earlier, as "any address".
    if (host == NULL || *host == '\0') {
        CAsyncSocket::SetLastError(WSAEINVAL);
        return FALSE;
    }
    in_addr parsed;
    // Dotted text is tried first, so it needs no resolver lookup. The result is already in network
    // order.
    if (inet_pton(AF_INET, host, &parsed) == 1) {
        address = parsed.s_addr;
        return TRUE;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = NULL;
    int rc = getaddrinfo(host, NULL, &hints, &found);
    if (rc != 0 || found == NULL) {
#ifdef _WIN32
        // On Windows getaddrinfo returns Winsock codes, which can be stored as they are. Natively
        // it returns EAI codes, a separate number range, so they are mapped to two resolver codes.
        CAsyncSocket::SetLastError(rc != 0 ? rc : WSAHOST_NOT_FOUND);
#else
        CAsyncSocket::SetLastError(rc == EAI_AGAIN ? WSATRY_AGAIN : WSAHOST_NOT_FOUND);
#endif
        if (found)
            freeaddrinfo(found);
        return FALSE;
    }
    // The hints limit results to AF_INET, so the cast fits. The address has to be copied out
    // before the list is freed.
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return TRUE;
}

// Fills a local address for Bind. A NULL or empty host means any local interface and cannot fail;
// other text goes through ResolveIPv4, which leaves the error set.
BOOL MakeAddress(LPCTSTR host, UINT port, sockaddr_in& out) {
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<unsigned short>(port));
    if (host == NULL || *host == '\0') {
        out.sin_addr.s_addr = htonl(INADDR_ANY);
        return TRUE;
    }
    unsigned long address = 0;
    if (!ResolveIPv4(host, address))
        return FALSE;
    out.sin_addr.s_addr = static_cast<decltype(out.sin_addr.s_addr)>(address);
    return TRUE;
}

} // namespace

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET) {}

// Closes the handle directly rather than through the virtual Close, which would no longer reach a
// derived override at this point.
CAsyncSocket::~CAsyncSocket() {
    if (m_hSocket != INVALID_SOCKET)
        CloseHandleOf(m_hSocket);
}

// Leaves the object either with a bound, prepared socket or with INVALID_SOCKET. An object that
// already holds a handle is refused with WSAEINVAL, so the old handle is not lost.
BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress) {
    if (m_hSocket != INVALID_SOCKET) {
        SetLastError(WSAEINVAL);
        return FALSE;
    }
    int type = nSocketType == 2 ? SOCK_DGRAM : SOCK_STREAM;
#ifdef _WIN32
    SOCKET s = ::socket(AF_INET, type, 0);
#else
    // SOCK_CLOEXEC keeps the descriptor from leaking into programs started by exec.
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    SOCKET s = fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(fd);
#endif
    if (s == INVALID_SOCKET)
        return FailBool();
    // Stored before the next step because OnAttach and Bind both work on m_hSocket.
    m_hSocket = s;
    if (!OnAttach() || !Bind(nSocketPort, lpszSocketAddress)) {
        // Saved first, since closing the handle can replace the last error and the caller needs
        // the original cause.
        int error = GetLastError();
        CloseHandleOf(m_hSocket);
        m_hSocket = INVALID_SOCKET;
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::OnAttach() {
#ifdef _WIN32
    u_long on = 1;
    if (ioctlsocket(m_hSocket, FIONBIO, &on) != 0)
        return FailBool();
#else
    int flags = fcntl(NativeOf(m_hSocket), F_GETFL, 0);
    // The other status flags are read and kept; only O_NONBLOCK is added.
    if (flags < 0 || fcntl(NativeOf(m_hSocket), F_SETFL, flags | O_NONBLOCK) < 0)
        return FailBool();
#endif
    return TRUE;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCTSTR lpszSocketAddress) {
    sockaddr_in address;
    if (!MakeAddress(lpszSocketAddress, nSocketPort, address))
        return FALSE;
#ifndef _WIN32
    if (nSocketPort != 0) {
        // As on Windows: a listening port can be bound again at once after its last user closed.
        int on = 1;
        setsockopt(NativeOf(m_hSocket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
#endif
    if (::bind(m_hSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return FailBool();
    return TRUE;
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog) {
    if (::listen(m_hSocket, nConnectionBacklog) != 0)
        return FailBool();
    return TRUE;
}

// Takes one pending connection into an object that holds no handle. With an empty queue it fails
// with WSAEWOULDBLOCK, which CSocket::Accept turns into a wait.
BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket) {
    if (rConnectedSocket.m_hSocket != INVALID_SOCKET) {
        SetLastError(WSAEINVAL);
        return FALSE;
    }
#ifdef _WIN32
    SOCKET s = ::accept(m_hSocket, NULL, NULL);
#else
    int fd = ::accept4(NativeOf(m_hSocket), NULL, NULL, SOCK_CLOEXEC);
    SOCKET s = fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(fd);
#endif
    if (s == INVALID_SOCKET)
        return FailBool();
    rConnectedSocket.m_hSocket = s;
    // Runs the target's own override, so a CSocket target also gets its event selection. Should
    // that fail, the new connection is closed and the target is empty again.
    if (!rConnectedSocket.OnAttach()) {
        int error = GetLastError();
        rConnectedSocket.Close();
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// Needs an earlier Create. Resolving the name can block even on this non-blocking class; only the
// connection itself does not wait.
BOOL CAsyncSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort) {
    if (m_hSocket == INVALID_SOCKET) {
        SetLastError(WSAENOTSOCK);
        return FALSE;
    }
    unsigned long address = 0;
    if (!ResolveIPv4(lpszHostAddress, address))
        return FALSE;
    return ConnectHelper(address, htons(static_cast<unsigned short>(nHostPort)));
}

BOOL CAsyncSocket::ConnectHelper(unsigned long nAddress, unsigned short nPort) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = nPort;
    to.sin_addr.s_addr = static_cast<decltype(to.sin_addr.s_addr)>(nAddress);
    if (::connect(m_hSocket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return FailBool(); // WSAEWOULDBLOCK while the connection is being made
    return TRUE;
}

// May accept fewer bytes than asked and returns that number; CSocket::Send loops over the rest.
int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
    int n = static_cast<int>(::send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen,
                                    nFlags | kSendFlags));
    if (n < 0) {
        Fail();
        return SOCKET_ERROR;
    }
    return n;
}

// On a stream socket, 0 means that the peer has closed its side, not that data is still to come.
int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
    int n = static_cast<int>(::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags));
    if (n < 0) {
        Fail();
        return SOCKET_ERROR;
    }
    return n;
}

BOOL CAsyncSocket::ShutDown(int nHow) {
    if (::shutdown(m_hSocket, nHow) != 0)
        return FailBool();
    return TRUE;
}

void CAsyncSocket::Close() {
    if (m_hSocket != INVALID_SOCKET) {
        CloseHandleOf(m_hSocket);
        m_hSocket = INVALID_SOCKET;
    }
}

// The port is converted to host order and is written only on success. After binding to port 0,
// this tells which port the system chose.
BOOL CAsyncSocket::GetSockNameText(char* text, int size, UINT& port) {
    sockaddr_in address;
    socklen_type length = sizeof address;
    if (::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return FailBool();
    if (inet_ntop(AF_INET, &address.sin_addr, text, static_cast<size_t>(size)) == NULL)
        return FailBool();
    port = ntohs(address.sin_port);
    return TRUE;
}

BOOL AfxSocketInit(WSAData* lpwsaData) {
#ifdef _WIN32
    // Winsock counts starts; one per process is enough and stays until the process ends.
    static int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    // The static result is computed once, even with several threads, so a failed start is reported
    // again on later calls without another attempt.
    if (started != 0) {
        CAsyncSocket::SetLastError(started);
        return FALSE;
    }
    if (lpwsaData != NULL) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data); // balanced by the process end like the first one
        std::memcpy(lpwsaData, &data, sizeof data);
    }
#else
    (void)lpwsaData;
#endif
    return TRUE;
}
