/*
 * Copies, exchanges and archives a table whose elements are owned CDWordArray objects or null.
 * Assignment clones the arrays, whereas Swap passes the pointers themselves across. Serialize
 * writes just the non-null elements with their indexes, and loading collects them in a local list
 * before the table is touched.
 */
#include "CGXDWordArrayPtrArray.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "GXSlotBudget.h"

IMPLEMENT_DYNAMIC(CGXDWordArrayPtrArray, CGXPtrArrayPtrArray)

CGXDWordArrayPtrArray::CGXDWordArrayPtrArray() {}

CGXDWordArrayPtrArray::~CGXDWordArrayPtrArray() { DeleteAll(); }

CGXDWordArrayPtrArray& CGXDWordArrayPtrArray::operator=(const CGXDWordArrayPtrArray& src)
{
    if (&src == this)
        return *this;
    DeleteAll();
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); i++) {
        // A null source element becomes an empty array here, so the copy has no null elements.
        CDWordArray* pCopy = new CDWordArray;
        if (const CDWordArray* p = static_cast<const CDWordArray*>(src.GetAt(i)))
            pCopy->Copy(*p);
        SetAt(i, pCopy);
    }
    return *this;
}

void CGXDWordArrayPtrArray::Swap(CGXDWordArrayPtrArray& other)
{
    // The pointers go through a plain CPtrArray, which does not own them, so no array is cloned or
    // deleted and pointers from GetArray stay valid.
    CPtrArray tmp;
    tmp.Copy(*this);
    Copy(other);
    other.Copy(tmp);
}

void CGXDWordArrayPtrArray::Serialize(CArchive& ar)
{
    GXSlotBudget budget;
    if (ar.IsStoring()) {
        int nHighest = (int)GetSize() - 1;
        while (nHighest >= 0 && GetAt(nHighest) == NULL)
            nHighest--;
        if (nHighest >= 0)
            GXSlotBudget::Take(ar, (DWORD)nHighest, nMaxIndex);
        ar << (WORD)1;
        // The full size is written although the pairs stop at the last non-null element. A size of
        // 10 with arrays at 2 and 5 loads as size 6, and GetArray still gives NULL for 6 to 9.
        ar << (DWORD)GetSize();
        for (int i = 0; i <= nHighest; i++) {
            if (CDWordArray* p = static_cast<CDWordArray*>(GetAt(i))) {
                ar << (DWORD)i;
                p->Serialize(ar);
            }
        }
        ar << (DWORD)0xFFFFFFFF;
        return;
    }
    WORD version;
    ar >> version;
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    DWORD n;
    ar >> n;
    // With n capped here, the test of i against n below also keeps indexes within nMaxIndex, far
    // from the end mark 0xFFFFFFFF.
    if (n > (DWORD)nMaxIndex + 1)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read everything first, so that a damaged archive leaves the table as it was; the table is
    // sized by the highest index read, not by the size declared.
    std::vector<std::pair<DWORD, std::unique_ptr<CDWordArray>>> pairs;
    DWORD nHighest = 0;
    for (;;) {
        DWORD i;
        ar >> i;
        if (i == 0xFFFFFFFF)
            break;
        if (i >= n)
            AfxThrowArchiveException(CArchiveException::badIndex);
        std::unique_ptr<CDWordArray> p(new CDWordArray);
        p->Serialize(ar);
        pairs.emplace_back(i, std::move(p));
        nHighest = std::max(nHighest, i);
    }
    if (!pairs.empty())
        GXSlotBudget::Take(ar, nHighest, nMaxIndex);
    DeleteAll();
    SetSize(pairs.empty() ? 0 : (int)nHighest + 1);
    for (auto& pr : pairs) {
        delete static_cast<CDWordArray*>(GetAt((int)pr.first)); // a repeated index keeps the last array
        SetAt((int)pr.first, pr.second.release());
    }
}
