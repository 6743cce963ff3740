// A CFile over a byte vector, so archive tests see exactly the bytes written and can feed
// hand-made bytes back.
#pragma once

#include <cstring>
#include <vector>

#include "qelafx/file.h"

class CByteFileDouble : public CFile {
public:
    CByteFileDouble() = default;
    explicit CByteFileDouble(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    UINT Read(void* lpBuf, UINT nCount) override
    {
        // The subtraction is unsigned, so the position must not lie beyond the end of the bytes
        // here.
        size_t left = m_bytes.size() - m_pos;
        // A request beyond the end is cut short, not refused: with 3 bytes left, asking for 10
        // returns 3, and at the end 0.
        UINT n = nCount < left ? nCount : (UINT)left;
        if (n > 0)
            std::memcpy(lpBuf, m_bytes.data() + m_pos, n);
        m_pos += n;
        ++m_reads;
        return n;
    }

    void Write(const void* lpBuf, UINT nCount) override
    {
        const BYTE* p = static_cast<const BYTE*>(lpBuf);
        // Grows only when the write reaches past the end; inside the data it overwrites and the
        // size stays.
        if (m_pos + nCount > m_bytes.size())
            m_bytes.resize(m_pos + nCount);
        if (nCount > 0)
            std::memcpy(m_bytes.data() + m_pos, p, nCount);
        m_pos += nCount;
        ++m_writes;
    }

    LONG Seek(LONG lOff, UINT nFrom) override
    {
        // The offset is signed and counts from the start, the current position or the end.
        LONG base = nFrom == CFile::begin ? 0 : (nFrom == CFile::current ? (LONG)m_pos : (LONG)m_bytes.size());
        m_pos = (size_t)(base + lOff);
        return (LONG)m_pos;
    }

    DWORD GetPosition() const override { return (DWORD)m_pos; }

    const std::vector<BYTE>& Bytes() const { return m_bytes; }
    int Reads() const { return m_reads; }
    int Writes() const { return m_writes; }

private:
    std::vector<BYTE> m_bytes;
    size_t m_pos = 0;
    // Counts calls, including those that transfer nothing.
    int m_reads = 0;
    int m_writes = 0;
};
