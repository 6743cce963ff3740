// Focus, activation, size and the other window messages the grid window forwards, the private
// messages (record navigation, paint lock, parameter word), the dialog code and the plug-in walk.
// Entry points: OnActivateGrid, CanLeaveGrid, OnSetFocus/OnKillFocus, OnMouseActivate, OnSize,
// GetDlgCodeFor, DispatchToPlugins, EnableCellTips.
#include "CGXGridCore.h"
#include "CGXGridDC.h"

#include "CGXControl.h"
#include "CGXGridCellTips.h"
#include "CGXGridParam.h"
#include "CGXPluginComponent.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXDrawHelpers.h"
#include "GXPaintBuffer.h"
#include "GXSysColorCache.h"
#include "GXFlagScope.h"
#ifdef _WIN32
#include "CGXTabWndInterface.h"
#endif

namespace {

// Process-wide: the grid activated last, and the open drop-down window with its owner.
CGXGridCore* g_pActiveGrid = nullptr;
CWnd* g_pDropDownWnd = nullptr;
CWnd* g_pDropDownOwner = nullptr;

const UINT kCancelMode = 0x1F;     // WM_CANCELMODE
const UINT kClose = 0x10;          // WM_CLOSE
const UINT kFirstKeyMessage = 0x100; // WM_KEYDOWN
const UINT kLastKeyMessage = 0x108;  // WM_KEYLAST
const int kActivateOnFocus = 4;    // bit of the parameter object's activation flags
// Messages a queue can gain while keys are discarded (auto-repeat): the walk stops after these.
const int kMaxDiscardedKeys = 256;

#ifdef _WIN32
HWND FocusHwnd() { return ::GetFocus(); }
BOOL IsLiveVisible(HWND hWnd) { return hWnd && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd); }
#else
HWND FocusHwnd() { return nullptr; }
BOOL IsLiveVisible(HWND) { return FALSE; }
#endif

} // namespace

// ---- activation and validation ----

BOOL CGXGridCore::OnActivateGrid(BOOL bActive)
{
    SendGridMessage(kCancelMode);
    if (!bActive && m_bValidating)
        return FALSE;
    if (bActive)
        g_pActiveGrid = this;
    m_bClicked = bActive;
    if (m_bValidating || m_bActivationLock || !m_bInitDone || !m_pParam)
        return FALSE;
    if (!bActive)
        SendGridMessage(kCancelMode);
    BOOL bResult = TRUE;
    ROWCOL nRow = 0, nCol = 0;
    CGXControl* pControl = GetCurrentCell(&nRow, &nCol) ? GetControl(nRow, nCol) : nullptr;
    if (pControl && !bActive && pControl->IsActive())
        bResult = DeactivateCurrentControl(pControl, nRow, nCol);
    else if (pControl && !bActive)
        RedrawRowCol(nRow, nCol, nRow, nCol, GX_INVALIDATE, FALSE);
    else if (pControl) {
        if (m_pParam->m_wActivateCell & kActivateOnFocus)
            pControl->SetActive(TRUE);
        pControl->Refresh();
    }
    if (bActive) {
        RecalcStandardFontMeasures();
        UpdateScrollbars(TRUE, FALSE);
    }
    m_nRememberedClientWidth = m_nRememberedClientHeight = 0;
    return bResult;
}

BOOL CGXGridCore::DeactivateCurrentControl(CGXControl* pControl, ROWCOL nRow, ROWCOL nCol)
{
    if (!CanChangeCurrentCell(0, nRow, nCol, nRow, nCol))
        return FALSE;
    // A value that cannot be stored stays in the active control: nothing typed is lost.
    if (pControl->GetModify() && !(pControl->Store() && pControl->OnEndEditing()))
        return TRUE;
    pControl->SetActive(FALSE);
    pControl->SetModify(FALSE);
    pControl->Refresh();
    return TRUE;
}

