/*
 * Copies grid parameter objects, styles maps and property sets from one instance into another.
 * CopyParam first builds new styles map, data, properties and print device objects, or takes over
 * the source's pointers where the source does not own them, and only then swaps all four into the
 * destination. The plain settings, the range lists and the first pools follow. CopyStylesMap and
 * CopyProperties instead empty the destination and refill it entry by entry, cloning the records
 * that their maps hold as untyped pointers. An owner flag beside each of the four object pointers
 * decides who deletes it, so pointer and flag have to change together.
 */
#include "CGXGridParamCopyOperatorImp.h"

#include <memory>
#include <utility>
#include <vector>

#include "CGXAbstractDelayedRangePoolImp.h"
#include "CGXAbstractSpanCellPoolImp.h"
#include "CGXData.h"
#include "CGXDelayedRangePool.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXPrintDevice.h"
#include "CGXProperties.h"
#include "CGXSpanCellPool.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"

namespace {
// Only entries 0 to 4 of m_apPools are replaced by a copy; entries from 5 on stay as the
// destination has them.
const int kDocumentPools = 5;

// Puts an object in the destination's place. The one held before goes when the destination owned
// it, unless it is the very object put in place: a source that shares what the destination owns
// leaves it alive and the destination's.
template <class T>
void PutInPlace(T*& pHeld, BOOL& bOwnHeld, T* pNew, BOOL bOwnNew)
{
    // Example: dst owns X and the source shares X. CopyObject yields X with FALSE, and the flag
    // here stays TRUE || FALSE = TRUE. Deleting X first would leave both sides with a dead
    // pointer, and taking over FALSE would leave X without an owner.
    if (pHeld == pNew && pNew != NULL) {
        bOwnHeld = bOwnHeld || bOwnNew;
        return;
    }
    // Two NULL pointers also come this way: deleting NULL does nothing, and the flag takes the new
    // value instead of keeping an old TRUE.
    if (bOwnHeld)
        delete pHeld;
    pHeld = pNew;
    bOwnHeld = bOwnNew;
}

// A copy the destination owns, or the source's object shared as the source shares it.
template <class T, class MAKE>
void CopyObject(T*& pDst, BOOL& bDstOwn, T* pSrc, BOOL bSrcOwn, MAKE make)
{
    // NULL and shared objects take the same path: only the pointer is passed on and the flag is
    // FALSE, so the destination will not delete something that belongs elsewhere.
    if (pSrc == NULL || !bSrcOwn) {
        pDst = pSrc;
        bDstOwn = FALSE;
        return;
    }
    // The flag is set to TRUE even if make returns NULL. A caller whose make can do that has to
    // reset it, as CopyParam does for the print device.
    pDst = make(*pSrc);
    bDstOwn = TRUE;
}

// The data object of the source's kind (a formula sheet copies as one).
CGXData* NewDataLike(const CGXData& src)
{
    // CreateObject gives NULL for a class that has no dynamic creation. The cast then yields NULL
    // as well, as it does for an object of another type, and a plain CGXData is used instead.
    CObject* p = src.GetRuntimeClass()->CreateObject();
    CGXData* pData = dynamic_cast<CGXData*>(p);
    if (pData == NULL) {
        delete p;
        pData = new CGXData;
    }
    // The holder deletes the new object if Assign throws; release hands it to the caller, who owns
    // it from then on.
    std::unique_ptr<CGXData> holder(pData);
    pData->Assign(src);
    return holder.release();
}

// The kind of pool is found from its run-time type, not from its place in the array. The result is
// NULL for an empty place, for a type other than the two tested, and for a pool whose copying
// feature is not installed.
CObject* CopyPool(int nIndex, CObject* pSrc)
{
    if (pSrc == NULL)
        return NULL;
    CGXFeatureGlobals* g = GXGetFeatureData();
    if (CGXSpanCellPool* pSpan = dynamic_cast<CGXSpanCellPool*>(pSrc))
        return g->m_pSpanCellPoolImp ? g->m_pSpanCellPoolImp->CreatePoolCopy(*pSpan) : NULL;
    if (CGXDelayedRangePool* pDelayed = dynamic_cast<CGXDelayedRangePool*>(pSrc))
        return g->m_pDelayedRangePoolImp ? g->m_pDelayedRangePoolImp->CreatePoolCopy(*pDelayed) : NULL;
    (void)nIndex;
    return NULL;
}
} // namespace

