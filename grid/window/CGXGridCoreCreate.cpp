// Life cycle of the engine: construction (defaults, feature installation), InitGridCore (scratch
// styles, parameter object, properties, styles map, data, initial state), destruction, and the
// small settings of the core (printing, grid rectangle, read-only switch, modified mark).
// Entry points: CGXGridCore::CGXGridCore, InitGridCore, ~CGXGridCore.
#include "CGXGridCore.h"

#include "CGXData.h"
#include "CGXGridCellTips.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXPaintBuffer.h"
#include "GXVirtualTarget.h"

#include <algorithm>
#include <map>
#include <vector>

#include "GXGridCoreLinks.h"

namespace {

// Grids are listed under the objects they share (parameter object, properties, styles map, data),
// in the engine's window lists, so that grids on one parameter object find each other.
std::map<const void*, std::vector<void*>>& GridLists()
{
    return GXGetAppData()->m_mapKeyedWindows;
}

void GXListGridUnder(const void* pKey, CGXGridCore* pGrid)
{
    if (!pKey)
        return;
    std::vector<void*>& grids = GridLists()[pKey];
    if (std::find(grids.begin(), grids.end(), pGrid) == grids.end())
        grids.push_back(pGrid);
}

// A document is about to be loaded into the parameter object pKey: every grid on it stores its
// edit (each its own, without hints: the grids on one object need not be views of a document).
BOOL GXStoreEditsOfGridsOn(const void* pKey)
{
    const auto it = GridLists().find(pKey);
    if (it == GridLists().end())
        return TRUE;
    const std::vector<void*> grids = it->second; // a store may change the lists
    for (void* pGrid : grids)
        if (!static_cast<CGXGridCore*>(pGrid)->TransferCurrentCell(TRUE, GX_UPDATENOW, FALSE))
            return FALSE;
    return TRUE;
}

void GXReinitControl(CGXControl* pControl, ROWCOL nRow, ROWCOL nCol)
{
    if (pControl)
        pControl->Init(nRow, nCol);
}

} // namespace

BOOL CGXGridCore::s_bNoFeatures = FALSE;

CGXGridCore::CGXGridCore(CWnd* pGridWnd, CDocument* pGridDoc, CWnd* pViewContext)
    : m_pAppData(GXGetAppData()), m_pGridWnd(pGridWnd), m_pGridDoc(pGridDoc), m_pViewContext(pViewContext)
{
#ifdef _WIN32
    m_cxBorder = ::GetSystemMetrics(SM_CXBORDER);
    m_cyBorder = ::GetSystemMetrics(SM_CYBORDER);
    m_cxFrame = ::GetSystemMetrics(SM_CXFRAME);
    m_cyFrame = ::GetSystemMetrics(SM_CYFRAME);
    m_hDefaultCursor = ::LoadCursor(nullptr, IDC_ARROW);
#endif
    GXNoteOwnTable(this); // so that the sums of sizes see a derived grid's own GetRowHeight
    m_bNoFeatures = s_bNoFeatures;
    if (m_bNoFeatures)
        return;
    if (CGXAbstractControlFactory* pFactory = GetControlFactory())
        pFactory->InstallGridFeatures(this);
}

CGXAbstractControlFactory* CGXGridCore::GetControlFactory()
{
    CGXGridGlobals* pAppData = GXGetAppData();
    return pAppData ? pAppData->m_pControlFactory : nullptr;
}

CGXGridCore::~CGXGridCore()
{
    // The controls' windows go first: the focus and other messages their destruction sends to the
    // grid still find its cell tip, features and parameter object. The grid counts as not set up
    // from here on, so that those messages make no new control; the process forgets it last, after
    // anything that could make it the active grid again.
    m_bInitDone = FALSE;
    DeleteControls();
    delete m_pCellTip;
    m_pCellTip = nullptr;
    DeleteFeatures();
    ReleasePlugins();
    ReleaseParam();
    ForgetProcessState();
    DeleteStyles();
}

void CGXGridCore::DeleteFeatures()
{
    for (INT_PTR i = 0; i < m_apFeatures.GetSize(); i++)
        delete (CGXGridFeatureImp*)m_apFeatures[i];
    m_apFeatures.RemoveAll();
}