BOOL CGXGridCore::CanLeaveGrid(BOOL bFlag)
{
    if (bFlag)
        return TRUE;
    GXFlagScope validating(m_bValidating, TRUE);
    ROWCOL nRow = 0, nCol = 0;
    CGXControl* pControl = GetCurrentCell(&nRow, &nCol) ? GetControl(nRow, nCol) : nullptr;
    if (!pControl || !pControl->IsActive())
        return TRUE;
    const HWND hFocus = FocusHwnd();
    const BOOL bFocusInGrid = hFocus && (hFocus == GetGridHwnd() || IsGridWindowChildHwnd(hFocus));
    if (bFocusInGrid && hFocus != GetGridHwnd())
        DiscardKeyMessages(hFocus);
    if (pControl->OnValidate())
        return TRUE;
    if (m_strWarningText.IsEmpty() && pControl->IsActive() && IsLiveVisible(hFocus)) {
        SetFocusHwnd(hFocus);
        if (bFocusInGrid)
            m_bClicked = TRUE;
    }
    DisplayWarningText();
    m_bRefreshOnFocus = TRUE;
    return FALSE;
}

CGXGridCore* CGXGridCore::GetActiveGrid()
{
    return g_pActiveGrid;
}

// ---- focus ----

void CGXGridCore::OnSetFocus(CWnd* pOldWnd)
{
    // While the current cell changes or its warning box is up, focus moves belong to that.
    if (m_bIgnoreFocus || m_bInTransition)
        return;
    if (!pOldWnd || !IsGridWindowChild(pOldWnd))
        OnActivateGrid(TRUE);
    m_pFocusWnd = pOldWnd;
    if (m_bRefreshOnFocus) {
        if (CGXControl* pControl = GetCurrentCellControl())
            pControl->Refresh();
        m_bRefreshOnFocus = FALSE;
    }
}

void CGXGridCore::OnKillFocus(CWnd* pNewWnd)
{
    m_bFocusLost = TRUE;
    CancelCellTip();
    if (m_bIgnoreFocus || m_bInTransition || (pNewWnd && pNewWnd == m_pGridWnd))
        return;
    if (pNewWnd && IsGridWindowChild(pNewWnd))
        return;
    OnActivateGrid(FALSE);
}

BOOL CGXGridCore::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage, int& nResult)
{
    const UINT kClient = 1;        // HTCLIENT
    const int kActivateAndEat = 2; // MA_ACTIVATEANDEAT
    if (m_pParam && m_pParam->m_bViewFocus && nHitTest == kClient && IsGridView() && m_pFocusWnd != m_pGridWnd &&
        !IsGridWindowChild(m_pFocusWnd)) {
        SetFocusHwnd(GetGridHwnd());
        m_pFocusWnd = m_pGridWnd;
        nResult = kActivateAndEat;
        return TRUE;
    }
    if (CGXControl* pControl = GetCurrentCellControl())
        if (pControl->OnGridMouseActivate(pDesktopWnd, nHitTest, nMessage, nResult))
            return TRUE;
    // A click into the grid's client area gives it the focus unless the focus is already in it.
    const HWND hFocus = FocusHwnd();
    if (m_bInitDone && nHitTest == kClient && HasGridWindow() && hFocus != GetGridHwnd() &&
        !IsGridWindowChildHwnd(hFocus))
        SetFocusHwnd(GetGridHwnd());
    return FALSE;
}

// ---- size and visibility ----