void CGXGridParamCopyOperatorImp::CopySizes(CGXMapDWordToLong& dst, const CGXMapDWordToLong& src)
{
    // Entries go in in reverse, so the copy walks in the source's order and archives the same.
    std::vector<std::pair<DWORD, LONG>> entries;
    // All pairs are collected before dst is cleared, so passing the same map as source and
    // destination loses nothing. If the source walks as A, B, C, the entries are set as C, B, A.
    for (POSITION pos = src.GetStartPosition(); pos != NULL;) {
        DWORD nKey;
        LONG nValue;
        src.GetNextAssoc(pos, nKey, nValue);
        entries.emplace_back(nKey, nValue);
    }
    dst.RemoveAll();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        dst.SetAt(it->first, it->second);
}

// Copies member by member, so a plain setting added to CGXGridParam has to be added here too or
// copies will miss it. State such as the transaction level, LockUpdate and CutPending is taken
// over with the rest. Owned objects, range lists and pools are left to CopyParam.
void CGXGridParamCopyOperatorImp::CopySettings(CGXGridParam& d, const CGXGridParam& s)
{
    d.ProtectReadOnlyPaste = s.ProtectReadOnlyPaste;
    d.m_bCurrentCellSelected = s.m_bCurrentCellSelected;
    d.m_nZoom = s.m_nZoom;
    d.m_nFrozenRows = s.m_nFrozenRows;
    d.m_nFrozenCols = s.m_nFrozenCols;
    d.m_wUndoStyleFlagsRows = s.m_wUndoStyleFlagsRows;
    d.m_wUndoStyleFlagsCols = s.m_wUndoStyleFlagsCols;
    d.m_nHeaderRows = s.m_nHeaderRows;
    d.m_nHeaderCols = s.m_nHeaderCols;
    d.m_wActivateCell = s.m_wActivateCell;
    d.m_wAllowSelection = s.m_wAllowSelection;
    d.m_bDragSelection = s.m_bDragSelection;
    d.m_bDragRows = s.m_bDragRows;
    d.m_wAllowTrackRowHeight = s.m_wAllowTrackRowHeight;
    d.m_wAllowTrackColWidth = s.m_wAllowTrackColWidth;
    d.m_wMoveFlags = s.m_wMoveFlags;
    d.RefreshRowHeaders = s.RefreshRowHeaders;
    d.RefreshColHeaders = s.RefreshColHeaders;
    d.m_bMarkHeaders = s.m_bMarkHeaders;
    d.m_wFloatCellsMode = s.m_wFloatCellsMode;
    d.m_wMergeCellsMode = s.m_wMergeCellsMode;
    d.m_nLockReadOnly = s.m_nLockReadOnly;
    d.m_wFillMode = s.m_wFillMode;
    d.m_wHideEndDrag = s.m_wHideEndDrag;
    d.m_nMinTrackRowHeight = s.m_nMinTrackRowHeight;
    d.m_nMinTrackColWidth = s.m_nMinTrackColWidth;
    d.m_bNumberedColHeaders = s.m_bNumberedColHeaders;
    d.m_bNumberedRowHeaders = s.m_bNumberedRowHeaders;
    d.m_bReadOnly = s.m_bReadOnly;
    d.OldDrawingEnabled = s.OldDrawingEnabled;
    d.m_bViewFocus = s.m_bViewFocus;
    d.m_wGridLineStyle = s.m_wGridLineStyle;
    d.m_bGridLinesBottomRight = s.m_bGridLinesBottomRight;
    d.m_bCurrentCellNotInverted = s.m_bCurrentCellNotInverted;
    d.m_bCurrentCellSelectionFrame = s.m_bCurrentCellSelectionFrame;
    d.m_bAllowBoundaryLines = s.m_bAllowBoundaryLines;
    d.m_bTransferValuesUnformatted = s.m_bTransferValuesUnformatted;
    d.m_bDirectDeletion = s.m_bDirectDeletion;
    d.m_sTitle = s.m_sTitle;
    // The bound is computed from the array itself, so it follows a change of the array's size.
    for (size_t i = 0; i < sizeof s.m_anSettings / sizeof s.m_anSettings[0]; i++)
        d.m_anSettings[i] = s.m_anSettings[i];
    d.DirectPasteMode = s.DirectPasteMode;
    d.ClipboardAlwaysAllowed = s.ClipboardAlwaysAllowed;
    d.m_nMaxUndo = s.m_nMaxUndo;
    d.m_wSharedZoomFlags = s.m_wSharedZoomFlags;
    d.m_nTransactionLevel = s.m_nTransactionLevel;
    d.UndoEnabled = s.UndoEnabled;
    d.LockUpdate = s.LockUpdate;
    d.m_bEnableHints = s.m_bEnableHints;
    d.m_abHiddenRows.Copy(s.m_abHiddenRows);
    d.m_abHiddenCols.Copy(s.m_abHiddenCols);
    CopySizes(d.m_RowHeights, s.m_RowHeights);
    CopySizes(d.m_ColWidths, s.m_ColWidths);
    d.m_nDefaultHeight = s.m_nDefaultHeight;
    d.m_nDefaultWidth = s.m_nDefaultWidth;
    d.m_nDisplayFlags = s.m_nDisplayFlags;
    d.m_nCellOffset = s.m_nCellOffset;
    d.m_wSharedZoom = s.m_wSharedZoom;
    // The count is written out here, unlike the loops that use sizeof: indexes 0 to 2 of both
    // arrays are copied.
    for (size_t i = 0; i < 3; i++) {
        d.FrozenColsInfo[i] = s.FrozenColsInfo[i];
        d.FrozenRowsInfo[i] = s.FrozenRowsInfo[i];
    }
    d.m_nLastSortedCol = s.m_nLastSortedCol;
    d.m_nLastSortedRow = s.m_nLastSortedRow;
    d.m_nSortDirection = s.m_nSortDirection;
    for (size_t i = 0; i < sizeof s.m_anFormulaSwitches / sizeof s.m_anFormulaSwitches[0]; i++)
        d.m_anFormulaSwitches[i] = s.m_anFormulaSwitches[i];
    d.m_nDirectCopyMode = s.m_nDirectCopyMode;
    d.CutPending = s.CutPending;
}

