/*
 * Implements one page of a property sheet. Construct fills a PROPSHEETPAGE whose lParam is the
 * page object, and AfxPropPageDlgProc uses that pointer to bind the object to the dialog the
 * system creates. From then on the sheet's PSN_ notifications arrive in OnNotify, which calls the
 * overridable handlers, translates their answers and notes the outcome in the sheet. The page
 * object must therefore outlive its window.
 */
#include <afxdlgs.h>

#include "winstate.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The sheet passes its copy of our PROPSHEETPAGE; its lParam is the page object.
    CPropertyPage* pPage = reinterpret_cast<CPropertyPage*>(((LPPROPSHEETPAGE)lParam)->lParam);
    if (pPage == nullptr)
        return TRUE;
    // The window may already be bound to the object by now. If subclassing fails, the dialog still
    // appears, but OnInitDialog is not run.
    if (pPage->m_hWnd == nullptr && !pPage->SubclassWindow(hWnd))
        return TRUE;
    // An exception must not unwind through the system's dialog code that called this procedure, so
    // it ends here.
    try {
        return pPage->OnInitDialog();
    } catch (CException* e) {
        return AfxProcessWndProcException(e, &AfxGetWinThreadState().lastSent);
    } catch (...) {
        return AfxProcessWndProcException(nullptr, &AfxGetWinThreadState().lastSent);
    }
}

CPropertyPage::CPropertyPage()
{
    Construct((LPCTSTR) nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    // MAKEINTRESOURCE packs the id into a pointer value, letting the name overload do the work;
    // the help id is set only on this route.
    Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
    m_nIDHelp = nIDTemplate;
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    m_psp = {};
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxGetResourceHandle();
    // Only the pointer is stored: a template name must stay valid until the sheet has created the
    // page.
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = &AfxPropPageDlgProc;
    m_psp.lParam = (LPARAM)this;
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        // Points into m_strCaption's buffer, so the caption must not change while this structure
        // is in use. Without a caption string the title comes from the dialog template.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
    m_bFirstSetActive = TRUE;
}

CPropertySheet* CPropertyPage::GetSheet() const
{
    // Null when the parent is not a window attached to a CPropertySheet object; callers have to
    // test for it.
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CPropertyPage::CancelToClose()
{
    ::SendMessage(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    ::SendMessage(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which already loaded the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // Failed validation gives FALSE, which OnNotify turns into a refusal to leave the page.
    return UpdateData(TRUE);
}

// Does not pass on to CDialog::OnOK, which would end the page as if it were a dialog of its own;
// closing is up to the sheet.
void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    // 0 lets the wizard move to the adjacent page and -1 keeps it where it is.
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // Navigation belongs to the sheet (PSM_ISDIALOGMESSAGE), which sees the message next.
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // Only the sheet's own notifications; a control's go through the message map.
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    CPropertySheet* pSheet = GetSheet();
    // Some answers are inverted: for PSN_KILLACTIVE and PSN_QUERYCANCEL a TRUE result means
    // "refuse", while the handlers return TRUE to agree.
    switch (pNMHDR->code) {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        break;
    case PSN_APPLY:
        if (OnApply()) {
            *pResult = PSNRET_NOERROR;
            // The result is only recorded, because PSN_APPLY also comes from the Apply button,
            // which leaves the sheet open. The modal loop ends once the sheet's ContinueModal
            // finds it closed.
            if (pSheet != nullptr)
                pSheet->m_nModalResult = IDOK;
        } else {
            *pResult = PSNRET_INVALID_NOCHANGEPAGE;
        }
        break;
    case PSN_RESET:
        // The flag tested next is set by DoModal, so a modeless sheet has no loop to end here.
        OnReset();
        if (pSheet != nullptr && (pSheet->m_nFlags & WF_CONTINUEMODAL))
            pSheet->EndModalLoop(IDCANCEL);
        break;
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        break;
    case PSN_WIZNEXT:
        *pResult = OnWizardNext();
        break;
    case PSN_WIZBACK:
        *pResult = OnWizardBack();
        break;
    case PSN_WIZFINISH:
        if (OnWizardFinish()) {
            *pResult = FALSE;
            // The system sheet reports success as 1 at best: the wizard's result is ours.
            if (pSheet != nullptr && (pSheet->m_nFlags & WF_CONTINUEMODAL))
                pSheet->EndModalLoop(ID_WIZFINISH);
            else if (pSheet != nullptr)
                pSheet->m_nModalResult = ID_WIZFINISH;
        } else {
            *pResult = TRUE;
        }
        break;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    return TRUE;
}
