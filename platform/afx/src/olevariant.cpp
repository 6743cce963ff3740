#include <afxdisp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef _WIN32
void VariantInit(VARIANT* pv)
{
    std::memset(pv, 0, sizeof *pv);
    pv->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* pv)
{
    if (pv == NULL)
        return E_INVALIDARG;
    if (pv->vt == (VT_ARRAY | VT_UI1))
        SafeArrayDestroy(pv->parray);
    VariantInit(pv);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* pDest, const VARIANT* pSrc)
{
    if (pDest == NULL || pSrc == NULL)
        return E_INVALIDARG;
    if (pDest == pSrc)
        return S_OK;
    VariantClear(pDest);
    if (pSrc->vt == (VT_ARRAY | VT_UI1)) {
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
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R8: case VT_BOOL: case VT_UI1:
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
    psa->cLocks++;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    if (psa == NULL || psa->cLocks == 0)
        return E_INVALIDARG;
    psa->cLocks--;
    return S_OK;
}
#endif

COleVariant::COleVariant() { VariantInit(this); }

COleVariant::COleVariant(const VARIANT& src)
{
    VariantInit(this);
    *this = src;
}

COleVariant::COleVariant(const COleVariant& src) : COleVariant(static_cast<const VARIANT&>(src)) {}

COleVariant::COleVariant(LONG lSrc, VARTYPE vtSrc)
{
    VariantInit(this);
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

COleVariant::COleVariant(const CByteArray& bytes)
{
    VariantInit(this);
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
    if (static_cast<const VARIANT*>(this) != &src && FAILED(VariantCopy(this, const_cast<VARIANT*>(&src))))
        AfxThrowMemoryException();
    return *this;
}

const COleVariant& COleVariant::operator=(const COleVariant& src) { return *this = static_cast<const VARIANT&>(src); }

void COleVariant::Clear() { VariantClear(this); }

BOOL COleVariant::GetByteArray(CByteArray& bytes) const
{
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
    SafeArrayUnaccessData(parray);
    return TRUE;
}

bool COleVariant::operator==(const VARIANT& o) const
{
    if (vt != o.vt)
        return false;
    switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_I2: case VT_BOOL: return iVal == o.iVal;
    case VT_UI1: return bVal == o.bVal;
    case VT_I4: return lVal == o.lVal;
    case VT_R8: return dblVal == o.dblVal;
    case VT_ARRAY | VT_UI1: {
        CByteArray a, b;
        GetByteArray(a);
        COleVariant(o).GetByteArray(b);
        return a.GetSize() == b.GetSize() && (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), (size_t)a.GetSize()) == 0);
    }
    default: return false;
    }
}

CArchive& AFXAPI operator<<(CArchive& ar, const COleVariant& var)
{
    ar << (WORD)var.vt;
    switch (var.vt) {
    case VT_EMPTY: case VT_NULL: break;
    case VT_I2: case VT_BOOL: ar << (WORD)var.iVal; break;
    case VT_UI1: ar << var.bVal; break;
    case VT_I4: ar << (DWORD)var.lVal; break;
    case VT_R8: ar << var.dblVal; break;
    case VT_ARRAY | VT_UI1: {
        CByteArray bytes;
        var.GetByteArray(bytes);
        ar << (DWORD)bytes.GetSize();
        if (bytes.GetSize())
            ar.Write(bytes.GetData(), (UINT)bytes.GetSize());
        break;
    }
    default: AfxThrowArchiveException(CArchiveException::generic);
    }
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, COleVariant& var)
{
    WORD wType;
    ar >> wType;
    COleVariant v;
    switch (wType) {
    case VT_EMPTY: break;
    case VT_NULL: v.vt = VT_NULL; break;
    case VT_I2: case VT_BOOL: { WORD w; ar >> w; v = COleVariant((LONG)(SHORT)w, wType); break; }
    case VT_UI1: { BYTE b; ar >> b; v = COleVariant((LONG)b, VT_UI1); break; }
    case VT_I4: { DWORD d; ar >> d; v = COleVariant((LONG)d); break; }
    case VT_R8: { double d; ar >> d; v = COleVariant(d); break; }
    case VT_ARRAY | VT_UI1: {
        DWORD n;
        ar >> n;
        // Read as far as the data goes, so a false count does not allocate beyond the archive.
        CByteArray bytes;
        BYTE chunk[4096];
        for (DWORD done = 0; done < n;) {
            const UINT want = (UINT)std::min<DWORD>(n - done, sizeof chunk);
            if (ar.Read(chunk, want) != want)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            const int at = bytes.GetSize();
            bytes.SetSize(at + (int)want);
            std::memcpy(bytes.GetData() + at, chunk, want);
            done += want;
        }
        v = COleVariant(bytes);
        break;
    }
    default: AfxThrowArchiveException(CArchiveException::generic);
    }
    var = v;
    return ar;
}
