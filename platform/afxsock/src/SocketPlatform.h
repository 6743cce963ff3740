// Platform socket headers and the few calls that differ between Winsock and BSD sockets.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <afxsock.h>

namespace qelsock {

#ifdef _WIN32
inline int LastPlatformError() { return WSAGetLastError(); }
inline int CloseHandleOf(SOCKET s) { return closesocket(s); }
typedef int socklen_type;
const int kSendFlags = 0;
#else
// errno of the last failed call as a Winsock code.
int ErrnoToWinsock(int error);
inline int LastPlatformError() { return ErrnoToWinsock(errno); }
inline int CloseHandleOf(SOCKET s) { return ::close(static_cast<int>(s)); }
typedef socklen_t socklen_type;
const int kSendFlags = MSG_NOSIGNAL; // a closed peer is an error, not a signal
#endif

inline int NativeOf(SOCKET s) { return static_cast<int>(s); }

// Records the last failure of a platform call and returns its Winsock code.
int Fail();

} // namespace qelsock
