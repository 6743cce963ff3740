// Sparse 32-bit values keyed by a row or column number (row heights, column widths, flags).
#pragma once

#include <afx.h>

#include "GXHashMap.h"
#include "GXMapKeys.h"

class CGXCollMapDWordToLong : public CObject, public GXHashMap<DWORD, LONG, GXDWordKeyTraits> {
    DECLARE_SERIAL(CGXCollMapDWordToLong)
public:
    explicit CGXCollMapDWordToLong(int nBlockSize = 10);
    ~CGXCollMapDWordToLong() override;

    // Lookup (key, value out) and RemoveKey (key): TRUE when the key is there.
    using GXHashMap<DWORD, LONG, GXDWordKeyTraits>::Lookup;
    using GXHashMap<DWORD, LONG, GXDWordKeyTraits>::RemoveKey;

    // Archive: WORD count, then key and value as DWORDs in iteration order.
    void Serialize(CArchive& ar) override;
};
