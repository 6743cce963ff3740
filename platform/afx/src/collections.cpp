#include "qelafx/collections.h"

#include "qelafx/archive.h"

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

// The byte, word, dword and string arrays share the template's form: count, then the elements in
// order (integers little-endian), which is the class library's form too.
void CByteArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CWordArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CDWordArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CStringArray::Serialize(CArchive& ar) { CArray::Serialize(ar); }
void CStringList::Serialize(CArchive& ar) { CList::Serialize(ar); }
void CMapStringToString::Serialize(CArchive& ar) { CMap::Serialize(ar); }

void CUIntArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrList::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapWordToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToWord::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapStringToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }

void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nSize);
        for (int i = 0; i < m_nSize; i++)
            ar << m_pData[i];
        return;
    }
    DWORD nCount = ar.ReadCount();
    RemoveAll();
    // Grow with what is actually read, so that a corrupt count cannot demand a huge block.
    for (DWORD i = 0; i < nCount; i++) {
        CObject* pOb;
        ar >> pOb;
        if (m_nSize == 0x7FFFFFFF)
            AfxThrowArchiveException(CArchiveException::badIndex);
        Add(pOb);
    }
}

void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext)
            ar << pNode->data;
        return;
    }
    DWORD nNewCount = ar.ReadCount();
    while (nNewCount--) {
        CObject* newData;
        ar >> newData;
        AddTail(newData);
    }
}

void CMapWordToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nCount);
        if (m_pHashTable == NULL)
            return;
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext)
                ar << pAssoc->key << pAssoc->value;
        }
        return;
    }
    DWORD nNewCount = ar.ReadCount();
    while (nNewCount--) {
        WORD newKey;
        CObject* newValue;
        ar >> newKey;
        ar >> newValue;
        SetAt(newKey, newValue);
    }
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nCount);
        if (m_pHashTable == NULL)
            return;
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext)
                ar << pAssoc->key << pAssoc->value;
        }
        return;
    }
    DWORD nNewCount = ar.ReadCount();
    while (nNewCount--) {
        CString newKey;
        CObject* newValue;
        ar >> newKey;
        ar >> newValue;
        SetAt(newKey, newValue);
    }
}