BOOL CGXGridCore::OnSize(UINT nType, int cx, int cy)
{
    m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
    // A smaller window does not keep a paint buffer of the larger one.
    if (m_pPaintBuffer && m_nDrawNesting == 0 && m_pPaintBuffer->IsLargerThan(cx, cy))
        m_pPaintBuffer.reset();
    const UINT kRestored = 0, kMaximized = 2;
    if (nType == kMaximized)
        UpdateScrollbars();
    const BOOL bMaximized = IsParentFrameMaximized();
    if (nType != kRestored) {
        m_bParentMaximized = bMaximized;
        return TRUE;
    }
    if (m_bPaintLock) {
        if (bMaximized == m_bParentMaximized)
            ValidateGridWindow();
        return TRUE;
    }
    ReadSplitterPane();
    const BOOL bNested = m_bInSize;
    GXFlagScope inSize(m_bInSize, TRUE);
    const CRect rectWnd = GetGridWindowRect();
    if (m_bSmartResize && !bNested && HasGridParent() && m_nRememberedClientWidth > 0 &&
        m_nRememberedClientHeight > 0 && rectWnd.TopLeft() == m_rectRememberedWindow.TopLeft() &&
        !m_bScrollbarUpdating)
        RepaintResized(cx, cy, bMaximized != m_bParentMaximized);
    if (m_bInitDone && m_bCellTipsEnabled && m_pCellTip)
        m_pCellTip->Reposition();
    if (m_bInitDone && !m_bScrollbarUpdating) {
        RecalcStandardFontMeasures();
        if (m_bSmartResize)
            UpdateGridWindow();
        UpdateScrollbars();
    }
    RememberClientSize(cx, cy, rectWnd);
    m_bParentMaximized = bMaximized;
    return TRUE;
}

void CGXGridCore::RepaintResized(int cx, int cy, BOOL bMaximizedChanged)
{
    // Sizes that follow the window change every cell: no strip would be enough.
    if (bMaximizedChanged || m_bFitRowsToWindow || m_bFitColsToWindow) {
        InvalidateGridRect(nullptr, TRUE);
        UpdateGridWindow();
        return;
    }
    // The window keeps what it already had to repaint (earlier changes, the area the resize
    // uncovered); the strips add the cells the old edge cut.
    CRect aStrips[2];
    const int nStrips = CalcResizeStrips(m_nRememberedClientWidth, m_nRememberedClientHeight, cx, cy, aStrips);
    for (int i = 0; i < nStrips; i++) {
        InvalidateGridRect(&aStrips[i], FALSE);
        UpdateGridWindow();
    }
}

int CGXGridCore::CalcResizeStrips(int nOldWidth, int nOldHeight, int nNewWidth, int nNewHeight, CRect* aStrips)
{
    // Only a side that grew uncovers anything. A cell cut by the old edge is redrawn whole: its
    // text and borders were clipped there.
    int nStrips = 0;
    if (nNewWidth > nOldWidth) {
        int nLeft = nOldWidth;
        if (CalcClientColFromX(CPoint(nOldWidth, 0), &nLeft) == (ROWCOL)-1 || nLeft > nOldWidth || nLeft < 0)
            nLeft = nOldWidth;
        aStrips[nStrips++] = CRect(nLeft, 0, nNewWidth, nNewHeight);
    }
    if (nNewHeight > nOldHeight) {
        int nTop = nOldHeight;
        if (CalcClientRowFromY(CPoint(0, nOldHeight), &nTop) == (ROWCOL)-1 || nTop > nOldHeight || nTop < 0)
            nTop = nOldHeight;
        aStrips[nStrips++] = CRect(0, nTop, nNewWidth, nNewHeight);
    }
    return nStrips;
}

void CGXGridCore::RememberClientSize(int cx, int cy, const CRect& rectWnd)
{
    if (!IsGridWindowVisible()) {
        m_nRememberedClientWidth = m_nRememberedClientHeight = 0;
        return;
    }
    // Less the room of a scroll bar the grid may show, which may come or go with the new size;
    // never below 0.
    const DWORD dwStyle = GetGridWindowStyle();
    const DWORD kVScroll = 0x00200000, kHScroll = 0x00100000; // WS_VSCROLL, WS_HSCROLL
    const int nWidth = cx - ((dwStyle & kVScroll) ? GetSystemMetricValue(2 /*SM_CXVSCROLL*/) : 0);
    const int nHeight = cy - ((dwStyle & kHScroll) ? GetSystemMetricValue(3 /*SM_CYHSCROLL*/) : 0);
    m_nRememberedClientWidth = nWidth > 0 ? nWidth : 0;
    m_nRememberedClientHeight = nHeight > 0 ? nHeight : 0;
    m_rectRememberedWindow = rectWnd;
}

