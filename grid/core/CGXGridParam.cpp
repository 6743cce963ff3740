/*
 * Builds, shares out and tears down the state of a grid. Serialization, copying and the
 * covered-cell pool are forwarded to feature objects found through m_pAppData, and each does
 * nothing while its feature is not installed. The four setters pass through Replace, which keeps a
 * pointer and its ownership flag in step; the destructor then deletes what those flags claim,
 * along with the commands, pools and owned arrays.
 */
#include "CGXGridParam.h"

#include "CGXAbstractCoveredCellPoolImp.h"
#include "CGXAbstractGridDocSerializeImp.h"
#include "CGXAbstractGridParamCopyOperatorImp.h"
#include "CGXData.h"
#include "CGXGridGlobals.h"
#include "CGXProperties.h"
#include "CGXStylesMap.h"

IMPLEMENT_SERIAL(CGXGridParam, CObject, 1)

CGXGridParam::CGXGridParam()
    : m_pAppData(GXGetAppData()), ProtectReadOnlyPaste(TRUE), m_bCurrentCellSelected(TRUE), m_nZoom(100),
      m_nFrozenRows(0), m_nFrozenCols(0), m_wUndoStyleFlagsRows(3), m_wUndoStyleFlagsCols(3), m_nHeaderRows(0),
      m_nHeaderCols(0), m_wActivateCell(1), m_wAllowSelection(0xFF), m_bDragSelection(TRUE), m_bDragRows(TRUE),
      m_wAllowTrackRowHeight(0xB2), m_wAllowTrackColWidth(0xB2), m_wMoveFlags(0), RefreshRowHeaders(TRUE),
      RefreshColHeaders(TRUE), m_bMarkHeaders(TRUE), m_wFloatCellsMode(0), m_wMergeCellsMode(0), m_nLockReadOnly(0),
      m_wFillMode(2), m_wHideEndDrag(0), m_nMinTrackRowHeight(0), m_nMinTrackColWidth(0), m_bNumberedColHeaders(TRUE),
      m_anSettings(), DirectPasteMode(TRUE), ClipboardAlwaysAllowed(TRUE), m_nMaxUndo(512), m_wSharedZoomFlags(4),
      m_pCoveredCellPool(NULL), m_apPools(), m_bOwnProperties(FALSE), m_pProperties(NULL), m_bOwnStylesMap(FALSE),
      m_pStylesMap(NULL), m_bOwnData(FALSE), m_pData(NULL), m_bOwnPrintDevice(FALSE), m_pPrintDevice(NULL),
      m_nTransactionLevel(0), UndoEnabled(TRUE), m_UndoList(10), m_RedoList(10), LockUpdate(0),
      m_bEnableHints(TRUE), m_nDefaultHeight(1200), m_nDefaultWidth(10000), m_nDisplayFlags(0),
      m_nCellOffset(m_pAppData->m_nCellOffset), m_wSharedZoom(m_pAppData->m_wSharedZoom), FrozenColsInfo(),
      FrozenRowsInfo(), m_nLastSortedCol(-1), m_nLastSortedRow(-1), m_nSortDirection(0), m_nDirectCopyMode(0),
      CutPending(0), m_nOwnedObjectState(0), m_mapKeyed(10)
{
    // The hash tables are sized while the maps are still empty, before the first entries go in.
    m_RowHeights.InitHashTable(1021);
    m_ColWidths.InitHashTable(257);
    // Key 0 gets an entry of its own, so it does not use the defaults: 1400 against a height of
    // 1200, and 6000 against a width of 10000.
    m_RowHeights.SetAt(0, 1400);
    m_ColWidths.SetAt(0, 6000);
    // Leaves the pool NULL when the feature is not installed yet; UpdateCoveredCellPool tries
    // again.
    CreateCoveredCellPool();
}

