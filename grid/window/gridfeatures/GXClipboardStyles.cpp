// The grid's styles clipboard block and the direct-copy marker (see the header). The reader checks
// every size and object class before anything is kept.
#include "GXClipboardStyles.h"

#include <cstdint>
#include <set>

#include "CGXStyle.h"

BOOL AFXAPI GXIsClipboardBlockSizeValid(unsigned long long nRows, unsigned long long nCols)
{
    return nRows <= GX_CLIPBOARD_MAX_SIDE && nCols <= GX_CLIPBOARD_MAX_SIDE &&
           nRows * nCols <= GX_CLIPBOARD_MAX_CELLS;
}

void AFXAPI GXWriteClipboardStyles(CArchive& ar, DWORD nRows, DWORD nCols, const CObArray& styles)
{
    ar << nRows << nCols;
    ar.WriteObject(&styles);
}

void AFXAPI GXFreeClipboardStyles(CObArray& styles)
{
    for (INT_PTR i = 0; i < styles.GetSize(); i++)
        delete styles[i];
    styles.RemoveAll();
}

BOOL AFXAPI GXReadClipboardStyles(CArchive& ar, DWORD& nRows, DWORD& nCols, CObArray& styles)
{
    GXFreeClipboardStyles(styles);
    nRows = nCols = 0;
    std::set<CObject*> seen;
    try {
        ar >> nRows >> nCols;
        if (!GXIsClipboardBlockSizeValid(nRows, nCols))
            return FALSE;
        CObArray tag; // stands for the written array in the archive's object references
        if (ar.ReadClass(RUNTIME_CLASS(CObArray)) == NULL)
            return FALSE;
        ar.MapObject(&tag);
        const DWORD nCount = ar.ReadCount();
        if ((unsigned long long)nCount != (unsigned long long)nRows * nCols)
            return FALSE;
        for (DWORD i = 0; i < nCount; i++) {
            CObject* pOb = ar.ReadObject(RUNTIME_CLASS(CGXStyle));
            if (pOb != NULL && !seen.insert(pOb).second) {
                pOb = NULL; // a back reference: the style is held once already
                GXFreeClipboardStyles(styles);
                return FALSE;
            }
            styles.Add(pOb);
        }
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // An object that was read but not yet added belongs to the archive's failed read, which frees it.
    GXFreeClipboardStyles(styles);
    nRows = nCols = 0;
    return FALSE;
}

void GXDirectCopyMarker::Encode(const void* pParam, DWORD dwProcessId, unsigned char abOut[nSize])
{
    uint64_t n = (uint64_t)(uintptr_t)pParam;
    for (int i = 0; i < 8; i++)
        abOut[i] = (unsigned char)(n >> (8 * i));
    for (int i = 0; i < 4; i++)
        abOut[8 + i] = (unsigned char)(dwProcessId >> (8 * i));
}

BOOL GXDirectCopyMarker::Matches(const void* pBlock, size_t nBlockSize, const void* pParam, DWORD dwProcessId)
{
    if (pBlock == NULL || pParam == NULL || nBlockSize < (size_t)nSize)
        return FALSE;
    unsigned char abMine[nSize];
    Encode(pParam, dwProcessId, abMine);
    const unsigned char* p = static_cast<const unsigned char*>(pBlock);
    for (int i = 0; i < nSize; i++)
        if (p[i] != abMine[i])
            return FALSE;
    return TRUE;
}