namespace {

// Which standard font the measures are of; never 0 (the "none measured" mark).
unsigned long long StandardFontKey(CGXGridCore* pGrid)
{
    CGXStylesMap* pMap = pGrid->GetStylesMap();
    CGXStyle* pStandard = nullptr;
    if (!pMap || !pMap->LookupStyle(pMap->m_wStyleStandard, pStandard) || !pStandard || !pStandard->GetIncludeFont())
        return 1;
    const CGXFont& font = pStandard->GetFont();
    return ((unsigned long long)((font.m_dw1 & ~1u) | 1u) << 32) | font.m_dw2;
}

} // namespace

BOOL CGXGridCore::MeasureChangedStandardFont()
{
    if (m_bPrinting || GetGridHwnd() == nullptr || StandardFontKey(this) == m_nMeasuredFont)
        return FALSE;
    const int nWidth = m_nFontWidth, nHeight = m_nFontHeight;
    RecalcStandardFontMeasures();
    return nWidth != m_nFontWidth || nHeight != m_nFontHeight;
}

void CGXGridCore::RecalcStandardFontMeasures()
{
    const unsigned long long nFont = StandardFontKey(this);
    int nWidth = 0, nHeight = 0;
    {
        CGXGridDC dc(this);
        CDC* pDC = dc.Get();
#ifdef _WIN32
        // The grid's DC holds the standard font at the zoom, while the measures are those at
        // 100 % (converting sizes applies the zoom): a zoomed grid measures the font at 100 %.
        const CGXStyle* pStandard = GetZoom() != 100 ? GetStandardStyle() : nullptr;
        LOGFONT lf;
        CFont font;
        if (pDC && pDC->m_hDC && pStandard && pStandard->GetIncludeFont() &&
            font.CreateFontIndirect(&pStandard->GetFont().GetLogFontZoomed(lf, 100))) {
            const HGDIOBJ hOld = pDC->SelectObject(font.m_hObject);
            CalcCharSize(pDC, nWidth, nHeight);
            pDC->SelectObject(hOld);
        } else
#endif
            CalcCharSize(pDC, nWidth, nHeight);
    }
    // Row heights and column widths are divided out by these: a font that measures nothing keeps
    // the previous measures.
    if (nWidth > 0 && nHeight > 0) {
        m_nFontWidth = nWidth;
        m_nFontHeight = nHeight;
        m_nMeasuredFont = nFont;
    }
}

BOOL CGXGridCore::OnShowWindow(BOOL bShow, UINT nStatus)
{
    if (!bShow) {
        m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
        m_nRememberedClientWidth = m_nRememberedClientHeight = 0;
    }
    return TRUE;
}

int CGXGridCore::OnDestroy()
{
    CancelCellTip();
    if (g_pDropDownWnd && g_pDropDownOwner && g_pDropDownOwner == m_pGridWnd) {
        CWnd* pDropDown = g_pDropDownWnd;
        g_pDropDownWnd = g_pDropDownOwner = nullptr;
#ifdef _WIN32
        if (HWND hDropDown = pDropDown->GetSafeHwnd())
            ::SendMessage(hDropDown, kClose, 0, 0);
#else
        (void)pDropDown;
#endif
    }
    // A destroyed grid is no longer the one to go back to.
    if (g_pActiveGrid == this)
        g_pActiveGrid = nullptr;
    return 0;
}

void CGXGridCore::ForgetProcessState()
{
    if (g_pActiveGrid == this)
        g_pActiveGrid = nullptr;
    CGXGridDC::Forget(this);
}

void CGXGridCore::DiscardKeyMessages(HWND hWnd)
{
#ifdef _WIN32
    MSG msg;
    for (int i = 0; hWnd && ::IsWindow(hWnd) && i < kMaxDiscardedKeys; i++)
        if (!::PeekMessage(&msg, hWnd, kFirstKeyMessage, kLastKeyMessage, PM_REMOVE | PM_NOYIELD))
            break;
#else
    (void)hWnd;
#endif
}

