/*
 * Implements a variant that owns its string or byte array, and its form in an archive. Outside
 * Windows, the first part supplies the BSTR, VARIANT and SAFEARRAY functions the class rests on,
 * with byte vectors as the sole array type. The class initialises itself before anything else,
 * copies deeply through VariantCopy and frees through VariantClear. Comparison and both archive
 * operators sort the type tag into a ValueForm with FormOf, so they agree on which union member
 * holds the value. An archived variant is its type word followed by the value in that form.
 */
#include <afxdisp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef _WIN32
// The count of units is kept in front of the string, which ends with a zero unit.
BSTR SysAllocStringLen(const OLECHAR* psz, UINT nLength)
{
    // Room for the count, the units and one ending zero unit.
    UINT* p = static_cast<UINT*>(std::malloc(sizeof(UINT) + (nLength + 1) * sizeof(OLECHAR)));
    if (p == NULL)
        return NULL;
    *p = nLength;
    // The caller gets a pointer just past the count, which is why SysFreeString and SysStringLen
    // step back by one UINT.
    BSTR s = reinterpret_cast<BSTR>(p + 1);
    // A null source with a length gives a string of that many zero units, which the caller can
    // fill in.
    if (psz != NULL && nLength)
        std::memcpy(s, psz, nLength * sizeof(OLECHAR));
    else if (nLength)
        std::memset(s, 0, nLength * sizeof(OLECHAR));
    s[nLength] = 0;
    return s;
}

void SysFreeString(BSTR bstr)
{
    if (bstr != NULL)
        std::free(reinterpret_cast<UINT*>(bstr) - 1);
}

// A null BSTR counts as an empty string.
UINT SysStringLen(BSTR bstr) { return bstr != NULL ? reinterpret_cast<UINT*>(bstr)[-1] : 0; }

void VariantInit(VARIANT* pv)
{
    std::memset(pv, 0, sizeof *pv);
    pv->vt = VT_EMPTY;
}

// Frees memory for the two owning types, byte array and string, and then resets the variant to
// VT_EMPTY, so a second clear finds nothing to free.
HRESULT VariantClear(VARIANT* pv)
{
    if (pv == NULL)
        return E_INVALIDARG;
    if (pv->vt == (VT_ARRAY | VT_UI1))
        SafeArrayDestroy(pv->parray);
    else if (pv->vt == VT_BSTR)
        SysFreeString(pv->bstrVal);
    VariantInit(pv);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pDest, const VARIANT* pSrc)
{
    if (pDest == NULL || pSrc == NULL)
        return E_INVALIDARG;
    // Clearing the destination first would destroy the source if both were the same variant.
    if (pDest == pSrc)
        return S_OK;
    // The old value goes before the copy starts. The type is set only once the new memory exists,
    // so a failed copy leaves the destination VT_EMPTY.
    VariantClear(pDest);
    if (pSrc->vt == (VT_ARRAY | VT_UI1)) {
        // A null array pointer is copied as an array of no elements.
        const ULONG n = pSrc->parray != NULL ? pSrc->parray->rgsabound[0].cElements : 0;
        SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, n);
        if (psa == NULL)
            return E_OUTOFMEMORY;
        if (n)
            std::memcpy(psa->pvData, pSrc->parray->pvData, n);
        pDest->vt = pSrc->vt;
        pDest->parray = psa;
        return S_OK;
    }
    switch (pSrc->vt) {
    case VT_BSTR: {
        // A null string stays null, so it must be told apart from a failed allocation, which
        // returns null too.
        BSTR s = pSrc->bstrVal == NULL ? NULL : SysAllocStringLen(pSrc->bstrVal, SysStringLen(pSrc->bstrVal));
        if (pSrc->bstrVal != NULL && s == NULL)
            return E_OUTOFMEMORY;
        pDest->vt = VT_BSTR;
        pDest->bstrVal = s;
        return S_OK;
    }
    // These types keep the whole value inside the VARIANT, so a plain structure copy shares no
    // memory.
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_ERROR: case VT_BOOL: case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8:
    case VT_UI8: case VT_INT: case VT_UINT:
        *pDest = *pSrc;
        return S_OK;
    default:
        return DISP_E_BADVARTYPE;
    }
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    if (vt != VT_UI1)
        return NULL;
    SAFEARRAY* psa = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (psa == NULL)
        return NULL;
    psa->cDims = 1;
    psa->cbElements = 1;
    psa->rgsabound[0].cElements = cElements;
    psa->rgsabound[0].lLbound = lLbound;
    // At least one byte is requested, because calloc may return null for a size of zero and that
    // would look like a failure.
    psa->pvData = std::calloc(cElements ? cElements : 1, 1);
    if (psa->pvData == NULL) {
        std::free(psa);
        return NULL;
    }
    return psa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (psa != NULL) {
        std::free(psa->pvData);
        std::free(psa);
    }
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (psa == NULL || ppvData == NULL)
        return E_INVALIDARG;
    // Each successful access raises the lock count and must be paired with one
    // SafeArrayUnaccessData.
    psa->cLocks++;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    // An unlock without a matching access is refused, which keeps the count from wrapping below
    // zero.
    if (psa == NULL || psa->cLocks == 0)
        return E_INVALIDARG;
    psa->cLocks--;
    return S_OK;
}
#endif