void CGXGridParamCopyOperatorImp::CopyParam(CGXGridParam& dst, const CGXGridParam& src)
{
    // Copying onto itself has to stop here: the swap below would replace the object's own parts
    // with clones, and the pool loop would delete each pool before trying to copy it.
    if (&dst == &src)
        return;
    // Copies are made before anything of dst goes, so a failed copy leaves dst as it was.
    CGXStylesMap* pStylesMap = NULL;
    CGXData* pData = NULL;
    CGXProperties* pProperties = NULL;
    CObject* pPrintDevice = NULL;
    BOOL bOwnStylesMap = FALSE, bOwnData = FALSE, bOwnProperties = FALSE, bOwnPrintDevice = FALSE;
    // These holders receive only copies made here, which is why each reset below depends on the
    // owner flag. A shared object put in one of them would be deleted if a later copy threw.
    std::unique_ptr<CGXStylesMap> keepStyles;
    std::unique_ptr<CGXData> keepData;
    std::unique_ptr<CGXProperties> keepProperties;
    std::unique_ptr<CObject> keepDevice;
    CopyObject(pStylesMap, bOwnStylesMap, src.m_pStylesMap, src.m_bOwnStylesMap, [](const CGXStylesMap& s) {
        // The new map is created with the source's style class before its contents are assigned.
        CGXStylesMap* p = new CGXStylesMap(s.GetStyleClass());
        std::unique_ptr<CGXStylesMap> h(p);
        *p = s;
        return h.release();
    });
    if (bOwnStylesMap)
        keepStyles.reset(pStylesMap);
    CopyObject(pData, bOwnData, src.m_pData, src.m_bOwnData, NewDataLike);
    if (bOwnData)
        keepData.reset(pData);
    CopyObject(pProperties, bOwnProperties, src.m_pProperties, src.m_bOwnProperties, [](const CGXProperties& s) {
        std::unique_ptr<CGXProperties> h(new CGXProperties);
        *h = s;
        return h.release();
    });
    if (bOwnProperties)
        keepProperties.reset(pProperties);
    // The device is held as a plain CObject, so its type is tested before copying. An owned device
    // that is not a CGXPrintDevice gives NULL, and the destination ends up without one.
    CopyObject(pPrintDevice, bOwnPrintDevice, src.m_pPrintDevice, src.m_bOwnPrintDevice, [](CObject& s) -> CObject* {
        CGXPrintDevice* pSrc = dynamic_cast<CGXPrintDevice*>(&s);
        if (pSrc == NULL)
            return NULL;
        std::unique_ptr<CGXPrintDevice> h(new CGXPrintDevice);
        *h = *pSrc;
        return h.release();
    });
    // CopyObject has set the flag to TRUE even when the function above returned NULL; without an
    // object there is nothing to own.
    if (pPrintDevice == NULL)
        bOwnPrintDevice = FALSE;
    if (bOwnPrintDevice)
        keepDevice.reset(pPrintDevice);

    // From here on the destination's old objects are deleted, so all four copies have to exist
    // before the first of these calls.
    PutInPlace(dst.m_pStylesMap, dst.m_bOwnStylesMap, pStylesMap, bOwnStylesMap);
    PutInPlace(dst.m_pData, dst.m_bOwnData, pData, bOwnData);
    PutInPlace(dst.m_pProperties, dst.m_bOwnProperties, pProperties, bOwnProperties);
    PutInPlace(dst.m_pPrintDevice, dst.m_bOwnPrintDevice, pPrintDevice, bOwnPrintDevice);
    // The destination now holds the copies. A holder that did not let go would delete its object
    // at the end of this method and leave dst with a dead pointer.
    keepStyles.release();
    keepData.release();
    keepProperties.release();
    keepDevice.release();

    CopySettings(dst, src);
    dst.m_SelRects.Assign(src.m_SelRects);
    dst.m_CoveredCellsList.Assign(src.m_CoveredCellsList);
    // Called once the new covered cells list is in place, and before the loop below replaces pools
    // 0 to 4 with copies of the source's.
    dst.UpdateCoveredCellPool();
    dst.ClipboardRanges.Assign(src.ClipboardRanges);
    dst.m_PrintRanges.Assign(src.m_PrintRanges);
    // The print-time pools belong to a print run, not to the document.
    for (int i = 0; i < kDocumentPools; i++) {
        // Pools have no owner flag: dst deletes whatever it held at this place. Where CopyPool
        // returns NULL, the place is left empty rather than keeping the old pool.
        delete dst.m_apPools[i];
        dst.m_apPools[i] = CopyPool(i, src.m_apPools[i]);
    }
}

