/*
 * Provides views, the documents they show, the frame's active view and the settings of a print
 * job. A document keeps a list of views; UpdateAllViews calls their OnUpdate, which invalidates
 * the window, and the WM_PAINT that follows goes through OnPrepareDC to OnDraw. OnPrint leads to
 * the same OnDraw, after DoPreparePrinting has obtained a printer DC and page range. Documents and
 * views are linked by plain pointers and do not delete each other.
 */
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION))
{
    SetMinPage(1);
    // 0xFFFF stands for an unknown last page; OnPrepareDC tests for this value.
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo()
{
    // The printer DC belongs to this object, whoever put it into the dialog data, so callers must
    // not delete it.
    if (m_pPD != nullptr && m_pPD->m_pd.hDC != nullptr) {
        ::DeleteDC(m_pPD->m_pd.hDC);
        m_pPD->m_pd.hDC = nullptr;
    }
    delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage)
{
    // The dialog's page fields are 16 bits wide: 70000 would be stored as 4464.
    m_pPD->m_pd.nMinPage = (WORD)nMinPage;
}

void CPrintInfo::SetMaxPage(UINT nMaxPage)
{
    m_pPD->m_pd.nMaxPage = (WORD)nMaxPage;
}

UINT CPrintInfo::GetMinPage() const
{
    return m_pPD->m_pd.nMinPage;
}

UINT CPrintInfo::GetMaxPage() const
{
    return m_pPD->m_pd.nMaxPage;
}

UINT CPrintInfo::GetFromPage() const
{
    return m_pPD->m_pd.nFromPage;
}

UINT CPrintInfo::GetToPage() const
{
    return m_pPD->m_pd.nToPage;
}

CFrameWnd* CView::GetParentFrame() const
{
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        // Only a frame with an attached C++ object is found; other windows on the way up are
        // passed over.
        if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h)))
            return pFrame;
    }
    return nullptr;
}

void CView::OnDraw(CDC*)
{
}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // With no known last page, only page 1 is printed unless an override decides otherwise. With a
    // maximum of, say, 3 the flag stays TRUE and this function does not end the job.
    if (pInfo != nullptr)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
    (void)pDC;
}

BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*)
{
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* pApp = AfxGetApp();
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        if (pd.hDC == nullptr) {
            // The application's printer, else the system's default, without asking.
            if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pd)) {
                if (pApp == nullptr || pApp->DoPrintDialog(pInfo->m_pPD) != IDOK)
                    return FALSE;
            }
            // The defaults may supply a device without a DC, so one is created if it is still
            // missing.
            if (pd.hDC == nullptr && pInfo->m_pPD->CreatePrinterDC() == nullptr)
                return FALSE;
        }
        pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd.nToPage = (WORD)pInfo->GetMaxPage();
    } else {
        // Set before the dialog so it opens with this range; the user's choice then overwrites it
        // and must not be reset afterwards.
        pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (pApp == nullptr || pApp->DoPrintDialog(pInfo->m_pPD) != IDOK)
            return FALSE;
    }
    if (pd.hDC == nullptr)
        return FALSE;
    pInfo->m_strPageDesc = "Page %u\nPages %u-%u\n";
    return TRUE;
}

void CView::OnPaint()
{
    // Its construction and destruction bracket the painting with BeginPaint and EndPaint; without
    // them the region would stay invalid and WM_PAINT would keep coming.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views may outlive the document, so their back pointers are cleared.
    for (CView* pView : m_views)
        pView->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView)
{
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    for (auto it = m_views.begin(); it != m_views.end(); ++it) {
        if (*it == pView) {
            m_views.erase(it);
            pView->m_pDocument = nullptr;
            // Leaves at once because erase has invalidated the iterator. A view not in the list is
            // left untouched.
            return;
        }
    }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (CView* pView : m_views) {
        // The sender is skipped, having presumably changed itself; a null sender updates the whole
        // list. An OnUpdate override must not remove its view, as the loop is walking m_views.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // During the deactivation notice no view is active; the new one is in place before it gets its
    // own notice.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (hDevNames == nullptr)
        return nullptr;
    LPDEVNAMES lpDevNames = (LPDEVNAMES)::GlobalLock(hDevNames);
    // Without a DEVMODE the driver's default settings apply.
    LPDEVMODE lpDevMode = hDevMode != nullptr ? (LPDEVMODE)::GlobalLock(hDevMode) : nullptr;
    if (lpDevNames == nullptr)
        return nullptr;
    // The offsets in DEVNAMES count characters from the start of the structure, hence the cast
    // before the addition.
    HDC hDC = ::CreateDC((LPCTSTR)lpDevNames + lpDevNames->wDriverOffset,
                         (LPCTSTR)lpDevNames + lpDevNames->wDeviceOffset,
                         (LPCTSTR)lpDevNames + lpDevNames->wOutputOffset, lpDevMode);
    ::GlobalUnlock(hDevNames);
    if (hDevMode != nullptr)
        ::GlobalUnlock(hDevMode);
    // The caller owns the DC, and both memory handles remain the caller's.
    return hDC;
}