COleVariant::COleVariant() { VariantInit(this); }

COleVariant::COleVariant(const VARIANT& src)
{
    // Assignment clears the old value first, so the fields must already be a valid empty variant;
    // otherwise VariantClear would act on random type and pointer bits.
    VariantInit(this);
    *this = src;
}

// The cast selects the VARIANT constructor; without it this constructor would delegate to itself.
COleVariant::COleVariant(const COleVariant& src) : COleVariant(static_cast<const VARIANT&>(src)) {}

COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc)
{
    VariantInit(this);
    // VT_I2, VT_BOOL and VT_UI1 are kept and the value is cut to their width, so 70000 as VT_I2
    // becomes 70000 - 65536 = 4464. Any other requested type ends up as VT_I4.
    vt = vtSrc;
    if (vtSrc == VT_I2 || vtSrc == VT_BOOL)
        iVal = (SHORT)lSrc;
    else if (vtSrc == VT_UI1)
        bVal = (BYTE)lSrc;
    else {
        vt = VT_I4;
        lVal = lSrc;
    }
}

COleVariant::COleVariant(double dblSrc)
{
    VariantInit(this);
    vt = VT_R8;
    dblVal = dblSrc;
}

COleVariant::COleVariant(LPCTSTR lpszSrc)
{
    VariantInit(this);
    // A null pointer is treated as empty text, so the result is an empty string and not a null
    // BSTR.
    const int n = lpszSrc != NULL ? (int)std::strlen(lpszSrc) : 0;
    // The extra unit keeps the buffer non-empty even for empty text.
    std::vector<OLECHAR> wide((size_t)n + 1);
#ifdef _WIN32
    const int nWide = n ? ::MultiByteToWideChar(CP_ACP, 0, lpszSrc, n, wide.data(), n) : 0;
#else
    // The stand-in's code page is Latin-1 for the characters a test uses.
    for (int i = 0; i < n; i++)
        wide[(size_t)i] = (OLECHAR)(unsigned char)lpszSrc[i];
    const int nWide = n;
#endif
    bstrVal = SysAllocStringLen(wide.data(), (UINT)nWide);
    if (bstrVal == NULL)
        AfxThrowMemoryException();
    // The type is set last, when the string it vouches for exists.
    vt = VT_BSTR;
}

COleVariant::COleVariant(const CByteArray& bytes)
{
    VariantInit(this);
    // The variant gets its own array and the bytes are copied into it, so it does not depend on
    // the source array afterwards.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, (ULONG)bytes.GetSize());
    if (psa == NULL)
        AfxThrowMemoryException();
    void* p = NULL;
    SafeArrayAccessData(psa, &p);
    if (bytes.GetSize() > 0)
        std::memcpy(p, bytes.GetData(), (size_t)bytes.GetSize());
    SafeArrayUnaccessData(psa);
    vt = VT_ARRAY | VT_UI1;
    parray = psa;
}

COleVariant::~COleVariant() { VariantClear(this); }

const COleVariant& COleVariant::operator=(const VARIANT& src)
{
    // Whatever code VariantCopy fails with, the caller sees a memory exception. Self-assignment is
    // skipped and keeps the value.
    if (static_cast<const VARIANT*>(this) != &src && FAILED(VariantCopy(this, const_cast<VARIANT*>(&src))))
        AfxThrowMemoryException();
    return *this;
}

// The cast picks the VARIANT overload; without it the operator would call itself without end.
const COleVariant& COleVariant::operator=(const COleVariant& src) { return *this = static_cast<const VARIANT&>(src); }

void COleVariant::Clear() { VariantClear(this); }

