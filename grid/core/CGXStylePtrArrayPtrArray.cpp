/*
 * Holds the rows of a two-level style table and copies or frees both levels together. A row is
 * copied with CGXStylePtrArray's copy constructor, which clones its styles, and deleting a row
 * runs the destructor that deletes them.
 */
#include "CGXStylePtrArrayPtrArray.h"

#include <memory>

#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXGridGlobals.h"

IMPLEMENT_DYNAMIC(CGXStylePtrArrayPtrArray, CPtrArray)

CGXStylePtrArrayPtrArray::CGXStylePtrArrayPtrArray(const CGXStylePtrArrayPtrArray& src) : CPtrArray() { *this = src; }

CGXStylePtrArrayPtrArray::~CGXStylePtrArrayPtrArray() { DeleteAll(); }

CGXStylePtrArrayPtrArray& CGXStylePtrArrayPtrArray::operator=(const CGXStylePtrArrayPtrArray& src)
{
    if (&src == this)
        return *this;
    DeleteAll();
    // The cleared slots already stand for rows without an array; the loop fills in the others.
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); i++)
        if (const CGXStylePtrArray* p = src.GetRowAt(i))
            SetAt(i, new CGXStylePtrArray(*p));
    return *this;
}

void CGXStylePtrArrayPtrArray::Serialize(CArchive& ar)
{
    if (CGXAbstractGridDocSerializeImp* p = GXGetAppData()->m_pDocSerializeImp)
        p->SerializeStylePtrArrayPtrArray(this, ar);
}

void CGXStylePtrArrayPtrArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); i++)
        delete GetRowAt(i);
    SetSize(0);
}
