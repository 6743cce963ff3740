// Collection templates of the class layer: CArray, CList, CMap and the typed-pointer wrappers.
// Element handling goes through the overridable helpers ConstructElements, DestructElements,
// CopyElements, SerializeElements, CompareElements and HashKey, as in the class library.
#pragma once

#include <windows.h>

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "qelafx/archive.h"
#include "qelafx/exception.h"
#include "qelafx/object.h"
#include "qelafx/string.h"

// ---- element helpers -------------------------------------------------------------------------

// New elements are zero-filled, then default-constructed (so plain types start as 0).
template <class TYPE>
inline void AFXAPI ConstructElements(TYPE* pElements, int nCount)
{
    // A negative count must stop here: cast to size_t it would ask memset for a huge block, and
    // the loop below ends only when the count reaches exactly zero.
    if (nCount <= 0)
        return;
    // Placement new without parentheses leaves ints and pointers uninitialised, so this fill is
    // what gives them their zero.
    std::memset((void*)pElements, 0, (size_t)nCount * sizeof(TYPE));
    for (; nCount--; pElements++)
        ::new ((void*)pElements) TYPE;
}

template <class TYPE>
inline void AFXAPI DestructElements(TYPE* pElements, int nCount)
{
    // Runs destructors only; the memory stays with the caller. CArray relies on this to shrink
    // without giving up capacity.
    for (; nCount-- > 0; pElements++)
        pElements->~TYPE();
}

template <class TYPE>
inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, int nCount)
{
    // Copies by assignment, so the destination slots must already hold constructed elements;
    // CArray calls SetSize before it for that reason.
    while (nCount-- > 0)
        *pDest++ = *pSrc++;
}

// Plain element types are archived as their bytes (little-endian on every build). Other types need
// their own SerializeElements overload, like the CString one below; without one, archiving them is
// refused at run time rather than writing their pointers (the virtual Serialize of every CArray and
// CList is compiled in, archived or not).
template <class TYPE>
inline void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, int nCount)
{
    // A zero count returns before the type check, so an empty array of a type that cannot be
    // archived still stores and loads as a bare count.
    if (nCount <= 0)
        return;
    // Decided at compile time, so the byte copy is never instantiated for a type with its own copy
    // or destructor logic.
    if constexpr (!std::is_trivially_copyable<TYPE>::value) {
        (void)ar;
        (void)pElements;
        AfxThrowNotSupportedException();
    } else {
        // The whole run goes through in one transfer. When CArray loads, a run is at most 4096
        // elements, so 8-byte elements ask for at most 32768 bytes at a time.
        UINT nBytes = (UINT)((size_t)nCount * sizeof(TYPE));
        if (ar.IsStoring()) {
            ar.Write((const void*)pElements, nBytes);
        } else if (ar.Read((void*)pElements, nBytes) != nBytes) {
            // A short read is an error even if some elements arrived whole; the exception leaves
            // the container as far as it had been filled.
            AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }
}

inline void AFXAPI SerializeElements(CArchive& ar, CString* pElements, int nCount)
{
    // Being a non-template, this overload wins over the byte-copying template for CString arrays.
    // Strings differ in length, so each goes through the archive on its own.
    for (; nCount-- > 0; pElements++) {
        if (ar.IsStoring())
            ar << *pElements;
        else
            ar >> *pElements;
    }
}

// Object pointers are archived as objects (class tag, then the object's own Serialize), so the
// object arrays, lists and maps share the templates' loops.
inline void AFXAPI SerializeElements(CArchive& ar, CObject** pElements, int nCount)
{
    // The containers here destroy only the pointer, never the object behind it, so objects created
    // by loading have to be deleted by whoever owns the container.
    for (; nCount-- > 0; pElements++) {
        if (ar.IsStoring())
            ar << *pElements;
        else
            ar >> *pElements;
    }
}

template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    // Uses whatever operator== the two types share. A CString key searched with an LPCSTR compares
    // text, while two raw character pointers compare only addresses.
    return *pElement1 == *pElement2;
}

// Default hash: the key's value shifted right by 4. Integer keys hash as their low 32 bits, as in
// the 32-bit class library, so that maps iterate in the same order.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key)
{
    // The shift makes neighbouring small integers collide: keys 0 to 15 all hash to 0 and 16 to 31
    // to 1. A pointer is shifted at full width before being cut to 32 bits, whereas an integer is
    // cut first.
    if constexpr (std::is_pointer<ARG_KEY>::value)
        return (UINT)(((UINT_PTR)key) >> 4);
    else
        return ((UINT)(DWORD)key) >> 4;
}