void CGXGridCore::ReleaseParam()
{
    GXRemoveFromWindowLists(this);
    if (m_bOwnParam)
        delete m_pParam;
    m_pParam = nullptr;
    m_bOwnParam = FALSE;
}

void CGXGridCore::DeleteControls()
{
    // Every control the core owns once: those in the map, the default and retired ones.
    CMapPtrToPtr owned;
    for (POSITION pos = m_ControlMap.GetStartPosition(); pos;) {
        WORD nID = 0;
        void* pControl = nullptr;
        m_ControlMap.GetNextAssoc(pos, nID, pControl);
        if (pControl)
            owned.SetAt(pControl, pControl);
    }
    if (m_pDefaultControl)
        owned.SetAt(m_pDefaultControl, m_pDefaultControl);
    for (POSITION pos = m_RetiredControls.GetHeadPosition(); pos;) {
        void* pControl = m_RetiredControls.GetNext(pos);
        owned.SetAt(pControl, pControl);
    }
    m_ControlMap.RemoveAll();
    m_RetiredControls.RemoveAll();
    m_pDefaultControl = m_pLastControl = m_pCurrentControl = nullptr;
    for (POSITION pos = owned.GetStartPosition(); pos;) {
        void* pKey = nullptr;
        void* pControl = nullptr;
        owned.GetNextAssoc(pos, pKey, pControl);
        delete (CGXControl*)pControl;
    }
}

void CGXGridCore::DeleteStyles()
{
    delete m_pStyleScratch;
    delete m_pStyleScratch3;
    m_pStyleScratch = m_pStyleScratch3 = nullptr;
    m_cellStyles.Empty(FALSE, [](CGXStyle* pStyle) { delete pStyle; });
    delete m_pCurrentCellStyle;
    m_pCurrentCellStyle = nullptr;
    while (!m_StylePool.IsEmpty())
        delete (CGXStyle*)m_StylePool.RemoveHead();
}

void CGXGridCore::InitGridCore()
{
#ifdef _WIN32
    // Grids need the engine started: it registers the grid's window classes.
    WNDCLASS wc;
    if (!::GetClassInfo(AfxGetInstanceHandle(), "GXWND", &wc))
        AfxThrowNotSupportedException();
#endif
    if (!m_pStyleScratch)
        m_pStyleScratch = CreateStyle();
    if (!m_pStyleScratch3)
        m_pStyleScratch3 = CreateStyle();
    m_pStyleClass = m_pStyleScratch->GetRuntimeClass();

    if (!m_pParam) {
        m_pParam = new CGXGridParam;
        m_bOwnParam = TRUE;
    }
    GXListGridUnder(m_pParam, this);
    m_pAppData->m_pfnStoreEditsBeforeLoad = GXStoreEditsOfGridsOn;

    if (!m_pParam->GetProperties()) {
        CGXProperties* pProperties = new CGXProperties;
        pProperties->AddDefaultUserProperties();
        pProperties->ReadProfile();
        m_pParam->SetProperties(pProperties, TRUE);
    }
    GXListGridUnder(m_pParam->GetProperties(), this);

    if (!m_pParam->GetStylesMap()) {
        CGXStylesMap* pStylesMap = new CGXStylesMap;
        pStylesMap->CreateStandardStyles();
        pStylesMap->ReadProfile();
        m_pParam->SetStylesMap(pStylesMap, TRUE);
    }
    GXListGridUnder(m_pParam->GetStylesMap(), this);
    LookupBaseStyles();
    RegisterDefaultControl();

    if (!m_pParam->GetData()) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(m_strDataClassName);
        CObject* pObject = pClass ? pClass->CreateObject() : nullptr;
        CGXData* pData = dynamic_cast<CGXData*>(pObject);
        if (!pData) {
            delete pObject;
            pData = new CGXData;
        }
        pData->InitParam(m_pParam);
        m_pParam->SetData(pData, TRUE);
    }
    GXListGridUnder(m_pParam->GetData(), this);

    SetInitialState();
    m_bInitDone = TRUE;
}

