// An array of owned CDWordArray pointers (elements may be null), the tables of the span pool.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "CGXPtrArrayPtrArray.h"

class CGXDWordArrayPtrArray : public CGXPtrArrayPtrArray {
    DECLARE_DYNAMIC(CGXDWordArrayPtrArray)
public:
    // Highest index a table holds: the tables are dense, so an index costs memory up to it.
    enum { nMaxIndex = 0x003FFFFF };

    CGXDWordArrayPtrArray();
    ~CGXDWordArrayPtrArray() override;
    CGXDWordArrayPtrArray(const CGXDWordArrayPtrArray&) = delete;
    CGXDWordArrayPtrArray& operator=(const CGXDWordArrayPtrArray& src);

    // WORD version 1, DWORD size, then index and array pairs of the non-null elements, then
    // 0xFFFFFFFF. Loading checks everything before it replaces the elements.
    void Serialize(CArchive& ar) override;

    CDWordArray* GetArray(DWORD nIndex) const
    {
        return nIndex < (DWORD)GetSize() ? static_cast<CDWordArray*>(GetAt((int)nIndex)) : NULL;
    }
    // Exchanges the elements of two tables.
    void Swap(CGXDWordArrayPtrArray& other);
};
