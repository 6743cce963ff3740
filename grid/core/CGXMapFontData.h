// The shared font data, keyed by a packed font description. Each entry is held in its node and
// starts zeroed; removing the last entry frees the whole map.
#pragma once

#include <afx.h>

#include "GXHashMap.h"
#include "GXMapKeys.h"

// One shared font: a reference count, the logical font built from the description, and whether it
// has been built yet.
struct GXFontData {
    LONG nRefCount;
    LOGFONT lf;
    BOOL bLogFontBuilt;
};

class CGXMapFontData : public CObject, public GXHashMap<GXByte8, GXFontData, GXByte8KeyTraits> {
    DECLARE_DYNAMIC(CGXMapFontData)
public:
    explicit CGXMapFontData(int nBlockSize = 10);
    ~CGXMapFontData() override;
};
