#include "GXByte8Archive.h"

#include <cstring>

void AFXAPI GXWriteByte8(CArchive& ar, const void* pValue)
{
    const BYTE* p = static_cast<const BYTE*>(pValue);
    for (int i = 0; i < 8; i++)
        ar << p[i];
}

void AFXAPI GXReadByte8(CArchive& ar, void* pValue)
{
    // Read into a buffer first, so a short archive leaves the value untouched.
    BYTE b[8];
    for (int i = 0; i < 8; i++)
        ar >> b[i];
    std::memcpy(pValue, b, 8);
}
