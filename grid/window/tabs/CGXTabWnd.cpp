// The sheet tab window: creation of the shared bars and the beam, layout, proportional resizing,
// the splitter, sheet switching with the sheets' consent, scroll state per tab and label editing.
// A sheet that is a view becomes its frame's active view when it is entered.
#include "CGXTabWnd.h"

#ifdef _WIN32
#include <algorithm>

#include "CGXEditLabelPopup.h"
#include "GXAutoCreateWndProc.h"
#include "GXTabLayout.h"

// Keeps a set of sheet windows in one frame with a shared pair of scroll bars and shows one of
// them, m_pActivePane, at a time. Messages from the beam are checked against its tab list and lead
// to ActivateSheet, which asks the sheets, stores the bars in the tab being left, shows the new
// sheet and loads its bars. Children are positioned in RecalcLayout from m_nBeamWidth, so code
// that changes that width, the strip height or the shown sheet has to call it afterwards. The
// label editor is a short-lived popup held in m_pEditor, which scrolling, resizing, splitter
// dragging and sheet changes close.
IMPLEMENT_DYNCREATE(CGXTabWnd, CWnd)

namespace {
const char kTabWndClass[] = "CGXTabWnd";
const char kFrameClass[] = "GxMdiFrame";

LRESULT CALLBACK GXTabWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return GXAutoCreateWndProc<CGXTabWnd>(hWnd, nMsg, wParam, lParam,
                                          [](CGXTabWnd* pWnd) { pWnd->m_bAutoCreated = TRUE; });
}

