// OLE variants of our class layer: COleVariant over the platform's VARIANT and SAFEARRAY calls in
// the Windows tree; natively a stand-in of the same shapes holding numbers and byte arrays.
#pragma once

#include <afx.h>

#ifdef _WIN32
#include <oleauto.h>
#else
typedef unsigned short VARTYPE;
enum VARENUM {
    VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R8 = 5, VT_BSTR = 8, VT_BOOL = 11, VT_UI1 = 17,
    VT_ARRAY = 0x2000
};
typedef struct tagSAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
} SAFEARRAYBOUND;
typedef struct tagSAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY;
typedef struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        SHORT boolVal;
        double dblVal;
        SAFEARRAY* parray;
    };
} VARIANT, *LPVARIANT;
#ifndef S_OK
#define S_OK ((HRESULT)0)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#endif
#ifndef FAILED
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#endif
// Variants of the types above; byte arrays are one-dimensional arrays of VT_UI1.
void VariantInit(VARIANT* pv);
HRESULT VariantClear(VARIANT* pv);
HRESULT VariantCopy(VARIANT* pDest, const VARIANT* pSrc);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
#endif

class COleVariant : public tagVARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& src);
    COleVariant(const COleVariant& src);
    COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(double dblSrc);
    // A one-dimensional byte array (VT_ARRAY | VT_UI1).
    COleVariant(const CByteArray& bytes);
    ~COleVariant();

    const COleVariant& operator=(const VARIANT& src);
    const COleVariant& operator=(const COleVariant& src);
    bool operator==(const VARIANT& other) const;

    void Clear();
    operator LPVARIANT() { return this; }
    operator const VARIANT*() const { return this; }

    // The bytes of a byte-array variant; FALSE for any other type.
    BOOL GetByteArray(CByteArray& bytes) const;
};

// Archive form (this system's own, the same in both trees): WORD type, then the value: I2, BOOL
// and UI1 as WORD or BYTE, I4 as DWORD, R8 as double, a byte array as DWORD count and bytes.
// Other types raise CArchiveException::generic.
CArchive& AFXAPI operator<<(CArchive& ar, const COleVariant& var);
CArchive& AFXAPI operator>>(CArchive& ar, COleVariant& var);
