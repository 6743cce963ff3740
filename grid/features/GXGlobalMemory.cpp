/*
 * Gives both platforms one set of calls for global memory blocks. On Windows they forward to the
 * GlobalAlloc family; elsewhere the handle is itself a pointer to a heap block that records the
 * requested size ahead of its bytes. There, locking only steps over that header and unlocking does
 * nothing. The calls that take a handle accept 0.
 */
#include "GXGlobalMemory.h"

#include <cstdlib>
#include <cstring>

#ifndef _WIN32
namespace {
// The size sits in front of the bytes; the handle is the block.
struct Block {
    size_t nSize;
    // The alignment puts the bytes at offset 16, so the size field does not disturb their
    // alignment.
    alignas(16) unsigned char data[1];
};
const size_t kHeader = offsetof(Block, data);
} // namespace
#endif

HGLOBAL AFXAPI GXGlobalAlloc(UINT nFlags, size_t nBytes)
{
#ifdef _WIN32
    return ::GlobalAlloc(nFlags, nBytes);
#else
    // Refusing more than 2^40 bytes keeps the header sum below from wrapping round to a small
    // allocation.
    if (nBytes > ((size_t)1 << 40))
        return 0;
    Block* p = static_cast<Block*>((nFlags & GMEM_ZEROINIT) ? std::calloc(1, kHeader + nBytes + 1)
                                                            : std::malloc(kHeader + nBytes + 1));
    if (p == NULL)
        return 0;
    p->nSize = nBytes;
    return p;
#endif
}

void* AFXAPI GXGlobalLock(HGLOBAL h)
{
    if (h == 0)
        return NULL;
#ifdef _WIN32
    return ::GlobalLock(h);
#else
    return static_cast<Block*>(h)->data;
#endif
}

void AFXAPI GXGlobalUnlock(HGLOBAL h)
{
#ifdef _WIN32
    if (h != 0)
        ::GlobalUnlock(h);
#else
    (void)h;
#endif
}

size_t AFXAPI GXGlobalSize(HGLOBAL h)
{
    if (h == 0)
        return 0;
#ifdef _WIN32
    return ::GlobalSize(h);
#else
    return static_cast<Block*>(h)->nSize;
#endif
}

void AFXAPI GXGlobalFree(HGLOBAL h)
{
    if (h == 0)
        return;
#ifdef _WIN32
    ::GlobalFree(h);
#else
    std::free(h);
#endif
}

HGLOBAL AFXAPI GXGlobalFromBytes(const void* pBytes, size_t nBytes, UINT nFlags)
{
    if (nBytes == 0)
        return 0;
    HGLOBAL h = GXGlobalAlloc(nFlags, nBytes);
    if (h == 0)
        return 0;
    std::memcpy(GXGlobalLock(h), pBytes, nBytes);
    GXGlobalUnlock(h);
    return h;
}