void CGXGridCore::SetOpenDropDown(CWnd* pDropDownWnd, CWnd* pOwnerWnd)
{
    g_pDropDownWnd = pDropDownWnd;
    g_pDropDownOwner = pDropDownWnd ? pOwnerWnd : nullptr;
}

CWnd* CGXGridCore::GetOpenDropDown()
{
    return g_pDropDownWnd;
}

// ---- colours, settings, dialog code ----

HBRUSH CGXGridCore::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    ROWCOL nRow = 0, nCol = 0;
    if (!GetCurrentCell(&nRow, &nCol))
        return nullptr;
    CGXStyle* pStyle = CreateStyle();
    ComposeStyleRowCol(nRow, nCol, pStyle);
    HBRUSH hBrush = nullptr;
    CGXControl* pControl = GetRegisteredControl(pStyle->GetControl());
    if (pControl && pControl->OnGridCtlColor(pDC, pWnd, nCtlColor)) {
        RecycleStyle(pStyle);
        return nullptr; // the control coloured its window itself
    }
#ifdef _WIN32
    const CGXBrush& brush = pStyle->GetInteriorBrush();
    // A solid brush shows its foreground; a patterned one its background.
    const COLORREF rgbBack = GXResolveColor(brush.GetStyle() == 0 /*solid*/ ? brush.GetColor() : brush.GetBkColor());
    if (pDC && pDC->m_hDC) {
        pDC->SetBkColor(rgbBack);
        pDC->SetTextColor(GXResolveColor(pStyle->GetTextColor()));
    }
    if (CBrush* pBrush = LookupBrush(brush))
        hBrush = (HBRUSH)pBrush->m_hObject;
#else
    (void)pDC;
#endif
    RecycleStyle(pStyle);
    return hBrush;
}

UINT CGXGridCore::OnGetDlgCode(UINT nCode)
{
    // Arrows, tab and characters go to the grid.
    return nCode | 0x83;
}

UINT CGXGridCore::GetDlgCodeFor(UINT nDefaultCode, UINT nMessage, WPARAM wKey, BOOL bShift)
{
    const UINT nCode = OnGetDlgCode(nDefaultCode);
    const UINT kKeyDown = 0x100, kTab = 0x09;
    if (nMessage != kKeyDown || wKey != kTab || !TabLeavesGrid(bShift))
        return nCode;
    // DLGC_WANTTAB, DLGC_WANTALLKEYS, DLGC_WANTMESSAGE: the dialog moves the focus on.
    return nCode & ~(0x02u | 0x04u);
}

BOOL CGXGridCore::TabLeavesGrid(BOOL bShift)
{
    // The grid keeps Tab while the current cell can move along its row; at the row's end (or
    // without a current cell) Tab goes on to the dialog's next control, when the cell lets go.
    ROWCOL nRow = 0, nCol = 0;
    if (GetCurrentCell(&nRow, &nCol)) {
        const ROWCOL nFirst = GetHeaderCols() + 1;
        const BOOL bAtEnd = bShift ? nCol <= nFirst : nCol >= GetColCount();
        if (!bAtEnd)
            return FALSE;
    }
    return CanLeaveGrid(FALSE);
}

void CGXGridCore::OnWinIniChange(LPCTSTR pszSection)
{
    if (m_nDrawNesting == 0)
        m_pPaintBuffer.reset(); // made again for the new settings
    RecalcStandardFontMeasures();
    CPtrArray controls;
    GetGridControls(controls);
    for (INT_PTR i = 0; i < controls.GetSize(); i++)
        ((CGXControl*)controls[i])->OnGridWinIniChange(pszSection);
    InvalidateGridRect(nullptr, TRUE);
}

void CGXGridCore::OnSysColorChange()
{
    GXGetSysColorCache()->Refresh();
    FreeObjectCache(); // cached brushes and pens hold the old colours
    if (m_nDrawNesting == 0)
        m_pPaintBuffer.reset();
    CPtrArray controls;
    GetGridControls(controls);
    for (INT_PTR i = 0; i < controls.GetSize(); i++)
        ((CGXControl*)controls[i])->OnGridSysColorChange();
    InvalidateGridRect(nullptr, TRUE);
}

