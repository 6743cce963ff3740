/*
 * Deep-copies, archives and frees an array of heap-allocated styles. Assignment and destruction
 * both release the old styles through DeleteAll, while archiving is handed to the installed
 * document feature and does nothing without one.
 */
#include "CGXStylePtrArray.h"

#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"

IMPLEMENT_DYNAMIC(CGXStylePtrArray, CPtrArray)

CGXStylePtrArray::CGXStylePtrArray(const CGXStylePtrArray& src) : CPtrArray() { *this = src; }

CGXStylePtrArray::~CGXStylePtrArray() { DeleteAll(); }

CGXStylePtrArray& CGXStylePtrArray::operator=(const CGXStylePtrArray& src)
{
    if (&src == this)
        return *this;
    DeleteAll();
    // SetSize fills the new slots with null, so null source entries need no store and the indexes
    // stay aligned.
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); i++)
        if (const CGXStyle* p = src.GetStyleAt(i))
            SetAt(i, p->Clone());
    return *this;
}

void CGXStylePtrArray::Serialize(CArchive& ar)
{
    if (CGXAbstractGridDocSerializeImp* p = GXGetAppData()->m_pDocSerializeImp)
        p->SerializeStylePtrArray(this, ar);
}

void CGXStylePtrArray::DeleteAll()
{
    for (int i = 0; i < GetSize(); i++)
        delete GetStyleAt(i);
    SetSize(0);
}
