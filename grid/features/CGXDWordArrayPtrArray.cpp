#include "CGXDWordArrayPtrArray.h"

#include <memory>
#include <vector>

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
        CDWordArray* pCopy = new CDWordArray;
        if (const CDWordArray* p = static_cast<const CDWordArray*>(src.GetAt(i)))
            pCopy->Copy(*p);
        SetAt(i, pCopy);
    }
    return *this;
}

void CGXDWordArrayPtrArray::Swap(CGXDWordArrayPtrArray& other)
{
    CPtrArray tmp;
    tmp.Copy(*this);
    Copy(other);
    other.Copy(tmp);
}

void CGXDWordArrayPtrArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (WORD)1;
        ar << (DWORD)GetSize();
        for (int i = 0; i < GetSize(); i++) {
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
    if (n > (DWORD)nMaxIndex + 1)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read everything first, so that a damaged archive leaves the table as it was.
    std::vector<std::pair<DWORD, std::unique_ptr<CDWordArray>>> pairs;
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
    }
    DeleteAll();
    SetSize((int)n);
    for (auto& pr : pairs) {
        delete static_cast<CDWordArray*>(GetAt((int)pr.first)); // a repeated index keeps the last array
        SetAt((int)pr.first, pr.second.release());
    }
}