// Places a child one pixel outside its cell on every side, unless it is there already.
void Place(HDWP& hdwp, HWND hChild, int x, int y, int cx, int cy)
{
    // DeferWindowPos returns null when it fails, and hdwp is passed by reference, so after one
    // failure the remaining calls for the same batch do nothing.
    if (hChild == nullptr || hdwp == nullptr)
        return;
    // GetWindowRect answers in screen coordinates; both corners are mapped to the parent's client
    // area, the system in which the wanted rectangle is given.
    RECT now;
    ::GetWindowRect(hChild, &now);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), (LPPOINT)&now, 2);
    // A cell at 100,200 of 50 by 16 pixels gives the rectangle 99,199 to 151,217, a window of 52
    // by 18.
    const RECT want = {x - 1, y - 1, x + cx + 1, y + cy + 1};
    if (::EqualRect(&now, &want))
        return;
    hdwp = ::DeferWindowPos(hdwp, hChild, nullptr, want.left, want.top, want.right - want.left,
                            want.bottom - want.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

// The beam is made later from m_pBeamClass, so a derived beam can be substituted before the
// children are created. CreateChildren casts the result statically, so the class must derive from
// CGXTabBeam.
CGXTabWnd::CGXTabWnd() : m_pBeamClass(RUNTIME_CLASS(CGXTabBeam))
{
    ReadSystemSizes();
    m_hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    m_brBackground.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

// The beam's window is destroyed while its object is still whole, so its own handlers can run. If
// this window went first, the beam's handle is already null and only the object is deleted.
CGXTabWnd::~CGXTabWnd()
{
    GXAutoCreatedObjects<CGXTabWnd>().erase(this);
    if (m_pBeam != nullptr && m_pBeam->m_hWnd != nullptr)
        m_pBeam->DestroyWindow();
    delete m_pBeam;
}

// Only an object found in the auto-created set deletes itself; others belong to whoever
// constructed them. A tab window can itself be a sheet of another tab window, so the tabs naming
// it are told before the delete, or they would keep a dangling pointer.
void CGXTabWnd::PostNcDestroy()
{
    if (GXAutoCreatedObjects<CGXTabWnd>().erase(this)) {
        CGXTabInfo::SheetDeletesItself(this);
        delete this;
    }
}

LPCTSTR CGXTabWnd::RegisterWindowClass(HINSTANCE hInstance)
{
    return GXRegisterAutoCreateClass(hInstance, kTabWndClass, GXTabWndProc);
}

void CGXTabWnd::UnregisterWindowClass(HINSTANCE hInstance) { ::UnregisterClass(kTabWndClass, hInstance); }

void CGXTabWnd::ReadSystemSizes()
{
    m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    // The 3D look adds one pixel above and one below: a 17-pixel scroll bar gives a strip of 19.
    m_nStripHeight = m_cyHScroll + 2 * (Is3dLook() ? 1 : 0);
}

// Climbs from the sheet's parent to the nearest enclosing tab window. The search starts above the
// sheet, so a tab window used as a sheet finds the one around it and not itself.
// FromHandlePermanent yields null for windows without a lasting MFC object, and the climb goes on
// past them.
CGXTabWnd* CGXTabWnd::FromSheet(const CWnd* pSheet)
{
    if (pSheet == nullptr || pSheet->m_hWnd == nullptr)
        return nullptr;
    for (HWND h = ::GetParent(pSheet->m_hWnd); h != nullptr; h = ::GetParent(h))
        if (CGXTabWnd* p = dynamic_cast<CGXTabWnd*>(CWnd::FromHandlePermanent(h)))
            return p;
    return nullptr;
}

// The two scroll styles only select which shared bars are shown. They are stripped before the
// window is made, since Windows would otherwise add its own bars to the frame. The window starts
// with no size, so the beam's share is set by the first layout that has a width.
BOOL CGXTabWnd::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    try {
        m_bHorzBar = (dwStyle & WS_HSCROLL) != 0;
        m_bVertBar = (dwStyle & WS_VSCROLL) != 0;
        WNDCLASS wc;
        // The frame class is preferred when the module has registered it; otherwise this window's
        // own class is registered and used.
        LPCTSTR pszClass = ::GetClassInfo(AfxGetInstanceHandle(), kFrameClass, &wc) ? kFrameClass
                                                                                    : RegisterWindowClass(AfxGetInstanceHandle());
        if (!CWnd::Create(pszClass, "", dwStyle & ~(WS_HSCROLL | WS_VSCROLL), CRect(0, 0, 0, 0), pParentWnd, nID))
            return FALSE;
        return CreateChildren();
    } catch (CException* e) {
        // An MFC exception becomes a FALSE result, and the handler must free the exception object
        // itself.
        e->Delete();
        return FALSE;
    }
}

// Both bars are created even when not requested and are then hidden, so their handles exist for
// saving and restoring scroll state. The one-pixel sizes are placeholders until RecalcLayout
// places the children.
BOOL CGXTabWnd::CreateChildren()
{
    const CRect one(0, 0, 1, 1);
    if (!m_wndHorzBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, one, this, idHorzBar) ||
        !m_wndVertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, one, this, idVertBar))
        return FALSE;
    if (!m_bHorzBar)
        m_wndHorzBar.ShowWindow(SW_HIDE);
    if (!m_bVertBar)
        m_wndVertBar.ShowWindow(SW_HIDE);
    // A size box makes sense only beside a shared bar and directly inside a frame window. It is
    // created invisible; RecalcLayout decides whether it is shown.
    CWnd* pParent = GetParent();
    if ((m_bHorzBar || m_bVertBar) && pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        m_wndSizeBox.Create(WS_CHILD | SBS_SIZEBOX, one, this, idSizeBox);
    if (m_pBeam == nullptr) {
        m_pBeam = static_cast<CGXTabBeam*>(m_pBeamClass->CreateObject());
        if (m_pBeam == nullptr || !m_pBeam->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, idBeam))
            return FALSE;
        m_pBeam->SetOwnerWnd(this);
    }
    // Set only when everything exists: AttachSheet, RecalcLayout and painting use this flag to
    // decide whether the children are still to be made.
    m_bCreated = TRUE;
    return TRUE;
}

// The area left for the sheet. The strip's height is taken off even without a horizontal bar,
// because the tabs are there too. A client of 400 by 300 with a 19-pixel strip and a 17-pixel
// vertical bar leaves 383 by 281; a window smaller than its bars gives an empty rectangle, never a
// negative one.
CRect CGXTabWnd::GetUsableRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    rect.bottom = std::max(rect.bottom - m_nStripHeight, rect.top);
    if (m_bVertBar)
        rect.right = std::max(rect.right - m_cxVScroll, rect.left);
    return rect;
}

CRect CGXTabWnd::SplitterRect() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return CRect(m_nBeamWidth, client.bottom - m_nStripHeight, m_nBeamWidth + nSplitterWidth, client.bottom);
}

// Returns null for a bar that was not requested, although its hidden window exists, so the caller
// can tell that the sheet has no such bar here.
CScrollBar* CGXTabWnd::GetSharedScrollBar(int nBar)
{
    if (nBar == SB_HORZ)
        return m_bHorzBar ? &m_wndHorzBar : nullptr;
    if (nBar == SB_VERT)
        return m_bVertBar ? &m_wndVertBar : nullptr;
    return nullptr;
}

