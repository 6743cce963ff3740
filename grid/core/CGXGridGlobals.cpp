/*
 * Fills and hands out the one process-wide record that the rest of the grid library reads.
 * GXGetAppData creates the record on its first call, and the three registry functions go through
 * it to reach a map from addresses to objects. LoadTexts and GXPlatformVersion::Set fill their
 * parts later, so until they run the texts are empty and the version fields are zero.
 */
#include "CGXGridGlobals.h"

#include "GXGridStrings.h"

void GXPlatformVersion::Set(int nMajor, int nMinor, BOOL bNT)
{
    // Version 4.10 gives 0x040A. Each part keeps only its low 8 bits here, while the flags below
    // compare the full major number.
    wVersion = (WORD)(((nMajor & 0xFF) << 8) | (nMinor & 0xFF));
    bNotNT = !bNT;
    bVersion4 = nMajor >= 4;
    bBelow4 = nMajor < 4;
    bWin32s = bNotNT && bBelow4;
}

CGXGridGlobals::CGXGridGlobals()
    : m_bEngineStarted(FALSE), m_uiStylesClipboardFormat(0), m_version(), m_pControlFactory(NULL),
      m_pStyleSerializeImp(NULL), m_pStyleCompareSubsetImp(NULL), m_pProfileImp(NULL), m_pNumberFormattingImp(NULL),
      m_pDocSerializeImp(NULL), m_pParamCopyOperatorImp(NULL), m_pDataCopyMoveCellsImp(NULL), m_pSortMoveDataImp(NULL),
      m_pCoveredCellPoolImp(NULL), m_bFlatHeaders(FALSE), m_bNoHeaderBorders(FALSE), m_nPrintUnit(72), m_nCellOffset(0),
      m_wSharedZoom(0), m_nPatternBitmaps(0),
      m_ahPatternBitmaps()
{
}

void CGXGridGlobals::LoadTexts()
{
    // The ids have gaps, so each is paired with its member explicitly. A new text needs a row here
    // as well as its member.
    static const struct {
        UINT nID;
        CString CGXGridGlobals::*pText;
    } kTexts[] = {
        {20139, &CGXGridGlobals::m_sRedoingText},        {20140, &CGXGridGlobals::m_sUndoingText},
        {20141, &CGXGridGlobals::m_sGenUndoText},        {20142, &CGXGridGlobals::m_sStoringCellsText},
        {20143, &CGXGridGlobals::m_sRestoringCellsText}, {20144, &CGXGridGlobals::m_sCellsText},
        {20145, &CGXGridGlobals::m_sRemovingRowsText},   {20146, &CGXGridGlobals::m_sRemovingColsText},
        {20147, &CGXGridGlobals::m_sCopyingTextText},    {20148, &CGXGridGlobals::m_sCopyingInternalText},
        {20150, &CGXGridGlobals::m_sCutDataText},        {20151, &CGXGridGlobals::m_sCuttingDataText},
        {20152, &CGXGridGlobals::m_sPastingText},        {20154, &CGXGridGlobals::m_sPasteText},
        {20155, &CGXGridGlobals::m_sReplacingText},      {20156, &CGXGridGlobals::m_sReplaceAllText},
        {20157, &CGXGridGlobals::m_sSearchingText},      {20162, &CGXGridGlobals::m_sMoveRowsText},
        {20163, &CGXGridGlobals::m_sMoveColsText},       {20164, &CGXGridGlobals::m_sInsertRowsText},
        {20165, &CGXGridGlobals::m_sInsertColsText},     {20168, &CGXGridGlobals::m_sFreezeColsText},
        {20169, &CGXGridGlobals::m_sFreezeRowsText},     {20172, &CGXGridGlobals::m_sResizingRowsText},
        {20173, &CGXGridGlobals::m_sResizingColsText},   {20174, &CGXGridGlobals::m_sCurrentCellText},
        {20175, &CGXGridGlobals::m_sClipboardSizeText},  {20178, &CGXGridGlobals::m_sCopyText},
        {20179, &CGXGridGlobals::m_sMoveText},           {20180, &CGXGridGlobals::m_sClearCellsText},
    };
    for (const auto& t : kTexts)
        GXLoadGridString(t.nID, this->*t.pText);
}

CGXGridGlobals* AFXAPI GXGetAppData()
{
    // Built on the first call, so the record exists whenever it is asked for, even during static
    // initialisation.
    static CGXGridGlobals globals;
    return &globals;
}

void AFXAPI GXRegisterObject(const void* pKey, void* pObject)
{
    // A second object under the same key replaces the first without deleting it. The key serves as
    // an address only and is not read through.
    GXGetAppData()->m_mapRegisteredObjects.SetAt(const_cast<void*>(pKey), pObject);
}

void AFXAPI GXUnregisterObject(const void* pKey)
{
    // Drops the entry only; the object stays with whoever registered it.
    GXGetAppData()->m_mapRegisteredObjects.RemoveKey(const_cast<void*>(pKey));
}

void* AFXAPI GXLookupRegisteredObject(const void* pKey)
{
    void* p = NULL;
    if (!GXGetAppData()->m_mapRegisteredObjects.Lookup(const_cast<void*>(pKey), p))
        return NULL;
    return p;
}
