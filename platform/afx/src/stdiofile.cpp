/*
 * Adds buffered reading and text translation to CFile. Reads pass from GetByte, which fills a
 * read-ahead buffer, through GetChar, which turns CR LF into one newline and stops at Ctrl-Z in
 * text mode. The underlying file therefore stands ahead of the reader by the unread bytes, and
 * position, seek, write and flush all have to allow for that. Writes are not buffered here and go
 * straight to CFile after translation.
 */
#include "qelafx/file.h"

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr int kCtrlZ = 0x1A; // ends a file read in text mode, as in the Windows runtime
}

CStdioFile::CStdioFile() {}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    // The error details are copied into a thrown exception, since this object lives only on the
    // stack.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        try {
            Close();
        } catch (CException* e) {
            // No CException may leave a destructor, so a failed close is dropped and its exception
            // object released.
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_bText = !(nOpenFlags & typeBinary);
    UINT flags = nOpenFlags & ~UINT(typeText | typeBinary);
    bool create = flags & modeCreate;
    // Remembered because Write must move to the end before each write, not just once at opening.
    m_bAppend = (create && (flags & modeNoTruncate)) || (!create && (flags & 3) == modeWrite);
    if (!create && (flags & 3) == modeWrite) // write-only without create appends, making the file
        flags |= modeCreate | modeNoTruncate;
    m_nAheadPos = m_nAheadLen = 0;
    m_bEof = false;
    return CFile::Open(lpszFileName, flags, pError);
}

int CStdioFile::GetByte() {
    if (m_nAheadPos == m_nAheadLen) {
        // The buffer is refilled only when fully used up; a read of 0 bytes is reported as -1.
        m_nAheadPos = 0;
        m_nAheadLen = CFile::Read(m_readAhead, sizeof m_readAhead);
        if (m_nAheadLen == 0)
            return -1;
    }
    // The cast keeps byte 0xFF at 255, distinct from the -1 that means end.
    return static_cast<unsigned char>(m_readAhead[m_nAheadPos++]);
}

int CStdioFile::GetChar() {
    if (m_bEof)
        return -1;
    int c = GetByte();
    if (!m_bText || c < 0)
        return c;
    if (c == kCtrlZ) {
        --m_nAheadPos; // stays unread: the position does not move past it
        m_bEof = true;
        return -1;
    }
    if (c == '\r') {
        // This may refill the buffer. Stepping back afterwards still works, because the byte just
        // read is in the buffer at the position before the current one.
        int next = GetByte();
        if (next == '\n')
            return '\n';
        if (next >= 0)
            --m_nAheadPos; // a lone CR is kept as it is
    }
    return c;
}

void CStdioFile::DropReadAhead() {
    // Moves the file back to where the reader stands: with 100 bytes buffered and 30 consumed, it
    // seeks by -70.
    if (m_nAheadLen > m_nAheadPos)
        CFile::Seek(-static_cast<LONG>(m_nAheadLen - m_nAheadPos), current);
    m_nAheadPos = m_nAheadLen = 0;
}

DWORD CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_nAheadLen - m_nAheadPos); }

LONG CStdioFile::Seek(LONG lOff, UINT nFrom) {
    // The caller means the reader's position, but CFile would count from the end of the buffered
    // bytes. Seeks from the beginning or end need no correction.
    if (nFrom == current)
        lOff -= static_cast<LONG>(m_nAheadLen - m_nAheadPos);
    m_nAheadPos = m_nAheadLen = 0;
    m_bEof = false;
    return CFile::Seek(lOff, nFrom);
}

// Returns the count after translation, so a CR LF pair counts as one byte. A count below nCount
// means the end was reached.
UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT n = 0;
    while (n < nCount) {
        int c = GetChar();
        if (c < 0)
            break;
        out[n++] = static_cast<BYTE>(c);
    }
    return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    // Without this the data would land after the buffered bytes and not at the reader's position.
    DropReadAhead();
    m_bEof = false;
    if (m_bAppend)
        CFile::Seek(0, end);
    if (!m_bText) {
        CFile::Write(lpBuf, nCount);
        return;
    }
    const char* in = static_cast<const char*>(lpBuf);
    std::string translated;
    translated.reserve(nCount + nCount / 16);
    for (UINT i = 0; i < nCount; ++i) {
        // Each newline gains a CR, so text that already holds "\r\n" goes out as "\r\r\n".
        if (in[i] == '\n')
            translated += '\r';
        translated += in[i];
    }
    CFile::Write(translated.data(), static_cast<UINT>(translated.size()));
}

// nMax includes the ending zero: with nMax 5 at most 4 characters are stored. The newline is kept,
// and a longer line continues in the next call.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0)
        return NULL;
    UINT n = 0;
    int c = 0;
    while (n + 1 < nMax) {
        c = GetChar();
        if (c < 0)
            break;
        lpsz[n++] = static_cast<TCHAR>(c);
        if (c == '\n')
            break;
    }
    lpsz[n] = '\0';
    // NULL means the end came before any character; a last line without a newline is still
    // returned.
    return (n == 0 && c < 0) ? NULL : lpsz;
}

// Unlike the buffer version, this drops the newline. A blank line returns TRUE with an empty
// string, so FALSE is left for the end of the file.
BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    int c;
    bool any = false;
    while ((c = GetChar()) >= 0) {
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    rString = CString(line.data(), static_cast<int>(line.size()));
    return any;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

void CStdioFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    DropReadAhead();
    CFile::Flush();
}

void CStdioFile::Close() {
    m_nAheadPos = m_nAheadLen = 0;
    m_bEof = false;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_nAheadPos = m_nAheadLen = 0;
    m_bEof = false;
    CFile::Abort();
}
