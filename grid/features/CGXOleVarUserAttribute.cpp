/*
 * Keeps an OLE variant in a user attribute, and finds and draws the bitmaps held in byte-array
 * variants. An attribute takes its variant from the shared pool on the first SetVariant and gives
 * it back when destroyed; Clone and loading both go through SetVariant, so each attribute has a
 * variant of its own. Drawing runs from the variant through GXDibFromVariant, which cuts out a
 * checked bitmap, to GXDrawDIB.
 */
#include "CGXOleVarUserAttribute.h"

#include <cstring>

IMPLEMENT_SERIAL(CGXOleVarUserAttribute, CGXAbstractUserAttribute, 0)

namespace {
const size_t kFileHeader = 14;
} // namespace

CGXCaptiveManager::~CGXCaptiveManager()
{
    while (!m_freeList.IsEmpty())
        delete static_cast<COleVariant*>(m_freeList.RemoveHead());
}

COleVariant* CGXCaptiveManager::Take()
{
    if (m_freeList.IsEmpty())
        return new COleVariant;
    return static_cast<COleVariant*>(m_freeList.RemoveHead());
}

void CGXCaptiveManager::Give(COleVariant* pVariant)
{
    // The variant goes back with its value still in it and Take hands it out that way; the
    // assignment in SetVariant replaces the value.
    if (pVariant != NULL)
        m_freeList.AddTail(pVariant);
}

CGXCaptiveManager* AFXAPI GXGetVariantPool()
{
    // Never destroyed: attributes of static styles may give their variants back during exit.
    static CGXCaptiveManager* p = new CGXCaptiveManager;
    return p;
}

CGXOleVarUserAttribute::CGXOleVarUserAttribute() : m_pVariant(NULL), m_bStoredByCell(FALSE) {}

CGXOleVarUserAttribute::~CGXOleVarUserAttribute() { GXGetVariantPool()->Give(m_pVariant); }

CGXOleVarUserAttribute& CGXOleVarUserAttribute::SetVariant(const VARIANT& var)
{
    if (m_pVariant == NULL)
        m_pVariant = GXGetVariantPool()->Take();
    else
        m_pVariant->Clear();
    *m_pVariant = var;
    return *this;
}

void CGXOleVarUserAttribute::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // With no variant an empty one is written, so that loading has one to read in either case.
        ar << (m_pVariant != NULL ? *m_pVariant : COleVariant());
        return;
    }
    COleVariant var;
    ar >> var;
    SetVariant(var);
}

const CString& CGXOleVarUserAttribute::GetValue() const
{
    CString& s = SharedText();
    s.Empty();
    return s;
}

CGXAbstractUserAttribute* CGXOleVarUserAttribute::Clone() const
{
    CGXOleVarUserAttribute* p = new CGXOleVarUserAttribute;
    p->m_nId = m_nId;
    p->m_bStoredByCell = m_bStoredByCell;
    if (m_pVariant != NULL)
        p->SetVariant(*m_pVariant);
    return p;
}

BOOL CGXOleVarUserAttribute::IsEqual(const CGXAbstractUserAttribute& other) const
{
    const CGXOleVarUserAttribute* o = dynamic_cast<const CGXOleVarUserAttribute*>(&other);
    if (o == NULL || o->m_nId != m_nId)
        return FALSE;
    // No variant and a VT_EMPTY variant count as equal: storing and loading turns the first into
    // the second.
    if (IsEmpty() || o->IsEmpty())
        return IsEmpty() && o->IsEmpty();
    // The pointer test comes first and spares comparing the bytes when both are the same object.
    return m_pVariant == o->m_pVariant || *m_pVariant == *o->m_pVariant;
}

BOOL CGXOleVarUserAttribute::IsEmpty() const { return m_pVariant == NULL || m_pVariant->vt == VT_EMPTY; }

BOOL CGXOleVarUserAttribute::IsSameVariant(const CGXOleVarUserAttribute& other) const
{
    return m_nId == other.m_nId && m_pVariant == other.m_pVariant;
}

HGLOBAL AFXAPI GXDibFromVariant(const VARIANT& var, BOOL bKeepFileHeader)
{
    if (var.vt != (VT_ARRAY | VT_UI1))
        return 0;
    CByteArray bytes;
    if (!COleVariant(var).GetByteArray(bytes))
        return 0;
    const BYTE* p = bytes.GetData();
    const size_t n = (size_t)bytes.GetSize();
    // At least one byte must follow the file header: with 20 bytes the last i tried is 5, since 5
    // + 14 < 20.
    for (size_t i = 0; i + kFileHeader < n; i++) {
        if (p[i] != 'B' || p[i + 1] != 'M')
            continue;
        // The bitmap's own header must fit the data that follows: a "BM" inside a database
        // header, or a damaged bitmap, is passed over.
        GXDIBInfo info;
        if (!GXReadDIBInfo(p + i + kFileHeader, n - i - kFileHeader, info))
            continue;
        // For a "BM" at 78 the block starts at 78 with the file header and at 92 without it.
        const size_t from = bKeepFileHeader ? i : i + kFileHeader;
        return GXGlobalFromBytes(p + from, n - from, GMEM_MOVEABLE | GMEM_ZEROINIT);
    }
    return 0;
}

HGLOBAL AFXAPI GXDrawDibFromVariant(HDC hDC, const VARIANT& var, const RECT& rect, int nMode, UINT nAlign,
                                    const RECT* pSrcRect, HGLOBAL hDIB, BOOL bFree)
{
    // A caller that keeps the block returned earlier can pass it in again and skip the search.
    if (hDIB == 0)
        hDIB = GXDibFromVariant(var, FALSE);
    if (hDIB == 0)
        return 0;
    GXDrawDIB(hDC, hDIB, rect, nMode, nAlign, pSrcRect);
    // This frees a block passed in by the caller as well as one made here.
    if (bFree) {
        GXGlobalFree(hDIB);
        return 0;
    }
    return hDIB;
}