CGXGridParam::~CGXGridParam()
{
    DeleteCommands(m_UndoList);
    DeleteCommands(m_RedoList);
    delete m_pCoveredCellPool;
    // The loop takes each slot by reference so that the member itself is cleared. Unused slots are
    // NULL, which delete accepts.
    for (CObject*& p : m_apPools) {
        delete p;
        p = NULL;
    }
    // The arrays hold untyped pointers. The cast lets the virtual destructor run, so whatever is
    // stored in them must be a CObject.
    for (CPtrArray* pArray : {&m_apOwnedObjects, &m_apOwnedObjects2}) {
        for (int i = 0; i < pArray->GetSize(); i++)
            delete static_cast<CObject*>(pArray->GetAt(i));
        pArray->RemoveAll();
    }
    // Borrowed objects, whose flag is FALSE, are left to their owner here and below.
    if (m_bOwnStylesMap)
        delete m_pStylesMap;
    if (m_bOwnProperties)
        delete m_pProperties;
    if (m_bOwnData)
        delete m_pData;
    if (m_bOwnPrintDevice)
        delete m_pPrintDevice;
}

void CGXGridParam::Serialize(CArchive& ar)
{
    if (CGXAbstractGridDocSerializeImp* p = m_pAppData->m_pDocSerializeImp)
        p->SerializeParam(this, ar);
}

CGXGridParam& CGXGridParam::Assign(const CGXGridParam& src)
{
    CGXAbstractGridParamCopyOperatorImp* p = m_pAppData->m_pParamCopyOperatorImp;
    // Assigning an object to itself is skipped, so the copy feature gets two distinct objects.
    if (p != NULL && &src != this)
        p->CopyParam(*this, src);
    return *this;
}

template <class T>
void CGXGridParam::Replace(T*& pHeld, BOOL& bOwnHeld, T* pNew, BOOL bOwn)
{
    // Handing back the object already held must not delete it.
    if (bOwnHeld && pHeld != pNew)
        delete pHeld;
    pHeld = pNew;
    // The flag is taken over even when the pointer is unchanged, so giving the held object again
    // with bOwn FALSE releases ownership without deleting it.
    bOwnHeld = bOwn;
}

void CGXGridParam::SetProperties(CGXProperties* pProperties, BOOL bOwn) { Replace(m_pProperties, m_bOwnProperties, pProperties, bOwn); }

void CGXGridParam::SetStylesMap(CGXStylesMap* pStylesMap, BOOL bOwn) { Replace(m_pStylesMap, m_bOwnStylesMap, pStylesMap, bOwn); }

void CGXGridParam::SetData(CGXData* pData, BOOL bOwn) { Replace(m_pData, m_bOwnData, pData, bOwn); }

void CGXGridParam::SetPrintDevice(CObject* pPrintDevice, BOOL bOwn) { Replace(m_pPrintDevice, m_bOwnPrintDevice, pPrintDevice, bOwn); }

// Each command leaves the list before it is deleted, so the list does not hold a dead pointer. An
// empty list is left as it is.
void CGXGridParam::DeleteCommands(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void CGXGridParam::EmptyRedoList() { DeleteCommands(m_RedoList); }

void CGXGridParam::CreateCoveredCellPool()
{
    // An existing pool is kept, which makes repeated calls harmless and avoids leaking the first
    // one.
    if (m_pCoveredCellPool != NULL)
        return;
    if (CGXAbstractCoveredCellPoolImp* p = m_pAppData->m_pCoveredCellPoolImp)
        m_pCoveredCellPool = p->CreatePool();
}

void CGXGridParam::UpdateCoveredCellPool()
{
    // A feature installed after construction finds no pool yet: make it before rebuilding.
    CreateCoveredCellPool();
    // m_CoveredCellsList is the source and the pool is derived from it, so call this after
    // changing the list.
    CGXAbstractCoveredCellPoolImp* p = m_pAppData->m_pCoveredCellPoolImp;
    if (p != NULL && m_pCoveredCellPool != NULL)
        p->UpdatePool(m_pCoveredCellPool, m_CoveredCellsList);
}
