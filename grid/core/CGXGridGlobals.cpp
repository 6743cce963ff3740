#include "CGXGridGlobals.h"

CGXGridGlobals::CGXGridGlobals()
    : m_pStyleSerializeImp(NULL), m_pStyleCompareSubsetImp(NULL), m_pProfileImp(NULL), m_pNumberFormattingImp(NULL),
      m_pDocSerializeImp(NULL), m_pParamCopyOperatorImp(NULL), m_pDataCopyMoveCellsImp(NULL), m_pSortMoveDataImp(NULL),
      m_pCoveredCellPoolImp(NULL), m_bFlatHeaders(FALSE), m_bNoHeaderBorders(FALSE), m_nPrintUnit(72), m_nCellOffset(0),
      m_wSharedZoom(0), m_nPatternBitmaps(0),
      m_ahPatternBitmaps()
{
}

CGXGridGlobals* AFXAPI GXGetAppData()
{
    static CGXGridGlobals globals;
    return &globals;
}

void AFXAPI GXRegisterObject(const void* pKey, void* pObject)
{
    GXGetAppData()->m_mapRegisteredObjects.SetAt(const_cast<void*>(pKey), pObject);
}

void AFXAPI GXUnregisterObject(const void* pKey)
{
    GXGetAppData()->m_mapRegisteredObjects.RemoveKey(const_cast<void*>(pKey));
}

void* AFXAPI GXLookupRegisteredObject(const void* pKey)
{
    void* p = NULL;
    if (!GXGetAppData()->m_mapRegisteredObjects.Lookup(const_cast<void*>(pKey), p))
        return NULL;
    return p;
}