void CGXGridCore::LookupBaseStyles()
{
    CGXStylesMap* pMap = GetStylesMap();
    m_pStyleStandard = m_pStyleColHeader = m_pStyleRowHeader = nullptr;
    if (!pMap)
        return;
    pMap->LookupStyle(pMap->m_wStyleStandard, m_pStyleStandard);
    pMap->LookupStyle(pMap->m_wStyleColHeader, m_pStyleColHeader);
    pMap->LookupStyle(pMap->m_wStyleRowHeader, m_pStyleRowHeader);
    m_pStandardStyleCache = m_pStyleStandard;
    // Sizes are stored in units of the standard font: it is measured as soon as there is a window
    // to measure it in (at set-up, and when the standard style or the styles map changes), before
    // a size is set in those units, not first when the focus comes.
    if (GetGridHwnd() != nullptr)
        RecalcStandardFontMeasures();
}

void CGXGridCore::RegisterDefaultControl()
{
    if (m_pDefaultControl)
        return;
    CGXAbstractControlFactory* pFactory = GetControlFactory();
    if (CGXControl* pControl = pFactory ? pFactory->CreateControl(GX_IDS_CTRL_EDIT, this) : nullptr)
        RegisterControl(GX_IDS_CTRL_EDIT, pControl, TRUE, FALSE);
}

void CGXGridCore::GetGridsListedUnder(const void* pKey, CPtrArray& grids)
{
    grids.RemoveAll();
    auto it = GridLists().find(pKey);
    if (it != GridLists().end())
        for (void* pGrid : it->second)
            grids.Add(pGrid);
}

void CGXGridCore::SetInitialState()
{
    // Frozen band, top-left origin, no current cell yet, nothing selected beyond the stored list.
    m_nTopRow = GetFrozenRows() + 1;
    m_nLeftCol = GetFrozenCols() + 1;
    m_nPrintTopRow = m_nTopRow;
    m_nPrintLeftCol = m_nLeftCol;
    m_bCurrentCellSet = FALSE;
    m_nCurrentRow = m_nCurrentCol = 0;
    m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
}

void CGXGridCore::SetParam(CGXGridParam* pParam, BOOL bOwn)
{
    if (pParam == m_pParam) {
        m_bOwnParam = bOwn && pParam;
        return;
    }
    ReleaseParam();
    m_pParam = pParam;
    m_bOwnParam = bOwn && pParam;
    if (m_bInitDone && m_pParam) {
        GXListGridUnder(m_pParam, this);
        LookupBaseStyles(); // its standard font converts the sizes from now on
    }
}

CGXData* CGXGridCore::GetData() const
{
    return m_pParam ? m_pParam->GetData() : nullptr;
}

CGXProperties* CGXGridCore::GetProperties() const
{
    return m_pParam ? m_pParam->GetProperties() : nullptr;
}

CGXStylesMap* CGXGridCore::GetStylesMap() const
{
    return m_pParam ? m_pParam->GetStylesMap() : nullptr;
}

void CGXGridCore::SetPrinting(BOOL bPrinting, BOOL bClientRect)
{
    // What is being typed goes into the cell before it is printed.
    if (bPrinting && IsCurrentCellActive()) {
        CGXControl* pControl = GetCurrentCellControl();
        TransferCurrentCell(TRUE, 0, FALSE);
        if (pControl)
            pControl->SetActive(FALSE);
    }
    m_bPrinting = bPrinting;
    // Cells, grid lines and headers follow the print settings while the grid prints.
    if (CGXProperties* pProp = GetProperties())
        pProp->m_bDisplayFlag6 = bPrinting;
    if (bClientRect) {
        m_rectPrint = GetGridClientRect();
        m_nPrintTopRow = GetFrozenRows() + 1;
        m_nPrintLeftCol = GetFrozenCols() + 1;
    }
}

CRect CGXGridCore::GetGridRect()
{
    CRect rect = m_bPrinting ? m_rectPrint : (m_bGridRectSet ? m_rectGrid : GetGridClientRect());
    if (rect.right < rect.left || rect.bottom < rect.top)
        rect.SetRectEmpty();
    return rect;
}