BOOL COleVariant::GetByteArray(CByteArray& bytes) const
{
    // The output is emptied first, so it holds no old bytes when the method returns FALSE.
    bytes.RemoveAll();
    if (vt != (VT_ARRAY | VT_UI1) || parray == NULL)
        return FALSE;
    void* p = NULL;
    if (FAILED(SafeArrayAccessData(parray, &p)))
        return FALSE;
    const ULONG n = parray->rgsabound[0].cElements;
    bytes.SetSize((int)n);
    if (n)
        std::memcpy(bytes.GetData(), p, n);
    // Balances the lock taken above; the lock count changes even though the method is const.
    SafeArrayUnaccessData(parray);
    return TRUE;
}

namespace {
// The value of a variant of one of the archived types as it is archived: a kind of field and
// the value's bits.
enum ValueForm {
    // kFormNone marks a type that has no value beyond its tag, while kFormUnknown marks one that
    // cannot be archived.
    kFormNone, kFormByte, kFormWord, kFormDword, kFormQword, kFormFloat, kFormDouble, kFormDecimal, kFormString,
    kFormBytes, kFormUnknown
};

// Groups types by the width and union member of their value. Comparison, saving and loading all
// switch on the result, so a new form needs a case in each of them.
ValueForm FormOf(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: case VT_NULL: return kFormNone;
    case VT_I1: case VT_UI1: return kFormByte;
    case VT_I2: case VT_UI2: case VT_BOOL: return kFormWord;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return kFormDword;
    case VT_I8: case VT_UI8: case VT_CY: return kFormQword;
    case VT_R4: return kFormFloat;
    case VT_R8: case VT_DATE: return kFormDouble;
    case VT_DECIMAL: return kFormDecimal;
    case VT_BSTR: return kFormString;
    case VT_ARRAY | VT_UI1: return kFormBytes;
    default: return kFormUnknown;
    }
}

// Currency is read through its own member and the other 64-bit types through ullVal.
ULONGLONG Qword(const VARIANT& v) { return v.vt == VT_CY ? (ULONGLONG)v.cyVal.int64 : v.ullVal; }
} // namespace

bool COleVariant::operator==(const VARIANT& o) const
{
    // Types must match before values are looked at: a VT_I2 of 1 does not equal a VT_I4 of 1.
    if (vt != o.vt)
        return false;
    switch (FormOf(vt)) {
    case kFormNone: return true;
    case kFormByte: return bVal == o.bVal;
    case kFormWord: return iVal == o.iVal;
    case kFormDword: return lVal == o.lVal;
    case kFormQword: return Qword(*this) == Qword(o);
    // Floating values follow the language's comparison, so a NaN is not equal even to itself.
    case kFormFloat: return fltVal == o.fltVal;
    case kFormDouble: return dblVal == o.dblVal;
    case kFormDecimal:
        // Decimals are compared field by field and not by numeric value: 10 with scale 1 differs
        // from 1 with scale 0.
        return decVal.scale == o.decVal.scale && decVal.sign == o.decVal.sign && decVal.Hi32 == o.decVal.Hi32 &&
               decVal.Lo64 == o.decVal.Lo64;
    case kFormString: {
        const UINT n = SysStringLen(bstrVal);
        // Two strings without units are equal, be they null or empty, and memcmp is not handed a
        // null pointer.
        return n == SysStringLen(o.bstrVal) && (n == 0 || std::memcmp(bstrVal, o.bstrVal, n * sizeof(OLECHAR)) == 0);
    }
    case kFormBytes: {
        CByteArray a, b;
        GetByteArray(a);
        // GetByteArray belongs to COleVariant, so the plain VARIANT is copied into a temporary,
        // which frees its array at the end of the statement.
        COleVariant(o).GetByteArray(b);
        return a.GetSize() == b.GetSize() && (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), (size_t)a.GetSize()) == 0);
    }
    default: return std::memcmp(&llVal, &o.llVal, sizeof llVal) == 0; // the same object or handle
    }
}