// Strings hash as hash * 33 + character, characters taken as signed chars.
inline UINT AFXAPI QelHashString(LPCSTR key)
{
    // NULL and the empty string both hash to 0. For "AB" the hash is 65 after the first character,
    // then 65 * 33 + 66 = 2211. Overflow wraps, as UINT arithmetic is modulo 2^32.
    UINT nHash = 0;
    if (key != NULL) {
        while (*key)
            nHash = (nHash << 5) + nHash + (UINT)(int)(signed char)*key++;
    }
    return nHash;
}

// CMap calls HashKey with its ARG_KEY spelled out, so each way of passing a string needs its own
// specialisation. All of them end in QelHashString, so equal text gives the same hash whichever
// form is used; without this one an LPCSTR would be hashed by its address.
template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return QelHashString(key);
}

template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return QelHashString(key);
}

template <>
inline UINT AFXAPI HashKey<CString>(CString key)
{
    return QelHashString(key);
}

namespace qelafx_detail {

// Bytes for nCount elements, or the out-of-memory exception.
template <class TYPE>
inline TYPE* AllocElements(INT_PTR nCount)
{
    // The limit keeps the byte count below from overflowing: at most half the address space,
    // whatever the element size.
    if (nCount < 0 || (size_t)nCount > ((size_t)-1) / 2 / sizeof(TYPE))
        AfxThrowMemoryException();
    // The block is raw memory with no elements constructed in it. It must be released with
    // ::operator delete after the live elements have been destroyed, not with delete[].
    void* p = ::operator new((size_t)nCount * sizeof(TYPE), std::nothrow);
    if (p == NULL && nCount > 0)
        AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
}

// Loading reads counts from the file: grow by at most this many elements at a time, so that a
// corrupt count ends in an end-of-file error instead of a huge allocation.
const DWORD kLoadChunk = 4096;

} // namespace qelafx_detail

// ---- CArray ----------------------------------------------------------------------------------

template <class TYPE, class ARG_TYPE>
class CArray : public CObject {
public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray() override { RemoveAll(); }

    int GetSize() const { return m_nSize; }
    // Gives -1 for an empty array, so a loop running up to and including this index does nothing.
    int GetUpperBound() const { return m_nSize - 1; }
    // nGrowBy: elements added per reallocation (-1 keeps the current setting; 0, the default,
    // grows by an eighth of the size, at least 4 and at most 1024).
    void SetSize(int nNewSize, int nGrowBy = -1);

    void FreeExtra();
    // Gives the memory back as well as destroying the elements; the growth setting is kept.
    void RemoveAll() { SetSize(0, -1); }

    // Returns a copy, so changing the result does not change the array; ElementAt and the
    // non-const operator[] give access to the slot itself.
    TYPE GetAt(int nIndex) const
    {
        ASSERT(nIndex >= 0 && nIndex < m_nSize);
        return m_pData[nIndex];
    }
    void SetAt(int nIndex, ARG_TYPE newElement)
    {
        ASSERT(nIndex >= 0 && nIndex < m_nSize);
        m_pData[nIndex] = newElement;
    }
    // The reference is good only until the array next reallocates or the element is removed.
    TYPE& ElementAt(int nIndex)
    {
        ASSERT(nIndex >= 0 && nIndex < m_nSize);
        return m_pData[nIndex];
    }
    // NULL while no block is allocated. The pointer goes stale when SetSize, or any method built
    // on it, has to move the elements.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement)
    {
        int nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    int Append(const CArray& src);
    void Copy(const CArray& src);

    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    // Does not grow the array: the index must already be in range. Use SetAtGrow or Add to write
    // past the end.
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CArray* pNewArray);

    void Serialize(CArchive& ar) override;

protected:
    // A raw block of m_nMaxSize slots, of which exactly the first m_nSize hold constructed
    // elements. It is NULL exactly when m_nMaxSize is 0, but an array emptied by RemoveAt still
    // keeps its block.
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    // Fixed growth step, or 0 for the size-based step worked out in SetSize.
    int m_nGrowBy;

    // Bad sizes and ranges are ignored or clamped rather than trusted.

