/*
 * Turns a bitmap text into a pool key plus a resource id or name, looks the key up in the map and
 * loads the bitmap on a miss. GetDIB drives this through the virtual ParseBitmapText and
 * LoadBitmapResource; the latter asks the loader if one is set and the Windows module otherwise.
 * The map holds the blocks until the pool is destroyed, while the loader is one static pointer
 * shared by the pools.
 */
#include "CGXDIBPool.h"

#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CGXDIBPool, CObject)

namespace {
const char kPrefix[] = "#BMP(";
CGXDIBPool::ResourceLoader g_pfnLoader = NULL;

#ifdef _WIN32
HGLOBAL CopyResource(HMODULE hModule, ULONG_PTR nIdOrName)
{
    if (hModule == NULL)
        return 0;
    HRSRC hRes = ::FindResourceA(hModule, (LPCSTR)nIdOrName, (LPCSTR)RT_BITMAP);
    if (hRes == NULL)
        return 0;
    const DWORD nSize = ::SizeofResource(hModule, hRes);
    HGLOBAL hData = ::LoadResource(hModule, hRes);
    // The locked memory belongs to the module, so its bytes are copied into a block that the pool
    // can free itself.
    const void* p = hData != NULL ? ::LockResource(hData) : NULL;
    return p != NULL ? GXGlobalFromBytes(p, nSize, GMEM_MOVEABLE) : 0;
}
#endif

struct PoolHolder {
    ~PoolHolder() { delete p; }
    CGXDIBPool* p = NULL;
};
} // namespace

CGXDIBPool::CGXDIBPool() : m_mapDIBs(10) {}

CGXDIBPool::~CGXDIBPool()
{
    for (POSITION pos = m_mapDIBs.GetStartPosition(); pos != NULL;) {
        CString key;
        void* pv;
        m_mapDIBs.GetNextAssoc(pos, key, pv);
        GXGlobalFree((HGLOBAL)pv);
    }
    m_mapDIBs.RemoveAll();
}

// Results already in the map, misses included, are not loaded again, so a loader has to be set
// before the first GetDIB for a text it should serve.
void PASCAL CGXDIBPool::SetResourceLoader(ResourceLoader pfn) { g_pfnLoader = pfn; }

ULONG_PTR CGXDIBPool::ParseBitmapText(LPCTSTR pszText, CString& strKey)
{
    if (pszText == NULL || std::strncmp(pszText, kPrefix, sizeof kPrefix - 1) != 0)
        return 0;
    const char* pszArg = pszText + sizeof kPrefix - 1;
    const char* pszQuote = std::strchr(pszText, '"');
    if (pszQuote == NULL) {
        char* pEnd = NULL;
        const unsigned long nId = std::strtoul(pszArg, &pEnd, 10);
        // Resource ids are 16-bit: a larger number names no bitmap.
        if (pEnd == pszArg || nId == 0 || nId > 0xFFFF)
            return 0;
        // "#BMP(12)" returns 12 with the key "#12".
        strKey.Format("#%u", (unsigned)nId);
        return nId;
    }
    const char* pszEnd = std::strchr(pszQuote + 1, '"');
    strKey = pszEnd != NULL ? CString(pszQuote + 1, (int)(pszEnd - pszQuote - 1)) : CString(pszQuote + 1);
    if (strKey.IsEmpty())
        return 0;
    // The result points into strKey's buffer, so the caller must keep strKey alive and unchanged
    // while it uses the name.
    return (ULONG_PTR)(LPCTSTR)strKey;
}

HGLOBAL CGXDIBPool::LoadBitmapResource(ULONG_PTR nIdOrName)
{
    if (g_pfnLoader != NULL)
        return g_pfnLoader(nIdOrName);
#ifdef _WIN32
    // The resource module and the instance are both the program's module here.
    return CopyResource(::GetModuleHandleA(NULL), nIdOrName);
#else
    return 0;
#endif
}

HGLOBAL CGXDIBPool::GetDIB(LPCTSTR pszText)
{
    CString key;
    const ULONG_PTR nIdOrName = ParseBitmapText(pszText, key);
    if (nIdOrName == 0)
        return 0;
    void* pv = NULL;
    if (m_mapDIBs.Lookup(key, pv))
        return (HGLOBAL)pv;
    HGLOBAL h = LoadBitmapResource(nIdOrName);
    m_mapDIBs.SetAt(key, (void*)h);
    return h;
}

// A name containing a quote does not survive the way back: ParseBitmapText ends the name at the
// next quote.
void CGXDIBPool::MakeBitmapNameText(LPCTSTR pszName, CString& strOut) { strOut.Format("%s\"%s\")", kPrefix, pszName); }

void CGXDIBPool::MakeBitmapIdText(UINT nId, CString& strOut) { strOut.Format("%s%u)", kPrefix, nId); }

CGXDIBPool* AFXAPI GXGetDIBPool()
{
    static PoolHolder holder;
    if (holder.p == NULL)
        holder.p = new CGXDIBPool;
    return holder.p;
}