namespace {
// The low half goes first: 0x0000000100000002 is stored as 2 and then 1. LoadQword relies on this
// order.
void StoreQword(CArchive& ar, ULONGLONG q) { ar << (DWORD)q << (DWORD)(q >> 32); }

ULONGLONG LoadQword(CArchive& ar)
{
    DWORD lo, hi;
    ar >> lo >> hi;
    return ((ULONGLONG)hi << 32) | lo;
}

// Reads as far as the data goes, so a false count does not allocate beyond the archive.
void LoadChunked(CArchive& ar, DWORD nBytes, std::vector<BYTE>& out)
{
    // A count of 10000 is read as 4096, 4096 and 1808 bytes, with the output growing after each
    // piece.
    BYTE chunk[4096];
    out.clear();
    for (DWORD done = 0; done < nBytes;) {
        const UINT want = (UINT)std::min<DWORD>(nBytes - done, sizeof chunk);
        // A short read means the archive ended before the promised count, and the bytes gathered
        // so far are not used.
        if (ar.Read(chunk, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        out.insert(out.end(), chunk, chunk + want);
        done += want;
    }
}
} // namespace

CArchive& AFXAPI operator<<(CArchive& ar, const COleVariant& var)
{
    // The type is checked before anything is written, so a refused variant leaves no stray type
    // word in the archive.
    const ValueForm field = FormOf(var.vt);
    if (field == kFormUnknown)
        AfxThrowArchiveException(CArchiveException::generic);
    ar << (WORD)var.vt;
    switch (field) {
    case kFormByte: ar << var.bVal; break;
    case kFormWord: ar << (WORD)var.iVal; break;
    case kFormDword: ar << (DWORD)var.lVal; break;
    case kFormQword: StoreQword(ar, Qword(var)); break;
    case kFormFloat: ar << var.fltVal; break;
    case kFormDouble: ar << var.dblVal; break;
    case kFormDecimal:
        // The order is scale, sign, high 32 bits, then the low 64 bits, and loading reads it back
        // the same way.
        ar << var.decVal.scale << var.decVal.sign << (DWORD)var.decVal.Hi32;
        StoreQword(ar, var.decVal.Lo64);
        break;
    case kFormString: {
        const UINT n = SysStringLen(var.bstrVal);
        // The count is in 16-bit units, not bytes. A null string is written as 0 and therefore
        // loads as an empty one.
        ar << (DWORD)n;
        for (UINT i = 0; i < n; i++)
            ar << (WORD)var.bstrVal[i];
        break;
    }
    case kFormBytes: {
        CByteArray bytes;
        var.GetByteArray(bytes);
        // The count is written for an empty array too, since the reader always expects it.
        ar << (DWORD)bytes.GetSize();
        if (bytes.GetSize())
            ar.Write(bytes.GetData(), (UINT)bytes.GetSize());
        break;
    }
    // For VT_EMPTY and VT_NULL the type word is the whole record.
    default: break;
    }
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, COleVariant& var)
{
    WORD wType;
    ar >> wType;
    // The value is read into a local whose type stays VT_EMPTY until the value is complete. If a
    // read throws, its destructor finds nothing to free and the caller's variant is unchanged.
    COleVariant v;
    const ValueForm field = FormOf(wType);
    switch (field) {
    case kFormNone: break;
    case kFormByte: ar >> v.bVal; break;
    // Reading the raw bits and casting restores the sign: 0xFFFF becomes -1.
    case kFormWord: { WORD w; ar >> w; v.iVal = (SHORT)w; break; }
    case kFormDword: { DWORD d; ar >> d; v.lVal = (LONG)d; break; }
    case kFormQword: v.ullVal = LoadQword(ar); break;
    case kFormFloat: ar >> v.fltVal; break;
    case kFormDouble: ar >> v.dblVal; break;
    case kFormDecimal: {
        DWORD hi;
        ar >> v.decVal.scale >> v.decVal.sign >> hi;
        v.decVal.Hi32 = hi;
        v.decVal.Lo64 = LoadQword(ar);
        break;
    }
    case kFormString: {
        DWORD n;
        ar >> n;
        // The limit keeps the byte count n * 2 at 0x7FFFFFFE or less, so the doubling cannot wrap
        // around.
        if (n > 0x3FFFFFFF)
            AfxThrowArchiveException(CArchiveException::badIndex);
        std::vector<BYTE> bytes;
        LoadChunked(ar, n * 2, bytes);
        // One unit more than needed, so that data() points at real storage for an empty string.
        std::vector<OLECHAR> units(n + 1);
        // The low byte of each unit comes first: the bytes 0x41 0x00 make the unit 0x0041.
        for (DWORD i = 0; i < n; i++)
            units[i] = (OLECHAR)(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        v.bstrVal = SysAllocStringLen(units.data(), n);
        if (v.bstrVal == NULL)
            AfxThrowMemoryException();
        break;
    }
    case kFormBytes: {
        DWORD n;
        ar >> n;
        std::vector<BYTE> data;
        LoadChunked(ar, n, data);
        CByteArray bytes;
        bytes.SetSize((int)n);
        if (n)
            std::memcpy(bytes.GetData(), data.data(), n);
        // Assigning the temporary copies the array and sets the type as well.
        v = COleVariant(bytes);
        break;
    }
    default: AfxThrowArchiveException(CArchiveException::generic);
    }
    // The byte array already has its type. For the other forms the tag is set only now, after the
    // value has been read.
    if (field != kFormBytes)
        v.vt = wType;
    // A deep copy; the assignment also frees what the caller's variant held before.
    var = v;
    return ar;
}