void CGXGridCore::SetGridRect(BOOL bSet, const CRect* pRect)
{
    m_bGridRectSet = bSet && pRect;
    if (m_bGridRectSet)
        m_rectGrid = *pRect;
}

void CGXGridCore::AddFeature(CGXGridFeatureImp* pFeature)
{
    if (pFeature)
        m_apFeatures.Add(pFeature);
}

void CGXGridCore::ReinitCurrentCellControl()
{
    ROWCOL nRow = 0, nCol = 0;
    if (GetCurrentCell(&nRow, &nCol) && IsCurrentCellActive())
        GXReinitControl(GetCurrentCellControl(), nRow, nCol);
}

void CGXGridCore::ShowScrollBar(UINT nBar, BOOL bShow)
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        ::ShowScrollBar(hWnd, (int)nBar, bShow);
#endif
}

BOOL CGXGridCore::IsReadOnly()
{
    return m_pParam ? m_pParam->m_bReadOnly : FALSE;
}

BOOL CGXGridCore::IsLockReadOnly()
{
    return m_pParam && m_pParam->m_nLockReadOnly != 0;
}

BOOL CGXGridCore::StoreReadOnly(BOOL bReadOnly)
{
    if (!m_pParam)
        return FALSE;
    m_pParam->m_bReadOnly = bReadOnly;
    return TRUE;
}

BOOL CGXGridCore::SetReadOnly(BOOL bReadOnly)
{
    const BOOL bWas = m_pParam != NULL && m_pParam->m_bReadOnly;
    if (bReadOnly && !bWas && m_pParam != NULL) {
        // What the user has typed is stored while the grid still takes it; a text the cell
        // refuses stays in the edit, and the grid stays writable.
        CGXControl* pControl = IsCurrentCellActive() ? GetCurrentCellControl() : NULL;
        if (pControl != NULL && pControl->GetModify() && !(pControl->Store() && pControl->OnEndEditing()))
            return FALSE;
    }
    if (!StoreReadOnly(bReadOnly))
        return FALSE;
    // The switch unchanged: the current cell and its edit stay as they are.
    if ((bReadOnly != FALSE) == bWas)
        return TRUE;
    EmptyCurrentCellStyle(); // it is marked read-only with the grid
    CGXControl* pControl = IsCurrentCellActive() ? GetCurrentCellControl() : NULL;
    if (!bReadOnly && pControl != NULL && pControl->GetModify()) {
        // Made writable: an edit the user began goes on; the cell is only drawn anew.
        pControl->FreeStyle();
        pControl->Refresh();
    } else {
        ReinitCurrentCellControl();
    }
    // The other views of the document share the switch: their current cells are set up anew.
    if (m_pUpdateHintImp && m_bHintsEnabled)
        m_pUpdateHintImp->HintReinitCurrentCellControl(this);
    return TRUE;
}

void CGXGridCore::SetModifiedFlag(BOOL bModified)
{
#ifdef _WIN32
    if (m_pGridDoc && m_bSetModifiedFlag)
        m_pGridDoc->SetModifiedFlag(bModified);
#endif
}

int CGXGridCore::GetUserResizeState(int* pnMode, ROWCOL* pnIndex)
{
    if (pnMode)
        *pnMode = m_nUserResizeMode;
    if (pnIndex)
        *pnIndex = m_nUserResizeIndex;
    return m_nUserResizeState;
}

BOOL CGXGridCore::LockUpdate(BOOL bLock)
{
    if (!m_pParam)
        return FALSE;
    BOOL bOld = m_pParam->LockUpdate != 0;
    m_pParam->LockUpdate = bLock ? 1 : 0;
    return bOld;
}

void CGXGridCore::UpdateAllViews(CWnd* pSender, LPARAM lHint, CObject* pHint)
{
#ifdef _WIN32
    if (m_pGridDoc && m_bSetModifiedFlag)
        m_pGridDoc->UpdateAllViews((CView*)pSender, lHint, pHint);
#endif
}

void CGXGridCore::SendHint(LPARAM lHint)
{
    if (m_pUpdateHintImp && m_bHintsEnabled)
        m_pUpdateHintImp->HintGeneric(this, lHint);
}
