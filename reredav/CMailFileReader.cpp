/*
 * Wraps one read-only file handle, through the Win32 API on Windows and POSIX calls elsewhere.
 * Open stores the handle, Read uses it and Close releases it; an invalid handle value marks the
 * closed state on both platforms. Open must succeed before Read is called.
 */
#include "CMailFileReader.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32
CMailFileReader::CMailFileReader() : m_hFile(INVALID_HANDLE_VALUE) {}
#else
// -1 marks the closed state because 0 is a valid descriptor.
CMailFileReader::CMailFileReader() : m_fd(-1) {}
#endif

CMailFileReader::~CMailFileReader() { Close(); }

BOOL CMailFileReader::Exists(LPCTSTR lpszPath) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(lpszPath, GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat st;
    return ::stat(lpszPath, &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

BOOL CMailFileReader::Open(LPCTSTR lpszPath, CString& rError) {
    // Releases a file from an earlier Open, so a reader can be reused without leaking its handle.
    Close();
#ifdef _WIN32
    // Sharing only read access makes the open fail while someone holds the file for writing, and
    // keeps new writers out until Close.
    m_hFile = CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        DWORD error = ::GetLastError();
        char* text = NULL;
        // The system allocates the text itself, hence the pointer to a pointer and the LocalFree
        // below. Inserts are ignored because no arguments are supplied for them.
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       NULL, error, 0, reinterpret_cast<LPSTR>(&text), 0, NULL);
        rError = text ? text : "unable to open file.";
        if (text)
            LocalFree(text);
        // System messages end in a line break, which would otherwise end up inside the caller's
        // text.
        rError.TrimRight();
        return FALSE;
    }
#else
    m_fd = ::open(lpszPath, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        rError = std::strerror(errno);
        return FALSE;
    }
#endif
    return TRUE;
}

long CMailFileReader::Read(void* lpBuf, size_t nCount) {
    char* p = static_cast<char*>(lpBuf);
    size_t done = 0;
    // One call may deliver fewer bytes than asked for, so reading goes on until the buffer is full
    // or the file ends. A count below nCount therefore means the end was reached.
    while (done < nCount) {
#ifdef _WIN32
        DWORD n = 0;
        if (!ReadFile(m_hFile, p + done, static_cast<DWORD>(nCount - done), &n, NULL))
            return -1;
#else
        ssize_t n = ::read(m_fd, p + done, nCount - done);
        if (n < 0) {
            // A signal interrupted the call before any data arrived; nothing is lost, so it is
            // simply repeated.
            if (errno == EINTR)
                continue;
            return -1;
        }
#endif
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

// Resetting the handle makes repeated calls harmless, which the destructor and Open rely on.
void CMailFileReader::Close() {
#ifdef _WIN32
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
#else
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#endif
}
