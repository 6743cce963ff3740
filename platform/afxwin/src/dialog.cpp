/*
 * Creates dialogs from templates and runs them modeless or modal. Both ways go through
 * CreateDlgIndirect, which ties the new window to its object by a creation hook, so that
 * AfxDlgProc can find the object at WM_INITDIALOG and call OnInitDialog to load the controls.
 * DoModal adds the rest: it disables the owner, runs a message loop until EndDialog stops it,
 * re-enables the owner and destroys the window. OnOK saves the controls first and closes only if
 * that succeeds.
 */
#include <afxwin.h>

#include "winstate.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // FALSE leaves other messages to the system's default dialog handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    // TRUE lets the system set the initial focus when no dialog object is attached.
    if (pDlg == nullptr)
        return TRUE;
    // OnInitDialog runs below the system's dialog procedure: nothing may unwind through it.
    try {
        return pDlg->OnInitDialog();
    } catch (CException* e) {
        return AfxProcessWndProcException(e, &AfxGetWinThreadState().lastSent);
    } catch (...) {
        return AfxProcessWndProcException(nullptr, &AfxGetWinThreadState().lastSent);
    }
}

CDialog::CDialog() = default;

// A template name may be a string or a number packed into the pointer. Only a number can double as
// the help ID.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate)
{
}

// Destroys the window only while the handle map still names this object as its owner. Derived
// parts are already gone here, so their overrides no longer run.
CDialog::~CDialog()
{
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

// The result points into the loaded module's resources, so it is not freed and stays valid while
// that module is loaded.
static LPCDLGTEMPLATE LoadDialogTemplate(LPCTSTR lpszTemplateName, HINSTANCE hInst)
{
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == nullptr)
        return nullptr;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    return hTemplate != nullptr ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : nullptr;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // A help ID set before the call is kept.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpTemplate = LoadDialogTemplate(lpszTemplateName, hInst);
    if (lpTemplate == nullptr)
        return FALSE;
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

// Only stores the pointer, so the template must stay in memory until DoModal has used it.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    // Stays the result if the dialog fails before anything ends it properly.
    m_nModalResult = -1;
    // Must be set before creation, because OnInitDialog runs inside it: an EndDialog call there
    // clears the flag, and DoModal then skips the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this, TRUE);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), &AfxDlgProc, 0);
    // Released right after creation, so the hook cannot claim some later window for this object.
    AfxUnhookWindowCreate();
    if (hWnd == nullptr || m_hWnd == nullptr) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The window exists but was never attached to this object, so nothing else would destroy
        // it.
        if (hWnd != nullptr && m_hWnd == nullptr)
            ::DestroyWindow(hWnd);
        return FALSE;
    }
    return TRUE;
}

HWND CDialog::PreModal()
{
    // The owner is the given parent or the main window, never a child.
    HWND hWnd = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : AfxGetMainWnd()->GetSafeHwnd();
    // Given a control inside a view inside a frame, this climbs to the frame.
    while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    // If the owner already has a popup open, the new dialog is placed over that popup.
    if (hWnd != nullptr)
        hWnd = ::GetLastActivePopup(hWnd);
    if (hWnd != nullptr && !::IsWindow(hWnd))
        hWnd = nullptr;
    return hWnd;
}

void CDialog::PostModal()
{
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
    // A template name takes precedence over a template set by InitModalIndirect.
    if (m_lpszTemplateName != nullptr)
        lpDialogTemplate = LoadDialogTemplate(m_lpszTemplateName, hInst);
    if (lpDialogTemplate == nullptr)
        return -1;

    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // An owner that was already disabled is left alone, and so remains disabled afterwards.
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    // The parent is re-enabled however the dialog ends.
    struct ParentGuard {
        HWND h;
        BOOL b;
        // Acts only when an exception leaves DoModal early; the normal path re-enables the owner
        // itself and then clears b.
        ~ParentGuard()
        {
            if (b)
                ::EnableWindow(h, TRUE);
        }
    } guard{hWndParent, bEnableParent};

    if (CreateDlgIndirect(lpDialogTemplate, CWnd::FromHandle(hWndParent), hInst)) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            // DS_NOIDLEMSG in the template stops the loop from sending idle messages to the owner.
            if (GetStyle() & DS_NOIDLEMSG)
                dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        if (m_hWnd != nullptr)
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // Must precede DestroyWindow: with the owner still disabled, the system could not activate it
    // and would bring another window forward.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    guard.b = FALSE;
    // Activation moves to the owner only if the dialog still has it.
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    PostModal();
    return m_nModalResult;
}

// WF_CONTINUEMODAL covers a call made before the loop starts, WF_MODALLOOP one made while it runs.
void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

// The first exchange also binds DDX_Control members, so an override should call this before using
// them. If loading fails, the dialog ends with -1.
BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnSetFont(CFont*)
{
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    // The message still goes on to default processing after the hook.
    return Default();
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the exchange reported and focused the bad control
    EndDialog(IDOK);
}

// Does not call UpdateData, so members keep what they held before the user's edits.
void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// The message, unlike a plain SetFocus, also updates the default button; the 1 says that a window
// handle is passed.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1L);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Keyboard and mouse input gets the dialog navigation (Tab, Enter, Esc, mnemonics).
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // TRUE means the message was consumed and must not be dispatched again.
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Other notification codes, and IDs from 0xf000 up, stay with the dialog.
    if ((nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID >= 0xf000)
        return FALSE;
    // Commands the dialog does not handle reach the thread's object (the application).
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    // In the main thread the application is usually the thread object too; the comparison avoids
    // asking it twice.
    if (pApp != nullptr && pApp != pThread && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()
