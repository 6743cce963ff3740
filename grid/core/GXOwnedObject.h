// Reads an object that the reader will own. The archive format allows a reference back to an
// object read before; an owned object cannot be shared, so such a reference is refused
// (CArchiveException::badIndex) instead of handing out a pointer that another owner frees.
#pragma once

#include <afx.h>

CObject* AFXAPI GXReadOwnedObject(CArchive& ar, const CRuntimeClass* pClass);

#define GX_READ_OWNED(T, ar) static_cast<T*>(GXReadOwnedObject((ar), RUNTIME_CLASS(T)))