// Places the children in one deferred batch, so that they move together. With bLeaveSheets the
// vertical bar and the shown sheet stay untouched, which is enough while the splitter moves, since
// only the strip changes then.
void CGXTabWnd::RecalcLayout(BOOL bLeaveSheets)
{
    if (m_hWnd == nullptr) {
        // First use without Create: made under the present parent.
        CWnd* pParent = GetParent();
        if (pParent == nullptr || !Create(pParent, WS_CHILD | WS_HSCROLL | WS_VSCROLL, GetDlgCtrlID()))
            return;
    }
    if (!m_bCreated && !CreateChildren())
        return;
    CRect client;
    GetClientRect(&client);
    const CRect usable = GetUsableRect();
    // The beam first gets half the width. It is kept in hundredths of a pixel so that proportional
    // resizing does not lose the fractions: a client of 400 gives 20000, which is 200 pixels. A
    // layout with zero width leaves this step for later.
    if (m_bFirstLayout && client.Width() > 0) {
        m_bFirstLayout = FALSE;
        m_nBeamWidth100 = (long)client.Width() * 50;
        m_nBeamWidth = (int)(m_nBeamWidth100 / 100);
        m_nLastWidth = client.Width();
    }
    const int yStrip = client.bottom - m_nStripHeight;
    const int xRight = client.right - (m_bVertBar ? m_cxVScroll : 0);
    // Five is the number of children that can be placed: two bars, the size box, the beam and the
    // shown sheet.
    HDWP hdwp = ::BeginDeferWindowPos(5);
    if (m_bHorzBar) {
        const int x = m_nBeamWidth + nSplitterWidth;
        Place(hdwp, m_wndHorzBar.m_hWnd, x, yStrip, std::max(xRight - x, 0), m_nStripHeight);
    }
    if (m_bVertBar && !bLeaveSheets)
        Place(hdwp, m_wndVertBar.m_hWnd, xRight, 0, m_cxVScroll, yStrip);
    if (m_wndSizeBox.m_hWnd != nullptr) {
        // Only where the window's corner is its frame's client corner.
        CRect frame, mine;
        GetParent()->GetClientRect(&frame);
        GetWindowRect(&mine);
        GetParent()->ScreenToClient(&mine);
        // Both corners are compared in the parent's client coordinates. If another pane lies to
        // the right or below, they differ and the box is hidden.
        const BOOL bCorner = mine.BottomRight() == frame.BottomRight();
        if (bCorner)
            Place(hdwp, m_wndSizeBox.m_hWnd, xRight, yStrip, m_cxVScroll, m_nStripHeight);
        m_wndSizeBox.ShowWindow(bCorner ? SW_SHOWNA : SW_HIDE);
    }
    // Without a horizontal bar there is no splitter, and the beam takes the full width.
    if (m_pBeam != nullptr)
        Place(hdwp, m_pBeam->m_hWnd, 0, yStrip, m_bHorzBar ? m_nBeamWidth : client.Width(), m_nStripHeight);
    // The cell is inset by one pixel because Place grows it by one: a usable area of 383 by 281
    // becomes a cell of 381 by 279 at 1,1, and the sheet's window covers exactly 0,0 to 383,281.
    if (m_pActivePane != nullptr && !bLeaveSheets)
        Place(hdwp, m_pActivePane->m_hWnd, 1, 1, std::max(usable.Width() - 2, 0), std::max(usable.Height() - 2, 0));
    if (hdwp != nullptr)
        ::EndDeferWindowPos(hdwp);
}

// Adds a tab for the sheet without taking ownership: the tab is inserted with bDeleteSheet FALSE.
// The first sheet is shown at once, later ones are hidden until activated. With a null sheet, or
// when no beam could be made, nothing is added and the argument is returned.
CWnd* CGXTabWnd::AttachSheet(CWnd* pSheet, LPCTSTR pszName)
{
    if (!m_bCreated)
        RecalcLayout();
    if (pSheet == nullptr || m_pBeam == nullptr)
        return pSheet;
    const CRect usable = GetUsableRect();
    pSheet->MoveWindow(0, 0, usable.Width(), usable.Height(), FALSE);
    m_pBeam->InsertTab(FALSE, pszName, pSheet, FALSE, -1);
    // InsertTab does not return the position, so the new tab is looked up by its sheet.
    const int nTab = m_pBeam->FindTab(pSheet);
    ::ShowScrollBar(pSheet->m_hWnd, SB_BOTH, FALSE);
    // The sheet's window tells this window when it goes (WM_PARENTNOTIFY).
    pSheet->ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
    if (m_pActivePane == nullptr) {
        m_pActivePane = pSheet;
        pSheet->ShowWindow(SW_SHOW);
        pSheet->SetFocus();
        RecalcLayout();
    } else {
        pSheet->ShowWindow(SW_HIDE);
    }
    pSheet->SendMessage(WM_GX_SHEETATTACHED, (WPARAM)nTab, 0);
    // Taken after the sheet has handled the message, so that bar settings it makes there are
    // included in the tab's first saved state.
    SaveScrollState(nTab);
    return pSheet;
}

