/*
 * Runs the system's property sheet over a list of page objects, modal or modeless. AddPage
 * collects pages in m_pages, and BuildPropPageArray copies their descriptions into m_pageArray
 * right before the sheet is created. DoModal creates a modeless system sheet too, but runs its own
 * message loop and returns m_nModalResult, which the pages' notifications set. Many methods test
 * m_hWnd to choose between the stored settings and a PSM_ message to the live window. The list
 * holds plain pointers and does not delete the pages, so they must outlive the sheet.
 */
#include <afxdlgs.h>

#include "winstate.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet()
{
    Construct((LPCTSTR) nullptr, nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // Destroys the window only while the map still names this object as its wrapper.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CString caption;
    caption.LoadString(nIDCaption);
    Construct((LPCTSTR)caption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption != nullptr ? pszCaption : "";
    m_pParentWnd = pParentWnd;
    m_psh = {};
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // The page is not owned. Before creation this is all that happens; BuildPropPageArray picks it
    // up later.
    m_pages.push_back(pPage);
    if (m_hWnd != nullptr) {
        // A live sheet takes the page at once.
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPage(&pPage->m_psp);
        if (hPage != nullptr)
            ::SendMessage(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)hPage);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= (int)m_pages.size())
        return;
    if (m_hWnd != nullptr)
        ::SendMessage(m_hWnd, PSM_REMOVEPAGE, nPage, 0);
    // Window and list drop the same index, which keeps tab numbers and m_pages in step.
    m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageCount() const
{
    if (m_hWnd != nullptr) {
        // The live tab control is asked first; the list's size is the answer when there is no
        // window or no tab control.
        HWND hTab = (HWND)::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0);
        if (hTab != nullptr)
            return (int)::SendMessage(hTab, TCM_GETITEMCOUNT, 0, 0);
    }
    return (int)m_pages.size();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < (int)m_pages.size() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); i++) {
        if (m_pages[i] == pPage)
            return (int)i;
    }
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd == nullptr)
        return (int)m_psh.nStartPage;
    HWND hPage = (HWND)::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    for (size_t i = 0; i < m_pages.size(); i++) {
        // Pages not yet shown have a null m_hWnd, so without the null test a null reply would
        // match the first of them.
        if (m_pages[i]->m_hWnd == hPage && hPage != nullptr)
            return (int)i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (m_hWnd == nullptr) {
        // No range check here: the index is merely kept as the start page for the next creation.
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)::SendMessage(m_hWnd, PSM_SETCURSEL, nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    return nPage >= 0 && SetActivePage(nPage);
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    // A sheet not yet created needs no message, since BuildPropPageArray passes m_strCaption on.
    m_strCaption = lpszText;
    if (m_hWnd != nullptr)
        ::SendMessage(m_hWnd, PSM_SETTITLE, nStyle, (LPARAM)lpszText);
    else if (nStyle & PSH_PROPTITLE)
        m_psh.dwFlags |= PSH_PROPTITLE;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    ::SendMessage(m_hWnd, PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    ::SendMessage(m_hWnd, PSM_SETFINISHTEXT, 0, (LPARAM)lpszText);
}

void CPropertySheet::EndDialog(int nEndID)
{
    // Ending the loop first fixes nEndID as the result: the PSN_RESET caused by the Cancel press
    // finds the loop already over and does not replace it. The press is posted, so a page handler
    // calling this can return before the sheet closes.
    EndModalLoop(nEndID);
    ::PostMessage(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

void CPropertySheet::BuildPropPageArray()
{
    // Rebuilt for each creation, so a sheet object can be shown again with a changed page list.
    m_pageArray.clear();
    for (CPropertyPage* pPage : m_pages) {
        pPage->m_psp.hInstance = AfxGetResourceHandle();
        // The page windows will be new and OnInitDialog loads their controls, so the first
        // OnSetActive must again skip its reload.
        pPage->m_bFirstSetActive = TRUE;
        // This is a copy, but its lParam still points to the page object, which is how
        // AfxPropPageDlgProc finds it.
        m_pageArray.push_back(pPage->m_psp);
    }
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.nPages = (UINT)m_pageArray.size();
    // Taken after the loop because push_back may move the array; it must not change again until
    // ::PropertySheet has read it.
    m_psh.ppsp = m_pageArray.empty() ? nullptr : m_pageArray.data();
    m_psh.pszCaption = m_strCaption;
    m_psh.hInstance = AfxGetResourceHandle();
    // m_psh keeps its flags between creations, so the wizard bit has to be cleared as well as set.
    if (m_bWizard)
        m_psh.dwFlags |= PSH_WIZARD;
    else
        m_psh.dwFlags &= ~PSH_WIZARD;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    (void)dwStyle;
    (void)dwExStyle;
    m_bModeless = TRUE;
    BuildPropPageArray();
    m_psh.dwFlags |= PSH_MODELESS;
    m_psh.hwndParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : m_pParentWnd->GetSafeHwnd();
    // The hook binds this object to the window while it is being created, so early messages
    // already reach it; it must come off right after the call.
    AfxHookWindowCreate(this, TRUE);
    HWND hWnd = (HWND)::PropertySheet(&m_psh);
    AfxUnhookWindowCreate();
    if (hWnd == nullptr || hWnd == (HWND)-1)
        return FALSE;
    // Subclassing is the fallback for when the hook did not attach the window.
    if (m_hWnd == nullptr && !SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    // The owner is the given parent or the main window, never a child; it is disabled meanwhile.
    HWND hWndParent = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : AfxGetMainWnd()->GetSafeHwnd();
    while (hWndParent != nullptr && (::GetWindowLongPtr(hWndParent, GWL_STYLE) & WS_CHILD))
        hWndParent = ::GetParent(hWndParent);
    BOOL bEnableParent = FALSE;
    // Only an owner that was enabled is enabled again later; one disabled by someone else stays
    // so.
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    BuildPropPageArray();
    // Makes ::PropertySheet return at once with the window handle, so that the loop below can be
    // RunModalLoop.
    m_psh.dwFlags |= PSH_MODELESS;
    m_psh.hwndParent = hWndParent;
    m_nModalResult = IDCANCEL; // unless a page applies or finishes
    // Set before creation because pages may already get notifications during it. If one of them
    // ends the loop, the flag is clear afterwards and RunModalLoop is skipped.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this, TRUE);
    HWND hWnd = (HWND)::PropertySheet(&m_psh);
    AfxUnhookWindowCreate();
    // Returned when the sheet could not be created or attached.
    INT_PTR nResult = -1;
    if (hWnd != nullptr && hWnd != (HWND)-1 && (m_hWnd != nullptr || SubclassWindow(hWnd))) {
        if (m_nFlags & WF_CONTINUEMODAL)
            RunModalLoop(MLF_SHOWONIDLE);
        nResult = m_nModalResult;
    } else {
        m_nFlags &= ~WF_CONTINUEMODAL;
    }
    // The owner is enabled before the sheet is destroyed; otherwise Windows could not activate it
    // and might bring another application forward.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr)
        DestroyWindow();
    // The pages' windows died with the sheet.
    for (CPropertyPage* pPage : m_pages) {
        // Clears stale handles so the pages can be used again: AfxPropPageDlgProc binds a new
        // window only if m_hWnd is null.
        if (pPage->m_hWnd != nullptr && !::IsWindow(pPage->m_hWnd))
            pPage->Detach();
    }
    return nResult;
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // The system sheet drops its current page once it was closed (OK, Cancel, Finish).
    if (::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0)
        return FALSE;
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    // The system's own initialisation creates the buttons and the first page.
    return (BOOL)Default();
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The filter above may have led to the window being destroyed.
    if (m_hWnd == nullptr)
        return FALSE;
    return (BOOL)::SendMessage(m_hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Only plain commands and their UI updates with ids below 0xf000 go on to the thread object;
    // other notifications stop here.
    if ((nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID >= 0xf000)
        return FALSE;
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPropertySheet::OnClose()
{
    // The title bar's close is the Cancel button.
    if (m_bModeless)
        Default();
    else
        ::SendMessage(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

void CPropertySheet::OnSysCommand(UINT nID, LPARAM)
{
    // The system uses the low four bits of nID itself, so they are masked off: 0xF063 & 0xFFF0 is
    // 0xF060, SC_CLOSE.
    if ((nID & 0xFFF0) == SC_CLOSE && !m_bModeless) {
        ::SendMessage(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return;
    }
    Default();
}

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_WM_CLOSE()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
