// OLE variants of our class layer: COleVariant over the platform's VARIANT and SAFEARRAY calls in
// the Windows tree; natively a stand-in of the same shapes holding numbers, currency, dates,
// decimals, strings (BSTR) and byte arrays.
#pragma once

#include <afx.h>

#ifdef _WIN32
#include <oleauto.h>
#else
typedef unsigned short VARTYPE;
enum VARENUM {
    VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7, VT_BSTR = 8,
    VT_ERROR = 10, VT_BOOL = 11, VT_DECIMAL = 14, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20,
    VT_UI8 = 21, VT_INT = 22, VT_UINT = 23, VT_ARRAY = 0x2000
};
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;
typedef double DATE;
typedef LONG SCODE;
typedef union tagCY {
    struct {
        ULONG Lo;
        LONG Hi;
    };
    LONGLONG int64;
} CY;
typedef struct tagDEC {
    USHORT wReserved;
    BYTE scale;
    BYTE sign;
    ULONG Hi32;
    ULONGLONG Lo64;
} DECIMAL;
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
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        LONGLONG llVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        FLOAT fltVal;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        SCODE scode;
        DECIMAL decVal; // inside the value here; over the whole variant on Windows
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
// Strings with their length in front, as the platform's.
BSTR SysAllocStringLen(const OLECHAR* psz, UINT nLength);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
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
    // A string (VT_BSTR) from the text in the ANSI code page.
    COleVariant(LPCTSTR lpszSrc);
    // A one-dimensional byte array (VT_ARRAY | VT_UI1).
    COleVariant(const CByteArray& bytes);
    ~COleVariant();

    const COleVariant& operator=(const VARIANT& src);
    const COleVariant& operator=(const COleVariant& src);
    // Same type and the same value (a string's characters, a byte array's bytes).
    bool operator==(const VARIANT& other) const;

    void Clear();
    operator LPVARIANT() { return this; }
    operator const VARIANT*() const { return this; }

    // The bytes of a byte-array variant; FALSE for any other type.
    BOOL GetByteArray(CByteArray& bytes) const;
};

// Archive form (this system's own, the same in both trees): WORD type, then the value: I1 and UI1
// as BYTE; I2, UI2 and BOOL as WORD; I4, UI4, INT, UINT and ERROR as DWORD; I8, UI8 and CY as two
// DWORDs, low first; R4 as float; R8 and DATE as double; DECIMAL as BYTE scale, BYTE sign, DWORD
// high part and the low 64 bits as two DWORDs; BSTR as DWORD count and as many UTF-16 WORDs; a byte
// array as DWORD count and bytes. Other types raise CArchiveException::generic.
CArchive& AFXAPI operator<<(CArchive& ar, const COleVariant& var);
CArchive& AFXAPI operator>>(CArchive& ar, COleVariant& var);
