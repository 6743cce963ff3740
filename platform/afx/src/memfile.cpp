/*
 * Keeps a file's contents in one memory block that grows in fixed steps. Three numbers describe
 * it: the buffer size is the capacity, the file size is the part that holds data, and the position
 * may lie beyond the file size after a seek. The auto-delete flag says who owns the block: an
 * attached buffer belongs to the caller until growth moves the data to a block of the object's
 * own. Writes and length changes that need more room go through GrowFile, which may move the
 * block, so pointers handed out earlier do not stay valid.
 */
#include "qelafx/file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

// The delegated constructor has to run first, because Attach tests the old buffer pointer and flag
// before replacing them.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // A fixed buffer counts as existing data and can be read at once. A growable one is only spare
    // room, so the file starts empty.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// Passes the block to the caller, who must release it from then on. Clearing the pointer keeps the
// destructor from freeing it.
BYTE* CMemFile::Detach() {
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return buffer;
}

// Asking for at least one byte keeps null as a sign of failure, since malloc(0) may return null.
BYTE* CMemFile::Alloc(DWORD nBytes) { return static_cast<BYTE*>(std::malloc(nBytes ? nBytes : 1)); }
BYTE* CMemFile::Realloc(BYTE* lpMem, DWORD nBytes) { return static_cast<BYTE*>(std::realloc(lpMem, nBytes ? nBytes : 1)); }
BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, UINT nBytes) {
    return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}
void CMemFile::Free(BYTE* lpMem) { std::free(lpMem); }

void CMemFile::GrowFile(DWORD dwNewLen) {
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException(); // a fixed buffer cannot grow
    // Counts in 64 bits so that a step past 4 GB is caught below instead of wrapping. From 0 with
    // steps of 1024, a length of 1500 gives 2048.
    uint64_t size = m_nBufferSize;
    while (size < dwNewLen)
        size += m_nGrowBytes;
    if (size > 0xFFFFFFFFu)
        AfxThrowMemoryException();
    BYTE* grown;
    if (m_bAutoDelete) {
        grown = m_lpBuffer ? Realloc(m_lpBuffer, DWORD(size)) : Alloc(DWORD(size));
    } else {
        // The caller's buffer is not ours to realloc: move to a block of our own.
        grown = Alloc(DWORD(size));
        if (grown && m_lpBuffer)
            Memcpy(grown, m_lpBuffer, m_nFileSize);
    }
    // The members are still unchanged here, and a failed realloc leaves the old block alone, so
    // the file survives the exception.
    if (!grown)
        AfxThrowMemoryException();
    std::memset(grown + m_nBufferSize, 0, size_t(size - m_nBufferSize)); // no stale bytes in gaps
    m_lpBuffer = grown;
    m_nBufferSize = DWORD(size);
    // From here on the block is the object's own, even if the data came from an attached buffer,
    // which no longer sees later writes.
    m_bAutoDelete = TRUE;
}

DWORD CMemFile::GetPosition() const { return m_nPosition; }
DWORD CMemFile::GetLength() const { return m_nFileSize; }

LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
    // Any origin other than begin or current counts from the end of the file.
    int64_t base = nFrom == begin ? 0 : (nFrom == current ? int64_t(m_nPosition) : int64_t(m_nFileSize));
    int64_t at = base + lOff;
    // Positions beyond the end are allowed, but only as far as the LONG return value can hold.
    if (at < 0 || at > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = DWORD(at);
    return LONG(at);
}

void CMemFile::SetLength(DWORD dwNewLen) {
    if (dwNewLen > m_nBufferSize)
        GrowFile(dwNewLen);
    else if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    // Truncating pulls the position back to the new end.
    if (dwNewLen < m_nPosition)
        m_nPosition = dwNewLen;
    m_nFileSize = dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    // This test also keeps the subtraction below from wrapping when the position lies beyond the
    // end.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    UINT n = nCount < m_nFileSize - m_nPosition ? nCount : m_nFileSize - m_nPosition;
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    // Added in 64 bits so that an end past the DWORD range is seen rather than wrapped.
    uint64_t end = uint64_t(m_nPosition) + nCount;
    if (end > 0xFFFFFFFFu)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    // Growth comes first because the lines below write through m_lpBuffer, which it may replace.
    if (end > m_nBufferSize)
        GrowFile(DWORD(end));
    if (m_nPosition > m_nFileSize) // a gap after a seek beyond the end reads as zeros
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition = DWORD(end);
    // Overwriting in the middle leaves the length as it was; only passing the old end extends it.
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

void CMemFile::Flush() {}

// Discards the contents but leaves an empty object that can be written again, as the growth step
// is kept.
void CMemFile::Close() {
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nPosition = m_nBufferSize = m_nFileSize = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Abort() { Close(); }

UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
    if (nCommand == bufferCheck)
        return 1; // direct access supported
    // Second half of a direct write: the caller has filled the space from bufferWrite and now
    // reports how many bytes it used, which moves the position and extends the file.
    if (nCommand == bufferCommit) {
        m_nPosition += nCount;
        if (m_nPosition > m_nFileSize)
            m_nFileSize = m_nPosition;
        return 0;
    }
    // Hands out room for nCount bytes without moving the position; nothing counts as written until
    // bufferCommit.
    if (nCommand == bufferWrite) {
        if (uint64_t(m_nPosition) + nCount > m_nBufferSize)
            GrowFile(m_nPosition + nCount);
        *ppBufStart = m_lpBuffer + m_nPosition;
        DWORD limit = m_nPosition + nCount < m_nBufferSize ? m_nPosition + nCount : m_nBufferSize;
        *ppBufMax = m_lpBuffer + limit;
        return limit - m_nPosition;
    }
    // bufferRead: hands out what is there and moves past it
    DWORD available = m_nPosition < m_nFileSize ? m_nFileSize - m_nPosition : 0;
    // Near the end the caller gets fewer bytes than asked for: with 10 left, a request for 64
    // returns 10, and the next one returns 0.
    DWORD n = nCount < available ? nCount : available;
    *ppBufStart = m_lpBuffer + m_nPosition;
    *ppBufMax = m_lpBuffer + m_nPosition + n;
    m_nPosition += n;
    return n;
}
