// Texts keyed by a 32-bit id (user attributes of older archives, for instance).
#pragma once

#include <afx.h>

#include "GXHashMap.h"
#include "GXMapKeys.h"

class CGXCollMapDWordToString : public CObject, public GXHashMap<DWORD, CString, GXDWordKeyTraits> {
    DECLARE_SERIAL(CGXCollMapDWordToString)
public:
    explicit CGXCollMapDWordToString(int nBlockSize = 10);
    ~CGXCollMapDWordToString() override;

    // Archive: WORD count, then per element the key as a DWORD and the text.
    void Serialize(CArchive& ar) override;
};
