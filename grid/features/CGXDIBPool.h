// Bitmaps named in cell texts by "#BMP(" with a resource id or a quoted resource name and ")",
// loaded once from the program's resources as packed bitmaps and kept for the process, keyed by
// the bitmap text. Callers lock a block to read or draw it and never free it.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "GXGlobalMemory.h"

class CGXDIBPool : public CObject {
    DECLARE_DYNAMIC(CGXDIBPool)
public:
    CGXDIBPool();
    ~CGXDIBPool() override;
    CGXDIBPool(const CGXDIBPool&) = delete;
    CGXDIBPool& operator=(const CGXDIBPool&) = delete;

    // The packed bitmap the text names, or 0 (no bitmap text, or no such resource: a missing one is
    // remembered and not looked for again).
    virtual HGLOBAL GetDIB(LPCTSTR pszText);
    // 0 when the text names no bitmap; else the resource id (up to 0xFFFF) or the name (a pointer
    // into strKey), with the pool key in strKey: "#<id>" or the bare name.
    virtual ULONG_PTR ParseBitmapText(LPCTSTR pszText, CString& strKey);
    // A copy of the RT_BITMAP resource in a new block: the program's resource module first, its
    // instance second; 0 when neither has it.
    virtual HGLOBAL LoadBitmapResource(ULONG_PTR nIdOrName);
    virtual void MakeBitmapNameText(LPCTSTR pszName, CString& strOut);
    virtual void MakeBitmapIdText(UINT nId, CString& strOut);

    // Where resources come from natively (no resource modules there); the Windows tree asks the
    // modules unless a loader is set. The loader returns a new block or 0.
    typedef HGLOBAL (*ResourceLoader)(ULONG_PTR nIdOrName);
    static void PASCAL SetResourceLoader(ResourceLoader pfn);

    int GetCount() const { return (int)m_mapDIBs.GetCount(); }

private:
    CMapStringToPtr m_mapDIBs;
};

// The process's pool, made on first use and freed at exit.
CGXDIBPool* AFXAPI GXGetDIBPool();