void CGXGridParamCopyOperatorImp::CopyStylesMap(CGXStylesMap& dst, const CGXStylesMap& src)
{
    // Without this test, Free would empty the source before it is read.
    if (&dst == &src)
        return;
    // The loops below only add or overwrite entries, so styles, names and attributes that dst held
    // under other keys have to go first.
    dst.Free();
    dst.m_pStyleClass = src.m_pStyleClass;
    // Styles keep their ids in the copy, so the last id comes along with them. A style with id 7
    // in src has id 7 in dst, and the name and resource id maps can be copied as plain values.
    dst.m_nLastId = src.m_nLastId;
    POSITION pos = src.m_BaseStyleMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        src.m_BaseStyleMap.GetNextAssoc(pos, nID, pv);
        // The map stores untyped pointers, so the cast is needed to run the record's copy
        // constructor. Setting pv itself would make both maps refer to one record.
        std::unique_ptr<CGXStylesMap::BaseStyleInfo> p(new CGXStylesMap::BaseStyleInfo(*static_cast<CGXStylesMap::BaseStyleInfo*>(pv)));
        dst.m_BaseStyleMap.SetAt(nID, p.release());
    }
    pos = src.m_mapNames.GetStartPosition();
    while (pos != NULL) {
        CString sName;
        WORD nID;
        src.m_mapNames.GetNextAssoc(pos, sName, nID);
        dst.m_mapNames.SetAt(sName, nID);
    }
    pos = src.m_mapResourceIds.GetStartPosition();
    while (pos != NULL) {
        DWORD nRes;
        WORD nID;
        src.m_mapResourceIds.GetNextAssoc(pos, nRes, nID);
        dst.m_mapResourceIds.SetAt(nRes, nID);
    }
    pos = src.m_ControlNameMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        src.m_ControlNameMap.GetNextAssoc(pos, nID, pv);
        // The values are pointers to strings, so dst gets a new string for each id instead of the
        // source's pointer.
        dst.m_ControlNameMap.SetAt(nID, new CString(*static_cast<CString*>(pv)));
    }
    pos = src.m_UserAttrInfoMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        src.m_UserAttrInfoMap.GetNextAssoc(pos, nID, pv);
        std::unique_ptr<CGXStylesMap::UserAttrInfo> p(new CGXStylesMap::UserAttrInfo(*static_cast<CGXStylesMap::UserAttrInfo*>(pv)));
        dst.m_UserAttrInfoMap.SetAt(nID, p.release());
    }
    dst.m_sSection = src.m_sSection;
    // These three ids are looked up in dst by resource id, so this has to come after the loop that
    // fills m_mapResourceIds.
    dst.m_wStyleStandard = dst.GetStyleIdFromResourceId(CGXStylesMap::idsStandard);
    dst.m_wStyleColHeader = dst.GetStyleIdFromResourceId(CGXStylesMap::idsColHeader);
    dst.m_wStyleRowHeader = dst.GetStyleIdFromResourceId(CGXStylesMap::idsRowHeader);
}

