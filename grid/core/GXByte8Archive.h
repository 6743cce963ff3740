// An 8-byte value in an archive as eight single bytes in memory order (no byte-order change).
#pragma once

#include <afx.h>

void AFXAPI GXWriteByte8(CArchive& ar, const void* pValue);
void AFXAPI GXReadByte8(CArchive& ar, void* pValue);