void CGXGridCore::GetGridControls(CPtrArray& controls)
{
    // The registered controls and the ones added to the grid, each once.
    auto add = [&controls](void* pControl) {
        for (INT_PTR i = 0; i < controls.GetSize(); i++)
            if (controls[i] == pControl)
                return;
        if (pControl)
            controls.Add(pControl);
    };
    for (POSITION pos = m_ControlMap.GetStartPosition(); pos;) {
        WORD nId = 0;
        void* pControl = nullptr;
        m_ControlMap.GetNextAssoc(pos, nId, pControl);
        add(pControl);
    }
    add(m_pDefaultControl);
    for (POSITION pos = m_CellControls.GetHeadPosition(); pos;)
        add(m_CellControls.GetNext(pos));
}

// The auto-scroll's ticks reach its plug-in before the grid (DispatchToPlugins).
BOOL CGXGridCore::OnTimer(UINT_PTR nIDEvent)
{
    return m_pCellTip && m_pCellTip->OnGridTimer(nIDEvent);
}

// ---- commands, pre-translation, plug-ins ----

LRESULT CGXGridCore::ForwardCommandToControl(WPARAM wParam, LPARAM lParam)
{
    CGXControl* pControl = GetCurrentCellControl();
    return pControl ? pControl->OnCommand(wParam, lParam) : 0;
}

BOOL CGXGridCore::PreTranslateGridMessage(tagMSG* pMsg)
{
    if (!m_bInitDone || !IsGridWindowVisible())
        return FALSE;
    if (m_bCellTipsEnabled && m_pCellTip && m_pCellTip->OnGridPreTranslateMessage(pMsg))
        return TRUE;
    CGXControl* pControl = GetCurrentCellControl();
    return pControl && pControl->OnGridPreTranslateMessage(pMsg);
}

BOOL CGXGridCore::OnGridCommand(WPARAM wParam, LPARAM lParam)
{
    // Notifications of the current cell's own windows go to its control.
    return lParam && IsGridWindowChildHwnd((HWND)lParam) && ForwardCommandToControl(wParam, lParam);
}

BOOL CGXGridCore::OnGridCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    return FALSE;
}

BOOL CGXGridCore::DispatchToPlugins(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A plug-in added before the window existed takes its handle with the window's first message.
    if (HWND hWnd = GetGridHwnd()) {
        for (POSITION pos = m_Plugins.GetHeadPosition(); pos;) {
            CGXPluginComponent* pPlugin = (CGXPluginComponent*)m_Plugins.GetNext(pos);
            if (pPlugin->GetPluginHwnd() != hWnd)
                pPlugin->PlugIn(hWnd);
        }
    }
    if (!m_bInitDone)
        return FALSE;
    for (POSITION pos = m_Plugins.GetHeadPosition(); pos;) {
        CGXPluginComponent* pPlugin = (CGXPluginComponent*)m_Plugins.GetNext(pos);
        pPlugin->HandlePluginMessage(nMessage, wParam, lParam, pResult); // clears both flags first
        if (pPlugin->m_bHandled)
            return TRUE;
        if (pPlugin->m_bStop)
            return FALSE;
    }
    return FALSE;
}

BOOL CGXGridCore::AddPlugin(CGXPluginComponent* pPlugin)
{
    if (!pPlugin)
        return FALSE;
    if (pPlugin->m_pPluginGrid && pPlugin->m_pPluginGrid != this)
        pPlugin->m_pPluginGrid->RemovePlugin(pPlugin);
    pPlugin->m_pPluginGrid = this;
    if (!m_Plugins.Find(pPlugin))
        m_Plugins.AddTail(pPlugin);
    return pPlugin->PlugIn(GetGridHwnd());
}

void CGXGridCore::RemovePlugin(CGXPluginComponent* pPlugin)
{
    if (POSITION pos = m_Plugins.Find(pPlugin))
        m_Plugins.RemoveAt(pos);
    if (pPlugin && pPlugin->m_pPluginGrid == this)
        pPlugin->m_pPluginGrid = nullptr;
}

