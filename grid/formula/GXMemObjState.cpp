/*
 * Hands out zeroed heap blocks and keeps their addresses in one process-wide map, which the
 * GXAlloc, GXFree and GXReleaseAll functions all share. Allocate enters a block, Free takes it out
 * before freeing it, and ReleaseAll frees what the map lists and empties it. Pointers held across
 * ReleaseAll are dead and must not go to GXFree.
 */
#include "GXMemObjState.h"

#include <cstdlib>
#include <new>

#include "GXEngine.h"

GX_ENGINE_MEMOBJ_STATE::GX_ENGINE_MEMOBJ_STATE() : m_blocks(10), m_nHashSize(1021)
{
    m_blocks.InitHashTable(m_nHashSize);
}

GX_ENGINE_MEMOBJ_STATE::~GX_ENGINE_MEMOBJ_STATE()
{
    ReleaseAll();
}

void GX_ENGINE_MEMOBJ_STATE::GrowIfCrowded()
{
    // A fixed table would turn every free into a long chain walk on large sheets.
    if (static_cast<UINT>(m_blocks.GetCount()) > m_nHashSize * 2 && m_nHashSize < (1u << 24)) {
        m_nHashSize = m_nHashSize * 4 + 1;
        m_blocks.InitHashTable(m_nHashSize);
    }
}

void* GX_ENGINE_MEMOBJ_STATE::Allocate(size_t bytes)
{
    // A request for zero bytes still gets one, so a null result can only mean failure.
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    GrowIfCrowded();
    m_blocks.SetAt(p, p);
    return p;
}

void GX_ENGINE_MEMOBJ_STATE::Free(void* block)
{
    if (block == nullptr)
        return;
    m_blocks.RemoveKey(block);
    std::free(block);
}

void GX_ENGINE_MEMOBJ_STATE::ReleaseAll()
{
    POSITION pos = m_blocks.GetStartPosition();
    while (pos != nullptr) {
        void* key = nullptr;
        void* value = nullptr;
        // Moves pos on before the block is freed; the map compares keys as addresses and does not
        // read the blocks.
        m_blocks.GetNextAssoc(pos, key, value);
        std::free(key);
    }
    m_blocks.RemoveAll();
}

GX_ENGINE_MEMOBJ_STATE* GXGetMemObjState()
{
    // Lives until the process ends: sheets may still be freed by static destructors.
    static GX_ENGINE_MEMOBJ_STATE* s_state = new GX_ENGINE_MEMOBJ_STATE;
    return s_state;
}

void* GXAlloc(size_t bytes) { return GXGetMemObjState()->Allocate(bytes); }
void GXFree(void* block) { GXGetMemObjState()->Free(block); }
void GXReleaseAll() { GXGetMemObjState()->ReleaseAll(); }
size_t GXLiveBlocks() { return GXGetMemObjState()->Count(); }
