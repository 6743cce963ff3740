// Objects keyed by (row, column). The map archives its objects but does not delete them: that is
// left to the owner.
#pragma once

#include <afx.h>

#include "GXHashMap.h"
#include "GXMapKeys.h"

class CMapNdxToOb : public CObject, public GXHashMap<GXNdx, CObject*, GXNdxKeyTraits> {
    DECLARE_SERIAL(CMapNdxToOb)
public:
    explicit CMapNdxToOb(int nBlockSize = 10);
    ~CMapNdxToOb() override;

    BOOL Lookup(DWORD nRow, DWORD nCol, CObject*& rValue) const { return GXHashMap::Lookup(GXNdx{nRow, nCol}, rValue); }
    CObject*& SetAt(DWORD nRow, DWORD nCol) { return GXHashMap::SetAt(GXNdx{nRow, nCol}); }
    void SetAt(DWORD nRow, DWORD nCol, CObject* pOb) { GXHashMap::SetAt(GXNdx{nRow, nCol}, pOb); }
    BOOL RemoveKey(DWORD nRow, DWORD nCol) { return GXHashMap::RemoveKey(GXNdx{nRow, nCol}); }
    void GetNextAssoc(POSITION& rPos, DWORD& nRow, DWORD& nCol, CObject*& rValue) const;
    using GXHashMap::GetNextAssoc;
    using GXHashMap::Lookup;
    using GXHashMap::RemoveKey;
    using GXHashMap::SetAt;

    // Archive: WORD count, then per element the two key words as DWORDs and the object with its class.
    void Serialize(CArchive& ar) override;
};