void CGXGridCore::ReleasePlugins()
{
    // The plug-ins that outlive the grid forget it.
    while (!m_Plugins.IsEmpty())
        RemovePlugin((CGXPluginComponent*)m_Plugins.GetHead());
}

void CGXGridCore::AddCellControl(CGXControl* pControl)
{
    if (pControl && !m_CellControls.Find(pControl))
        m_CellControls.AddTail(pControl);
}

// ---- private messages ----

void CGXGridCore::EnableCellTips(BOOL bEnable)
{
    if (bEnable && !m_pCellTip)
        m_pCellTip = new CGXGridCellTips(this);
    if (!bEnable)
        CancelCellTip();
    m_bCellTipsEnabled = bEnable;
}

void CGXGridCore::CancelCellTip()
{
    if (m_pCellTip)
        m_pCellTip->Cancel();
}

void CGXGridCore::SetPaintLock(BOOL bLock)
{
    m_bPaintLock = bLock;
    if (!bLock)
        InvalidateGridRect(nullptr, TRUE);
}

void CGXGridCore::NavigateRecord(int nRequest, ROWCOL nCount)
{
    static const int anDirection[] = {7, 1, 3, 8};
    if (nRequest >= 0 && nRequest < 4) {
        MoveCurrentCell(anDirection[nRequest], 1, TRUE);
        return;
    }
    if (nRequest != 4)
        return;
    const ROWCOL nRow = CalcRecordRow(nCount);
    PrepareGridExtent(nRow, 0);
    const ROWCOL nRows = GetRowCount(), nCol = GetHeaderCols() + 1, nCols = GetColCount();
    if (nRows <= GetHeaderRows() || nCols < nCol)
        return; // no record row or no data column to go to
    SetCurrentCell(nRow < nRows ? nRow : nRows, nCol, 0x0A);
    SetFocusHwnd(GetGridHwnd());
}

ROWCOL CGXGridCore::CalcRecordRow(ROWCOL nRecord)
{
    // Records count from 1 below the header rows; a record number past the end stops at the
    // last row instead of wrapping around.
    const ROWCOL nHeaders = GetHeaderRows();
    if (nRecord == 0)
        nRecord = 1;
    return nRecord > (ROWCOL)0xFFFFFFFE - nHeaders ? (ROWCOL)0xFFFFFFFE : nHeaders + nRecord;
}

LRESULT CGXGridCore::GetParamWord()
{
    return m_pParam ? (LRESULT)m_pParam->m_nDirectCopyMode : 0;
}

// The sheet's tab was renamed (or is to be read): the text takes the tab's name, and the other
// views of the document rename their tabs after it.
void CGXGridCore::NotifyTextFeature(CString& strText)
{
#ifdef _WIN32
    CWnd* pSheet = m_pViewContext ? m_pViewContext : GetGridWnd();
    if (!pSheet || !pSheet->GetSafeHwnd())
        return;
    CString strName = strText;
    GXGetTabWndInterface()->GetSetTabName(pSheet, strName, FALSE);
    if (strName == strText)
        return;
    strText = strName;
    if (HintsWanted(TRUE))
        m_pUpdateHintImp->HintUpdateSheetName(this, strText);
#else
    (void)strText;
#endif
}
void CGXGridCore::SendNotifyText(CString& strText)
{
    CString* pOuter = m_pNotifyTextSent;
    m_pNotifyTextSent = &strText;
    SendGridMessage(WM_GX_NOTIFYTEXT, 0, (LPARAM)&strText);
    m_pNotifyTextSent = pOuter;
}

CString* CGXGridCore::AcceptNotifyText(LPARAM lParam) const
{
    // Any other value is not known to be a string: a message from elsewhere cannot make the grid
    // read memory it names.
    return lParam != 0 && (LPARAM)m_pNotifyTextSent == lParam ? m_pNotifyTextSent : nullptr;
}

void CGXGridCore::NotifyGridFeatures() {}
