// Registry of every heap block the formula engine owns, so that all can be released together.
#pragma once

#include <afx.h>

class GX_ENGINE_MEMOBJ_STATE : public CNoTrackObject {
public:
    GX_ENGINE_MEMOBJ_STATE();
    ~GX_ENGINE_MEMOBJ_STATE() override;

    void* Allocate(size_t bytes);
    void Free(void* block);
    void ReleaseAll();
    size_t Count() const { return static_cast<size_t>(m_blocks.GetCount()); }

private:
    void GrowIfCrowded();

    CMapPtrToPtr m_blocks;
    UINT m_nHashSize;
};

GX_ENGINE_MEMOBJ_STATE* GXGetMemObjState();
