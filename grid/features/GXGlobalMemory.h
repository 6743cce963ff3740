// Movable global memory blocks as the printer and bitmap structures travel in them: the platform's
// GlobalAlloc family in the Windows tree, a heap block that knows its size natively.
#pragma once

#include <afx.h>

#ifndef _WIN32
typedef HANDLE HGLOBAL;
#ifndef GMEM_MOVEABLE
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_DISCARDABLE 0x0100
#endif
#endif

// 0 when the block cannot be had.
HGLOBAL AFXAPI GXGlobalAlloc(UINT nFlags, size_t nBytes);
void* AFXAPI GXGlobalLock(HGLOBAL h);
void AFXAPI GXGlobalUnlock(HGLOBAL h);
size_t AFXAPI GXGlobalSize(HGLOBAL h);
void AFXAPI GXGlobalFree(HGLOBAL h);
// A new block holding a copy of the bytes; 0 for no bytes or no memory.
HGLOBAL AFXAPI GXGlobalFromBytes(const void* pBytes, size_t nBytes, UINT nFlags = GMEM_MOVEABLE);

// Frees the block at the end of a scope.
class CGXGlobalHolder {
public:
    explicit CGXGlobalHolder(HGLOBAL h = 0) : m_h(h) {}
    ~CGXGlobalHolder() { GXGlobalFree(m_h); }
    CGXGlobalHolder(const CGXGlobalHolder&) = delete;
    CGXGlobalHolder& operator=(const CGXGlobalHolder&) = delete;
    HGLOBAL Get() const { return m_h; }
    HGLOBAL Release()
    {
        HGLOBAL h = m_h;
        m_h = 0;
        return h;
    }

private:
    HGLOBAL m_h;
};