void CGXGridParamCopyOperatorImp::CopyProperties(CGXProperties& d, const CGXProperties& s)
{
    if (&d == &s)
        return;
    // Clears the old user properties as well; the loop below would otherwise leave those whose ids
    // the source does not have.
    d.Free();
    for (int i = 0; i < CGXProperties::nMarkingNames; i++)
        d.m_asMarkingNames[i] = s.m_asMarkingNames[i];
    d.m_styleDefault = s.m_styleDefault;
    d.m_sTokenArray.Copy(s.m_sTokenArray);
    d.m_sTokenValues.Copy(s.m_sTokenValues);
    POSITION pos = s.m_UserPropertyInfoMap.GetStartPosition();
    while (pos != NULL) {
        WORD nID;
        void* pv;
        s.m_UserPropertyInfoMap.GetNextAssoc(pos, nID, pv);
        // As in the styles map, the record behind the untyped pointer is cloned, so that each
        // property set has its own.
        std::unique_ptr<CGXProperties::UserPropertyInfo> p(
            new CGXProperties::UserPropertyInfo(*static_cast<CGXProperties::UserPropertyInfo*>(pv)));
        d.m_UserPropertyInfoMap.SetAt(nID, p.release());
    }
    d.m_b3dButtons = s.m_b3dButtons;
    d.m_bDisplayVertLines = s.m_bDisplayVertLines;
    d.m_bDisplayHorzLines = s.m_bDisplayHorzLines;
    d.m_bMarkRowHeader = s.m_bMarkRowHeader;
    d.m_bMarkColHeader = s.m_bMarkColHeader;
    d.m_bDisplayFlag6 = s.m_bDisplayFlag6;
    d.m_bDisplayBoundaryLines = s.m_bDisplayBoundaryLines;
    d.m_sSection = s.m_sSection;
    // Names and colours belong together by index: the profile code reads the name at i and stores
    // its colour at i. Both arrays therefore have to be copied together.
    d.m_ColorNameArray.Copy(s.m_ColorNameArray);
    d.m_ColorArray.Copy(s.m_ColorArray);
    d.m_nScale = s.m_nScale;
    d.m_nTopMargin = s.m_nTopMargin;
    d.m_nLeftMargin = s.m_nLeftMargin;
    d.m_nBottomMargin = s.m_nBottomMargin;
    d.m_nRightMargin = s.m_nRightMargin;
    d.m_nDistTop = s.m_nDistTop;
    d.m_nDistBottom = s.m_nDistBottom;
    d.m_bCenterHorizontal = s.m_bCenterHorizontal;
    d.m_bCenterVertical = s.m_bCenterVertical;
    d.m_bPrintColHeaders = s.m_bPrintColHeaders;
    d.m_bPrintHorzLines = s.m_bPrintHorzLines;
    d.m_bPrintRowHeaders = s.m_bPrintRowHeaders;
    d.m_bPrintVertLines = s.m_bPrintVertLines;
    d.m_nPageOrder = s.m_nPageOrder;
    d.m_bBlackWhite = s.m_bBlackWhite;
    d.m_bPrintFrame = s.m_bPrintFrame;
    d.m_nFirstPage = s.m_nFirstPage;
    d.m_awSettings[0] = s.m_awSettings[0];
    d.m_awSettings[1] = s.m_awSettings[1];
    // Footer and header are members rather than pointers with an owner flag, so their contents are
    // assigned in place and nothing is shared or deleted here.
    d.m_DataFooter.Assign(s.m_DataFooter);
    d.m_DataHeader.Assign(s.m_DataHeader);
    d.m_awColBreaks.Copy(s.m_awColBreaks);
    d.m_awRowBreaks.Copy(s.m_awRowBreaks);
}

void AFXAPI GXInstallGridParamCopyOperator()
{
    // Passes the address of the application data's pointer, which is where the installed object is
    // reached from.
    GXInstallFeature<CGXGridParamCopyOperatorImp>(&GXGetAppData()->m_pParamCopyOperatorImp);
}