// Copies the shared bars into the tab. An index out of range is ignored, and ActivateSheet relies
// on this when it passes -1 for a sheet whose tab is gone.
void CGXTabWnd::SaveScrollState(int nTab)
{
    if (m_pBeam == nullptr || nTab < 0 || nTab >= m_pBeam->GetCount())
        return;
    CGXTabInfo& tab = m_pBeam->GetTab(nTab);
    for (SCROLLINFO* psi : {&tab.siHorz, &tab.siVert}) {
        const HWND hBar = psi == &tab.siHorz ? m_wndHorzBar.m_hWnd : m_wndVertBar.m_hWnd;
        psi->cbSize = sizeof(SCROLLINFO);
        psi->fMask = SIF_ALL;
        // A bar that cannot be read leaves a zeroed state, which RestoreScrollState turns into a
        // disabled bar.
        if (hBar == nullptr || !::GetScrollInfo(hBar, SB_CTL, psi))
            ZeroMemory(psi, sizeof *psi);
    }
}

void CGXTabWnd::RestoreScrollState(int nTab)
{
    if (m_pBeam == nullptr || nTab < 0 || nTab >= m_pBeam->GetCount())
        return;
    CGXTabInfo& tab = m_pBeam->GetTab(nTab);
    for (SCROLLINFO* psi : {&tab.siHorz, &tab.siVert}) {
        const HWND hBar = psi == &tab.siHorz ? m_wndHorzBar.m_hWnd : m_wndVertBar.m_hWnd;
        if (hBar == nullptr)
            continue;
        // Works on a copy, because a zeroed state lacks the size and mask that SetScrollInfo
        // needs.
        SCROLLINFO si = *psi;
        si.cbSize = sizeof si;
        // SIF_DISABLENOSCROLL greys a bar with nothing to scroll instead of hiding it. The
        // explicit enabling below follows the range: 0 to 99 enables the arrows, 0 to 0 disables
        // them.
        si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        ::SetScrollInfo(hBar, SB_CTL, &si, TRUE);
        ::EnableScrollBar(hBar, SB_CTL, si.nMax > si.nMin ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
}

// Switches to a sheet that has a tab. A refusal returns before anything has changed. For the sheet
// already shown no question is asked, but the tab is still scrolled into view and focus, bars and
// layout are renewed.
void CGXTabWnd::ActivateSheet(CWnd* pSheet)
{
    if (pSheet == nullptr || m_pBeam == nullptr)
        return;
    const int nTab = m_pBeam->FindTab(pSheet);
    if (nTab < 0)
        return;
    if (m_pActivePane != pSheet) {
        if (m_pActivePane != nullptr) {
            // A sheet whose tab was deleted is left without asking: there is no going back to it.
            const int nActiveTab = m_pBeam->FindTab(m_pActivePane);
            if (nActiveTab >= 0 && OnMsgTabCanSwitch((WPARAM)nTab, 0) != 0)
                return;
            // Must happen before RestoreScrollState further down, which overwrites the shared bars
            // with the new sheet's values.
            SaveScrollState(nActiveTab);
            m_pActivePane->ShowWindow(SW_HIDE);
        }
        // A label being edited belongs to the sheet that is left.
        CancelLabelEdit();
    }
    m_pBeam->ScrollToTab(nTab);
    if (m_pBeam->GetCurSel() != nTab) {
        m_pBeam->SetCurSel(nTab);
        m_pBeam->Invalidate(FALSE);
    }
    m_pBeam->UpdateWindow();
    // Set before showing and focusing, so that messages arriving during those calls already find
    // the new sheet as the active one.
    m_pActivePane = pSheet;
    pSheet->ShowWindow(SW_SHOW);
    FocusSheet(pSheet);
    RestoreScrollState(nTab);
    pSheet->Invalidate(TRUE);
    // Hidden sheets are not resized with the window; this gives the newly shown one the present
    // size.
    RecalcLayout();
}

// ---- messages from the beam and the editor ----

LRESULT CGXTabWnd::OnMsgTabActivate(WPARAM wParam, LPARAM)
{
    if (m_pBeam == nullptr)
        return 0;
    // The cast to int turns a WPARAM of -1 into a negative index, which is caught here with those
    // past the end.
    if ((int)wParam < 0 || (int)wParam >= m_pBeam->GetCount()) {
        // No tab to show (the beam's last one was deleted): a sheet shown without its tab goes.
        if (m_pActivePane != nullptr && m_pBeam->FindTab(m_pActivePane) < 0) {
            CancelLabelEdit();
            m_pActivePane->ShowWindow(SW_HIDE);
            m_pActivePane = nullptr;
        }
        return 0;
    }
    CWnd* pSheet = m_pBeam->GetTab((int)wParam).pExtra;
    if (pSheet != m_pActivePane) {
        ActivateSheet(pSheet);
        return 0;
    }
    // A double click posts the label edit right behind: the editor keeps the focus then.
    MSG msg;
    if (!::PeekMessage(&msg, m_hWnd, WM_GX_TABEDITLABEL, WM_GX_TABEDITLABEL, PM_NOREMOVE) && pSheet != nullptr)
        FocusSheet(pSheet);
    return 0;
}

void CGXTabWnd::FocusSheet(CWnd* pSheet)
{
    pSheet->SetFocus();
    if (CView* pView = dynamic_cast<CView*>(pSheet))
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->SetActiveView(pView);
}

// Answers 0 for yes. An index without a tab is refused, and the sheet already shown is accepted
// without being asked. Otherwise the shown sheet is asked first, with wParam 0 for leaving, and
// only if it agrees is the target asked, with wParam 1 for entering.
LRESULT CGXTabWnd::OnMsgTabCanSwitch(WPARAM wParam, LPARAM)
{
    if (m_pBeam == nullptr || (int)wParam < 0 || (int)wParam >= m_pBeam->GetCount())
        return 1;
    CWnd* pSheet = m_pBeam->GetTab((int)wParam).pExtra;
    if (pSheet == m_pActivePane)
        return 0;
    // Both questions use one answer: non-zero refuses (a sheet that does not know the message
    // answers 0 and can be left and entered).
    if (m_pActivePane != nullptr && m_pActivePane->SendMessage(WM_GX_CANSWITCHSHEET, 0, 0) != 0) {
        // The refusing sheet gets the focus back, since the click may have taken it away.
        m_pActivePane->SetFocus();
        return 1;
    }
    if (pSheet != nullptr && pSheet->SendMessage(WM_GX_CANSWITCHSHEET, 1, 0) != 0)
        return 1;
    return 0;
}

LRESULT CGXTabWnd::OnMsgTabEditLabel(WPARAM wParam, LPARAM)
{
    const int nTab = (int)wParam;
    if (m_pEditor != nullptr || m_pBeam == nullptr || nTab < 0 || nTab >= m_pBeam->GetCount())
        return 0;
    CGXTabInfo& tab = m_pBeam->GetTab(nTab);
    // Here zero refuses, the reverse of the switching question: a sheet that does not know the
    // message answers 0 and its label cannot be edited.
    if (tab.pExtra == nullptr || tab.pExtra->SendMessage(WM_GX_CANEDITLABEL, (WPARAM)nTab, 0) == 0)
        return 0;
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, m_pBeam->GetNormalFont().GetSafeHandle());
    // These values stay in use if the text cannot be measured.
    SIZE size = {8, 16};
    ::GetTextExtentPoint32(hDC, "W", 1, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    const CRect usable = GetUsableRect();
    const GXTabLayout::Rect r = GXTabLayout::LabelEditorRect(
        m_pBeam->GetTabOffset(nTab), size.cx, size.cy, ::GetSystemMetrics(SM_CYDLGFRAME),
        {usable.left, usable.top, usable.right, usable.bottom});
    // Stored in m_pEditor before creation, so that messages sent meanwhile find it. The local
    // pointer is kept because a cancel clears the member. The object is deleted here only if
    // creation fails; later this window just destroys the editor's window.
    CGXEditLabelPopup* pEditor = new CGXEditLabelPopup;
    m_pEditor = pEditor;
    m_pEditedSheet = tab.pExtra;
    if (!pEditor->CreateEditor(CRect(r.left, r.top, r.right, r.bottom), this, tab.sLabel, &m_pBeam->GetNormalFont(),
                               Is3dLook())) {
        m_pEditor = nullptr;
        delete pEditor;
    }
    return 0;
}

void CGXTabWnd::CancelLabelEdit()
{
    CGXEditLabelPopup* pEditor = m_pEditor;
    // Cleared first: destroying the editor takes its focus, which asks to cancel again.
    m_pEditor = nullptr;
    if (pEditor != nullptr && pEditor->m_hWnd != nullptr)
        pEditor->DestroyWindow();
}

LRESULT CGXTabWnd::OnMsgTabCancelEdit(WPARAM, LPARAM)
{
    // Read before the editor is destroyed, as that moves the focus. The sheet gets the focus only
    // if the editor had it, so an edit cancelled by going elsewhere does not pull the focus back.
    const BOOL bHadFocus = m_pEditor != nullptr && ::GetFocus() == m_pEditor->m_hWnd;
    CancelLabelEdit();
    if (bHadFocus && m_pActivePane != nullptr)
        m_pActivePane->SetFocus();
    return 0;
}

LRESULT CGXTabWnd::OnMsgTabEndEdit(WPARAM, LPARAM)
{
    if (m_pEditor == nullptr || m_pBeam == nullptr)
        return 0;
    CString sText;
    // The text has to be fetched first, because the cancel below destroys the editor's window.
    m_pEditor->GetWindowText(sText);
    // The tab the editor was opened for, wherever it is now (none when it was deleted).
    const int nTab = m_pBeam->FindTab(m_pEditedSheet);
    OnMsgTabCancelEdit(0, 0);
    if (nTab < 0)
        return 0;
    m_pBeam->GetTab(nTab).sLabel = sText;
    // The tab's width depends on its label, so it is adjusted before the sheet hears of the
    // change.
    m_pBeam->AdjustTabSize(nTab);
    if (CWnd* pSheet = m_pBeam->GetTab(nTab).pExtra)
        pSheet->SendMessage(WM_GX_LABELCHANGED, (WPARAM)nTab, 0);
    return 0;
}

// ---- size, scrolling, splitter ----

LRESULT CGXTabWnd::OnMsgSize(WPARAM wParam, LPARAM lParam)
{
    Default();
    CancelLabelEdit();
    // The sheet is told with 1 before and with 0 after the resize. The pointer is tested again for
    // the second message because handlers run in between and may clear it.
    if (m_pActivePane != nullptr)
        m_pActivePane->SendMessage(WM_GX_TABWNDSIZING, 1, 0);
    const int cx = (short)LOWORD(lParam);
    // A minimised window reports a width that says nothing about the layout; using it would spoil
    // the beam's share for when the window is restored.
    if (wParam != SIZE_MINIMIZED && cx >= 1 && cx <= 32766 && m_pBeam != nullptr) {
        if (m_bFirstLayout) {
            RecalcLayout();
        } else {
            // Scales from the previous width to the new one, so m_nLastWidth may be replaced only
            // after this call.
            m_nBeamWidth100 = GXTabLayout::BeamWidthAfterResize(m_nBeamWidth100, m_nLastWidth, cx,
                                                                m_pBeam->GetButtonsAreaWidth());
            m_nBeamWidth = (int)(m_nBeamWidth100 / 100);
            m_nLastWidth = cx;
            RecalcLayout();
        }
        UpdateWindow();
    }
    if (m_pActivePane != nullptr) {
        m_pActivePane->SendMessage(WM_GX_TABWNDSIZING, 0, 0);
        CRect rect;
        m_pActivePane->GetClientRect(&rect);
        // Sent explicitly, so the sheet gets a size message even when the layout left its window
        // where it was.
        m_pActivePane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
    }
    return 0;
}

// Depends on AttachSheet having removed WS_EX_NOPARENTNOTIFY from the sheet. For WM_DESTROY,
// lParam is the handle of the child. The loss of a hidden sheet changes nothing here.
LRESULT CGXTabWnd::OnMsgParentNotify(WPARAM wParam, LPARAM lParam)
{
    // The shown sheet's window is being destroyed: its object may be deleted right after (a tab
    // that owns it, a sheet that deletes itself), so nothing may reach it through this window.
    if (LOWORD(wParam) == WM_DESTROY && m_pActivePane != nullptr && m_pActivePane->m_hWnd == (HWND)lParam)
        m_pActivePane = nullptr;
    return Default();
}

LRESULT CGXTabWnd::OnMsgScroll(WPARAM wParam, LPARAM lParam)
{
    CancelLabelEdit();
    if (m_pActivePane != nullptr) {
        // One handler serves both scroll directions and is not told which message arrived, so it
        // is taken from MFC's current message. The sheet receives the parameters unchanged, as if
        // the bar were its own.
        const MSG* pMsg = GetCurrentMessage();
        m_pActivePane->SendMessage(pMsg->message, wParam, lParam);
    }
    return 0;
}

LRESULT CGXTabWnd::OnMsgLButtonDown(WPARAM, LPARAM lParam)
{
    const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
    if (m_bHorzBar && SplitterRect().PtInRect(pt)) {
        CancelLabelEdit();
        m_bTracking = TRUE;
        // Keeps the splitter from jumping to the pointer: with the beam 200 wide, a press at 203
        // stores 3, and moving to 253 asks for a width of 250.
        m_nGrabOffset = pt.x - m_nBeamWidth;
        SetCapture();
    }
    return 0;
}

LRESULT CGXTabWnd::OnMsgMouseMove(WPARAM, LPARAM lParam)
{
    if (!m_bTracking || m_pBeam == nullptr)
        return 0;
    // The capture can be lost without a button-up message; the drag then ends at the last width.
    if (::GetCapture() != m_hWnd) {
        EndSplitterTracking();
        return 0;
    }
    CRect client;
    GetClientRect(&client);
    // A fast drag past a limit still ends at the limit.
    const int x = GXTabLayout::ClampSplitter((short)LOWORD(lParam) - m_nGrabOffset, m_pBeam->GetButtonsAreaWidth(),
                                             client.Width(), m_nStripHeight);
    if (x == m_nBeamWidth)
        return 0;
    // Invalidates the splitter at its old place; the same call after the layout covers the new
    // one.
    InvalidateRect(SplitterRect(), TRUE);
    // The beam is unchanged left of the smaller width: moving from 200 to 250 needs repainting
    // from 200 on.
    m_pBeam->SetRepaintLimit(std::min(x, m_nBeamWidth));
    m_nBeamWidth = x;
    // The hundredths have to follow the drag, or the next resize would start from the old share.
    m_nBeamWidth100 = (long)x * 100;
    RecalcLayout(TRUE);
    InvalidateRect(SplitterRect(), TRUE);
    UpdateWindow();
    return 0;
}

// The flag is cleared before the capture is released, so messages caused by the release find the
// drag already over. The width reached is kept, also when the drag is cancelled.
void CGXTabWnd::EndSplitterTracking()
{
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_pBeam != nullptr)
        m_pBeam->Invalidate(FALSE);
}

LRESULT CGXTabWnd::OnMsgLButtonUp(WPARAM, LPARAM)
{
    if (m_bTracking)
        EndSplitterTracking();
    return 0;
}

LRESULT CGXTabWnd::OnMsgCancelMode(WPARAM, LPARAM)
{
    if (m_bTracking)
        EndSplitterTracking();
    return 0;
}

LRESULT CGXTabWnd::OnMsgSetCursor(WPARAM wParam, LPARAM lParam)
{
    // For a child window under the pointer the default handling applies, which lets that child
    // choose its cursor.
    if ((HWND)wParam != m_hWnd)
        return Default();
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (m_bTracking || (m_bHorzBar && SplitterRect().PtInRect(pt))) {
        // If the module has no such cursor resource, the system's horizontal sizing cursor is
        // used.
        HCURSOR hSplit = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(30980));
        ::SetCursor(hSplit ? hSplit : ::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    (void)lParam;
    ::SetCursor(m_hCursor);
    return TRUE;
}

// This window takes no keyboard input itself while a sheet is shown; focus given to it goes on to
// that sheet.
LRESULT CGXTabWnd::OnMsgSetFocus(WPARAM, LPARAM)
{
    if (m_pActivePane != nullptr && m_pActivePane->m_hWnd != nullptr)
        m_pActivePane->SetFocus();
    return 0;
}

// ---- painting ----

LRESULT CGXTabWnd::OnMsgEraseBkgnd(WPARAM wParam, LPARAM)
{
    CRect client;
    GetClientRect(&client);
    // Only the strip is filled. The sheet covers the area above and paints itself, so erasing
    // there would only flicker.
    client.top = std::max(client.bottom - m_nStripHeight, 0L);
    ::FillRect((HDC)wParam, &client, (HBRUSH)m_brBackground.GetSafeHandle());
    return TRUE;
}

LRESULT CGXTabWnd::OnMsgPaint(WPARAM, LPARAM)
{
    if (!m_bCreated)
        RecalcLayout();
    PAINTSTRUCT ps;
    // Called even when there is no splitter to draw, since BeginPaint validates the region;
    // otherwise WM_PAINT would keep coming.
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (m_bHorzBar) {
        const CRect gap = SplitterRect();
        const int nColors[5] = {-1, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNSHADOW, -1};
        for (int i = 0; i < 5; i++) {
            const COLORREF rgb = nColors[i] < 0 ? RGB(0, 0, 0) : ::GetSysColor(nColors[i]);
            HBRUSH hBrush = ::CreateSolidBrush(rgb);
            // From the third line on, positions shift by one to make room for the wider face. With
            // the gap at 200 the pixels are black 200, highlight 201, face 202 and 203, shadow
            // 204, black 205.
            const RECT line = {gap.left + i + (i >= 2 ? 1 : 0), gap.top, gap.left + i + 1 + (i >= 2 ? 1 : 0),
                               gap.bottom};
            ::FillRect(hDC, &line, hBrush);
            if (i == 2) { // the face is two pixels wide: five lines fill the six-pixel gap
                const RECT face = {gap.left + 2, gap.top, gap.left + 3, gap.bottom};
                ::FillRect(hDC, &face, hBrush);
            }
            ::DeleteObject(hBrush);
        }
        if (Is3dLook()) {
            const RECT top = {gap.left, gap.top, gap.right, gap.top + 1};
            ::FillRect(hDC, &top, (HBRUSH)::GetStockObject(BLACK_BRUSH));
        }
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CGXTabWnd::OnMsgNcPaint(WPARAM, LPARAM)
{
    Default();
    if ((GetExStyle() & WS_EX_CLIENTEDGE) == 0 || GetParent() == nullptr)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    GetParent()->ScreenToClient(&rect);
    // The sunken edge is two pixels wide and lies outside this window, so it is drawn on the
    // parent's device context: a window from 10 to 110 gets its edge from 8 to 112.
    rect.InflateRect(2, 2);
    HDC hDC = ::GetDC(GetParent()->m_hWnd);
    ::DrawEdge(hDC, &rect, EDGE_SUNKEN, BF_RECT);
    ::ReleaseDC(GetParent()->m_hWnd, hDC);
    return 0;
}

LRESULT CGXTabWnd::OnMsgSysColorChange(WPARAM, LPARAM)
{
    // A brush keeps the colour it was made with, and the old handle must go before the CBrush can
    // take a new one.
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // Windows sends this message to top-level windows only, so the beam has to be told from here.
    if (m_pBeam != nullptr)
        m_pBeam->SendMessage(WM_SYSCOLORCHANGE);
    Invalidate(TRUE);
    return 0;
}

// The scroll bar metrics may have changed, and with them the strip's height, so the children are
// placed again.
LRESULT CGXTabWnd::OnMsgWinIniChange(WPARAM, LPARAM)
{
    ReadSystemSizes();
    RecalcLayout();
    return 0;
}

// Standard messages also go through ON_MESSAGE, so their handlers get the raw parameters and must
// call Default() themselves where the normal processing is wanted.
BEGIN_MESSAGE_MAP(CGXTabWnd, CWnd)
    ON_MESSAGE(WM_PAINT, OnMsgPaint)
    ON_MESSAGE(WM_SIZE, OnMsgSize)
    ON_MESSAGE(WM_GX_TABACTIVATE, OnMsgTabActivate)
    ON_MESSAGE(WM_GX_TABCANSWITCH, OnMsgTabCanSwitch)
    ON_MESSAGE(WM_GX_TABEDITLABEL, OnMsgTabEditLabel)
    ON_MESSAGE(WM_GX_TABCANCELEDIT, OnMsgTabCancelEdit)
    ON_MESSAGE(WM_GX_TABENDEDIT, OnMsgTabEndEdit)
    ON_MESSAGE(WM_VSCROLL, OnMsgScroll)
    ON_MESSAGE(WM_HSCROLL, OnMsgScroll)
    ON_MESSAGE(WM_LBUTTONDOWN, OnMsgLButtonDown)
    ON_MESSAGE(WM_LBUTTONUP, OnMsgLButtonUp)
    ON_MESSAGE(WM_MOUSEMOVE, OnMsgMouseMove)
    ON_MESSAGE(WM_SETCURSOR, OnMsgSetCursor)
    ON_MESSAGE(WM_SETFOCUS, OnMsgSetFocus)
    ON_MESSAGE(WM_ERASEBKGND, OnMsgEraseBkgnd)
    ON_MESSAGE(WM_NCPAINT, OnMsgNcPaint)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnMsgSysColorChange)
    ON_MESSAGE(WM_WININICHANGE, OnMsgWinIniChange)
    ON_MESSAGE(WM_CANCELMODE, OnMsgCancelMode)
    ON_MESSAGE(WM_PARENTNOTIFY, OnMsgParentNotify)
END_MESSAGE_MAP()
#endif
