// Pointers keyed by an 8-byte value. Removing the last element frees the whole map.
#pragma once

#include <afx.h>

#include "GXHashMap.h"
#include "GXMapKeys.h"

class CGXMapByte8ToPtr : public CObject, public GXHashMap<GXByte8, void*, GXByte8KeyTraits> {
    DECLARE_DYNAMIC(CGXMapByte8ToPtr)
public:
    explicit CGXMapByte8ToPtr(int nBlockSize = 10);
    ~CGXMapByte8ToPtr() override;
};
