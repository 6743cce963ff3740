// Winsock error codes and their texts in both builds.
#include "SocketPlatform.h"

#include <cstring>
#include <string>

namespace {

#ifndef _WIN32
// One row links an errno, its Winsock code and the text. ErrnoToWinsock searches by errno and
// AfxSocketErrorText by Winsock code; in both the first matching row wins. Two errno values may
// share a code, as EPIPE and ECONNRESET do.
struct ErrorEntry {
    int error;   // errno, or 0 for codes that have no errno
    int winsock; // Winsock code
    // A string literal, so the pointer handed to callers stays valid for the whole run.
    const char* text;
};

// Texts follow the system's own wording for each condition.
const ErrorEntry kErrors[] = {
    {EINTR, WSAEINTR, "A blocking operation was interrupted."},
    {EBADF, WSAEBADF, "The file handle supplied is not valid."},
    {EACCES, WSAEACCES, "An attempt was made to access a socket in a way forbidden by its access permissions."},
    {EFAULT, WSAEFAULT, "The system detected an invalid pointer address."},
    {EINVAL, WSAEINVAL, "An invalid argument was supplied."},
    {EMFILE, WSAEMFILE, "Too many open sockets."},
    {EWOULDBLOCK, WSAEWOULDBLOCK, "A non-blocking socket operation could not be completed immediately."},
    {EINPROGRESS, WSAEWOULDBLOCK, "A non-blocking socket operation could not be completed immediately."},
    {EALREADY, WSAEALREADY, "An operation was attempted on a non-blocking socket that already had an operation in progress."},
    {ENOTSOCK, WSAENOTSOCK, "An operation was attempted on something that is not a socket."},
    {EMSGSIZE, WSAEMSGSIZE, "A message sent on a datagram socket was larger than the internal message buffer."},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT, "The requested protocol has not been configured into the system."},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT, "An address incompatible with the requested protocol was used."},
    {EADDRINUSE, WSAEADDRINUSE, "Only one usage of each socket address is normally permitted."},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL, "The requested address is not valid in its context."},
    {ENETDOWN, WSAENETDOWN, "A socket operation encountered a dead network."},
    {ENETUNREACH, WSAENETUNREACH, "A socket operation was attempted to an unreachable network."},
    {ECONNABORTED, WSAECONNABORTED, "An established connection was aborted by the software in your host machine."},
    {ECONNRESET, WSAECONNRESET, "An existing connection was forcibly closed by the remote host."},
    {EPIPE, WSAECONNRESET, "An existing connection was forcibly closed by the remote host."},
    {ENOBUFS, WSAENOBUFS, "An operation on a socket could not be performed because the system lacked sufficient buffer space."},
    {EISCONN, WSAEISCONN, "A connect request was made on an already connected socket."},
    {ENOTCONN, WSAENOTCONN, "A request to send or receive data was disallowed because the socket is not connected."},
    {ESHUTDOWN, WSAESHUTDOWN, "A request to send or receive data was disallowed because the socket had already been shut down."},
    {ETIMEDOUT, WSAETIMEDOUT, "A connection attempt failed because the connected party did not properly respond after a period of time."},
    {ECONNREFUSED, WSAECONNREFUSED, "No connection could be made because the target machine actively refused it."},
    {EHOSTUNREACH, WSAEHOSTUNREACH, "A socket operation was attempted to an unreachable host."},
    {0, WSANOTINITIALISED, "Either the application has not called WSAStartup, or WSAStartup failed."},
    {0, WSAHOST_NOT_FOUND, "No such host is known."},
    {0, WSATRY_AGAIN, "This is usually a temporary error during hostname resolution."},
    {0, WSANO_RECOVERY, "A non-recoverable error occurred during a database lookup."},
    {0, WSANO_DATA, "The requested name is valid, but no data of the requested type was found."},
};

// Kept per thread, like Winsock's own last error, so a failure in one thread does not hide that of
// another.
thread_local int t_lastError = 0;
#endif

} // namespace

namespace qelsock {

#ifndef _WIN32
// ECONNREFUSED gives 10061 through its row; an unlisted errno 71 gives 10000 + 71 = 10071. Rows
// with errno 0 are skipped, because they exist only for the text lookup.
int ErrnoToWinsock(int error) {
    for (const ErrorEntry& e : kErrors)
        if (e.error != 0 && e.error == error)
            return e.winsock;
    return WSABASEERR + error; // unknown: still distinct and non-zero
}
#endif

// Call it right after the failed platform call, before anything else can change errno. On Windows
// it reads and stores the same value; natively it moves the translated errno into the thread's
// slot.
int Fail() {
    int code = LastPlatformError();
    CAsyncSocket::SetLastError(code);
    return code;
}

} // namespace qelsock

// Meaningful only after a call has reported failure: natively, success does not clear the stored
// code.
int CAsyncSocket::GetLastError() {
#ifdef _WIN32
    return WSAGetLastError();
#else
    return t_lastError;
#endif
}

// Also used to put back an error saved before clean-up, and to report conditions found without a
// system call, such as a time-out.
void CAsyncSocket::SetLastError(int nError) {
#ifdef _WIN32
    WSASetLastError(nError);
#else
    t_lastError = nError;
#endif
}

// The caller must not free the result. Natively it points to constant text; on Windows it is valid
// only until the same thread asks again, so copy it if it has to last.
const char* AfxSocketErrorText(int nError) {
#ifdef _WIN32
    // One string per thread keeps the returned pointer alive after the return without a lock.
    thread_local std::string text;
    char* buffer = NULL;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address into buffer, hence
    // the cast of a pointer to a pointer. IGNORE_INSERTS leaves placeholders such as %1 alone, as
    // there are no arguments for them.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             NULL, static_cast<DWORD>(nError), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                             reinterpret_cast<LPSTR>(&buffer), 0, NULL);
    // An unknown code yields length 0 and so an empty string. The text is copied before the
    // system's buffer is released with LocalFree.
    text.assign(n && buffer ? buffer : "");
    if (buffer)
        LocalFree(buffer);
    // System messages end in a line break; removing it lets callers put the text inside a
    // sentence.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text.c_str();
#else
    // Codes that occur twice have the same text in both rows, so the first match is enough.
    for (const ErrorEntry& e : kErrors)
        if (e.winsock == nError)
            return e.text;
    return "";
#endif
}
