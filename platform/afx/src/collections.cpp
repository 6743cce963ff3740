/*
 * Supplies the runtime class data and the Serialize overrides for the ready-made arrays, lists and
 * maps. Each override either forwards to its template base, which archives the elements, or goes
 * straight to CObject. That choice fixes what a saved archive contains, so changing it for a class
 * breaks the reading of data already written.
 */
#include "qelafx/collections.h"

#include "qelafx/archive.h"

// The SERIAL classes can be created by the archive from their stored class name, while the DYNAMIC
// ones only have runtime type information. The last argument is the schema number.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

// The serializable collections share the templates' form: count, then the elements in order
// (integers little-endian, strings and objects as the archive writes them), which is the class
// library's form too. The pointer collections archive nothing.
void CByteArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CWordArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CDWordArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CStringArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CStringList::Serialize(CArchive& ar) { CList::Serialize(ar); }
void CMapStringToString::Serialize(CArchive& ar) { CMap::Serialize(ar); }

// Skips the array base, so the elements are left out of the archive although they are plain
// integers.
void CUIntArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrList::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapWordToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToWord::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapStringToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }

void CObArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CObList::Serialize(CArchive& ar) { CList::Serialize(ar); }
void CMapWordToOb::Serialize(CArchive& ar) { CMap::Serialize(ar); }
void CMapStringToOb::Serialize(CArchive& ar) { CMap::Serialize(ar); }
