// Reads an attachment file: opened for binary reading with other writers denied while it is
// being encoded, closed on destruction.
#pragma once

#include "qelafx/exception.h"
#include "qelafx/string.h"

#include <cstddef>

class CMailFileReader {
public:
    CMailFileReader();
    ~CMailFileReader();
    CMailFileReader(const CMailFileReader&) = delete;
    CMailFileReader& operator=(const CMailFileReader&) = delete;

    // TRUE when the path names an existing file whose status can be read.
    static BOOL Exists(LPCTSTR lpszPath);
    // FALSE with the system's reason in rError when the file cannot be opened.
    BOOL Open(LPCTSTR lpszPath, CString& rError);
    // Fills the buffer as far as the file allows; returns the byte count, 0 at the end, -1 on a
    // read failure.
    long Read(void* lpBuf, size_t nCount);
    void Close();

private:
#ifdef _WIN32
    HANDLE m_hFile;
#else
    int m_fd;
#endif
};
