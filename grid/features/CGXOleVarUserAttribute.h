// A user attribute that carries an OLE variant (the OLE object cell keeps its object's bytes in
// one). The variants come from a process-wide pool that reuses them as attributes come and go.
// Bitmaps are taken from byte-array variants by their "BM" signature.
#pragma once

#include <afxdisp.h>

#include "CGXAbstractUserAttribute.h"
#include "CGXDIB.h"

// The free variants; a variant handed out is owned by its attribute until given back.
class CGXCaptiveManager {
public:
    ~CGXCaptiveManager();
    COleVariant* Take();
    void Give(COleVariant* pVariant);
    int GetFreeCount() const { return (int)m_freeList.GetCount(); }

private:
    CPtrList m_freeList;
};

CGXCaptiveManager* AFXAPI GXGetVariantPool();

class CGXOleVarUserAttribute : public CGXAbstractUserAttribute {
    DECLARE_SERIAL(CGXOleVarUserAttribute)
public:
    CGXOleVarUserAttribute();
    ~CGXOleVarUserAttribute() override;

    void Serialize(CArchive& ar) override;
    const CString& GetValue() const override;
    CGXAbstractUserAttribute* Clone() const override;
    // Same id and the same held data (type and bytes); the text form, always empty, says nothing.
    BOOL IsEqual(const CGXAbstractUserAttribute& other) const override;
    BOOL IsEmpty() const override;
    // Same id and the very same variant object.
    virtual BOOL IsSameVariant(const CGXOleVarUserAttribute& other) const;

    CGXOleVarUserAttribute& SetVariant(const VARIANT& var);
    const COleVariant* GetVariant() const { return m_pVariant; }

    COleVariant* m_pVariant;
    BOOL m_bStoredByCell;
};

// A new movable block holding the packed bitmap in a byte-array variant (VT_ARRAY | VT_UI1): from
// the first "BM" whose bitmap checks out against the data that follows, without the 14-byte file
// header unless bKeepFileHeader. NULL for other variants or when no bitmap is found.
HGLOBAL AFXAPI GXDibFromVariant(const VARIANT& var, BOOL bKeepFileHeader = FALSE);
// Draws the bitmap of the variant (or hDIB when given) with GXDrawDIB; frees the block afterwards
// when bFree is set (and then returns NULL), else returns it.
HGLOBAL AFXAPI GXDrawDibFromVariant(HDC hDC, const VARIANT& var, const RECT& rect, int nMode, UINT nAlign,
                                    const RECT* pSrcRect, HGLOBAL hDIB, BOOL bFree);
