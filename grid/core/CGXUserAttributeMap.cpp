/*
 * Keeps owned attributes sorted by id so that Find can search by halving. SetAttributePtr and
 * ChangeMap look an id up first, replace the entry if there is one, and otherwise append and sort
 * again. Code that adds entries directly must call Sort before the next lookup.
 */
#include "CGXUserAttributeMap.h"

#include <algorithm>
#include <vector>

#include "CGXAbstractGridProfileImp.h"
#include "CGXGridGlobals.h"
#include "GXOwnedObject.h"

IMPLEMENT_SERIAL(CGXUserAttributeMap, CObArray, 0)

CGXUserAttributeMap::CGXUserAttributeMap() {}

CGXUserAttributeMap::~CGXUserAttributeMap() { DeleteAll(); }

void CGXUserAttributeMap::WriteProfile(LPCTSTR pszSection) const
{
    if (CGXAbstractGridProfileImp* p = GXGetAppData()->m_pProfileImp)
        p->WriteUserAttributesProfile(*this, pszSection);
}

void CGXUserAttributeMap::DeleteAll()
{
    for (int i = 0; i < GetSize(); i++)
        delete GetAt(i);
    RemoveAll();
}

void CGXUserAttributeMap::Sort()
{
    CObject** p = GetData();
    std::sort(p, p + GetSize(), [](CObject* a, CObject* b) {
        return static_cast<CGXAbstractUserAttribute*>(a)->m_nId < static_cast<CGXAbstractUserAttribute*>(b)->m_nId;
    });
}

int CGXUserAttributeMap::Find(WORD nId) const
{
    int lo = 0, hi = GetSize() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const WORD id = GetAttributeAt(mid)->m_nId;
        if (id == nId)
            return mid;
        if (id < nId)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// The attribute returned still belongs to the map and is deleted when its id is replaced or
// removed.
const CGXAbstractUserAttribute* CGXUserAttributeMap::GetAttribute(WORD nId) const
{
    const int i = Find(nId);
    return i < 0 ? NULL : GetAttributeAt(i);
}

void CGXUserAttributeMap::SetAttribute(WORD nId, const CGXAbstractUserAttribute& attribute)
{
    // The map stores a clone, so the caller keeps its own attribute; a null clone leaves the map
    // unchanged.
    CGXAbstractUserAttribute* p = attribute.Clone();
    if (p != NULL)
        SetAttributePtr(nId, p);
}

// Takes ownership of pAttribute and overwrites its id with nId, the key it is sorted by.
void CGXUserAttributeMap::SetAttributePtr(WORD nId, CGXAbstractUserAttribute* pAttribute)
{
    if (pAttribute == NULL)
        return;
    pAttribute->m_nId = nId;
    const int i = Find(nId);
    if (i >= 0) {
        // Storing the attribute that is already in this slot must not delete it.
        if (GetAt(i) != pAttribute)
            delete GetAt(i);
        SetAt(i, pAttribute);
        return;
    }
    Add(pAttribute);
    Sort();
}

void CGXUserAttributeMap::RemoveAttribute(WORD nId)
{
    const int i = Find(nId);
    if (i < 0)
        return;
    delete GetAt(i);
    RemoveAt(i);
}

// Mode 3 removes pOther's ids, mode 2 replaces the whole content, mode 1 adds only ids absent
// here, and other values add and overwrite. With ids 1, 2 here and 2, 3 in pOther, mode 3 leaves
// 1, mode 2 gives 2, 3, and the rest give 1, 2, 3, where mode 1 keeps the old 2.
void CGXUserAttributeMap::ChangeMap(const CGXUserAttributeMap* pOther, int mode)
{
    // With the map itself as source, mode 2 would delete the very attributes it is about to copy.
    if (pOther == NULL || pOther == this)
        return;
    if (mode == 3) {
        for (int i = 0; i < pOther->GetSize(); i++)
            RemoveAttribute(pOther->GetAttributeAt(i)->m_nId);
        return;
    }
    if (mode == 2)
        DeleteAll();
    // New copies wait here because appending them at once would break the order Find relies on in
    // later rounds; one sort at the end is enough.
    std::vector<CGXAbstractUserAttribute*> added;
    for (int i = 0; i < pOther->GetSize(); i++) {
        const CGXAbstractUserAttribute* src = pOther->GetAttributeAt(i);
        const int here = Find(src->m_nId);
        if (mode == 1 && here >= 0)
            continue;
        CGXAbstractUserAttribute* copy = src->Clone();
        if (copy == NULL)
            continue;
        // Clone need not carry the id, and CGXUserAttribute's does not.
        copy->m_nId = src->m_nId;
        if (here >= 0) {
            delete GetAt(here);
            SetAt(here, copy);
        } else {
            added.push_back(copy);
        }
    }
    for (CGXAbstractUserAttribute* p : added)
        Add(p);
    if (!added.empty())
        Sort();
}

void CGXUserAttributeMap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The count is stored as a WORD, so 65535 attributes is the most that can be written.
        if (GetSize() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << (WORD)GetSize();
        for (int i = 0; i < GetSize(); i++) {
            ar.WriteObject(GetAt(i));
            ar << GetAttributeAt(i)->m_nId;
        }
    } else {
        DeleteAll();
        WORD wCount;
        ar >> wCount;
        for (WORD n = 0; n < wCount; n++) {
            // Owned by this map: a reference to an attribute read before (here or elsewhere) is refused.
            CGXAbstractUserAttribute* p = GX_READ_OWNED(CGXAbstractUserAttribute, ar);
            if (p == NULL)
                continue; // a null reference holds no attribute
            for (int i = 0; i < GetSize(); i++) {
                // A back-reference to an attribute this map already owns would be deleted twice.
                if (GetAt(i) == p)
                    AfxThrowArchiveException(CArchiveException::badIndex);
            }
            // Until SetAttributePtr takes p over, nothing else owns it, so a failed read of the id
            // must delete it here.
            WORD id;
            try {
                ar >> id;
            } catch (...) {
                delete p;
                throw;
            }
            // Ids must stay unique and sorted whatever the archive says.
            SetAttributePtr(id, p);
        }
    }
}
