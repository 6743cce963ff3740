/*
 * Deletes the owned elements, which must be stored as CObject pointers, then empties the array for
 * reuse.
 */
#include "CGXPtrArrayPtrArray.h"

IMPLEMENT_DYNAMIC(CGXPtrArrayPtrArray, CPtrArray)

CGXPtrArrayPtrArray::CGXPtrArrayPtrArray() {}

CGXPtrArrayPtrArray::~CGXPtrArrayPtrArray() { DeleteAll(); }

void CGXPtrArrayPtrArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); i++)
        delete static_cast<CObject*>(GetAt(i));
    SetSize(0);
}