    // Loads a count of elements chunk by chunk through SerializeElements.
    void LoadElements(CArchive& ar, DWORD nCount)
    {
        // Loading replaces the current contents. A count of 10000 is reached in three steps, with
        // the size going 4096, 8192, 10000.
        RemoveAll();
        DWORD nDone = 0;
        while (nDone < nCount) {
            DWORD nChunk = nCount - nDone < qelafx_detail::kLoadChunk ? nCount - nDone : qelafx_detail::kLoadChunk;
            // Keeps the new size within a positive int; comparing against the remaining room
            // avoids a sum that could wrap.
            if ((DWORD)0x7FFFFFFF - nDone < nChunk)
                AfxThrowArchiveException(CArchiveException::badIndex);
            SetSize((int)(nDone + nChunk), -1);
            // m_pData has to be read again on each round, since SetSize may just have moved the
            // block.
            SerializeElements(ar, m_pData + nDone, (int)nChunk);
            nDone += nChunk;
        }
    }
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        nNewSize = 0;
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;

    // Size zero frees the block instead of keeping the capacity, so the next growth starts again
    // from an exact allocation.
    if (nNewSize == 0) {
        if (m_pData != NULL) {
            DestructElements(m_pData, m_nSize);
            ::operator delete((void*)m_pData);
            m_pData = NULL;
        }
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == NULL) {
        // The first allocation has no spare room: adding one element to an empty array gives a
        // capacity of 1.
        m_pData = qelafx_detail::AllocElements<TYPE>(nNewSize);
        ConstructElements(m_pData, nNewSize);
        m_nSize = m_nMaxSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
        // Within the capacity nothing moves, so pointers to the remaining elements stay good. Only
        // the slots between the old and the new size are constructed or destroyed.
        if (nNewSize > m_nSize)
            ConstructElements(&m_pData[m_nSize], nNewSize - m_nSize);
        else if (m_nSize > nNewSize)
            DestructElements(&m_pData[nNewSize], m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        int nGrow = m_nGrowBy;
        // With the default setting a full array of 1 element grows by 4 and one of 100 by 12; one
        // of 10000 would grow by 1250 but is held to 1024.
        if (nGrow == 0) {
            nGrow = m_nSize / 8;
            nGrow = (nGrow < 4) ? 4 : ((nGrow > 1024) ? 1024 : nGrow);
        }
        // The step only matters when it reaches beyond the requested size: with capacity 10 and
        // step 4, asking for 11 allocates 14, but asking for 50 allocates exactly 50.
        int nNewMax = (nNewSize < m_nMaxSize + nGrow && m_nMaxSize <= 0x7FFFFFFF - nGrow) ? m_nMaxSize + nGrow : nNewSize;
        // Allocated before any element is touched, so running out of memory leaves the elements
        // and the size as they were.
        TYPE* pNewData = qelafx_detail::AllocElements<TYPE>(nNewMax);
        // Each element is move-constructed in its new slot and the old one destroyed, because a
        // plain byte copy would break types that hold pointers into themselves.
        for (int i = 0; i < m_nSize; ++i) {
            ::new ((void*)&pNewData[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        // Only slots up to the new size are constructed; the spare ones above stay raw until a
        // later SetSize reaches them.
        ConstructElements(&pNewData[m_nSize], nNewSize - m_nSize);
        ::operator delete((void*)m_pData);
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = nNewMax;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    // An array that is empty but still has capacity ends up with no block at all, as after
    // RemoveAll. Otherwise the elements move to a block of exact size, and pointers to them go
    // stale.
    TYPE* pNewData = NULL;
    if (m_nSize != 0) {
        pNewData = qelafx_detail::AllocElements<TYPE>(m_nSize);
        for (int i = 0; i < m_nSize; ++i) {
            ::new ((void*)&pNewData[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
    }
    ::operator delete((void*)m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        return;
    // Any gap is filled with default elements: writing index 6 of a 3-element array gives size 7,
    // with 3 to 5 default.
    if (nIndex >= m_nSize) {
        TYPE copy(newElement); // the argument may live in this array, which is about to move
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(copy);
    } else {
        m_pData[nIndex] = newElement;
    }
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    // The old size is returned because it is the index of the first appended element. Appending an
    // array to itself changes nothing.
    int nOldSize = m_nSize;
    if (this == &src)
        return nOldSize;
    SetSize(m_nSize + src.m_nSize, -1);
    CopyElements(m_pData + nOldSize, src.m_pData, src.m_nSize);
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    // An existing block that is large enough is reused, so the capacity may stay above the
    // source's size; an empty source frees it.
    SetSize(src.m_nSize, -1);
    CopyElements(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex < 0 || nCount <= 0)
        return;
    TYPE copy(newElement); // the argument may live in this array, which is about to move
    // Inserting past the end leaves default elements in the gap: two copies at index 5 of a
    // 3-element array give size 7, with 3 and 4 default.
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        // The old size marks where the tail ended. The shift runs from the top down so that no
        // element is overwritten before it has moved: inserting 2 at index 1 of [a, b, c] moves c
        // to 4, then b to 3, and frees slots 1 and 2.
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Shift the tail up by nCount; the new slots keep moved-from values until assigned.
        for (int i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    while (nCount--)
        m_pData[nIndex++] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    // Asking for more than is left removes everything from nIndex to the end.
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    // Removing 2 at index 1 of [a, b, c, d, e] moves d to 1 and e to 2; the last two slots are
    // then surplus.
    for (int i = nIndex; i + nCount < m_nSize; ++i)
        m_pData[i] = std::move(m_pData[i + nCount]);
    // Destruction comes after the shift, since the shift assigns into live elements and leaves the
    // surplus ones at the end. The capacity is kept, even when the array becomes empty.
    DestructElements(&m_pData[m_nSize - nCount], nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray* pNewArray)
{
    if (pNewArray == NULL || nStartIndex < 0 || pNewArray->GetSize() == 0)
        return;
    CArray copy; // inserting an array into itself works on a snapshot
    copy.Copy(*pNewArray);
    // Opens the whole gap in one shift by inserting the first element as many times as needed; the
    // loop then writes the real values over it.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (int i = 0; i < copy.GetSize(); i++)
        SetAt(nStartIndex + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The stored form is the count followed by the elements. The chunks used for loading leave
        // no trace in it, so their size can change without affecting existing archives.
        ar.WriteCount((DWORD)m_nSize);
        SerializeElements(ar, m_pData, m_nSize);
    } else {
        LoadElements(ar, ar.ReadCount());
    }
}

// ---- CList -----------------------------------------------------------------------------------

template <class TYPE, class ARG_TYPE>
class CList : public CObject {
protected:
    // A POSITION is the address of one of these nodes, so it stays good while other elements come
    // and go, until its own node is removed. NewNode fills the fields by their order here, so
    // reordering them means changing it too.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    // The block size has no effect: each node is allocated on its own.
    explicit CList(int nBlockSize = 10) : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0) { (void)nBlockSize; }
    ~CList() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty; the same holds for GetTail, RemoveHead and RemoveTail.
    TYPE& GetHead()
    {
        ASSERT(m_pNodeHead != NULL);
        return m_pNodeHead->data;
    }
    TYPE GetHead() const
    {
        ASSERT(m_pNodeHead != NULL);
        return m_pNodeHead->data;
    }
    TYPE& GetTail()
    {
        ASSERT(m_pNodeTail != NULL);
        return m_pNodeTail->data;
    }
    TYPE GetTail() const
    {
        ASSERT(m_pNodeTail != NULL);
        return m_pNodeTail->data;
    }

    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    // NULL for an empty list, so a loop that runs while the position is non-NULL is skipped.
    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // Return the element at rPosition and move rPosition on (NULL after the last one).
    TYPE& GetNext(POSITION& rPosition)
    {
        // The position has moved on before the element is returned, so the caller may remove that
        // element, using the position it held before the call, and carry on iterating.
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pNext;
        return pNode->data;
    }
    TYPE GetNext(POSITION& rPosition) const
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pNext;
        return pNode->data;
    }
    // Walks towards the head; the position becomes NULL after the first element.
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pPrev;
        return pNode->data;
    }
    TYPE GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pPrev;
        return pNode->data;
    }

    // The position is used unchecked: it must be non-NULL and belong to a node still in this list.
    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    TYPE GetAt(POSITION position) const { return ((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }
    void RemoveAt(POSITION position);

    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // Searches from the head, or after startAfter; NULL when not found.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
    // Position of the nIndex-th element, NULL when out of range.
    POSITION FindIndex(int nIndex) const;

    void Serialize(CArchive& ar) override;

protected:
    // Sets only the new node's own links; the caller must then connect the neighbours or the head
    // and tail. The element is copied before any link changes, so it may refer to one already in
    // the list, and a failed allocation leaves the list untouched.
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE newElement)
    {
        CNode* pNode = new CNode{pNext, pPrev, TYPE(newElement)};
        m_nCount++;
        return pNode;
    }
    // The node must already be unlinked, as nothing here repairs its neighbours.
    void FreeNode(CNode* pNode)
    {
        delete pNode;
        m_nCount--;
    }

    // Head and tail are either both NULL, with a count of 0, or both set; each insertion and
    // removal has to keep the two in step.
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
};

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    ASSERT(m_pNodeHead != NULL);
    CNode* pOldNode = m_pNodeHead;
    // The value is moved out first because the node holding it is deleted before returning.
    TYPE returnValue = std::move(pOldNode->data);
    m_pNodeHead = pOldNode->pNext;
    // When the last node goes, the tail has to be cleared too, or it would point at freed memory.
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = NULL;
    else
        m_pNodeTail = NULL;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    ASSERT(m_pNodeTail != NULL);
    CNode* pOldNode = m_pNodeTail;
    TYPE returnValue = std::move(pOldNode->data);
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = NULL;
    else
        m_pNodeHead = NULL;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(NULL, m_pNodeHead, newElement);
    // In an empty list the new node is the tail as well as the head.
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, NULL, newElement);
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    ASSERT(pNewList != NULL);
    if (pNewList == NULL)
        return;
    // Walk a snapshot of the count so that adding a list to itself terminates.
    int n = pNewList->GetCount();
    // Walks the source backwards so that its order survives: putting [1, 2] in front of [3, 4]
    // adds 2, then 1, giving [1, 2, 3, 4].
    POSITION pos = pNewList->GetTailPosition();
    while (pos != NULL && n-- > 0) {
        TYPE value = pNewList->GetPrev(pos);
        AddHead(value);
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    ASSERT(pNewList != NULL);
    if (pNewList == NULL)
        return;
    // The count is taken before adding starts. When a list is added to itself, the walk would
    // otherwise go on into the copies it has just appended.
    int n = pNewList->GetCount();
    POSITION pos = pNewList->GetHeadPosition();
    while (pos != NULL && n-- > 0) {
        TYPE value = pNewList->GetNext(pos);
        AddTail(value);
    }
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    CNode* pNode = m_pNodeHead;
    while (pNode != NULL) {
        // The link has to be read before the node that holds it is deleted.
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    // Set directly, because the loop deletes nodes without going through FreeNode.
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = NULL;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pOldNode = (CNode*)position;
    ASSERT(pOldNode != NULL);
    // Head and tail are tested separately, so removing the only node takes both first branches and
    // leaves both pointers NULL.
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    // A NULL position means the very front here, and the very end in InsertAfter.
    if (position == NULL)
        return AddHead(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
    // The predecessor must be linked to the new node before the old node's pPrev is overwritten
    // below, since that is the only way to reach it.
    if (pOldNode->pPrev != NULL)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    if (position == NULL)
        return AddTail(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
    // Same order as in InsertBefore: the successor is reached through the old node's pNext, so
    // that link is replaced last.
    if (pOldNode->pNext != NULL)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    CNode* pNode = (CNode*)startAfter;
    // Starting after a given node lets a caller step through duplicates by passing in the last
    // hit.
    pNode = (pNode == NULL) ? m_pNodeHead : pNode->pNext;
    for (; pNode != NULL; pNode = pNode->pNext) {
        if (CompareElements(&pNode->data, &searchValue))
            return (POSITION)pNode;
    }
    return NULL;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(int nIndex) const
{
    if (nIndex >= m_nCount || nIndex < 0)
        return NULL;
    CNode* pNode = m_pNodeHead;
    // Always counts from the head, so fetching elements by index in a loop costs quadratic time;
    // use GetNext for a full pass.
    while (nIndex--)
        pNode = pNode->pNext;
    return (POSITION)pNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext)
            SerializeElements(ar, &pNode->data, 1);
    } else {
        // Loading appends to what the list already holds, unlike CArray, which replaces its
        // contents. Nothing is allocated from the count itself, so an excessive one runs into the
        // archive's end instead.
        DWORD nNewCount = ar.ReadCount();
        while (nNewCount--) {
            TYPE newData = TYPE();
            SerializeElements(ar, &newData, 1);
            AddTail(newData);
        }
    }
}

// ---- CMap ------------------------------------------------------------------------------------

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    // operator[] fills these fields by position, so their order matters there. The key is the
    // map's own copy.
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue; // bucket index
        KEY key;
        VALUE value;
    };

public:
    // These names let CTypedPtrMap declare its parameters and temporaries in the base map's own
    // types.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    // Starts with 17 buckets, but the table itself is allocated only when the first entry is
    // added. The block size has no effect.
    explicit CMap(int nBlockSize = 10) : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0) { (void)nBlockSize; }
    ~CMap() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Leaves rValue untouched when the key is missing and, unlike operator[], adds nothing.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == NULL)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }

    // The value stored under key, added (default value) when missing.
    VALUE& operator[](ARG_KEY key);
    // For a key already present only the value is replaced; the stored key stays the one first
    // inserted.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // Iteration goes bucket by bucket, newest entry of a bucket first.
    POSITION GetStartPosition() const { return (m_nCount == 0) ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (a prime is best). Entries already present are kept.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const
    {
        // nHash is set even when nothing is found, because operator[] needs the bucket for its
        // insertion. With 17 buckets, integer key 500 gives 500 >> 4 = 31, and 31 % 17 = bucket
        // 14. The size is never 0, as InitHashTable raises 0 to 1.
        nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        if (m_pHashTable == NULL)
            return NULL;
        for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
            if (CompareElements(&pAssoc->key, &key))
                return pAssoc;
        }
        return NULL;
    }
    void AllocTable(UINT hashSize)
    {
        // The trailing parentheses set each bucket to NULL. An existing table is not freed here,
        // so callers must have dealt with it first.
        m_pHashTable = new (std::nothrow) CAssoc*[hashSize]();
        if (m_pHashTable == NULL)
            AfxThrowMemoryException();
    }

    CAssoc** m_pHashTable;
    // Survives RemoveAll, so the next table has the same size. The map does not grow it by itself:
    // with many entries the chains lengthen and lookups slow down unless InitHashTable is called.
    UINT m_nHashTableSize;
    int m_nCount;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == NULL) {
        // The bucket computed above remains correct, since the table is created with the same size
        // that it was reduced by.
        if (m_pHashTable == NULL)
            AllocTable(m_nHashTableSize);
        // New entries go to the front of their chain. The reference returned stays good until this
        // entry is removed, as rehashing relinks entries without moving them.
        pAssoc = new CAssoc{m_pHashTable[nHash], nHash, KEY(key), VALUE()};
        m_pHashTable[nHash] = pAssoc;
        m_nCount++;
    }
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == NULL)
        return FALSE;
    // Points at the link that leads to the current entry, either the bucket slot or the previous
    // entry's pNext, so removing the first entry of a chain needs no special case.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey<ARG_KEY>(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != NULL; pAssoc = pAssoc->pNext) {
        if (CompareElements(&pAssoc->key, &key)) {
            *ppAssocPrev = pAssoc->pNext;
            delete pAssoc;
            m_nCount--;
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != NULL) {
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
            CAssoc* pAssoc = m_pHashTable[nHash];
            while (pAssoc != NULL) {
                CAssoc* pNext = pAssoc->pNext;
                delete pAssoc;
                pAssoc = pNext;
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = NULL;
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    ASSERT(m_pHashTable != NULL);
    CAssoc* pAssocRet = (CAssoc*)rNextPosition;
    // The start marker is not an entry address, so it must be replaced by the first entry of the
    // first non-empty bucket before anything is read through it.
    if (pAssocRet == (CAssoc*)BEFORE_START_POSITION) {
        pAssocRet = NULL;
        for (UINT nBucket = 0; nBucket < m_nHashTableSize && pAssocRet == NULL; nBucket++)
            pAssocRet = m_pHashTable[nBucket];
        ASSERT(pAssocRet != NULL);
    }
    // The following entry is found before returning, so the caller may remove the key just handed
    // out and continue.
    CAssoc* pAssocNext = pAssocRet->pNext;
    // When the chain ends, the search goes on from the bucket index kept in the entry, without
    // hashing the key again. With no further entry the position becomes NULL and the iteration is
    // over.
    for (UINT nBucket = pAssocRet->nHashValue + 1; pAssocNext == NULL && nBucket < m_nHashTableSize; nBucket++)
        pAssocNext = m_pHashTable[nBucket];
    rNextPosition = (POSITION)pAssocNext;
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow)
{
    if (hashSize == 0)
        hashSize = 1;
    CAssoc** pOld = m_pHashTable;
    UINT nOldSize = m_nHashTableSize;
    m_pHashTable = NULL;
    m_nHashTableSize = hashSize;
    // Existing entries force an allocation even when bAllocNow is FALSE, because they need buckets
    // to move into.
    if (bAllocNow || pOld != NULL)
        AllocTable(hashSize);
    if (pOld == NULL)
        return;
    // Rehash what is there rather than losing it; walk buckets from the end and push to the
    // front so that entries sharing a bucket keep their relative order.
    for (UINT b = nOldSize; b-- > 0;) {
        // A chain A, B becomes B, A here; pushing B and then A to the front of the new bucket
        // restores A, B.
        CAssoc* chain = NULL;
        for (CAssoc* p = pOld[b]; p != NULL;) { // reverse the chain
            CAssoc* next = p->pNext;
            p->pNext = chain;
            chain = p;
            p = next;
        }
        for (CAssoc* p = chain; p != NULL;) {
            CAssoc* next = p->pNext;
            UINT nHash = HashKey<ARG_KEY>(p->key) % m_nHashTableSize;
            // The stored bucket index must follow the move, or GetNextAssoc would resume from the
            // wrong bucket.
            p->nHashValue = nHash;
            p->pNext = m_pHashTable[nHash];
            m_pHashTable[nHash] = p;
            p = next;
        }
    }
    delete[] pOld;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nCount);
        // The count of 0 has already been written, so an empty map still loads back correctly.
        if (m_nCount == 0 || m_pHashTable == NULL)
            return;
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
                // Each key is directly followed by its value, in bucket order; the loading loop
                // reads them back in the same alternation.
                SerializeElements(ar, &pAssoc->key, 1);
                SerializeElements(ar, &pAssoc->value, 1);
            }
        }
    } else {
        DWORD nNewCount = ar.ReadCount();
        while (nNewCount--) {
            KEY newKey = KEY();
            VALUE newValue = VALUE();
            SerializeElements(ar, &newKey, 1);
            SerializeElements(ar, &newValue, 1);
            // Loading merges into the current contents, with a loaded value replacing one already
            // stored under the same key. Entries are saved newest first but inserted at the front,
            // so those sharing a bucket come back in reverse order when the table size is
            // unchanged.
            SetAt(newKey, newValue);
        }
    }
}

// ---- typed pointer wrappers ---------------------------------------------------------------------

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    // The casts are unchecked: the wrapper only spares callers from writing them, so nothing but
    // TYPE pointers may be put in through the base class.
    TYPE GetAt(int nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // Reinterprets the stored slot itself, so assigning through the result changes the array. No
    // address adjustment takes place, so a TYPE pointer must have the same address as the base
    // pointer it is stored as.
    TYPE& ElementAt(int nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(int nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(int nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    int Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    int Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    // Declaring one InsertAt here hides both of the base class's, so the element form and the
    // array form are each repeated.
    void InsertAt(int nIndex, TYPE newElement, int nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    void InsertAt(int nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](int nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](int nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // The non-const accessors return the node's own slot seen as TYPE, so they can be assigned
    // through; the const ones return a converted copy.
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    // Has to be repeated beside the single-element form, which would otherwise hide the base's
    // list version; the same goes for AddTail.
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const
    {
        // The base lookup needs a variable of its own value type, so the result passes through
        // this one; rValue is written only when the key is found.
        typename BASE_CLASS::BASE_VALUE value;
        if (!BASE_CLASS::Lookup(key, value))
            return FALSE;
        rValue = (VALUE)value;
        return TRUE;
    }
    // As in the base map, a missing key is added, here with a null pointer as its value; use
    // Lookup to test for presence.
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        // The base iteration writes keys and values in its own types, so both are received here
        // and converted afterwards.
        typename BASE_CLASS::BASE_KEY key;
        typename BASE_CLASS::BASE_VALUE value;
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = (KEY)key;
        rValue = (VALUE)value;
    }
};
